/*
 * Resizes a sheet's grid view columns in grid numbers: grid column 0 is the vertical header and
 * grid column c is view column c - 1. Widths below 0 are clamped to 0.
 */
#include "mainwindow/ui/grid_view_helpers.h"

#include "workbook/grid_primitives.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace korvel {

namespace {

// Grid column c is view column c - 1; column 0 is the vertical header.
int columnWidth(QTableView* view, int col)
{
    return col == 0 ? view->verticalHeader()->width() : view->columnWidth(col - 1);
}

void setColumnWidth(QTableView* view, int col, int width)
{
    if (col == 0)
        view->verticalHeader()->setFixedWidth(std::max(width, 0));
    else
        view->setColumnWidth(col - 1, std::max(width, 0));
}

}  // namespace

void SelectSGRow2(QTableView* view, StringGrid& SG, int RowNumber, CellEditor* SE)
{
    if (RowNumber < 1)
        return;
    SelectSGRow(SG, RowNumber, SE);
    if (view && view->model() && RowNumber - 1 < view->model()->rowCount())
        view->scrollTo(view->model()->index(RowNumber - 1, 0), QAbstractItemView::EnsureVisible);
}

void ResizeSGColWidths(QTableView* view, StringGrid& SG, int SkipColsAmount, int INCrement)
{
    int first = SkipColsAmount, end = SG.colCount(), step = INCrement;
    // Past 100 columns, only 100 columns starting at the leftmost shown one are resized. For
    // example, with 300 columns, skip 1 and view column 150 at the left: leftCol is 151, first is
    // 151 and end is 251.
    if (SG.colCount() - first > 100) {
        const int leftCol = std::max(view->columnAt(0), 0) + 1;
        first = std::max(std::min(leftCol, SG.colCount() - 100), first);
        end = std::min(first + 100, SG.colCount());
    }
    // Over 50 columns the step doubles, for narrowing too.
    if (end - first > 50)
        step *= 2;
    for (int col = first; col < end; ++col) {
        const int w = columnWidth(view, col);
        // Narrowing skips columns of 15 pixels or less.
        if (w > 15 || step > 0)
            setColumnWidth(view, col, w + step);
    }
}

}  // namespace korvel
