/*
 * Copies the non-empty, trimmed row-1 names of an added grid into row 1 of a main grid, starting
 * at a chosen column, and returns one mapping line per name placed. transferHeaders does the grid
 * work inside a GridUpdate. transferHeadersIntoSheet first checks the start columns and looks for
 * a name, reporting a message if either check fails. It then moves to the main sheet through
 * goToGrid and runs transferHeaders in the model's changeActiveSheetIf frame. Both paths check
 * hasNameFrom before any change, so a source with no names leaves the grid untouched.
 */
#include "tablefuncs/header_transfer.h"

#include "tablefuncs/column_mapping.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

// transferHeadersIntoSheet refuses any start column below this value with a message, while
// transferHeaders itself accepts any start from 1.
constexpr int kFirstTransferColumn = 3;

bool hasNameFrom(const StringGrid& added, int addedStart)
{
    for (int col = addedStart; col < added.colCount(); ++col) {
        if (!ClearStringTails(added.cell(col, 1)).isEmpty())
            return true;
    }
    return false;
}

void clearColumn(StringGrid& SG, int col, int firstRow)
{
    for (int row = firstRow; row < SG.rowCount(); ++row)
        SG.setCell(col, row, QString());
}

}  // namespace

QStringList transferHeaders(StringGrid& SG, const StringGrid& added, int mainStart, int addedStart)
{
    QStringList lines;
    // With no name to transfer there is no last named column to empty after: nothing changes.
    if (mainStart < 1 || addedStart < 1 || !hasNameFrom(added, addedStart))
        return lines;
    GridUpdate update(SG);
    int mainCol = mainStart;
    // Example: with addedStart 3 and row-1 names "A", "", "B" in columns 3..5, and mainStart 4,
    // "A" goes to column 4 and "B" to column 5. The lines map 3 to 4 and 5 to 5, and mainCol ends
    // at 6.
    for (int col = addedStart; col < added.colCount(); ++col) {
        const QString name = ClearStringTails(added.cell(col, 1));
        if (name.isEmpty())
            continue;
        // The grid grows by exactly one column when the next name would fall past its end.
        if (mainCol >= SG.colCount()) {
            SG.setColCount(mainCol + 1);
            ReNumerateColumns(SG);
        }
        SG.setCell(mainCol, 1, name);
        clearColumn(SG, mainCol, 2);
        lines << columnMappingLine(col, mainCol);
        ++mainCol;
    }
    // Columns past the last one written are emptied from row 1 on, so stale names to their right
    // do not remain.
    for (int col = mainCol; col < SG.colCount(); ++col)
        clearColumn(SG, col, 1);
    return lines;
}

std::optional<QStringList> transferHeadersIntoSheet(Sheets& model, const ListRows& main, const StringGrid& added,
                                                    int mainStart, int addedStart)
{
    if (mainStart < kFirstTransferColumn || addedStart < kFirstTransferColumn) {
        host().message(kHeaderTransferFirstColumn);
        return std::nullopt;
    }
    if (!hasNameFrom(added, addedStart)) {
        host().message(kHeaderTransferNoNames);
        return std::nullopt;
    }
    if (!main.goToGrid(model, kHeadersChangedSinceFill))
        return std::nullopt;
    QStringList lines;
    // The callback always returns true, so only changeActiveSheetIf decides whether the frame ran;
    // when it does not run, the result is std::nullopt.
    const bool ran = model.changeActiveSheetIf([&](StringGrid& SG) {
        lines = transferHeaders(SG, added, mainStart, addedStart);
        return true;
    });
    return ran ? std::optional<QStringList>(lines) : std::nullopt;
}

}  // namespace korvel
