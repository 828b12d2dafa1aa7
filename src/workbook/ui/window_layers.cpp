#include "workbook/ui/window_layers.h"

#include "workbook/ui/application_filter.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

#ifdef KORVEL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>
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
// transient for a window (below), above it, and goes and comes back with it.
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

bool staysOnTop(const QWidget* w)
{
    return w->isVisible() && !w->isMinimized() && w->windowFlags() & Qt::WindowStaysOnTopHint;
}

// A window of the program other than `dialog` on the screen that stays on top of the others: the
// dialog's owner when it is one. Null when none does.
QWidget* anotherStayingOnTop(const QWidget* dialog)
{
    if (QWidget* owner = ownerOf(dialog); staysOnTop(owner))
        return owner;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto it = std::find_if(windows.cbegin(), windows.cend(),
                                 [dialog](const QWidget* w) { return w != dialog && staysOnTop(w); });
    return it == windows.cend() ? nullptr : *it;
}

// `dialog` is transient for `window`: Qt names its transient parent in WM_TRANSIENT_FOR.
bool transientFor(const QWidget* dialog, const QWidget* window)
{
    const QWindow* handle = dialog->windowHandle();
    return handle && window->windowHandle() && handle->transientParent() == window->windowHandle();
}

// What a tool window is transient for (WM_TRANSIENT_FOR). The window manager keeps it above that,
// minimises it with that when that is a window, and restores it with that.
enum class TransientFor {
    // The program's window group, named by the root window as EWMH has it: the window stays above the
    // program's other windows, is stacked freely with the other tool windows and minimised alone.
    Group,
    // Its main window.
    MainWindow,
    // No window: it names itself, since a tool window that names none is a transient for its group.
    None,
};

#ifdef KORVEL_HAVE_XCB

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The X window that shows `w` now, 0 when it has none (internalWinId() may still name one that Qt
// has replaced).
xcb_window_t xWindow(const QWidget* w)
{
    QWindow* handle = w->windowHandle();
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : 0;
}

xcb_window_t rootWindowOf(xcb_connection_t* c, xcb_window_t w)
{
    xcb_window_t root = 0;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
        root = tree->root;
        std::free(tree);
    }
    return root;
}

void setTransientFor(xcb_connection_t* c, xcb_window_t window, xcb_window_t target)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &target);
}

// For a window that is minimised, or comes back from it, where Qt does not write WM_TRANSIENT_FOR.
void makeTransient(QWidget* window, TransientFor owner)
{
    xcb_connection_t* c = x11Connection();
    const xcb_window_t w = c ? xWindow(window) : 0;
    if (!w)
        return;
    xcb_window_t target = w;
    if (owner == TransientFor::MainWindow)
        target = xWindow(mainWindowOf(window));
    else if (owner == TransientFor::Group)
        target = rootWindowOf(c, w);
    if (!target)
        return;
    setTransientFor(c, w, target);
    // The window manager forgets the windows that are transient for a window whose WM_TRANSIENT_FOR
    // changes: its dialogs name it again.
    for (const QWidget* dialog : QApplication::topLevelWidgets()) {
        if (dialog->isVisible() && isOwnedWindow(dialog) && transientFor(dialog, window) && xWindow(dialog))
            setTransientFor(c, xWindow(dialog), w);
    }
    xcb_flush(c);
}

// ICCCM's IconicState.
constexpr uint32_t kIconicState = 3;

// WM_HINTS (ICCCM 4.1.2.4): nine 32-bit fields, the flags first and the window group last.
constexpr int kWmHintsFields = 9;
constexpr uint32_t kWindowGroupHint = 1u << 6;

// Takes the unmapped `w` out of the window group Qt puts it in; its other hints stay as they are.
void leaveWindowGroup(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, false, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsFields);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return;
    auto* hints = static_cast<uint32_t*>(xcb_get_property_value(reply));
    if (xcb_get_property_value_length(reply) == kWmHintsFields * 4 && hints[0] & kWindowGroupHint) {
        hints[0] &= ~kWindowGroupHint;
        hints[kWmHintsFields - 1] = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kWmHintsFields,
                            hints);
    }
    std::free(reply);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_atom_t found = XCB_ATOM_NONE;
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr)) {
        found = reply->atom;
        std::free(reply);
    }
    return found;
}

// Puts _NET_WM_STATE_ABOVE into the unmapped `w`'s _NET_WM_STATE, or takes it out; Qt adds its own
// states to the property as it maps the window. (A change of Qt's stay-on-top flag would make Qt
// make the window anew as it maps it, in the window group again.)
void keepAbove(xcb_connection_t* c, xcb_window_t w, bool on)
{
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    if (!state || !above)
        return;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, w, state, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::vector<xcb_atom_t> states;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    const bool has = std::find(states.cbegin(), states.cend(), above) != states.cend();
    if (has == on)
        return;
    if (on)
        states.push_back(above);
    else
        std::erase(states, above);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
}

// A request to the window manager about `w` (ICCCM client messages to the root window).
void askWindowManager(xcb_connection_t* c, xcb_window_t w, const char* request, std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(c, request);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, false, rootWindowOf(c, w),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Asks the window manager to minimise the mapped `window` (ICCCM 4.1.4) and leaves Qt's idea of its
// state to what the window manager then says. (QWidget::showMinimized() makes Qt take the window for
// minimised at once; openbox bringing a transient back with its main window does not always tell Qt
// so, and Qt then keeps a window on the screen for minimised.)
void minimise(const QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    if (const xcb_window_t w = c ? xWindow(window) : 0)
        askWindowManager(c, w, "WM_CHANGE_STATE", {kIconicState});
}

// A dialog belongs to no window group and stays on top of the others when `above`.
void placeDialog(const QWidget* dialog, bool above)
{
    xcb_connection_t* c = x11Connection();
    const xcb_window_t w = c ? xWindow(dialog) : 0;
    if (!w)
        return;
    leaveWindowGroup(c, w);
    keepAbove(c, w, above);
    xcb_flush(c);
}

// A stand-in for the root window, which Qt names in WM_TRANSIENT_FOR of the windows it is the
// transient parent of: EWMH's way to make a window transient for its group.
std::unique_ptr<QWindow> groupStandIn(const QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    const xcb_window_t w = c ? xWindow(window) : 0;
    const xcb_window_t root = w ? rootWindowOf(c, w) : 0;
    return std::unique_ptr<QWindow>(root ? QWindow::fromWinId(WId(root)) : nullptr);
}

#else

void makeTransient(QWidget*, TransientFor) {}
void placeDialog(const QWidget*, bool) {}
void minimise(const QWidget*) {}
std::unique_ptr<QWindow> groupStandIn(const QWidget*)
{
    return nullptr;
}

#endif

class WindowLayers final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Sent before Qt maps the window.
            if (auto* w = qobject_cast<QWidget*>(watched); w && !event->spontaneous() && isOwnedWindow(w))
                placeBeforeMapping(w);
            return false;
        case QEvent::WinIdChange:
            // A window that takes a browser is made anew (another X window) as it is first shown,
            // which Qt maps later.
            if (auto* w = qobject_cast<QWidget*>(watched); w && isOwnedWindow(w) && w->isVisible())
                placeBeforeMapping(w);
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
    void placeBeforeMapping(QWidget* w)
    {
        QWindow* handle = w->windowHandle();
        if (!handle)
            return;
        // A modal window keeps the window manager's modal state, with which openbox keeps it on the
        // screen with the keyboard whatever window the user minimises. Asked to raise a modal window,
        // openbox raises the window it is transient for, with it, in that window's layer: while a
        // window stays on top of the others, a modal window is transient for it, so that it stays
        // above that window and every other, also after the user clicked that window.
        QWidget* onTop = isToolWindow(w) && !w->isModal() ? nullptr : anotherStayingOnTop(w);
        if (onTop && w->isModal()) {
            placeDialog(w, true);
            handle->setTransientParent(onTop->windowHandle());
        } else if (isToolWindow(w)) {
            if (!group_)
                group_ = groupStandIn(w);
            if (group_)
                handle->setTransientParent(group_.get());
        } else {
            placeDialog(w, onTop != nullptr);
        }
    }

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

    // The window manager minimises a main window with the windows transient for it only, and each with
    // the windows transient for it: a dialog goes with the window it belongs to. The tool windows are
    // made transient for the main window until they come back, so that the top of the chain of a
    // question is the main window.
    void minimiseAlong(QWidget* main)
    {
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == main || !isToolWindow(other) || !other->isVisible() || other->isMinimized() ||
                mainWindowOf(other) != main)
                continue;
            makeTransient(other, TransientFor::MainWindow);
            joinWhenMapped(other);
            minimise(other);
        }
    }

    // The window that Qt names in WM_TRANSIENT_FOR of the tool windows.
    std::unique_ptr<QWindow> group_;
    // Minimised tool windows to join the group again once they are mapped.
    QList<QPointer<QWidget>> unmapped_;
};

}  // namespace

void installWindowLayers()
{
    static QPointer<WindowLayers> installed;
    installApplicationFilter(installed, QStringLiteral("WindowLayers"));
}

void setStaysOnTop(QWidget* window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == window->windowFlags())
        return;
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

}  // namespace korvel
