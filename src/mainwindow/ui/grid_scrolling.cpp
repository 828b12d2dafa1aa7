/*
 * Gives scroll helpers for a table view that work in 1-based rows and columns and convert to Qt's
 * 0-based sections. They read the top row and left column, count the sections that show whole, and
 * scroll so that a row or column comes to the top, to the left or into view. On a SheetGridView
 * the frozen rows and their pixel band at the top are left out of every count, and both per-item
 * and per-pixel scroll modes are handled.
 */
#include "mainwindow/ui/grid_scrolling.h"

#include "mainwindow/ui/sheet_grid_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace korvel {

namespace {

// Sections that fit whole from `first` on within `length` pixels.
int fittingSections(const QHeaderView* header, int first, int length)
{
    // Example: section sizes 20, 20, 20 within 50 pixels count 2, because the third brings the
    // total to 60.
    int count = 0, used = 0;
    for (int s = first; s < header->count(); ++s) {
        used += header->sectionSize(s);
        if (used > length)
            break;
        ++count;
    }
    // Never 0, even when the first section alone is wider than the space, so callers always get at
    // least one section.
    return std::max(count, 1);
}

// The frozen rows of a sheet's grid view and the band they cover at the top of its viewport.
int frozenRows(const QTableView* view)
{
    const auto* sheetView = qobject_cast<const SheetGridView*>(view);
    return sheetView ? sheetView->shownFrozenRows() : 0;
}

int frozenBand(const QTableView* view)
{
    const auto* sheetView = qobject_cast<const SheetGridView*>(view);
    return sheetView ? sheetView->frozenHeight() : 0;
}

}  // namespace

int topRow(const QTableView* view)
{
    // rowAt gives -1 past the last row, which reads as row 1.
    return std::max(view->rowAt(frozenBand(view)), 0) + 1;
}

int leftCol(const QTableView* view)
{
    return std::max(view->columnAt(0), 0) + 1;
}

int visibleRowCount(const QTableView* view)
{
    return fittingSections(view->verticalHeader(), topRow(view) - 1, view->viewport()->height() - frozenBand(view));
}

int visibleColCount(const QTableView* view)
{
    return fittingSections(view->horizontalHeader(), leftCol(view) - 1, view->viewport()->width());
}

void setTopRow(QTableView* view, int row)
{
    const int rows = view->model() ? view->model()->rowCount() : 0;
    const int first = frozenRows(view) + 1;
    // With no row below the frozen ones there is nothing to scroll.
    if (rows < first)
        return;
    const int r = std::clamp(row, first, rows) - 1;
    const int band = frozenBand(view);
    if (view->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // The rows hidden under the frozen band come first.
        int top = r, above = 0;
        // Example: a 40-pixel band over 20-pixel rows with r = 9 walks back to 7, so row 9 shows
        // just under the band.
        while (top > 0 && above < band)
            above += view->rowHeight(--top);
        view->verticalScrollBar()->setValue(top);
    } else {
        // In pixel mode the offset moves by the row's distance from the viewport top, less the
        // band that covers it.
        view->verticalScrollBar()->setValue(view->rowViewportPosition(r) + view->verticalScrollBar()->value() - band);
    }
}

void setLeftCol(QTableView* view, int col)
{
    const int cols = view->model() ? view->model()->columnCount() : 0;
    if (cols < 1)
        return;
    const int c = std::clamp(col, 1, cols) - 1;
    if (view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
        view->horizontalScrollBar()->setValue(std::min(c, columnsEnd(view)));
    else
        view->horizontalScrollBar()->setValue(view->columnViewportPosition(c) + view->horizontalScrollBar()->value());
}

void scrollRowIntoView(QTableView* view, int row)
{
    // Frozen rows stay drawn at the top whatever the scroll.
    if (row <= frozenRows(view))
        return;  // always in view
    const int top = topRow(view), visible = visibleRowCount(view);
    if (row < top)
        setTopRow(view, row);
    else if (row > top + visible - 1)
        setTopRow(view, row - visible + 1);
}

void scrollColIntoView(QTableView* view, int col)
{
    const int left = leftCol(view), visible = visibleColCount(view);
    if (col < left)
        setLeftCol(view, col);
    else if (col > left + visible - 1)
        setLeftCol(view, col - visible + 1);
}

int columnsEnd(const QTableView* view)
{
    const auto* sheetView = qobject_cast<const SheetGridView*>(view);
    return sheetView ? sheetView->columnsEdge() : view->horizontalScrollBar()->maximum();
}

int reachPastLastColumn(QTableView* view, int value)
{
    QScrollBar* bar = view->horizontalScrollBar();
    const int edge = bar->maximum();
    if (view->horizontalScrollMode() != QAbstractItemView::ScrollPerItem)
        return edge;
    // Raises the maximum so that the last column can reach the left edge, and returns the earlier
    // maximum.
    bar->setMaximum(std::max(edge, view->horizontalHeader()->count() - 1));
    bar->setValue(value);
    return edge;
}

void keepFirstColumnAtLeft(QTableView* view)
{
    const QScrollBar* bar = view->horizontalScrollBar();
    if (view->horizontalScrollMode() != QAbstractItemView::ScrollPerItem || bar->value() != bar->maximum())
        return;
    QHeaderView* header = view->horizontalHeader();
    const int offset = header->offset();
    // At the bar's end the header is aligned so that the column at the bar's value starts at the
    // left edge, and the viewport is repainted only if that moved it.
    header->setOffsetToSectionPosition(bar->value());
    if (header->offset() != offset)
        view->viewport()->update();
}

}  // namespace korvel
