#include "workbook/ui/minimise_alone.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#ifdef KORVEL_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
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

class MinimiseAlone final : public QObject {
public:
    MinimiseAlone(QWidget* window, QWidget* owner) : QObject(window), window_(window), owner_(owner)
    {
        window->installEventFilter(this);
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            // Qt names the owner in WM_TRANSIENT_FOR as it maps the window, after these events; a
            // window that takes a browser is made anew (another X window) as it is first shown.
            QTimer::singleShot(0, this, [this] {
                if (window_->isVisible())
                    joinOwnersGroup(window_, owner_);
            });
        } else if (watched == owner_ && event->type() == QEvent::WindowStateChange && owner_->isMinimized()
                   && window_->isVisible()) {
            // A transient for the group is not minimised with the owner by the window manager.
            window_->showMinimized();
        }
        return false;
    }

private:
    QWidget* window_;
    QWidget* owner_;
};

}  // namespace

void minimiseAlone(QWidget* window)
{
    window->setWindowFlag(Qt::WindowMinimizeButtonHint);
    if (QWidget* owner = window->parentWidget())
        new MinimiseAlone(window, owner->window());
}

}  // namespace korvel
