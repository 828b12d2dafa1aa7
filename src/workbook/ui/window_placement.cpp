#include "workbook/ui/window_placement.h"

#include "workbook/ui/application_filter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace korvel {

namespace {

// The title bar and borders around `w` as the window manager has drawn them; null before it has.
// They are the platform's: a widget learns of its frame only with a move, so after a window manager
// that framed the window without moving its inside, the widget's own frame stays null.
QMargins drawnMargins(const QWidget* w)
{
    const QWindow* handle = w->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

// The frame of `w` as it is now (its inside before the window manager has framed it).
QRect currentFrame(const QWidget* w)
{
    return w->geometry().marginsAdded(drawnMargins(w));
}

const QWidget* ownerOf(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

// The frame `w` has or will have: before the window manager draws it, as large as the owner's
// (unless the owner is maximised or full screen, which leaves out its borders).
QMargins expectedMargins(const QWidget* w)
{
    const QMargins drawn = drawnMargins(w);
    if (!drawn.isNull())
        return drawn;
    const QWidget* owner = ownerOf(w);
    const bool ownerFramedAsUsual =
        owner && owner->isVisible() && !(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    return ownerFramedAsUsual ? drawnMargins(owner) : drawn;
}

// Moves the frame's top-left corner to `corner`; `margins` are the frame's, drawn or expected.
void moveFrame(QWidget* w, const QPoint& corner, const QMargins& margins)
{
    // A window is made first: Qt hands the position of one not made yet to the window manager as that
    // of its inside, and the window would show displaced by its title bar until placed again.
    if (!w->testAttribute(Qt::WA_WState_Created))
        w->winId();
    // Qt places a made window's inside by the frame the widget knows of, which may lag behind the
    // platform's (or be null before the window manager framed it): the difference is made up here.
    const QPoint known = w->geometry().topLeft() - w->frameGeometry().topLeft();
    w->move(corner + QPoint(margins.left(), margins.top()) - known);
}

// `frame` given to `window`, moved inside the work area first.
void applyFrame(QWidget* window, const QRect& frame)
{
    const QMargins margins = expectedMargins(window);
    const QRect inside = frameInside(frame, workAreaAt(window, frame.center()));
    const QSize inner = inside.marginsRemoved(margins).size();
    if (inner != window->size())
        window->resize(inner);
    moveFrame(window, inside.topLeft(), margins);
}

// How long after a placement or a showing the window manager may still change the window's frame,
// and how long it may take to frame a new window (a busy program may not look for a while).
constexpr qint64 kSettleMs = 2000;
constexpr qint64 kFramingMs = 10000;

// Places a window again when the window manager draws or changes its frame soon after a placement
// (it frames a new window, or gives back the borders of a window that leaves the maximised state):
// until then the placement could only guess the frame's size. A frame drawn around a window that
// stays where it is comes without a move, so the frame is also looked at on a timer.
class Replacement final : public QObject {
public:
    // `placedBy`: the title bar and borders the window had drawn when it was placed.
    static void arm(QWidget* window, std::function<QRect()> frame, const QMargins& placedBy)
    {
        // Found by name: without a meta-object of its own, a cast would take any child for one.
        auto* r = static_cast<Replacement*>(window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
        if (!r)
            r = new Replacement(window);
        r->frame_ = std::move(frame);
        r->margins_ = placedBy;
        r->since_.start();
        r->timer_.start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            check();
        // A closed window loses its frame with its native window: placing it would make a native
        // window for a hidden one, which the offscreen platform takes for an activation. Its next
        // showing places it.
        if (event->type() == QEvent::Hide)
            stop();
        return false;
    }

private:
    explicit Replacement(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(kName);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &Replacement::check);
        window->installEventFilter(this);
    }

    void check()
    {
        const qint64 wait = margins_.isNull() ? kFramingMs : kSettleMs;
        if (!since_.isValid() || since_.elapsed() > wait) {
            stop();
            return;
        }
        const QMargins drawn = drawnMargins(window_);
        if (drawn == margins_)
            return;
        margins_ = drawn;
        since_.start();
        // The user's maximising is left alone.
        if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            applyFrame(window_, frame_());
    }

    void stop()
    {
        since_.invalidate();
        timer_.stop();
    }

    static constexpr QLatin1StringView kName{"korvelReplacement"};

    QWidget* window_;
    std::function<QRect()> frame_;
    QMargins margins_;
    QElapsedTimer since_;
    QTimer timer_;
};

// Centres a window on its owner at each of its showings, or only keeps it there, and keeps its frame
// on the screen while the window manager frames it.
class ShowPlacement final : public QObject {
public:
    ShowPlacement(QWidget* window, bool centre) : QObject(window), centre_(centre)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (event->spontaneous())
                break;
            if (centre_)
                centreOnOwner(w);
            shown_.start();
            // The window's own placement runs in its show event, after this filter.
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(w)] {
                if (window && window->isVisible())
                    keepOnScreen(window);
            });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (shown_.isValid() && shown_.elapsed() < kSettleMs && w->isVisible())
                keepOnScreen(w);
            break;
        default: break;
        }
        return false;
    }

private:
    bool centre_;
    QElapsedTimer shown_;
};

// Places a window by a frame at its first showing (`once`: then leaves it to the user) or at each.
class ShowFramePlacement final : public QObject {
public:
    ShowFramePlacement(QWidget* window, std::function<QRect()> frame, bool once)
        : QObject(window), frame_(std::move(frame)), once_(once)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            placeFrameBy(static_cast<QWidget*>(watched), frame_);
            if (once_) {
                static_cast<QWidget*>(watched)->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    std::function<QRect()> frame_;
    bool once_;
};

constexpr char kOwnWidth[] = "korvelOwnWidth";

// Widens each window with a title bar for its caption when it is shown, before its own placement
// (the application's filters come before the window's).
class WholeCaptions final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        const bool titled = w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
                            !(w->windowFlags() & Qt::FramelessWindowHint);
        if (titled && !w->property(kOwnWidth).toBool())
            widenForCaption(w);
        return false;
    }
};

}  // namespace

QRect workAreaAt(const QWidget* window, const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen && window)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect workArea(const QWidget* window)
{
    return workAreaAt(window, currentFrame(window).center());
}

void widenForCaption(QWidget* window)
{
    // The window's icon, its three buttons and the margins around a centred caption.
    constexpr int kTitleBarFurniture = 130;
    QFont bold = window->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarFurniture;
    const QMargins margins = expectedMargins(window);
    const int room = workArea(window).width() - margins.left() - margins.right();
    const int wanted = std::min(needed, room);
    if (window->width() < wanted)
        window->resize(wanted, window->height());
}

void installWholeCaptions()
{
    static QPointer<WholeCaptions> installed;
    installApplicationFilter(installed, QStringLiteral("WholeCaptions"));
}

void keepOwnWidth(QWidget* window)
{
    window->setProperty(kOwnWidth, true);
}

QRect expectedFrame(const QWidget* window)
{
    return window->geometry().marginsAdded(expectedMargins(window));
}

QRect frameInside(QRect frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

void placeFrame(QWidget* window, const QRect& frame)
{
    placeFrameBy(window, [frame] { return frame; });
}

void placeFrameBy(QWidget* window, std::function<QRect()> frame)
{
    // Margins from before the placement: a window it makes gets its frame as a new one.
    const QMargins placedBy = drawnMargins(window);
    applyFrame(window, frame());
    Replacement::arm(window, std::move(frame), placedBy);
}

void centreOnOwner(QWidget* window)
{
    placeFrameBy(window, [window] {
        QRect frame = expectedFrame(window);
        const QWidget* owner = ownerOf(window);
        frame.moveCenter(owner && owner->isVisible() ? currentFrame(owner).center() : workArea(window).center());
        return frame;
    });
}

void keepOnScreen(QWidget* window)
{
    const QRect frame = currentFrame(window);
    const QRect inside = frameInside(frame, workAreaAt(window, frame.center()));
    if (inside == frame)
        return;
    if (inside.size() != frame.size())
        window->resize(inside.marginsRemoved(drawnMargins(window)).size());
    moveFrame(window, inside.topLeft(), drawnMargins(window));
}

void placeFrameWhenFirstShown(QWidget* window, std::function<QRect()> frame)
{
    new ShowFramePlacement(window, std::move(frame), true);
}

void centreOnOwnerWhenShown(QWidget* window)
{
    new ShowPlacement(window, true);
}

void keepOnScreenWhenShown(QWidget* window)
{
    new ShowPlacement(window, false);
}

void placeWhenShown(QWidget* window, std::function<QRect()> frame)
{
    new ShowFramePlacement(window, std::move(frame), false);
}

}  // namespace korvel
