#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace korvel {

namespace {

constexpr char kOpener[] = "korvelOpener";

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

// The window to give the keyboard to when `w` goes: the nearest visible one on its chain of openers,
// else the window it belongs to.
QWidget* successorOf(const QWidget* w)
{
    for (QWidget* o = openerOf(w); o; o = openerOf(o)) {
        if (o->isVisible() && o != w)
            return o;
        if (!isToolWindow(o))
            break;
    }
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

class WindowManners final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isToolWindow(w))
                shown(w);
            return false;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isToolWindow(w))
                hidden(w);
            return false;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                lastActive_ = w;
                if (w == toActivate_)
                    toActivate_ = nullptr;
            }
            return false;
        case QEvent::WinIdChange:
            // A window whose contents need another kind of surface (the browser's) gets a new native
            // window after its first show; the request made for the old one is lost with it.
            if (watched == toActivate_ && toActivate_->internalWinId() && toActivate_->isVisible())
                activateSoon(toActivate_);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // Input inside a page of the browser goes to objects that are not widgets.
            if (auto* w = qobject_cast<QWidget*>(watched))
                lastInput_ = w->window();
            else if (QWidget* active = QApplication::activeWindow())
                lastInput_ = active;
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
    // The window the user last pressed a key or a mouse button in: the one that opened a window shown
    // in answer, even before the window manager's word that it is active has arrived.
    QWidget* openerFor(const QWidget* w) const
    {
        if (lastInput_ && lastInput_ != w && lastInput_->isVisible() && !lastInput_->inherits("QMenu"))
            return lastInput_;
        QWidget* active = QApplication::activeWindow();
        return active != w ? active : nullptr;
    }

    void shown(QWidget* w)
    {
        if (QWidget* opener = openerFor(w))
            w->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));
        toActivate_ = w;
        activateSoon(w);
    }

    // Asked after the events at hand: a window being shown is mapped by then, one being hidden gone.
    static void activateSoon(QWidget* w)
    {
        QTimer::singleShot(0, w, [w] {
            if (QWidget* modal = QApplication::activeModalWidget(); w->isVisible() && (!modal || modal == w)) {
                w->raise();
                w->activateWindow();
            }
        });
    }

    // Only the window that had the keyboard last hands it on (Qt may have let go of it already).
    void hidden(QWidget* w)
    {
        if (toActivate_ == w)
            toActivate_ = nullptr;
        if (lastActive_ != w)
            return;
        if (QWidget* next = successorOf(w))
            activateSoon(next);
    }

    QPointer<QWidget> lastInput_;
    QPointer<QWidget> lastActive_;
    // The tool window shown last, until it has the keyboard.
    QPointer<QWidget> toActivate_;
};

}  // namespace

void installWindowManners()
{
    static QPointer<WindowManners> installed;
    if (installed || !qApp)
        return;
    installed = new WindowManners(qApp);
    installed->setObjectName(QStringLiteral("WindowManners"));
    qApp->installEventFilter(installed);
}

}  // namespace korvel
