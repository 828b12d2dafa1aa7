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

#ifdef KORVEL_HAVE_XCB

// Qt puts every window of the program in one window group (led by its client leader, WM_HINTS);
// `window` becomes a transient for that whole group (WM_TRANSIENT_FOR naming the root window, as
// EWMH has it) instead of for its owner.
void joinProgramGroup(const QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->internalWinId())
        return;
    const auto w = xcb_window_t(window->internalWinId());
    xcb_window_t root = 0;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
        root = tree->root;
        std::free(tree);
    }
    if (!root)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(c);
}

#else

void joinProgramGroup(const QWidget*) {}

#endif

// A window that belongs to another and that a window manager keeps above it: a tool window or a
// dialog (Qt names its owner in WM_TRANSIENT_FOR), not a menu, tip or splash.
bool isOwnedWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->parentWidget() && (type == Qt::Tool || type == Qt::Dialog);
}

// The window at the top of `w`'s chain of owners: the main window, or a window of its own.
QWidget* mainWindowOf(QWidget* w)
{
    while (isOwnedWindow(w))
        w = w->parentWidget()->window();
    return w;
}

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
            if (auto* w = qobject_cast<QWidget*>(watched); w && isOwnedWindow(w))
                joinProgramGroup(w);
            return false;
        case QEvent::WinIdChange:
            // A window that takes a browser is made anew (another X window) as it is first shown,
            // which Qt maps later: that one joins the group once it is mapped.
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && isOwnedWindow(w) && w->isVisible() && !unmapped_.contains(w))
                unmapped_.append(w);
            return false;
        case QEvent::Hide:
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
    void mapped(QWindow* window)
    {
        const auto it = std::find_if(unmapped_.cbegin(), unmapped_.cend(),
                                     [window](const QPointer<QWidget>& w) { return w && w->windowHandle() == window; });
        if (it == unmapped_.cend())
            return;
        QWidget* w = *it;
        unmapped_.erase(it);
        joinProgramGroup(w);
    }

    // The window manager leaves the windows of a group on the screen when it minimises the group's
    // main window.
    static void minimised(QWidget* w)
    {
        if (isOwnedWindow(w))
            return;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != w && isOwnedWindow(other) && other->isVisible() && !other->isMinimized() &&
                mainWindowOf(other) == w)
                other->showMinimized();
        }
    }

    // Owned windows made anew while shown and not mapped yet.
    QList<QPointer<QWidget>> unmapped_;
};

}  // namespace

void installMinimiseAlone()
{
    static QPointer<MinimiseAlone> installed;
    installApplicationFilter(installed, QStringLiteral("MinimiseAlone"));
}

}  // namespace korvel
