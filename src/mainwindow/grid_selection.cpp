/*
 * Moves and selects on a StringGrid for the main window. A cursor reaching the last row or column
 * grows the grid by one numbered line. The select commands take their rectangles from the last
 * filled row and column. The width helpers pick a column's longest early text and turn a pixel
 * width into a column width. Only the grid passed in is changed.
 */
#include "mainwindow/grid_selection.h"

#include "workbook/grid_primitives.h"
#include "workbook/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

bool GrowSGForCell(StringGrid& SG, int col, int row)
{
    bool grew = false;
    // Only a move onto exactly the last row or column grows it, by one, numbered in column 0 or
    // row 0; a negative index leaves that dimension alone. Example: on a 10-row grid, row 9 adds
    // row 10 labelled "10".
    if (row >= 0 && row == SG.rowCount() - 1) {
        SG.setRowCount(SG.rowCount() + 1);
        SG.setCell(0, row + 1, QString::number(row + 1));
        grew = true;
    }
    if (col >= 0 && col == SG.colCount() - 1) {
        SG.setColCount(SG.colCount() + 1);
        SG.setCell(col + 1, 0, QString::number(col + 1));
        grew = true;
    }
    return grew;
}

void SelectSGTable(StringGrid& SG, bool withoutHeaderRow)
{
    int lastRow = 0, lastCol = 0;
    GETLastCell(SG, lastRow, lastCol);
    const int top = withoutHeaderRow ? 2 : 1;
    // When nothing is filled the selection covers every data cell of the grid instead.
    if (lastCol < 1 || lastRow < 1)
        SG.setSelection({1, top, SG.colCount() - 1, SG.rowCount() - 1});
    else
        SG.setSelection({1, top, lastCol, lastRow});
}

bool SelectSGEntireRows(StringGrid& SG)
{
    const GridRect s = SG.selection();
    const int lastCol = GETLastColumn(SG);
    if (lastCol < 1 || s.isEmpty() || s.Top < 1)
        return false;
    SG.setSelection({1, s.Top, lastCol, s.Bottom});
    return true;
}

int NextNotEmptyRowInColumn(const StringGrid& SG, int col, int row)
{
    if (col < 1)
        return -1;
    for (int r = std::max(row + 1, 1); r < SG.rowCount(); ++r) {
        if (!ClearStringTails(SG.cell(col, r)).isEmpty())
            return r;
    }
    return -1;
}

bool MakeSelectSEString(StringGrid& SG, const QString& editorText, int caretLine, QString& chosen)
{
    const int row = SG.row();
    if (SG.col() != 2 || row < 1)
        return false;
    // Both texts are taken before either cell is written: memory that runs out leaves both cells as they were.
    QString line = splitLines(editorText).value(caretLine);
    const QStringList firstColumn = splitLines(SG.cell(1, row));
    SG.setCell(2, row, line);
    // value() gives an empty line for column 2 when caretLine is out of range, while column 1 is
    // then left untouched.
    if (caretLine >= 0 && caretLine < firstColumn.size())
        SG.setCell(1, row, firstColumn[caretLine]);
    chosen = std::move(line);
    return true;
}

QString LongestColumnText(const StringGrid& SG, int col)
{
    // Only the first ten rows count; a longer text further down does not change the width.
    const int last = std::min(getlastcellinrow(SG, col), 10);
    QString longest;
    qsizetype longestSize = 0;
    for (int row = 1; row <= last; ++row) {
        const CellText text = SG.cellView(col, row);
        if (text.size() > longestSize) {
            longestSize = text.size();
            longest = text.left(kWidthDecidingLength).toString();
        }
    }
    return longest;
}

int AutoColumnWidth(int textWidth, double scale)
{
    // Example: a 120-pixel text at scale 1.5 gives 130 * 1.5 = 195; a 0-pixel text at scale 1
    // gives 10, raised to 30.
    const int width = int(std::lround((textWidth + 10) * scale));
    return std::clamp(width, 30, 500);
}

}  // namespace korvel
