#include "workbook/ui/minimise_alone.h"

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
#include <cstring>
#endif

namespace korvel {

namespace {

#ifdef KORVEL_HAVE_XCB

// WM_HINTS (ICCCM 4.1.2.4): nine 32-bit fields, the window group last, with its flag bit.
constexpr int kWmHintsFields = 9;
constexpr uint32_t kWindowGroupHint = 1u << 6;

void setWindowGroup(xcb_connection_t* c, xcb_window_t window, xcb_window_t leader)
{
    // Qt keeps other hints in the property (input, initial state): they are read and written back.
    uint32_t hints[kWmHintsFields] = {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, false, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsFields);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const int fields = std::min(xcb_get_property_value_length(reply) / 4, kWmHintsFields);
        std::memcpy(hints, xcb_get_property_value(reply), std::size_t(fields) * 4);
        std::free(reply);
    }
    hints[0] |= kWindowGroupHint;
    hints[8] = leader;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kWmHintsFields,
                        hints);
}

// The owner leads a window group of its own, which `window` joins as a transient for the whole group
// (WM_TRANSIENT_FOR naming the root window, as EWMH has it).
void joinOwnersGroup(const QWidget* window, QWidget* owner)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->internalWinId())
        return;
    const auto w = xcb_window_t(window->internalWinId());
    const auto leader = xcb_window_t(owner->winId());
    xcb_window_t root = 0;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
        root = tree->root;
        std::free(tree);
    }
    if (!root)
        return;
    setWindowGroup(c, leader, leader);
    setWindowGroup(c, w, leader);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(c);
}

#else

void joinOwnersGroup(const QWidget*, QWidget*) {}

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
        case QEvent::Show:
        case QEvent::WinIdChange:
            // Qt names the owner in WM_TRANSIENT_FOR as it maps the window, after these events (a
            // window that takes a browser is made anew, another X window, as it is first shown):
            // the window joins the group once it is mapped.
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
        joinOwnersGroup(w, mainWindowOf(w));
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

    // Owned windows shown and not mapped yet.
    QList<QPointer<QWidget>> unmapped_;
};

}  // namespace

void installMinimiseAlone()
{
    static QPointer<MinimiseAlone> installed;
    if (installed || !qApp)
        return;
    installed = new MinimiseAlone(qApp);
    installed->setObjectName(QStringLiteral("MinimiseAlone"));
    qApp->installEventFilter(installed);
}

}  // namespace korvel
