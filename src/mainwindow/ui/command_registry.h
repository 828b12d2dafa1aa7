#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace korvel {

// What the main window shows of one command: its object name (the original control or action name),
// the caption of its menu item, the hint of its tool button, its key, its picture (a freedesktop icon
// name with a Qt standard picture in its stead) and, for a control that only clicks another one, the
// command it forwards to.
struct CommandSpec {
    QString name;
    QString caption;
    QString hint;
    QKeySequence shortcut;
    QString icon;
    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
    QString forwardTo;
    bool hidden = false;
};

// The main window's commands: one QAction per command, made once from its definition, owned by the window
// and added to it (so that its key works wherever the focus is in the window). A command is disabled
// until a controller binds its handler; a forwarding control runs the command it forwards to, and is
// enabled with it. Menus, tool bars and key lists are built from names of these actions.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QWidget& window);

    // Makes the action of `def`; a name is declared once (a second declaration returns the first).
    QAction* declare(const CommandSpec& def);
    // Gives a declared command its handler and enables it. A command has one handler: binding it
    // twice, or binding an unknown name, is a programming error and returns nullptr. The handler runs
    // through runUserCommand: memory that runs out in it is told, and the program goes on.
    QAction* bind(const QString& name, std::function<void()> handler);
    // Runs `handler` (through runUserCommand) when the right mouse button is pressed (or released) on the
    // command's tool button.
    void bindRightButton(const QString& name, std::function<void()> handler, bool onRelease = false);
    // A tool button that acts as a mouse button is released on it: the right one runs `rightHandler`
    // (through runUserCommand), any other one clicks the button, the middle one as the left one.
    void bindButtonRelease(const QString& name, std::function<void()> rightHandler);

    QAction* action(const QString& name) const;
    const CommandSpec* definition(const QString& name) const;
    // The declared names in declaration order.
    QStringList names() const { return order_; }
    // A handler is bound (to it or, for a forwarding control, to the command it reaches).
    bool hasHandler(const QString& name) const;
    // The command a control finally runs: itself, or the end of its forwarding chain.
    QString commandOf(const QString& name) const;

    // The pop-up menus and top-level menus the layout made, by object name.
    void addMenu(QMenu* menu);
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    // Installs the right-button handlers on the tool buttons the layout made (run after the layout).
    void attachRightButtons(QWidget* toolButton, const QString& name);

private:
    void followTarget(const QString& name);

    struct RightButton {
        std::function<void()> handler;
        bool onRelease = false;
        bool othersClick = false;
    };

    QWidget& window_;
    QStringList order_;
    QHash<QString, CommandSpec> specs_;
    QHash<QString, QAction*> actions_;
    QHash<QString, bool> bound_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, RightButton> rightButtons_;
    QHash<QString, QWidget*> toolButtons_;
};

}  // namespace korvel
