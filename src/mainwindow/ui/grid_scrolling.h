#pragma once

class QTableView;

// The scrolled part of a sheet's grid view in grid numbers: the top row and left column are the
// first scrollable row and column (1 or more), as the grid's commands count them. Frozen rows are
// not scrollable: the top row is the first one shown below them.
namespace korvel {

int topRow(const QTableView* view);
int leftCol(const QTableView* view);
// Rows (columns) that fit whole in the view; at least 1.
int visibleRowCount(const QTableView* view);
int visibleColCount(const QTableView* view);
// Scroll so that grid row `row` (column `col`) is the first one shown; values outside the grid are
// brought inside it.
void setTopRow(QTableView* view, int row);
void setLeftCol(QTableView* view, int col);
// The top row becomes `row` when the row is above the view, row - visible rows + 1 when it is below
// the last row shown whole; a row in view (a frozen one too) does not scroll. The same for columns.
void scrollRowIntoView(QTableView* view, int row);
void scrollColIntoView(QTableView* view, int col);

}  // namespace korvel
