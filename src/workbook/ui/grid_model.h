#pragma once

#include "workbook/string_grid.h"

#include <QAbstractTableModel>

namespace korvel {

// Shows a StringGrid in a QTableView: model cell (r, c) is grid cell (c + 1, r + 1); the headers show
// row 0 and column 0. The model keeps its own copy of the sizes and catches up on gridChanged(), so
// data() never reads past the grid. The display text of a cell is its start, at most kShownLength
// characters, so that drawing a cell of megabytes copies no more than a cell can show; the edit
// text is the whole cell.
class GridModel final : public QAbstractTableModel, private GridObserver {
    Q_OBJECT
public:
    explicit GridModel(StringGrid& grid, QObject* parent = nullptr);
    ~GridModel() override;

    StringGrid& grid() { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // More than the widest column shows of a line, however narrow its characters.
    static constexpr qsizetype kShownLength = 16384;

    static int gridCol(const QModelIndex& index) { return index.column() + 1; }
    static int gridRow(const QModelIndex& index) { return index.row() + 1; }

signals:
    // The grid's selection was set (by code or by the view); views follow it.
    void selectionSet();
    // The grid's fixed row count changed; views freeze its rows below the column numbers.
    void fixedRowsChanged();
    // Sizes or many cells changed at once (a load, the end of a bulk update); the model has caught up.
    void changedInBulk();

private:
    void gridCellChanged(int col, int row) override;
    void gridChanged() override;
    void gridSelectionChanged() override;
    void syncSizes();

    StringGrid& grid_;
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 1;
};

}  // namespace korvel
