/*
 * Carries out the main window's fill commands on the active sheet of the sheets model. Each
 * command first checks for an active grid and, for the edits, whether that sheet may change. It
 * then writes palette indices into the sheet's colour overlay through ColorizeSGCells, or clears
 * the overlay. The read-only helpers turn a grid into column fill statistics, the next empty row
 * of a column, or a FillMap sampled once for later painting. Blankness everywhere is whatever
 * isBlankText says of the cell's view.
 */
#include "mainwindow/fill_tools.h"

#include "rules/logic_evaluator.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

namespace {

// The generic lambda lets visit hand whichever text type the cell view holds to isBlankText.
bool isBlankCell(const StringGrid& SG, int col, int row)
{
    return SG.cellView(col, row).visit([](auto text) { return isBlankText(text); });
}

// Only ASCII 0-9 count; HighlightSmallerValues uses this to skip cells with no digit before any
// number is parsed from them.
bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QColor paletteColor(int ColorIndex)
{
    switch (ColorIndex) {
    case 1:
        return QColor(255, 106, 106);
    case 2:
        return QColor(192, 220, 192);
    case 3:
        return QColor(129, 175, 201);
    case 4:
        return QColor(255, 255, 0);
    case 5:
        return QColor(255, 128, 0);
    case 6:
        return QColor(128, 0, 128);
    case 7:
        return QColor(255, 0, 0);
    default:
        return QColor();
    }
}

int emptyCellFillColor(int emptyCells)
{
    // Negative counts fall into the zero case.
    if (emptyCells <= 0)
        return 2;
    return emptyCells <= 2 ? 3 : 1;
}

void ColorizeSGSelection(int ColorIndex)
{
    Sheets& model = sheets();
    StringGrid* SG = model.GETActiveStringGrid();
    if (!SG)
        return;
    const GridRect rect = SG->selection();
    if (rect.isEmpty())
        return;
    // The whole selection is coloured inside one changeSheet call, so it is a single change of the
    // active sheet; the lambda ignores the grid it is given and writes through the model.
    model.changeSheet(model.GETActiveDataIndex(), [&](StringGrid&) {
        for (int row = rect.Top; row <= rect.Bottom; ++row) {
            for (int col = rect.Left; col <= rect.Right; ++col)
                model.ColorizeSGCells(row, col, ColorIndex, false);
        }
    });
}

void ClearAllFill(Sheets& model)
{
    // The index is taken once, so the overlay cleared is the one of the sheet that was checked for
    // a grid.
    const int index = model.GETActiveDataIndex();
    if (model.GETActiveStringGrid())
        model.changeSheet(index, [&](StringGrid&) { model.colors(index).clear(); });
}

void FillEmptyCells(Sheets& model, int FirstColumn)
{
    const StringGrid* SG = model.GETActiveStringGrid();
    // Without an active grid, or when the active sheet may not change, nothing is coloured or
    // marked.
    if (!SG || !model.mayChange(model.GETActiveDataIndex()))
        return;
    const int lastRow = GETLastRow(*SG), lastCol = GETLastColumn(*SG);
    bool coloured = false;
    // Row 1 is skipped as the header row.
    for (int row = 2; row <= lastRow; ++row) {
        int empty = 0;
        // A negative FirstColumn starts the count at column 0. Example: with FirstColumn 3 and
        // lastCol 6, a row whose columns 4 and 6 are blank has empty = 2 and gets colour 3.
        for (int col = std::max(FirstColumn, 0); col <= lastCol; ++col)
            empty += isBlankCell(*SG, col, row) ? 1 : 0;
        const int color = emptyCellFillColor(empty);
        // Only the count uses FirstColumn; the colour goes to every column from 1, so the whole
        // row shows it.
        for (int col = 1; col <= lastCol; ++col) {
            model.ColorizeSGCells(row, col, color, false);
            coloured = true;
        }
    }
    // The change is marked here rather than through changeSheet, and only when something was
    // coloured, i.e. lastRow >= 2 and lastCol >= 1.
    if (coloured)
        model.WriteHasChangesToDataArray();
}

void HighlightSmallerValues(Sheets& model, int S)
{
    const StringGrid* SG = model.GETActiveStringGrid();
    if (!SG || !model.mayChange(model.GETActiveDataIndex()))
        return;
    const ColorOverlay& fill = model.colors(model.GETActiveDataIndex());
    // Whether any overlay entry was non-zero is read before ClearAllFill, so the message mentions
    // removed fill only when there was some.
    const bool hadFill = std::any_of(fill.begin(), fill.end(), [](const std::vector<std::int32_t>& row) {
        return std::any_of(row.begin(), row.end(), [](std::int32_t color) { return color != 0; });
    });
    ClearAllFill(model);
    const QString cleared = hadFill ? kFillCleared : QString();
    // ClearAllFill has already run, so even without a column to compare the sheet is left with no
    // fill.
    if (S < 1) {
        host().message(kNoColumnToCompare + cleared);
        return;
    }
    const int lastRow = GETLastRow(*SG);
    bool found = false;
    for (int row = 1; row <= lastRow; ++row) {
        const QString left = ClearStringTails(SG->cell(S, row));
        const QString right = ClearStringTails(SG->cell(S + 1, row));
        // Both cells are trimmed of tails first; a row is compared only when each contains a
        // digit, so plain text never reaches MakeRealNumber.
        if (!hasDigit(left) || !hasDigit(right))
            continue;
        if (MakeRealNumber(left) < MakeRealNumber(right)) {
            // Only the left cell, in column S, is coloured.
            model.ColorizeSGCells(row, S, 3, false);
            found = true;
        }
    }
    if (!found)
        host().message(smallerValuesNotFound(S) + cleared);
}

QString smallerValuesNotFound(int S)
{
    // Example: S = 4 gives a message naming columns 4 and 5.
    return QStringLiteral("В столбце %1 нет чисел меньше, чем в той же строке столбца %2: подсвечивать нечего.")
        .arg(S)
        .arg(S + 1);
}

QStringList ColumnFillStatistics(const StringGrid& SG)
{
    const int lastRow = GETLastRow(SG);
    // Every row below the header counts as a product. Example: lastRow 11 and 7 non-blank cells in
    // rows 2..11 of a column headed Price give entries "10" and "7 / 10 Price".
    const QString products = QString::number(lastRow - 1);
    QStringList captions;
    captions.reserve(SG.colCount() + 1);
    captions << products;
    // Columns run to colCount - 1 rather than to the last used one, so unused columns still get an
    // entry.
    for (int col = 1; col < SG.colCount(); ++col) {
        int filled = 0;
        for (int row = 2; row <= lastRow; ++row)
            filled += isBlankCell(SG, col, row) ? 0 : 1;
        captions << QString::number(filled) + QStringLiteral(" / ") + products + u' ' + SG.cell(col, 1);
    }
    return captions;
}

std::optional<int> NextEmptyCellRow(const StringGrid& SG, int col, int row)
{
    // Column 0 and columns beyond the grid give no row.
    if (col < 1 || col >= SG.colCount())
        return std::nullopt;
    for (int r = std::max(row + 1, 1); r < SG.rowCount(); ++r) {
        if (isBlankCell(SG, col, r))
            return r;
    }
    return std::nullopt;
}

std::optional<FillMap> buildFillMap(const StringGrid& SG)
{
    FillMap map;
    map.lastRow = GETLastRow(SG);
    // The row limit is checked before anything is allocated.
    if (map.lastRow > kFillMapMaxRows) {
        host().message(kFillMapTooLarge);
        return std::nullopt;
    }
    map.lastCol = GETLastColumn(SG);
    // One byte per cell, all 0, then 1 for each non-blank cell; the index is computed in size_t.
    // Example: with lastCol 4, cell (col 2, row 3) sits at (3 - 1) * 4 + (2 - 1) = 9.
    map.filled.assign(std::size_t(map.lastRow) * std::size_t(map.lastCol), 0);
    for (int row = 1; row <= map.lastRow; ++row) {
        for (int col = 1; col <= map.lastCol; ++col) {
            if (!isBlankCell(SG, col, row))
                map.filled[std::size_t(row - 1) * std::size_t(map.lastCol) + std::size_t(col - 1)] = 1;
        }
    }
    return map;
}

int fillMapColumnWidth(int clientWidth, int lastCol)
{
    if (lastCol < 1)
        return 0;
    // Ten pixels of the client width are kept out before dividing. Example: clientWidth 410 and 8
    // columns give 400 / 8 = 50. A narrow client still yields 1, so fillMapColumnAt never divides
    // by 0 when there is a column.
    return std::max(roundToInt(double(clientWidth - 10) / lastCol), 1);
}

int fillMapColumnAt(int X, int t_CWidth)
{
    if (t_CWidth < 1)
        return 1;
    // Integer ceiling division. Example: with width 50, X 1..50 gives column 1 and X 51 gives
    // column 2. A non-positive X gives 0 or less and is raised to 1.
    return std::max((X + t_CWidth - 1) / t_CWidth, 1);
}

}  // namespace korvel
