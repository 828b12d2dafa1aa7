#include "workbook/ui/list_click.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPersistentModelIndex>

namespace korvel {

namespace {

// The arrows and page keys, and a typed character, which the view's type-ahead search takes to the
// next item beginning with it. Space is left to the windows, which give it a meaning of their own.
bool movesCurrentItem(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Space:
        return false;
    default:
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
               && !key.text().isEmpty() && key.text().front().isPrint();
    }
}

// Runs the click handler after a key has moved the view's current item.
class KeyMoves final : public QObject {
public:
    KeyMoves(QAbstractItemView* view, std::function<void()> onMove)
        : QObject(view), view_(view), onMove_(std::move(onMove))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !movesCurrentItem(*static_cast<QKeyEvent*>(event)))
            return false;
        // The view takes the key now, so that the handler sees where it moved. A key it ignores (Down on
        // the last item) still goes on to its parent, as the event says so.
        const QPersistentModelIndex before = view_->currentIndex();
        watched->event(event);
        if (view_->currentIndex() != before)
            onMove_();
        return true;
    }

private:
    QAbstractItemView* view_;
    std::function<void()> onMove_;
};

}  // namespace

void onListClick(QAbstractItemView* view, std::function<void()> onClick)
{
    auto* moves = new KeyMoves(view, onClick);
    view->installEventFilter(moves);
    QObject::connect(view, &QAbstractItemView::clicked, moves, [onClick = std::move(onClick)] { onClick(); });
}

}  // namespace korvel
