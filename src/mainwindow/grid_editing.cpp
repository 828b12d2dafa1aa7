/*
 * Edits a StringGrid in place for the main window's cell commands. It builds and parses back the
 * clipboard table text with its cell and row markers, and writes text across a rectangle or down a
 * column. It also copies a column into its neighbour, transposes the grid, and sums or counts a
 * rectangle. Most writers hold a GridUpdate for their whole run. The pastes that grow the grid
 * give the new rows their numbers. Rectangles are inclusive at both ends, and an empty GridRect
 * makes every rectangle walker do nothing.
 */
#include "mainwindow/grid_editing.h"

#include "workbook/grid_primitives.h"
#include "workbook/numbers.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

namespace {

bool isFilled(CellText text)
{
    return !text.visit([](auto t) { return isBlankText(t); });
}

// Makes (X, Y) a cell of the grid; true when the grid grew.
bool growTo(StringGrid& SG, int X, int Y)
{
    bool grew = false;
    // Each dimension becomes exactly one past the index, so (X, Y) turns into the last cell. No
    // labels are written, which is why PasteClipboardTableText renumbers once at the end.
    if (X >= SG.colCount()) {
        SG.setColCount(X + 1);
        grew = true;
    }
    if (Y >= SG.rowCount()) {
        SG.setRowCount(Y + 1);
        grew = true;
    }
    return grew;
}

template <typename F>
void forEachCell(const GridRect& rect, F f)
{
    // Rows go top to bottom and columns left to right within each row; nothing here clips the
    // rectangle to the grid.
    if (rect.isEmpty())
        return;
    for (int row = rect.Top; row <= rect.Bottom; ++row)
        for (int col = rect.Left; col <= rect.Right; ++col)
            f(col, row);
}

}  // namespace

GridRect dataSelection(const StringGrid& SG)
{
    const GridRect s = SG.selection();
    // A selection lying wholly in row 0 or column 0 has no data cell.
    if (s.isEmpty() || s.Right < 1 || s.Bottom < 1)
        return {};
    // Row 0 and column 0 are cut away and the far edges clipped to the last cell. Example: Left 0,
    // Top 0, Right 5, Bottom 40 on a grid of 4 columns and 30 rows becomes columns 1..3 and rows
    // 1..29.
    const GridRect r{std::max(s.Left, 1), std::max(s.Top, 1), std::min(s.Right, SG.colCount() - 1),
                     std::min(s.Bottom, SG.rowCount() - 1)};
    // This still happens when the selection starts beyond the grid, e.g. Left 6 on a 4-column
    // grid.
    if (r.Left > r.Right || r.Top > r.Bottom)
        return {};
    return r;
}

QString MakeClipboardTableText(const StringGrid& SG, const GridRect& rect)
{
    QString text;
    if (rect.isEmpty())
        return text;
    for (int row = rect.Top; row <= rect.Bottom; ++row) {
        // Separators go only between rows and between cells, never after the last, so a 2 by 2
        // block holds one row marker and two cell markers.
        if (row > rect.Top)
            text += kRowSeparator;
        for (int col = rect.Left; col <= rect.Right; ++col) {
            if (col > rect.Left)
                text += kCellSeparator;
            SG.cellView(col, row).appendTo(text);
        }
    }
    return text;
}

void ClearSGRect(StringGrid& SG, const GridRect& rect)
{
    forEachCell(rect, [&](int col, int row) { SG.setCell(col, row, QString()); });
}

bool PasteClipboardTableText(StringGrid& SG, int Xs, int Ys, const QString& text)
{
    // Column 0 cannot be a target, while row 0 can.
    if (Xs < 1 || Ys < 0 || text.isEmpty())
        return false;
    GridUpdate update(SG);
    bool grew = false;
    int X = Xs, Y = Ys;
    qsizetype cellStart = 0;
    // growTo stands first in the ||, so it runs on every write; grew remembers whether any write
    // extended the grid.
    auto write = [&](qsizetype end) {
        grew = growTo(SG, X, Y) || grew;
        SG.setCell(X, Y, text.mid(cellStart, end - cellStart));
    };
    // The search finds the shared prefix "[CSV" and compares the seven characters there with both
    // seven-character markers. A "[CSV" that starts neither is skipped by searching on from the
    // next character and stays in the cell text. Example: "a[CSVCS]b[CSVLB]c" pasted at (1, 1)
    // writes a to (1, 1), b to (2, 1) and c to (1, 2).
    qsizetype i = text.indexOf(u"[CSV");
    while (i >= 0) {
        const QStringView marker = QStringView(text).mid(i, 7);
        if (marker == kCellSeparator || marker == kRowSeparator) {
            write(i);
            if (marker == kCellSeparator) {
                ++X;
            } else {
                ++Y;
                X = Xs;
            }
            cellStart = i + 7;
            i = text.indexOf(u"[CSV", cellStart);
        } else {
            i = text.indexOf(u"[CSV", i + 1);
        }
    }
    // The text after the last marker is always written, so a trailing separator still empties the
    // cell it leads to.
    write(text.size());
    if (grew)
        ReNumerateColsAndRows(SG);
    return grew;
}

QString MakeCellTextsText(const StringGrid& SG, const GridRect& rect)
{
    QString text;
    if (rect.isEmpty())
        return text;
    for (int row = rect.Top; row <= rect.Bottom; ++row) {
        if (row > rect.Top)
            text += u"\r\n";
        for (int col = rect.Left; col <= rect.Right; ++col) {
            if (col > rect.Left)
                text += u' ';
            SG.cellView(col, row).appendTo(text);
        }
    }
    return text;
}

QString MakeColumnText(const StringGrid& SG, int col)
{
    if (col < 1)
        return {};
    QStringList items;
    // Rows stop at the column's last filled cell and row 1 is left out as the header; cells blank
    // after trimming are dropped, so consecutive lines may come from non-adjacent rows.
    const int last = GETLastCellInSGColumn(SG, col);
    for (int row = 2; row <= last; ++row) {
        const QString text = ClearStringTails(SG.cell(col, row));
        if (!text.isEmpty())
            items << text;
    }
    return items.join(u"\r\n");
}

int PasteLinesToSGColumn(StringGrid& SG, int col, int row, const QStringList& lines)
{
    // The target column must already exist; only rows are added.
    if (col < 1 || row < 1 || col >= SG.colCount())
        return 0;
    GridUpdate update(SG);
    int Y = row, written = 0;
    for (const QString& line : lines) {
        const QString text = ClearStringTails(line);
        // Lines empty after trimming do not advance Y, so the written cells stay contiguous.
        // Example: lines "a", "", "b" from row 5 fill rows 5 and 6 and return 2.
        if (text.isEmpty())
            continue;
        // Y grows by one per write, so at most one row is added here, numbered in column 0.
        if (Y >= SG.rowCount()) {
            SG.setRowCount(Y + 1);
            SG.setCell(0, Y, QString::number(Y));
        }
        SG.setCell(col, Y++, text);
        ++written;
    }
    return written;
}

void SetTextToSGRect(StringGrid& SG, const GridRect& rect, const QString& text)
{
    if (rect.isEmpty())
        return;
    // Only the far edges are clipped; the left and top are used as given.
    const GridRect r{rect.Left, rect.Top, std::min(rect.Right, SG.colCount() - 1),
                     std::min(rect.Bottom, SG.rowCount() - 1)};
    GridUpdate update(SG);
    forEachCell(r, [&](int col, int row) { SG.setCell(col, row, text); });
}

void DuplicateSGColumn(StringGrid& SG, int col)
{
    if (col < 1 || col >= SG.colCount())
        return;
    // The last row is read before InsertColumnToSG runs; the copy then fills rows 1..last of col +
    // 1 only.
    const int last = GETLastRow(SG);
    InsertColumnToSG(SG, col, true);
    GridUpdate update(SG);
    for (int row = 1; row <= last; ++row)
        SG.setCell(col + 1, row, SG.cell(col, row));
}

bool CopySGColumnToRight(StringGrid& SG, int col, RightCopy mode)
{
    // col + 1 must already exist; nothing grows here.
    if (col < 1 || col + 1 >= SG.colCount())
        return false;
    const int last = GETLastRow(SG);
    GridUpdate update(SG);
    for (int row = 1; row <= last; ++row) {
        const CellText left = SG.cellView(col, row);
        switch (mode) {
        case RightCopy::All:
            SG.setCell(col + 1, row, left.toString());
            break;
        case RightCopy::FilledOnly:
            if (isFilled(left))
                SG.setCell(col + 1, row, left.toString());
            break;
        case RightCopy::IntoEmptyOnly:
            // Here the right cell is tested, so any right cell that counts as blank is
            // overwritten.
            if (!isFilled(SG.cellView(col + 1, row)))
                SG.setCell(col + 1, row, left.toString());
            break;
        case RightCopy::KeepWhereFilled:
            // No text is copied in this mode. Example: a blank left cell beside "x" empties the
            // right cell, while "a" beside "x" leaves "x".
            if (!isFilled(left))
                SG.setCell(col + 1, row, QString());
            break;
        }
    }
    return true;
}

void TransposeSG(StringGrid& SG)
{
    // The two-argument form reads `source` while rewriting SG, so it needs this separate copy.
    const StringGrid source = SG;
    TransposeSG(SG, source);
}

void TransposeSG(StringGrid& SG, const StringGrid& source)
{
    // Anchor and current cell are read before the grid is cleared and resized, so the selection
    // can be put back afterwards.
    const int anchorCol = SG.anchorCol(), anchorRow = SG.anchorRow();
    const int currentCol = SG.col(), currentRow = SG.row();
    GridUpdate update(SG);
    ClearSGSelection(SG);
    SG.setSize(source.rowCount(), source.colCount());
    QStringList cells;
    // Source column k, row 0 included, becomes row k. Example: 3 columns by 10 rows become 3 rows
    // of 10 cells each.
    for (int k = 0; k < source.colCount(); ++k) {
        cells.clear();
        for (int row = 0; row < source.rowCount(); ++row)
            cells << source.cellView(k, row).toString();
        SG.setRowCells(k, cells);
    }
    // Each row now holds what was a column.
    SG.renewRowIds(1, SG.rowCount() - 1);
    auto clipCol = [&](int c) { return std::min(c, SG.colCount() - 1); };
    auto clipRow = [&](int r) { return std::min(r, SG.rowCount() - 1); };
    // With a negative anchor no selection is set; otherwise both corners are clipped to the new
    // size.
    if (anchorCol >= 0 && anchorRow >= 0) {
        SG.setSelection({clipCol(anchorCol), clipRow(anchorRow), clipCol(currentCol), clipRow(currentRow)});
    }
}

double SumSGRect(const StringGrid& SG, const GridRect& rect)
{
    double sum = 0;
    forEachCell(rect, [&](int col, int row) {
        // Dots become commas before parseNumber, so "1.5" is read the same way as "1,5"; cells
        // parseNumber rejects add nothing.
        const QString text = FastReplace(ClearStringTails(SG.cell(col, row)), QStringLiteral("."),
                                         QStringLiteral(","), true, false);
        if (const auto value = parseNumber(text))
            sum += *value;
    });
    return sum;
}

CellCounts CountSGRect(const StringGrid& SG, const GridRect& rect)
{
    CellCounts counts;
    // Every cell counts toward total and exactly one of filled or empty, so total = filled +
    // empty.
    forEachCell(rect, [&](int col, int row) {
        ++counts.total;
        if (isFilled(SG.cellView(col, row)))
            ++counts.filled;
        else
            ++counts.empty;
    });
    return counts;
}

}  // namespace korvel
