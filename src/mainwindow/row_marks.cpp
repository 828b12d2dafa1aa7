#include "mainwindow/row_marks.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"

#include <algorithm>

namespace korvel {

namespace {

std::vector<bool>& activeMarks(Sheets& model)
{
    return model.t_SelectedRowsArray(model.t_ActiveDataEntryIndex());
}

bool isMarked(const std::vector<bool>& marks, int row)
{
    return row >= 0 && std::size_t(row) < marks.size() && marks[std::size_t(row)];
}

void extendTo(std::vector<bool>& marks, int length)
{
    if (length > 0 && marks.size() < std::size_t(length))
        marks.resize(std::size_t(length), false);
}

}  // namespace

void CreateSelectedRowsArrayRange(Sheets& model)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    if (!model.t_DODrawSelectedRows() || !grid)
        return;
    std::vector<bool>& marks = activeMarks(model);
    if (marks.empty())
        marks.assign(std::size_t(grid->rowCount()), false);
}

void ExtendSelectedRowsArraysElementTo(Sheets& model, int ElementIndex, int ExtendToThisLength)
{
    extendTo(model.t_SelectedRowsArray(ElementIndex), ExtendToThisLength);
}

int countSelectedRows(Sheets& model)
{
    if (activeMarks(model).empty())
        CreateSelectedRowsArrayRange(model);
    const std::vector<bool>& marks = activeMarks(model);
    return int(std::count(marks.begin(), marks.end(), true));
}

QString selectedRowsCaption(int count)
{
    return QStringLiteral("Строк отмечено: ") + QString::number(count) + QStringLiteral(" (Ctrl+Click по строке)");
}

void DisableALLSGOnDrawCell(Sheets& model)
{
    for (int i = 0; i < model.count(); ++i)
        model.t_SelectedRowsArray(i).clear();
}

void markSelectedRows(Sheets& model, bool mark)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    if (!grid || grid->selection().isEmpty())
        return;
    const GridRect selection = grid->selection();
    CreateSelectedRowsArrayRange(model);
    std::vector<bool>& marks = activeMarks(model);
    extendTo(marks, selection.Bottom + 1);
    // The number row is never marked.
    for (int r = std::max(selection.Top, 1); r <= selection.Bottom; ++r)
        marks[std::size_t(r)] = mark;
}

void resetRowMarks(Sheets& model)
{
    std::vector<bool>& marks = activeMarks(model);
    std::fill(marks.begin(), marks.end(), false);
}

void toggleRowMark(Sheets& model, int row)
{
    if (row < 1 || !model.GETActiveStringGrid())
        return;
    CreateSelectedRowsArrayRange(model);
    std::vector<bool>& marks = activeMarks(model);
    extendTo(marks, row + 1);
    marks[std::size_t(row)] = !marks[std::size_t(row)];
}

int nextMarkedRow(Sheets& model, bool forward)
{
    const StringGrid* grid = model.GETActiveStringGrid();
    const std::vector<bool>& marks = activeMarks(model);
    if (!grid || marks.empty())
        return -1;
    const int current = grid->row();
    if (forward) {
        for (int r = std::max(current + 1, 1); r < grid->rowCount(); ++r) {
            if (isMarked(marks, r))
                return r;
        }
    } else {
        for (int r = std::min(current - 1, grid->rowCount() - 1); r >= 1; --r) {
            if (isMarked(marks, r))
                return r;
        }
    }
    return -1;
}

bool isRowMarkShown(Sheets& model, int index, int row)
{
    return model.t_DODrawSelectedRows() && isMarked(model.t_SelectedRowsArray(index), row);
}

MarkedRowsDeletion DeleteMarkedRows(Sheets& model, const RowCompaction& compact)
{
    MarkedRowsDeletion deletion;
    StringGrid* grid = model.GETActiveStringGrid();
    if (!grid)
        return deletion;
    if (activeMarks(model).empty())
        CreateSelectedRowsArrayRange(model);
    const std::vector<bool>& marks = activeMarks(model);
    if (std::find(marks.begin() + std::min<std::size_t>(1, marks.size()), marks.end(), true) == marks.end()) {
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
        std::vector<bool>& drop = activeMarks(model);
        extendTo(drop, last + 1);
        removed = compact(SG, drop);
        redrawrows(SG);
    });
    deletion.failed = !removed;
    deletion.removed = removed.value_or(0);
    resetRowMarks(model);
    host().message(deletion.failed ? kRowDeletionFailed
                                   : QStringLiteral("Удалено: ") + QString::number(deletion.removed));
    return deletion;
}

}  // namespace korvel
