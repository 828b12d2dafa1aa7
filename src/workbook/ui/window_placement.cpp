#include "workbook/ui/window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace korvel {

namespace {

// The title bar and borders around `w` as the window manager has drawn them; null before it has.
QMargins drawnMargins(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

const QWidget* ownerOf(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

// The frame `w` has or will have: before the window manager draws it, as large as the owner's.
QMargins expectedMargins(const QWidget* w)
{
    const QMargins drawn = drawnMargins(w);
    if (!drawn.isNull())
        return drawn;
    const QWidget* owner = ownerOf(w);
    return owner && owner->isVisible() ? drawnMargins(owner) : drawn;
}

// Moves the frame's top-left corner to `corner`.
void moveFrame(QWidget* w, const QPoint& corner, const QMargins& margins)
{
    if (w->testAttribute(Qt::WA_WState_Created) && drawnMargins(w).isNull()) {
        // Made but not framed yet (a window placing itself as it is shown): the position is taken
        // as that of the inside, so the frame's part is added here.
        w->move(corner + QPoint(margins.left(), margins.top()));
        return;
    }
    w->move(corner);
}

// Places a window at each of its showings (with `place`, when given), again once the window manager
// has framed it, and keeps its frame on the screen meanwhile.
class ShowPlacement final : public QObject {
public:
    ShowPlacement(QWidget* window, std::function<void(QWidget*)> place) : QObject(window), place_(std::move(place))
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
            if (place_)
                place_(w);
            margins_ = drawnMargins(w);
            shown_.start();
            // The window's own placement runs in its show event, after this filter.
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(w)] {
                if (window && window->isVisible())
                    keepOnScreen(window);
            });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (shown_.isValid() && shown_.elapsed() < kSettleMs && w->isVisible()) {
                const QMargins drawn = drawnMargins(w);
                if (drawn != margins_) {
                    // The frame has come: the place is taken again with its real size.
                    margins_ = drawn;
                    if (place_)
                        place_(w);
                }
                keepOnScreen(w);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    static constexpr qint64 kSettleMs = 2000;
    std::function<void(QWidget*)> place_;
    QMargins margins_;
    QElapsedTimer shown_;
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
    return workAreaAt(window, window->frameGeometry().center());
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
    const QMargins margins = expectedMargins(window);
    const QRect inside = frameInside(frame, workAreaAt(window, frame.center()));
    const QSize inner = inside.marginsRemoved(margins).size();
    if (inner != window->size())
        window->resize(inner);
    moveFrame(window, inside.topLeft(), margins);
}

void centreOnOwner(QWidget* window)
{
    const QMargins margins = expectedMargins(window);
    QRect frame = QRect(QPoint(0, 0), window->size()).marginsAdded(margins);
    if (const QWidget* owner = ownerOf(window); owner && owner->isVisible())
        frame.moveCenter(owner->frameGeometry().center());
    else
        frame.moveCenter(workArea(window).center());
    const QRect inside = frameInside(frame, workAreaAt(window, frame.center()));
    if (inside.size() != frame.size())
        window->resize(inside.marginsRemoved(margins).size());
    moveFrame(window, inside.topLeft(), margins);
}

void keepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = frameInside(frame, workAreaAt(window, frame.center()));
    if (inside == frame)
        return;
    if (inside.size() != frame.size())
        window->resize(inside.marginsRemoved(drawnMargins(window)).size());
    moveFrame(window, inside.topLeft(), drawnMargins(window));
}

void centreOnOwnerWhenShown(QWidget* window)
{
    new ShowPlacement(window, &centreOnOwner);
}

void keepOnScreenWhenShown(QWidget* window)
{
    new ShowPlacement(window, {});
}

void placeWhenShown(QWidget* window, std::function<QRect()> frame)
{
    new ShowPlacement(window, [frame = std::move(frame)](QWidget* w) { placeFrame(w, frame()); });
}

void fitCaption(QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Title bars draw the caption in a bold font beside the window's icon and three buttons, each
    // about as wide as the bar is high.
    const int button = 2 * metrics.height();
    const int width = metrics.horizontalAdvance(window->windowTitle()) + 4 * button;
    window->setMinimumWidth(std::max(window->minimumWidth(), width));
}

}  // namespace korvel
