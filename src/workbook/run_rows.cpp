#include "workbook/run_rows.h"

#include "workbook/host.h"
#include "workbook/string_grid.h"

namespace korvel {

RunRows::RunRows(const StringGrid& grid) : changes_(grid.changeCount()) {}

bool RunRows::changedSince(const StringGrid& grid, const QString& message) const
{
    if (grid.changeCount() == changes_)
        return false;
    host().message(message);
    return true;
}

void RunRows::renew(const StringGrid& grid)
{
    changes_ = grid.changeCount();
}

}  // namespace korvel
