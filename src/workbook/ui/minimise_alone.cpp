#include "workbook/ui/minimise_alone.h"

#include "workbook/ui/application_filter.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#ifdef KORVEL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace korvel {

namespace {

// A window that belongs to another and that a window manager keeps above it: a tool window or a
// dialog (Qt names its owner in WM_TRANSIENT_FOR), not a menu, tip or splash.
bool isOwnedWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->parentWidget() && (type == Qt::Tool || type == Qt::Dialog);
}

// An owned window the user works in beside the others. A dialog or question is not one: it stays
// transient for the window that opened it, above that window (which may stay on top of the others),
// and goes and comes back with it.
bool isToolWindow(const QWidget* w)
{
    return isOwnedWindow(w) && w->windowType() == Qt::Tool;
}

QWidget* ownerOf(const QWidget* w)
{
    return w->parentWidget()->window();
}

// The window at the top of `w`'s chain of owners: the main window, or a window of its own.
QWidget* mainWindowOf(QWidget* w)
{
    while (isOwnedWindow(w))
        w = ownerOf(w);
    return w;
}

// What a tool window is transient for (WM_TRANSIENT_FOR). The window manager keeps it above that,
// minimises it with that when that is a window, and restores it with that.
enum class TransientFor {
    // The program's window group, every window of the program (Qt puts them in one group, led by its
    // client leader, WM_HINTS), named by the root window as EWMH has it: the window stays above the
    // program's other windows, is stacked freely with the other tool windows and minimised alone.
    Group,
    // Its main window.
    MainWindow,
    // No window: it names itself, since a tool window that names none is a transient for its group.
    None,
};

#ifdef KORVEL_HAVE_XCB

void setTransientFor(xcb_connection_t* c, const QWidget* window, xcb_window_t target)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &target);
}

void makeTransient(QWidget* window, TransientFor owner)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->internalWinId())
        return;
    const auto w = xcb_window_t(window->internalWinId());
    xcb_window_t target = w;
    if (owner == TransientFor::MainWindow) {
        target = xcb_window_t(mainWindowOf(window)->internalWinId());
    } else if (owner == TransientFor::Group) {
        target = 0;
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
            target = tree->root;
            std::free(tree);
        }
    }
    if (!target)
        return;
    setTransientFor(c, window, target);
    // The window manager forgets the windows that are transient for a window whose WM_TRANSIENT_FOR
    // changes: its dialogs name it again.
    for (const QWidget* dialog : QApplication::topLevelWidgets()) {
        if (dialog->isVisible() && dialog->internalWinId() && isOwnedWindow(dialog) && !isToolWindow(dialog) &&
            ownerOf(dialog) == window)
            setTransientFor(c, dialog, w);
    }
    xcb_flush(c);
}

#else

void makeTransient(QWidget*, TransientFor) {}

#endif

class MinimiseAlone final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Sent once Qt has asked to map the window, naming its owner in WM_TRANSIENT_FOR: the
            // window manager reads the group's name instead as it frames the window.
            if (auto* w = qobject_cast<QWidget*>(watched); w && isToolWindow(w))
                makeTransient(w, TransientFor::Group);
            return false;
        case QEvent::WinIdChange:
            // A window that takes a browser is made anew (another X window) as it is first shown,
            // which Qt maps later: that one joins the group once it is mapped.
            if (auto* w = qobject_cast<QWidget*>(watched); w && isToolWindow(w) && w->isVisible())
                joinWhenMapped(w);
            return false;
        case QEvent::Hide:
            // A minimised window is hidden too (spontaneously): it joins the group when it comes back.
            if (!event->spontaneous())
                unmapped_.removeAll(qobject_cast<QWidget*>(watched));
            return false;
        case QEvent::Expose:
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed())
                mapped(window);
            return false;
        case QEvent::WindowStateChange:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->isMinimized())
                minimised(w);
            return false;
        default: return false;
        }
    }

private:
    void joinWhenMapped(QWidget* w)
    {
        if (!unmapped_.contains(w))
            unmapped_.append(w);
    }

    void mapped(QWindow* window)
    {
        const auto it = std::find_if(unmapped_.cbegin(), unmapped_.cend(),
                                     [window](const QPointer<QWidget>& w) { return w && w->windowHandle() == window; });
        if (it == unmapped_.cend())
            return;
        QWidget* w = *it;
        unmapped_.erase(it);
        makeTransient(w, TransientFor::Group);
    }

    // Restoring a main window, the window manager brings back every window transient for it, for
    // its transients or for the group; activating it with a question up, it restores the top of the
    // question's chain of owners with everything transient for that.
    void minimised(QWidget* w)
    {
        if (!isOwnedWindow(w)) {
            minimiseAlong(w);
        } else if (isToolWindow(w) && !mainWindowOf(w)->isMinimized()) {
            // Minimised alone: it stays so when the main window is restored.
            makeTransient(w, TransientFor::None);
            joinWhenMapped(w);
        }
    }

    // The window manager minimises a main window with the windows transient for it only. Its tool
    // windows are, until they come back: the top of the chain of a question is the main window.
    void minimiseAlong(QWidget* main)
    {
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == main || !isOwnedWindow(other) || !other->isVisible() || other->isMinimized() ||
                mainWindowOf(other) != main)
                continue;
            if (isToolWindow(other)) {
                makeTransient(other, TransientFor::MainWindow);
                joinWhenMapped(other);
            }
            other->showMinimized();
        }
    }

    // Tool windows to join the group once they are mapped: made anew while shown, or minimised.
    QList<QPointer<QWidget>> unmapped_;
};

}  // namespace

void installMinimiseAlone()
{
    static QPointer<MinimiseAlone> installed;
    installApplicationFilter(installed, QStringLiteral("MinimiseAlone"));
}

}  // namespace korvel
