#include "workbook/ui/list_click.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPersistentModelIndex>

namespace korvel {

namespace {

bool movesCurrentItem(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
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
        if (event->type() != QEvent::KeyPress || !movesCurrentItem(static_cast<QKeyEvent*>(event)->key()))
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
