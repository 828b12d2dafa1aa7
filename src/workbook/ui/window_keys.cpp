#include "workbook/ui/window_keys.h"

#include "workbook/ui/application_filter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace korvel {

namespace {

// Whether a shortcut on `widget` with `context` is live for the active window `active` itself (not
// through its owner).
bool liveInWindow(const QWidget* widget, Qt::ShortcutContext context, const QWidget* active)
{
    if (!widget || widget->window() != active || !widget->isVisible() || !widget->isEnabled())
        return false;
    switch (context) {
    case Qt::WidgetShortcut: return widget == QApplication::focusWidget();
    case Qt::WidgetWithChildrenShortcut: {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == widget || widget->isAncestorOf(focus));
    }
    default: return true;
    }
}

bool ownAction(const QAction* action, const QKeySequence& key, const QWidget* active)
{
    if (!action->isEnabled() || !action->shortcuts().contains(key))
        return false;
    for (const QObject* object : action->associatedObjects()) {
        if (liveInWindow(qobject_cast<const QWidget*>(object), action->shortcutContext(), active))
            return true;
    }
    return false;
}

bool ownShortcut(const QShortcut* shortcut, const QKeySequence& key, const QWidget* active)
{
    return shortcut->isEnabled() && shortcut->keys().contains(key) &&
           liveInWindow(qobject_cast<const QWidget*>(shortcut->parent()), shortcut->context(), active);
}

class ActiveWindowKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            return passToOwnKey(static_cast<QKeyEvent*>(event));
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        QWidget* active = QApplication::activeWindow();
        if (!active)
            return false;
        if (!shortcut->isAmbiguous())
            return isEscapeOfAnotherWindow(watched, shortcut->key(), active);
        QAction* action = nullptr;
        QShortcut* own = nullptr;
        // Only a single claim of the active window settles the tie; two of its own stay a fault
        // that Qt reports.
        if (claims(active, shortcut->key(), &action, &own) != 1)
            return false;
        if (action)
            action->activate(QAction::Trigger);
        else
            emit own->activated();
        return true;
    }

private:
    // Esc closes the window it is pressed in: the Esc of the window that owns the active one (live
    // there while a tool window of it is active) is dropped, so that it never closes the window
    // behind.
    static bool isEscapeOfAnotherWindow(QObject* receiver, const QKeySequence& key, const QWidget* active)
    {
        if (key != QKeySequence(Qt::Key_Escape))
            return false;
        QList<QObject*> holders;
        if (auto* action = qobject_cast<QAction*>(receiver))
            holders = action->associatedObjects();
        else if (auto* shortcut = qobject_cast<QShortcut*>(receiver))
            holders = {shortcut->parent()};
        else
            return false;
        return std::none_of(holders.begin(), holders.end(), [active](const QObject* o) {
            const auto* w = qobject_cast<const QWidget*>(o);
            return w && w->window() == active;
        });
    }

    // The number of the active window's own live claims on `key`; the first of them in `action` or
    // `shortcut`.
    static int claims(QWidget* active, const QKeySequence& key, QAction** action, QShortcut** shortcut)
    {
        QList<QAction*> actions;
        QList<QAction*> candidates = active->actions() + active->findChildren<QAction*>();
        for (QAction* a : candidates) {
            if (!actions.contains(a) && ownAction(a, key, active))
                actions << a;
        }
        QList<QShortcut*> shortcuts;
        for (QShortcut* s : active->findChildren<QShortcut*>()) {
            if (ownShortcut(s, key, active))
                shortcuts << s;
        }
        if (action)
            *action = actions.value(0);
        if (shortcut)
            *shortcut = actions.isEmpty() ? shortcuts.value(0) : nullptr;
        return int(actions.size() + shortcuts.size());
    }

    // In a window that belongs to another (a tool window, a dialog), the window's own key commands
    // come before its controls: a text editor that would keep Esc or an F-key for itself gives it up
    // when the window holds an action on that key. The main window's controls keep their keys.
    static bool passToOwnKey(QKeyEvent* event)
    {
        QWidget* active = QApplication::activeWindow();
        if (!active || !active->parentWidget() || event->key() == 0 || event->key() == Qt::Key_unknown)
            return false;
        const QKeySequence key(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
        if (claims(active, key, nullptr, nullptr) == 0)
            return false;
        event->ignore();
        return true;
    }
};

}  // namespace

void installActiveWindowKeys()
{
    static QPointer<ActiveWindowKeys> installed;
    installApplicationFilter(installed, QStringLiteral("ActiveWindowKeys"));
}

}  // namespace korvel
