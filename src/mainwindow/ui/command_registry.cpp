/*
 * Keeps one QAction per declared command name, disabled until a handler is bound. Forwarding
 * controls are wired so that triggering one triggers its target, and its enabled state follows the
 * target's. declare builds the action and links forwards whichever of the pair is declared first.
 * bind attaches the handler through guarded. Tool buttons made later reach attachRightButtons,
 * which installs any right-button handler already bound and records the button so that a later
 * bindRightButton or bindButtonRelease can attach at once. commandOf walks forwardTo links to the
 * command that finally runs.
 */
#include "mainwindow/ui/command_registry.h"

#include "workbook/command_guard.h"
#include "workbook/ui/other_buttons_click.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace korvel {

namespace {

// Turns a right press or release on a tool button into a call; the click goes no further.
class RightButtonFilter : public QObject {
public:
    // Parented to the button, the filter is deleted with it.
    RightButtonFilter(QWidget* target, std::function<void()> call, bool onRelease)
        : QObject(target), call_(std::move(call)), onRelease_(onRelease)
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The right press and the right release are both swallowed, so the button never sees a
            // right click; only the one matching onRelease_ runs the call. With onRelease_ false,
            // the press runs it and the release is eaten silently.
            if (release == onRelease_)
                runUserCommand(call_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> call_;
    bool onRelease_;
};

}  // namespace

CommandRegistry::CommandRegistry(QWidget& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("CommandRegistry"));
}

QAction* CommandRegistry::declare(const CommandSpec& def)
{
    // A second declaration changes nothing: the first spec, action and place in order_ stay, and
    // the forwarding links below are not made again.
    if (QAction* existing = actions_.value(def.name))
        return existing;
    auto* action = new QAction(def.caption, &window_);
    action->setObjectName(def.name);
    action->setToolTip(def.hint.isEmpty() ? def.caption : def.hint);
    // The status bar gets only the first line of a hint of several lines, e.g. "Find\n\nRight
    // click" shows "Find".
    action->setStatusTip(action->toolTip().section(u'\n', 0, 0));
    if (!def.shortcut.isEmpty()) {
        action->setShortcut(def.shortcut);
        // WindowShortcut lets the key fire wherever the focus is inside the window, not only on a
        // focused widget.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (!def.icon.isEmpty() || def.fallback != QStyle::SP_CustomBase) {
        const QIcon fallback =
            def.fallback == QStyle::SP_CustomBase ? QIcon() : window_.style()->standardIcon(def.fallback);
        action->setIcon(def.icon.isEmpty() ? fallback : QIcon::fromTheme(def.icon, fallback));
    }
    action->setIconVisibleInMenu(true);
    // Stays disabled until bind enables it or followTarget copies the state of its target.
    action->setEnabled(false);
    window_.addAction(action);
    order_.append(def.name);
    specs_.insert(def.name, def);
    actions_.insert(def.name, action);

    if (!def.forwardTo.isEmpty()) {
        // The control clicks the command it forwards to.
        const QString target = def.forwardTo;
        // The target is looked up at trigger time, so nothing happens while it is undeclared or
        // disabled.
        connect(action, &QAction::triggered, this, [this, target] {
            if (QAction* t = actions_.value(target); t && t->isEnabled())
                t->trigger();
        });
        // If the target is not declared yet, followTarget returns without linking; the loop below,
        // run in the target's own declare, links it then.
        followTarget(def.name);
    }
    // Controls declared before this command forward to it.
    for (const CommandSpec& other : std::as_const(specs_)) {
        if (other.forwardTo == def.name)
            followTarget(other.name);
    }
    return action;
}

void CommandRegistry::followTarget(const QString& name)
{
    // A forwarding control is offered when the command it clicks is.
    QAction* action = actions_.value(name);
    QAction* target = actions_.value(specs_.value(name).forwardTo);
    if (!action || !target)
        return;
    // The connection keeps the two in step from now on; the next line copies the current state,
    // because enabledChanged fires only on a change.
    connect(target, &QAction::enabledChanged, action, &QAction::setEnabled);
    action->setEnabled(target->isEnabled());
}

QAction* CommandRegistry::bind(const QString& name, std::function<void()> handler)
{
    QAction* action = actions_.value(name);
    // A forwarding control takes no handler of its own: it only triggers its target.
    if (!action || bound_.value(name) || !specs_[name].forwardTo.isEmpty()) {
        qWarning("CommandRegistry: cannot bind command %s", qPrintable(name));
        return nullptr;
    }
    bound_.insert(name, true);
    // Every command ends here, memory short or not: the program goes on.
    connect(action, &QAction::triggered, this, guarded(std::move(handler)));
    action->setEnabled(true);
    return action;
}

void CommandRegistry::bindRightButton(const QString& name, std::function<void()> handler, bool onRelease)
{
    rightButtons_.insert(name, {std::move(handler), onRelease, false});
    // If the layout has already made the button, the filter goes on now; otherwise
    // attachRightButtons installs it when the button is made.
    if (QWidget* button = toolButtons_.value(name))
        attachRightButtons(button, name);
}

void CommandRegistry::bindButtonRelease(const QString& name, std::function<void()> rightHandler)
{
    // Runs on release, and marks the button to be clicked by the other mouse buttons.
    rightButtons_.insert(name, {std::move(rightHandler), true, true});
    if (QWidget* button = toolButtons_.value(name))
        attachRightButtons(button, name);
}

void CommandRegistry::attachRightButtons(QWidget* toolButton, const QString& name)
{
    // The button is recorded before the lookup, so a right-button binding made after the layout
    // still finds it.
    toolButtons_.insert(name, toolButton);
    const auto it = rightButtons_.constFind(name);
    if (it == rightButtons_.constEnd())
        return;
    new RightButtonFilter(toolButton, it->handler, it->onRelease);
    if (auto* button = qobject_cast<QAbstractButton*>(toolButton); button && it->othersClick)
        clickWithOtherButtons(button);
}

QAction* CommandRegistry::action(const QString& name) const
{
    return actions_.value(name);
}

const CommandSpec* CommandRegistry::definition(const QString& name) const
{
    const auto it = specs_.constFind(name);
    return it == specs_.constEnd() ? nullptr : &*it;
}

QString CommandRegistry::commandOf(const QString& name) const
{
    QString current = name;
    // A chain is short (CtrlO -> ToolButton1 -> N3); the bound stops a loop.
    for (int step = 0; step < 8; ++step) {
        const CommandSpec* s = definition(current);
        if (!s || s->forwardTo.isEmpty())
            return current;
        current = s->forwardTo;
    }
    // After 8 steps the name reached is returned even if it forwards further.
    return current;
}

bool CommandRegistry::hasHandler(const QString& name) const
{
    // An unknown or unbound name gives false, the default value of bound_.
    return bound_.value(commandOf(name));
}

void CommandRegistry::addMenu(QMenu* menu)
{
    // A menu with the same object name replaces the earlier entry.
    menus_.insert(menu->objectName(), menu);
}

}  // namespace korvel
