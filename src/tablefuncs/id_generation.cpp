/*
 * Writes running numbers down one column of a grid over its data rows, skipping filled cells
 * unless overwriting is allowed. runIdGeneration applies this to the active sheet through
 * changeActiveSheetIf and keeps the change only when at least one cell was written.
 */
#include "tablefuncs/id_generation.h"

#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

namespace korvel {

int generateIdsOnGrid(StringGrid& SG, const IdGenerationSettings& settings)
{
    // Column 0 holds the row numbers: never a column to number.
    if (settings.column < 1)
        return 0;
    // A GETLastRow of 0 falls back to the grid's last row, so an empty sheet is still numbered.
    int last = GETLastRow(SG);
    if (last == 0)
        last = SG.rowCount() - 1;
    const int first = std::max(1, settings.firstRow);
    if (first > last)
        return 0;
    if (settings.column >= SG.colCount()) {
        SG.setColCount(settings.column + 1);
        ReNumerateColumns(SG);
    }
    int written = 0;
    // Skipped cells use no number. Example: firstNumber 10, step -2, with rows 2..4 empty, writes
    // 10, 8 and 6.
    qint64 number = settings.firstNumber;
    for (int row = first; row <= last; ++row) {
        if (!settings.overwriteFilled && !SG.isCellEmpty(settings.column, row))
            continue;
        SG.setCell(settings.column, row, QString::number(number));
        number += settings.step;
        ++written;
    }
    return written;
}

int runIdGeneration(Sheets& model, const IdGenerationSettings& settings)
{
    // The value stays -1 when the callback never runs.
    int written = -1;
    model.changeActiveSheetIf([&](StringGrid& SG) {
        written = generateIdsOnGrid(SG, settings);
        return written > 0;
    });
    return written;
}

}  // namespace korvel
