/*
 * Adds a window-wide Esc action that closes the window. For an editor that would claim Esc through
 * a shortcut override, a filter declines that claim so the action fires.
 */
#include "workbook/ui/escape_closes.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace korvel {

namespace {

// Declines the editor's claim on Esc, so that the window's shortcut gets it.
class PassEscape final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only a plain Esc is affected. Ignoring the ShortcutOverride lets the window's action
        // match the key, and returning true keeps the editor from accepting the override itself.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void closeOnEscape(QWidget* window, QWidget* editor, const char* actionName)
{
    closeOnEscape(window, actionName);
    editor->installEventFilter(new PassEscape(editor));
}

void closeOnEscape(QWidget* window, const char* actionName)
{
    auto* esc = new QAction(window);
    esc->setObjectName(QString::fromLatin1(actionName));
    esc->setShortcut(Qt::Key_Escape);
    esc->setShortcutContext(Qt::WindowShortcut);
    window->addAction(esc);
    QObject::connect(esc, &QAction::triggered, window, &QWidget::close);
}

}  // namespace korvel
