/*
 * Keeps row marks as a set of row identities (StringGrid::rowId) per sheet, with the grid's
 * rowsRenewed stamp from when the set was last brought in line. Every test looks up the current id
 * of a row position, so a mark follows its row through moves. Ids whose rows left the grid stay in
 * the set and are ignored by counting and walking, which scan only rows 1 .. rowCount - 1;
 * dropRenewedRowMarks prunes them after a renewal. DeleteMarkedRows reads the marks into a per-row
 * vector before compacting inside the sheet's change frame.
 */
#include "mainwindow/row_marks.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"

#include <algorithm>

namespace korvel {

namespace {

RowMarkSet& activeMarks(Sheets& model)
{
    return model.t_SelectedRowsArray(model.t_ActiveDataEntryIndex());
}

bool isMarked(const RowMarkSet& marks, const StringGrid& grid, int row)
{
    // Row 0 is the number row and is never marked; the empty check spares the id lookup.
    return row >= 1 && !marks.rows.empty() && marks.rows.contains(grid.rowId(row));
}

void setMark(RowMarkSet& marks, const StringGrid& grid, int row, bool mark)
{
    if (mark)
        marks.rows.insert(grid.rowId(row));
    else
        marks.rows.erase(grid.rowId(row));
    // Storing the current stamp tells the next dropRenewedRowMarks that this grid state needs no
    // pruning.
    marks.renewed = grid.rowsRenewed();
}

// Marks of rows the grid no longer holds (deleted, or emptied) are kept: the undo may bring the
// rows back.
int countMarks(const RowMarkSet& marks, const StringGrid& grid)
{
    int count = 0;
    // Stops as soon as every mark in the set has been found; with 3 marks the scan ends at the
    // third marked row.
    for (int r = 1; r < grid.rowCount() && std::size_t(count) < marks.rows.size(); ++r)
        count += isMarked(marks, grid, r) ? 1 : 0;
    return count;
}

}  // namespace

int countSelectedRows(Sheets& model)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    return grid ? countMarks(activeMarks(model), *grid) : 0;
}

QString selectedRowsCaption(int count)
{
    return QStringLiteral("Строк отмечено: ") + QString::number(count) + QStringLiteral(" (Ctrl+Click по строке)");
}

void DisableALLSGOnDrawCell(Sheets& model)
{
    for (int i = 0; i < model.count(); ++i)
        model.t_SelectedRowsArray(i) = RowMarkSet{};
}

void markSelectedRows(Sheets& model, bool mark)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    if (!grid || grid->selection().isEmpty())
        return;
    const GridRect selection = grid->selection();
    // The number row is never marked.
    for (int r = std::max(selection.Top, 1); r <= std::min(selection.Bottom, grid->rowCount() - 1); ++r)
        setMark(activeMarks(model), *grid, r, mark);
}

void resetRowMarks(Sheets& model)
{
    activeMarks(model).rows.clear();
}

void toggleRowMark(Sheets& model, int row)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    if (!grid || row < 1 || row >= grid->rowCount())
        return;
    RowMarkSet& marks = activeMarks(model);
    setMark(marks, *grid, row, !isMarked(marks, *grid, row));
}

int nextMarkedRow(Sheets& model, bool forward)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    const RowMarkSet& marks = activeMarks(model);
    if (!grid || marks.rows.empty())
        return -1;
    const int current = grid->row();
    if (forward) {
        // The walk starts next to the current row and does not wrap; a current row of 0 or less
        // starts the forward walk at row 1.
        for (int r = std::max(current + 1, 1); r < grid->rowCount(); ++r) {
            if (isMarked(marks, *grid, r))
                return r;
        }
    } else {
        for (int r = std::min(current - 1, grid->rowCount() - 1); r >= 1; --r) {
            if (isMarked(marks, *grid, r))
                return r;
        }
    }
    return -1;
}

bool isRowMarkShown(Sheets& model, int index, int row)
{
    const StringGrid* grid = model.grid(index);
    // With marks not drawn the set is kept but shows nothing.
    return model.t_DODrawSelectedRows() && grid && isMarked(model.t_SelectedRowsArray(index), *grid, row);
}

bool dropRenewedRowMarks(Sheets& model, int index)
{
    const StringGrid* grid = model.grid(index);
    RowMarkSet& marks = model.t_SelectedRowsArray(index);
    // Equal stamps mean no renewal since the last check.
    if (!grid || marks.renewed == grid->rowsRenewed())
        return false;
    marks.renewed = grid->rowsRenewed();
    std::unordered_set<std::uint64_t> kept;
    for (int r = 1; r < grid->rowCount() && kept.size() < marks.rows.size(); ++r) {
        if (isMarked(marks, *grid, r))
            kept.insert(grid->rowId(r));
    }
    // Example: 5 marks of which 3 rows are still present: 2 ids are dropped and true is returned.
    const bool dropped = kept.size() < marks.rows.size();
    marks.rows = std::move(kept);
    return dropped;
}

MarkedRowsDeletion DeleteMarkedRows(Sheets& model, const RowCompaction& compact)
{
    MarkedRowsDeletion deletion;
    StringGrid* grid = model.GETActiveStringGrid();
    if (!grid)
        return deletion;
    if (countSelectedRows(model) == 0) {
        host().message(kNoRowsMarked);
        return deletion;
    }
    const int last = GETLastRow(*grid);
    if (last == 0) {
        host().message(kMarkedTableEmpty);
        return deletion;
    }

    ClearSGSelection(*grid);
    std::optional<int> removed;
    deletion.ran = model.changeActiveSheet([&](StringGrid& SG) {
        // Which rows go is read before the first row moves.
        std::vector<bool> drop(std::size_t(last + 1), false);
        for (int r = 1; r <= last; ++r)
            drop[std::size_t(r)] = isMarked(activeMarks(model), SG, r);
        removed = compact(SG, drop);
        redrawrows(SG);
    });
    // removed stays empty when the compaction returned no count or the writes never ran, and both
    // cases report as failed.
    deletion.failed = !removed;
    deletion.removed = removed.value_or(0);
    // Marks are cleared whatever the outcome.
    resetRowMarks(model);
    host().message(deletion.failed ? kRowDeletionFailed
                                   : QStringLiteral("Удалено: ") + QString::number(deletion.removed));
    return deletion;
}

}  // namespace korvel
