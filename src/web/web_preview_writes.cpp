/*
 * Writes values from the preview page into the active sheet's grid: script results and image
 * addresses into the current row, picked pictures into a given cell. Each write checks the grid,
 * the bounds and mayChange before it sets the cell and passes the grid to enableeditcelltext.
 */
#include "web/web_preview_writes.h"

#include "web/image_addresses.h"
#include "web/web_preview_addresses.h"
#include "workbook/cell_editor.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

bool inside(const StringGrid& grid, int col, int row)
{
    return col >= 0 && row >= 0 && col < grid.colCount() && row < grid.rowCount();
}

void finishSingleWrite(Sheets& model, StringGrid& grid)
{
    enableeditcelltext(model.editor(model.GETActiveDataIndex()), grid);
    model.WriteHasChangesToDataArray();
}

}  // namespace

bool putScriptResult(Sheets& model, int col, const QString& result)
{
    StringGrid* grid = model.GETActiveStringGrid();
    // Row 0 is excluded, so a result never lands in the top row; false means nothing was written.
    if (!grid || grid->row() < 1 || !inside(*grid, col, grid->row()) || !model.mayChange(model.GETActiveDataIndex()))
        return false;
    const int row = grid->row();
    grid->setCell(col, row, appendToCell(grid->cell(col, row), ClearStringTails(result)));
    finishSingleWrite(model, *grid);
    return true;
}

ImageAddressWrite putImageAddress(Sheets& model, int col, const QString& address)
{
    StringGrid* grid = model.GETActiveStringGrid();
    // The current cell itself must be at row 2 or below and column 2 or beyond, while the target
    // column col is bounds-checked separately.
    if (!grid || grid->row() < 2 || grid->col() < 2)
        return ImageAddressWrite::NotADataCell;
    const int row = grid->row();
    if (!inside(*grid, col, row))
        return ImageAddressWrite::OutsideGrid;
    const QString old = grid->cell(col, row);
    // The duplicate test runs before mayChange, so an address the cell already lists is reported
    // as Duplicate without asking whether the sheet may change.
    if (CheckForDup(address, old, QStringLiteral(",")))
        return ImageAddressWrite::Duplicate;
    if (!model.mayChange(model.GETActiveDataIndex()))
        return ImageAddressWrite::Refused;
    grid->setCell(col, row, appendToCell(old, address));
    enableeditcelltext(model.editor(model.GETActiveDataIndex()), *grid);
    // The colour marks the sheet changed and repaints it.
    model.ColorizeSGCells(row, col, 3, true);
    return ImageAddressWrite::Written;
}

bool putPickedPicture(Sheets& model, int col, int row, const QString& value, bool append)
{
    StringGrid* grid = model.GETActiveStringGrid();
    if (!grid || row < 0 || !inside(*grid, col, row) || !model.mayChange(model.GETActiveDataIndex()))
        return false;
    // When append is false the picked value replaces the cell; when append is true an empty cell
    // simply takes the value.
    const QString cell = append ? appendToCell(grid->cell(col, row), value) : value;
    grid->setCell(col, row, cell);
    finishSingleWrite(model, *grid);
    return true;
}

}  // namespace korvel
