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
// brought inside it, and a column past the table's end stops at columnsEnd().
void setTopRow(QTableView* view, int row);
void setLeftCol(QTableView* view, int col);
// The top row becomes `row` when the row is above the view, row - visible rows + 1 when it is below
// the last row shown whole; a row in view (a frozen one too) does not scroll. The same for columns.
void scrollRowIntoView(QTableView* view, int row);
void scrollColIntoView(QTableView* view, int col);

// The horizontal bar's value (column by column) that shows the last column whole at the right edge:
// the end of every scroll but Ctrl+Right's, which goes on past it.
int columnsEnd(const QTableView* view);

// Column scrolling goes on past the table's end, up to the last column at the left edge with empty
// space to its right. Called after the view's own updateGeometries(): the horizontal bar (column by
// column) reaches on to the last column and takes `value` back when the view's range had cut it.
// Returns the bar's value that shows the last column whole at the right edge, the end of the view's
// own range.
int reachPastLastColumn(QTableView* view, int value);
// Called after the view's own scrollContentsBy(): at the bar's end the view puts the last column at
// the right edge; here it stands at the left edge, as at every other value.
void keepFirstColumnAtLeft(QTableView* view);

}  // namespace korvel
