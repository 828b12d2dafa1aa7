/*
 * Stores a grid's change count and compares it later; changedSince adds a message when the counts
 * differ.
 */
#include "workbook/run_rows.h"

#include "workbook/host.h"
#include "workbook/string_grid.h"

namespace korvel {

RunRows::RunRows(const StringGrid& grid) : changes_(grid.changeCount()) {}

bool RunRows::unchangedIn(const StringGrid& grid) const
{
    return grid.changeCount() == changes_;
}

bool RunRows::changedSince(const StringGrid& grid, const QString& message) const
{
    if (unchangedIn(grid))
        return false;
    host().message(message);
    return true;
}

void RunRows::renew(const StringGrid& grid)
{
    // Otherwise the window's own write would make its next use of the kept rows refused.
    changes_ = grid.changeCount();
}

}  // namespace korvel
