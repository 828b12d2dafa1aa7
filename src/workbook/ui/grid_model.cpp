/*
 * Adapts a StringGrid, whose row 0 and column 0 hold headers, to a Qt table model, and turns the
 * grid's observer callbacks into model signals. The model observes the grid from construction to
 * destruction, so the grid must outlive it. rows_ and cols_ lag behind the grid until
 * gridChanged() runs syncSizes(), which sends Qt the insert and remove notices a view needs before
 * reading new cells.
 */
#include "workbook/ui/grid_model.h"

namespace korvel {

// A grid of one row or column, headers only, gives 0 model rows or columns.
GridModel::GridModel(StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(std::max(grid.rowCount() - 1, 0)),
      cols_(std::max(grid.colCount() - 1, 0)), fixedRows_(grid.fixedRows())
{
    grid_.addObserver(this);
}

GridModel::~GridModel()
{
    grid_.removeObserver(this);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const CellText text = grid_.cellView(gridCol(index), gridRow(index));
    if (role == Qt::DisplayRole)
        return text.left(kShownLength).toString();
    if (role == Qt::EditRole)
        return text.toString();
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Section s is grid column s + 1 of row 0 when horizontal, or grid row s + 1 of column 0 when
    // vertical.
    return orientation == Qt::Horizontal ? grid_.cell(section + 1, 0) : grid_.cell(0, section + 1);
}

void GridModel::gridCellChanged(int col, int row)
{
    // A change in row 0 or column 0 is a header change; the corner cell (0, 0) gives section -1
    // and is dropped.
    if (row == 0 || col == 0) {
        const Qt::Orientation o = row == 0 ? Qt::Horizontal : Qt::Vertical;
        const int section = (row == 0 ? col : row) - 1;
        if (section >= 0)
            emit headerDataChanged(o, section, section);
        return;
    }
    // Cells past the sizes the model knows wait for gridChanged().
    if (row - 1 < rows_ && col - 1 < cols_) {
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::gridChanged()
{
    syncSizes();
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::DisplayRole, Qt::EditRole});
    if (cols_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    if (grid_.fixedRows() != fixedRows_) {
        fixedRows_ = grid_.fixedRows();
        emit fixedRowsChanged();
    }
    emit changedInBulk();
}

void GridModel::gridSelectionChanged()
{
    emit selectionSet();
}

void GridModel::syncSizes()
{
    const int rows = std::max(grid_.rowCount() - 1, 0);
    const int cols = std::max(grid_.colCount() - 1, 0);
    // Growing from 3 rows to 5 inserts model rows 3 and 4; shrinking removes rows from the new
    // count up to the old count minus one.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    } else if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        cols_ = cols;
        endRemoveColumns();
    }
}

}  // namespace korvel
