/*
 * Ties a list to its sheet index and a RunRows snapshot, and resolves a click on the list to that
 * sheet's grid. goToGrid and goToSheet both pass through openGrid, which reports a closed sheet.
 * They then pass through activate, which switches tabs only when the list's grid is not already
 * active.
 */
#include "workbook/list_rows.h"

#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

namespace korvel {

ListRows::ListRows(int sheet, const StringGrid& grid) : sheet_(sheet), rows_(grid) {}

StringGrid* ListRows::grid(const Sheets& model) const
{
    // A negative index, as in a default-constructed list, means no sheet, so no lookup is made.
    return sheet_ < 0 ? nullptr : model.grid(sheet_);
}

StringGrid* ListRows::openGrid(const Sheets& model) const
{
    StringGrid* own = grid(model);
    if (!own)
        host().message(kListOfClosedSheet);
    return own;
}

StringGrid* ListRows::goToGrid(Sheets& model, const QString& rowsChanged) const
{
    StringGrid* own = openGrid(model);
    // Rows that moved since the list was made stop the click before any tab switch.
    if (!own || rows_.changedSince(*own, rowsChanged))
        return nullptr;
    return activate(model, own);
}

StringGrid* ListRows::goToSheet(Sheets& model) const
{
    StringGrid* own = openGrid(model);
    return own ? activate(model, own) : nullptr;
}

StringGrid* ListRows::activate(Sheets& model, StringGrid* own) const
{
    if (own == model.GETActiveStringGrid())
        return own;
    // The user may not switch tabs while the progress window is up, nor look into a sheet a run holds.
    if (!progressRunMayStart())
        return nullptr;
    if (model.isBusy(sheet_)) {
        host().message(kSheetHeldText);
        return nullptr;
    }
    // Null when the tab change was refused, so the caller never acts on a sheet that did not
    // become active.
    return model.PageControl1Change(model.tabOfSheet(sheet_)) ? own : nullptr;
}

bool ListRows::namesRowsOf(const Sheets& model, const StringGrid& grid) const
{
    return this->grid(model) == &grid && rows_.unchangedIn(grid);
}

void ListRows::renew(const Sheets& model)
{
    if (const StringGrid* own = grid(model))
        rows_.renew(*own);
}

}  // namespace korvel
