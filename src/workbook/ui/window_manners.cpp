#include "workbook/ui/window_manners.h"

#include "workbook/ui/application_filter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace korvel {

namespace {

constexpr char kOpener[] = "korvelOpener";

// How long after a window went the window manager may still move the keyboard on its own as it
// finishes with that window.
constexpr qint64 kWindowManagerLateMs = 1000;

// A window that belongs to another and is shown as a window of its own (not a menu, tip or splash).
bool isToolWindow(const QWidget* w)
{
    if (!w->isWindow() || !w->parentWidget() || w->testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

QWidget* openerOf(const QWidget* w)
{
    return w->property(kOpener).value<QPointer<QWidget>>();
}

// The window to give the keyboard to when `w` goes: the nearest visible one on its chain of openers
// (through dialogs and messages that have closed meanwhile), else the window it belongs to.
// The chain can close into a ring (A opened B, then B opened A again), so each window is looked at once.
QWidget* successorOf(const QWidget* w)
{
    QSet<const QWidget*> seen{w};
    for (QWidget* o = openerOf(w); o && !seen.contains(o); o = openerOf(o)) {
        seen.insert(o);
        if (o->isVisible())
            return o;
        if (!isToolWindow(o))
            break;
    }
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

// `w` is minimised, or belongs (through its chain of owners) to a window that is: it goes and comes
// back with that window.
bool minimisedWithItsOwners(const QWidget* w)
{
    for (; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isMinimized())
            return true;
    }
    return false;
}

class WindowManners final : public QObject {
public:
    using QObject::QObject;

    // The window the program is giving the keyboard to, when it asked after the user's last key or
    // click: the window the user works in even before the window manager has made it active.
    QWidget* givenKeyboard(const QWidget* except = nullptr) const
    {
        if (wanted_ && wanted_ != except && wanted_->isVisible() && wantedAt_ > inputAt_)
            return wanted_;
        return nullptr;
    }

    // The program's latest request for the keyboard: an earlier one still on its way is dropped.
    void giveKeyboard(QWidget* w)
    {
        handedBack_ = nullptr;
        wanted_ = w;
        wantedAt_ = ++clock_;
        askSoon(w);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // A spontaneous Show is a window coming back from a minimise: the keyboard stays where the
            // window manager puts it, with the window the user brought back.
            if (auto* w = qobject_cast<QWidget*>(watched); w && isToolWindow(w) && !event->spontaneous())
                shown(w);
            return false;
        case QEvent::Hide:
            // A spontaneous Hide is a minimise.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && event->spontaneous())
                minimised(w);
            else if (w && isToolWindow(w))
                hidden(w);
            return false;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                activated(w);
            return false;
        case QEvent::WinIdChange:
            // A window whose contents need another kind of surface (the browser's) gets a new native
            // window after its first show; the request made for the old one is lost with it.
            if (watched == wanted_ && wanted_->internalWinId() && wanted_->isVisible())
                askSoon(wanted_);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // Input inside a page of the browser goes to objects that are not widgets.
            if (auto* w = qobject_cast<QWidget*>(watched))
                lastInput_ = w->window();
            else if (QWidget* active = QApplication::activeWindow())
                lastInput_ = active;
            inputAt_ = ++clock_;
            return false;
        case QEvent::ContextMenu:
            // The event reaches the main window when no control under the pointer took it: only Qt's
            // list of tool bars would be shown there.
            if (qobject_cast<QMainWindow*>(watched)) {
                event->accept();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // The window the user is in, other than `w`: the one given the keyboard since the user's last
    // key or click; else the window of that key or click, even before the window manager's word that
    // it is active has arrived; else the active one.
    QWidget* openerFor(const QWidget* w) const
    {
        if (QWidget* given = givenKeyboard(w))
            return given;
        if (lastInput_ && lastInput_ != w && lastInput_->isVisible() && !lastInput_->inherits("QMenu"))
            return lastInput_;
        QWidget* active = QApplication::activeWindow();
        return active != w ? active : nullptr;
    }

    // A window the program shows comes onto the screen, one the user had minimised before it was
    // hidden too.
    void shown(QWidget* w)
    {
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        if (QWidget* opener = openerFor(w))
            w->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));
        giveKeyboard(w);
    }

    // Only the window that has the keyboard, or is being given it, hands it on; a window still waiting
    // for it (shown behind a modal one that now closes) keeps its turn.
    void hidden(QWidget* w)
    {
        if (w != lastActive_ && w != wanted_)
            return;
        if (wanted_ && wanted_ != w && wanted_->isVisible())
            askSoon(wanted_);
        else if (QWidget* next = successorOf(w))
            handBack(next);
        else
            wanted_ = nullptr;
    }

    // A window being minimised hands the keyboard to no other (the window manager gives it to one on
    // the screen), and a request for it is dropped: asked for, openbox would bring it back.
    void minimised(const QWidget* w)
    {
        if (w == wanted_)
            wanted_ = nullptr;
        if (w == handedBack_)
            handedBack_ = nullptr;
    }

    // Gives `w` the keyboard as the window that had it went. The window manager may finish with that
    // window after `w` has the keyboard and then pick a window of its own (openbox gives it to the main
    // window rather than to a tool window): until the user's next input, for a moment, `w` is asked
    // for again then.
    void handBack(QWidget* w)
    {
        giveKeyboard(w);
        handedBack_ = w;
        handedAt_ = wantedAt_;
        handedTimer_.start();
    }

    void activated(QWidget* w)
    {
        lastActive_ = w;
        if (handedBack_ && w != handedBack_ && w->isVisible() && inputAt_ < handedAt_ &&
            handedTimer_.elapsed() < kWindowManagerLateMs) {
            giveKeyboard(handedBack_);
            return;
        }
        // Done; or the user has gone to another window since the program asked.
        if (w == wanted_ || inputAt_ > wantedAt_)
            wanted_ = nullptr;
    }

    // Asked after the events at hand: a window being shown is mapped by then, one being hidden gone.
    // While a modal window is up the request waits for it to close. A window minimised meanwhile, or
    // going with a window that is, is not asked for.
    void askSoon(QWidget* w)
    {
        QTimer::singleShot(0, w, [this, w] {
            if (w != wanted_ || !w->isVisible() || minimisedWithItsOwners(w))
                return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
                return;
            w->raise();
            w->activateWindow();
        });
    }

    QPointer<QWidget> lastInput_;
    QPointer<QWidget> lastActive_;
    // The window the program asked to give the keyboard to, until it has it.
    QPointer<QWidget> wanted_;
    // The window the keyboard was last handed back to, while the window manager may still move it.
    QPointer<QWidget> handedBack_;
    quint64 handedAt_ = 0;
    QElapsedTimer handedTimer_;
    // The order of the user's input and of the program's requests.
    quint64 clock_ = 0;
    quint64 inputAt_ = 0;
    quint64 wantedAt_ = 0;
};

QPointer<WindowManners>& installed()
{
    static QPointer<WindowManners> manners;
    return manners;
}

}  // namespace

void installWindowManners()
{
    installApplicationFilter(installed(), QStringLiteral("WindowManners"));
}

void bringForward(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (installed())
        installed()->giveKeyboard(window);
    else
        window->activateWindow();
}

void showOnScreen(QWidget* window)
{
    if (window->isHidden() || window->isMinimized())
        bringForward(window);
}

QWidget* keyboardWindow()
{
    QWidget* given = installed() ? installed()->givenKeyboard() : nullptr;
    return given ? given : QApplication::activeWindow();
}

}  // namespace korvel
