#include "mainwindow/ui/sheet_grid_view.h"

#include "mainwindow/ui/frozen_rows_view.h"
#include "mainwindow/ui/grid_scrolling.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace korvel {

SheetGridView::SheetGridView(QWidget* parent) : QTableView(parent) {}

void SheetGridView::setFrozenRowCount(int count)
{
    count = std::max(count, 0);
    if (count == frozenRows_)
        return;
    frozenRows_ = count;
    if (count == 0) {
        delete frozen_;
        frozen_ = nullptr;
        viewport()->update();
        return;
    }
    if (!frozen_) {
        frozen_ = new FrozenRowsView(this);
        // The row numbers widen with the row count.
        verticalHeader()->installEventFilter(this);
    }
    placeFrozenView();
}

void SheetGridView::setSelectionStart(const QModelIndex& index)
{
    if (!selectionModel() || !index.isValid())
        return;
    // QAbstractItemView keeps its start cell to itself; setCurrentIndex() sets it when the move it
    // makes selects nothing. The current cell goes back at once, with no scroll in between.
    const QModelIndex current = currentIndex();
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    command_ = QItemSelectionModel::NoUpdate;
    setCurrentIndex(index);
    command_.reset();
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    setAutoScroll(autoScroll);
}

void SheetGridView::moveCurrentTo(const QModelIndex& index)
{
    // With Ctrl or Shift held the view would extend the selection from its old start and keep that start.
    command_ = QItemSelectionModel::ClearAndSelect;
    setCurrentIndex(index);
    command_.reset();
}

QItemSelectionModel::SelectionFlags SheetGridView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const
{
    return command_ ? *command_ : QTableView::selectionCommand(index, event);
}

void SheetGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The number headers always show the grid's own order: a row or column dragged by its number is
    // moved in the grid and its section put back. Qt still counts the header as moved then and would
    // select one range per row or column; a selection here is one block.
    const QModelIndex first = indexAt({std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())});
    const QModelIndex last = indexAt({std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())});
    if (selectionModel() && first.isValid() && last.isValid())
        selectionModel()->select(QItemSelection(first, last), command);
}

int SheetGridView::shownFrozenRows() const
{
    return model() ? std::min(frozenRows_, model()->rowCount()) : 0;
}

int SheetGridView::rowsHeight(int rows) const
{
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += rowHeight(r);
    return height;
}

QModelIndex SheetGridView::indexAt(const QPoint& point) const
{
    const int frozen = shownFrozenRows();
    if (frozen > 0 && point.y() >= 0 && point.y() < rowsHeight(frozen)) {
        int row = 0;
        for (int bottom = rowHeight(0); bottom <= point.y(); bottom += rowHeight(row))
            ++row;
        const int col = columnAt(point.x());
        return col >= 0 ? model()->index(row, col) : QModelIndex();
    }
    return QTableView::indexAt(point);
}

QRect SheetGridView::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (index.isValid() && index.row() < shownFrozenRows() && !rect.isEmpty())
        rect.moveTop(rowsHeight(index.row()));
    return rect;
}

void SheetGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int frozen = shownFrozenRows();
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    QTableView::scrollTo(index, hint);
    if (frozen == 0 || !index.isValid())
        return;
    if (index.row() < frozen) {
        bar->setValue(top);  // the row stands on the overlay: only the columns scroll
        return;
    }
    const int band = rowsHeight(frozen);
    const int y = rowViewportPosition(index.row());
    if (y >= band)
        return;
    if (verticalScrollMode() == ScrollPerPixel) {
        bar->setValue(bar->value() + y - band);
        return;
    }
    // The first row shown is the one that leaves just the band's height above the row.
    int first = index.row(), above = 0;
    while (first > 0 && above < band)
        above += rowHeight(--first);
    bar->setValue(first);
}

void SheetGridView::updateGeometries()
{
    const int column = horizontalScrollBar()->value();
    QTableView::updateGeometries();
    columnsEdge_ = reachPastLastColumn(this, column);
    placeFrozenView();
}

void SheetGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        keepFirstColumnAtLeft(this);
}

void SheetGridView::focusInEvent(QFocusEvent* event)
{
    // Without a current cell the view makes its first cell current when it takes the keyboard (unless
    // by a click): a cell selection by no one, which would run the selection's work (the web preview
    // loads the cell, the cell editor opens). The user's first key or click chooses the cell instead.
    if (!currentIndex().isValid()) {
        QFocusEvent choosingNoCell(event->type(), Qt::MouseFocusReason);
        QTableView::focusInEvent(&choosingNoCell);
        return;
    }
    QTableView::focusInEvent(event);
}

void SheetGridView::keyPressEvent(QKeyEvent* event)
{
    // The grid moves its current cell by the arrows, Home, End, Page Up and Page Down. The view's
    // other keys are not the program's: the type-ahead search that jumps to a cell starting with the
    // typed character (Space, the keypad operators), Space and Ctrl+Space changing the selection, Tab
    // moving the current cell. They go on unhandled.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        moveCurrentCell(event);
        return;
    default:
        event->ignore();
    }
}

void SheetGridView::moveCurrentCell(QKeyEvent* event)
{
    if (currentIndex().isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A grid without a current cell moves from its first cell, as one just made does; the first cell
    // is current only when the key leaves it there.
    const QModelIndex first = model()->index(0, 0);
    {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    QTableView::keyPressEvent(event);
    if (currentIndex() == first) {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->clearCurrentIndex();
        viewport()->update();
    }
}

bool SheetGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalHeader() && event->type() == QEvent::Resize)
        placeFrozenView();
    return QTableView::eventFilter(watched, event);
}

void SheetGridView::placeFrozenView()
{
    if (!frozen_)
        return;
    const int frozen = shownFrozenRows();
    frozen_->setVisible(frozen > 0);
    if (frozen == 0)
        return;
    const QRect area = viewport()->geometry();
    const int numbers = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    frozen_->verticalHeader()->setVisible(numbers > 0);
    frozen_->verticalHeader()->setFixedWidth(numbers);
    frozen_->setGeometry(area.left() - numbers, area.top(), numbers + area.width(),
                         std::min(rowsHeight(frozen), area.height()));
}

}  // namespace korvel
