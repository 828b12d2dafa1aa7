/*
 * Low-level operations on StringGrid that the windows share: measuring the filled extent, clearing
 * and renumbering the header row and column, shifting rows and columns, regrouping columns by
 * header, moving the preview grid into the sheet, and selecting. Row 0 and column 0 hold numbers,
 * not data, so measuring starts at 1, and row shifts save and restore column 0 so that the
 * numbering stays in place. Bulk edits hold a GridUpdate for their whole span. Shifts go through
 * shiftInUpdate, which reports std::bad_alloc as a host message instead of letting it propagate.
 */
#include "workbook/grid_primitives.h"

#include "workbook/cell_editor.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <new>
#include <vector>

namespace korvel {

namespace {

const QString kShiftFailed = QStringLiteral("Произошла ошибка! Отмените последнее действие!");

// Runs a shifting loop inside one bulk update; an allocation failure is reported, not raised.
template <typename Shift>
void shiftInUpdate(StringGrid& SG, Shift shift)
{
    // Created before the try, so the update stays open until the shift has either finished or
    // failed.
    GridUpdate update(SG);
    try {
        shift();
    } catch (const std::bad_alloc&) {
        // The grid may be left partly shifted; the message asks the user to undo.
        host().message(kShiftFailed);
    }
}

// Column 0 texts from row `from` to the last row, in order; used to keep the row numbers in place
// while whole rows move.
QStringList columnZeroTexts(const StringGrid& SG, int from)
{
    QStringList texts;
    for (int j = from; j < SG.rowCount(); ++j)
        texts << SG.cell(0, j);
    return texts;
}

void restoreColumnZero(StringGrid& SG, int from, const QStringList& texts)
{
    // Stops at the grid's end, so texts beyond the last row are dropped.
    for (int k = 0; k < texts.size() && from + k < SG.rowCount(); ++k)
        SG.setCell(0, from + k, texts[k]);
}

}  // namespace

// Scans upward from the bottom; only a result of 1 or more counts, so a row filled only in column
// 0 is not a filled row.
int GETLastRow(const StringGrid& SGx)
{
    for (int row = SGx.rowCount() - 1; row >= 1; --row) {
        if (SGx.lastFilledColumn(row) >= 1)
            return row;
    }
    return 0;
}

// Starting at 0 keeps an empty grid, or any negative per-row result, at 0.
int GETLastColumn(const StringGrid& SGx)
{
    int last = 0;
    for (int row = 1; row < SGx.rowCount(); ++row)
        last = std::max(last, SGx.lastFilledColumn(row));
    return last;
}

void GETLastCell(const StringGrid& sgx, int& Y, int& X)
{
    X = GETLastColumn(sgx);
    Y = GETLastRow(sgx);
}

// Bottom-up scan of one column; row 0 is never checked, so 0 means the column has no filled cell.
int getlastcellinrow(const StringGrid& sgx, int colnumber)
{
    for (int row = sgx.rowCount() - 1; row >= 1; --row) {
        if (!sgx.isCellEmpty(colnumber, row))
            return row;
    }
    return 0;
}

int GETLastCellInSGColumn(const StringGrid& SG, int ColumnNumber)
{
    return getlastcellinrow(SG, ColumnNumber);
}

// Clamps any negative result of lastFilledColumn to 0.
int GETLastNotEmptyCellInRow(const StringGrid& SGX, int RowNUMBER)
{
    return std::max(0, SGX.lastFilledColumn(RowNUMBER));
}

int GETLastCellInSGRow(const StringGrid& SG, int RowNumber)
{
    return GETLastNotEmptyCellInRow(SG, RowNumber);
}

// Clears rows from 1 on, column 0 included. Numbering is written last, so after a resize the
// numbers match the new size.
void ClearGrid(StringGrid& SG, int NewRowCount, int NewColumnCount)
{
    GridUpdate update(SG);
    ClearSGSelection(SG);
    for (int row = 1; row < SG.rowCount(); ++row)
        SG.clearRow(row);
    // With -1 the size stays as it is and NewColumnCount is ignored.
    if (NewRowCount != -1)
        SG.setSize(NewColumnCount, NewRowCount);
    ReNumerateColsAndRows(SG);
}

void ClearSGSelection(StringGrid& SG)
{
    SG.setSelection(GridRect{});
}

// Both loops start at 1, so the corner cell (0, 0) is left untouched.
void ReNumerateColsAndRows(StringGrid& SG)
{
    GridUpdate update(SG);
    redrawrows(SG);
    ReNumerateColumns(SG);
}

void ReNumerateColumns(StringGrid& SG)
{
    GridUpdate update(SG);
    for (int col = 1; col < SG.colCount(); ++col)
        SG.setCell(col, 0, QString::number(col));
}

void redrawcolumns(StringGrid& sgx)
{
    ReNumerateColumns(sgx);
}

void redrawrows(StringGrid& sgx)
{
    GridUpdate update(sgx);
    for (int row = 1; row < sgx.rowCount(); ++row)
        sgx.setCell(0, row, QString::number(row));
}

void NumberCacheGrid(StringGrid& sg)
{
    redrawrows(sg);
}

// Callers must pair a call with true with a later call with false.
void PerformUPDateStatrToSG(StringGrid& SG, bool IsItBeginUPdate)
{
    if (IsItBeginUPdate)
        SG.beginUpdate();
    else
        SG.endUpdate();
}

// Appends one column and numbers it, then inserts a cell at the target in every data row; row 0
// keeps its numbers because the loop starts at row 1. Example: SelectedColumn 3 with
// DoPasteToRight inserts at column 4.
void InsertColumnToSG(StringGrid& SG, int SelectedColumn, bool DoPasteToRight)
{
    ClearSGSelection(SG);
    shiftInUpdate(SG, [&] {
        SG.setColCount(SG.colCount() + 1);
        const int newLast = SG.colCount() - 1;
        SG.setCell(newLast, 0, QString::number(newLast));
        const int target = DoPasteToRight ? SelectedColumn + 1 : SelectedColumn;
        // An out-of-range target still leaves the grid one column wider, with an empty new last
        // column.
        if (target < 0 || target > newLast)
            return;
        for (int row = 1; row < SG.rowCount(); ++row)
            SG.insertCell(row, target);
    });
}

// Appends a row, then moves that empty row up to the target: removing the last row and inserting
// one at the target shifts everything from the target down by one. Example: rows 0..9, SelectedRow
// 4, DoPasteToTop false: the target is 5, old rows 5..9 become 6..10, and row 5 is blank.
void InsertRowToSG(StringGrid& SG, int SelectedRow, bool DoPasteToTop)
{
    shiftInUpdate(SG, [&] {
        SG.setRowCount(SG.rowCount() + 1);
        const int newLast = SG.rowCount() - 1;
        SG.setCell(0, newLast, QString::number(newLast));
        const int target = DoPasteToTop ? SelectedRow : SelectedRow + 1;
        // A target equal to the new last row needs no move, because the appended row is already
        // there and empty.
        if (target < 0 || target >= newLast)
            return;
        // Whole rows move down one place; column 0 keeps its texts where they stood.
        const QStringList numbers = columnZeroTexts(SG, target);
        SG.removeRows(newLast, 1);
        SG.insertRows(target, 1);
        restoreColumnZero(SG, target, numbers);
    });
}

// Removes the cell at that column from every data row, so the cells to its right shift left; the
// column count and row 0 stay as they are.
void DeleteSGColumn(StringGrid& SG, int SelectedColumn)
{
    if (SelectedColumn < 0 || SelectedColumn >= SG.colCount())
        return;
    shiftInUpdate(SG, [&] {
        for (int row = 1; row < SG.rowCount(); ++row)
            SG.removeCell(row, SelectedColumn);
    });
}

// Deletes the row and appends an empty one at the bottom, so the row count is unchanged. The
// column 0 texts are put back from the deleted row down, so the numbering stays continuous.
void DeleteSGRow(StringGrid& SG, int SelectedRow)
{
    if (SelectedRow < 0 || SelectedRow >= SG.rowCount())
        return;
    shiftInUpdate(SG, [&] {
        const QStringList numbers = columnZeroTexts(SG, SelectedRow);
        SG.removeRows(SelectedRow, 1);
        SG.insertRows(SG.rowCount(), 1);
        restoreColumnZero(SG, SelectedRow, numbers);
    });
}

// Collects the distinct, non-empty, lower-cased headers and sorts them with a case-insensitive
// English collator. It then rewrites the range from ColumnNumber on: first the columns whose
// header matches each key, in key order, with ties kept left to right. Then come the remaining
// columns that still have a filled cell. Example: headers "b", "A", "" in columns 2..4 give the
// order 3, 2, then 4 if it holds any text.
void SortSGRightColumns(StringGrid& SG, int ColumnNumber)
{
    const int lastRow = GETLastRow(SG), lastCol = GETLastColumn(SG);
    const int first = ColumnNumber;
    // Returns early when the grid is empty, when the range would be one column or none, or when it
    // would start in column 0.
    if (lastRow <= 0 || lastCol <= 0 || first >= lastCol || first < 1)
        return;
    GridUpdate update(SG);

    QStringList keys;
    std::vector<QString> lowerHeaders(std::size_t(lastCol + 1));
    for (int col = first; col <= lastCol; ++col) {
        QString header = SG.cell(col, 1);
        // The header is cleaned and written back before its key is taken, so the key and the cell
        // agree.
        header.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        header = ClearStringTails(RemoveAllLineBreaksFeeds(header));
        SG.setCell(col, 1, header);
        lowerHeaders[std::size_t(col)] = AnsiLowerCase(header);
        if (!lowerHeaders[std::size_t(col)].isEmpty() && !keys.contains(lowerHeaders[std::size_t(col)]))
            keys << lowerHeaders[std::size_t(col)];
    }
    QCollator collator{QLocale(QLocale::English)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });

    // Scratch copy of rows 1 .. lastRow of the range; the grid's range is emptied.
    std::vector<QStringList> scratch(std::size_t(lastCol + 1));
    for (int col = first; col <= lastCol; ++col) {
        QStringList& column = scratch[std::size_t(col)];
        for (int row = 1; row <= lastRow; ++row) {
            column << SG.cell(col, row);
            SG.setCell(col, row, QString());
        }
    }
    const auto hasFilled = [](const QStringList& column) {
        return std::any_of(column.begin(), column.end(), [](const QString& s) { return !s.isEmpty(); });
    };
    int target = first;
    const auto put = [&](int col) {
        QStringList& column = scratch[std::size_t(col)];
        for (int row = 1; row <= lastRow; ++row)
            SG.setCell(target, row, column[row - 1]);
        column.clear();
        ++target;
    };
    for (const QString& key : keys) {
        for (int col = first; col <= lastCol; ++col) {
            // put() clears a column's list, so the isEmpty check keeps a column that has already
            // been written from being written again.
            if (!scratch[std::size_t(col)].isEmpty() && lowerHeaders[std::size_t(col)] == key)
                put(col);
        }
    }
    // Cleared lists, and columns whose cells are all empty, fail hasFilled and are dropped; the
    // cells left over at the right of the range stay empty from the clearing above.
    for (int col = first; col <= lastCol; ++col) {
        if (hasFilled(scratch[std::size_t(col)]))
            put(col);
    }
    SG.markCellsMoved();
}

// Empties the preview grid (column 0 included) and shrinks it to 2 by 2.
void ClearCacheGrid(StringGrid& sg)
{
    GridUpdate update(sg);
    ClearSGSelection(sg);
    for (int row = 1; row < sg.rowCount(); ++row)
        sg.clearRow(row);
    sg.setSize(2, 2);
}

// Cell editing is switched off for the copy and back on after it. The sheet grows to the larger of
// the two sizes and never shrinks. The preview is numbered before copying, so its column 0 arrives
// as row numbers; row 0 is not copied. The sheet's selection is saved first and set again once the
// update scope has closed.
void LoadACACHESGToSG(StringGrid& ACACHESG, StringGrid& SG, CellEditor* SE)
{
    disableeditcelltext(SE);
    const GridRect selection = SG.selection();
    {
        GridUpdate update(SG);
        SG.setSize(std::max(SG.colCount(), ACACHESG.colCount()), std::max(SG.rowCount(), ACACHESG.rowCount()));
        NumberCacheGrid(ACACHESG);
        const int n = ACACHESG.colCount();
        for (int row = 1; row < ACACHESG.rowCount(); ++row) {
            for (int col = 0; col < n; ++col)
                SG.setCell(col, row, ACACHESG.cell(col, row));
        }
        SG.markCellsMoved();
    }
    SG.setSelection(selection);
    ClearCacheGrid(ACACHESG);
    enableeditcelltext(SE, SG);
}

// Selects from column 1 to the last filled column of the whole grid, or to the grid's last column
// when nothing is filled; rows below 1 are ignored.
void SelectSGRow(StringGrid& SG, int RowNumber, CellEditor* SE)
{
    if (RowNumber < 1)
        return;
    const int last = GETLastColumn(SG);
    SG.setSelection({1, RowNumber, last > 0 ? last : SG.colCount() - 1, RowNumber});
    enableeditcelltext(SE, SG);
}

void SelectSGColumn(StringGrid& SG, int ColumnNumber, CellEditor* SE, bool SelectHeaderCell)
{
    if (ColumnNumber < 1)
        return;
    const int last = GETLastRow(SG);
    // SelectHeaderCell decides whether row 1, the header row, is included. The selection runs down
    // to the last filled row, or to the grid's last row when nothing is filled.
    SG.setSelection({ColumnNumber, SelectHeaderCell ? 1 : 2, ColumnNumber, last > 0 ? last : SG.rowCount() - 1});
    enableeditcelltext(SE, SG);
}

void FitSGRowsCount(StringGrid& SG)
{
    // Example: a last filled row of 50 gives 51 rows; an empty grid, or a last filled row of 10,
    // gives 34 rows.
    const int newCount = std::max(GETLastRow(SG), 33) + 1;
    const GridRect selection = SG.selection();
    // A selection reaching past the new last row collapses to one cell, in its left column, with
    // its top clamped to the new last row.
    if (!selection.isEmpty() && selection.Bottom > newCount - 1) {
        const int top = std::min(selection.Top, newCount - 1);
        SG.setSelection({selection.Left, top, selection.Left, top});
    }
    SG.setRowCount(newCount);
}

void GETWordsFromStrToSL(const QString& Str, QStringList& SL)
{
    SL.clear();
    QString word;
    for (QChar c : Str) {
        if (isLetterChar(c)) {
            word += lowerUnit(c);
        } else if (!word.isEmpty()) {
            SL << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        SL << word;
}

QString GetFirstAndSplitToList(const QString& Str, const QString& Separator, QStringList& items)
{
    items.clear();
    // A single space is kept as the separator; any other separator is trimmed, so a separator made
    // only of spaces becomes empty and the trimmed Str is returned.
    QString separator = Separator == u" " ? Separator : ClearStringTails(Separator);
    separator.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    if (separator.isEmpty())
        return ClearStringTails(Str);
    // Every separator becomes a line break, so that splitLines does the splitting.
    const QString text = FastReplace(Str, separator, QStringLiteral("\r\n"), true, false);
    for (const QString& line : splitLines(text)) {
        QString item = ClearStringTails(line);
        // Only one trailing ';' or ',' is removed, after trimming; for example, "a;, " becomes
        // "a;".
        if (item.endsWith(u';') || item.endsWith(u','))
            item.chop(1);
        if (!item.isEmpty())
            items << item;
    }
    return items.isEmpty() ? QString() : items.first();
}

bool IncDecIntText(const QString& text, int MinValue, int MaximalValue, bool IsINC, QString& result)
{
    bool ok = false;
    // Parsing as 64-bit lets a value outside int's range be clamped instead of rejected. Example:
    // " 9 " with a maximum of 9 and IsINC gives "9".
    const qint64 value = ClearStringTails(text).toLongLong(&ok);
    if (!ok)
        return false;
    qint64 v = value + (IsINC ? 1 : -1);
    if (v < MinValue)
        v = MinValue;
    if (v > MaximalValue)
        v = MaximalValue;
    result = QString::number(v);
    return true;
}

}  // namespace korvel
