#pragma once

#include "workbook/string_grid.h"

#include <QString>

// Moving about a grid: growth at its last row and column, the selection commands, the jump to the
// next filled cell, the one-line choice of columns 1 and 2 and the texts that set a column's width.
// Nothing here reports or marks a sheet changed.
namespace korvel {

// A move by mouse or keyboard reached (col, row): appends one numbered row when `row` is the last
// one and one numbered column when `col` is the last one; returns whether the grid grew.
bool GrowSGForCell(StringGrid& SG, int col, int row);

// The whole table from row 1, or from row 2 when `withoutHeaderRow`; an empty table selects the grid.
void SelectSGTable(StringGrid& SG, bool withoutHeaderRow);
// Columns 1 to the last used one of the selection's rows; false (selection unchanged) when the table
// is empty or the selection has no data row.
bool SelectSGEntireRows(StringGrid& SG);
// The first row below `row` whose cell in `col` is not blank; -1 when none (or `col` < 1).
int NextNotEmptyRowInColumn(const StringGrid& SG, int col, int row);

// One-line choice: column 2 of the current row holds `editorText`, whose line `caretLine` is chosen;
// cell (2, row) becomes that line and cell (1, row) the line of the same number of its own text (left
// as it is when it has fewer lines). Returns the chosen line; false when the current column is not 2.
// Raises std::bad_alloc, both cells as they were, where memory runs out.
bool MakeSelectSEString(StringGrid& SG, const QString& editorText, int caretLine, QString& chosen);

// A column is at most 500 pixels wide and a character at least one: no more of a text decides the
// width that AutoColumnWidth gives it.
inline constexpr qsizetype kWidthDecidingLength = 1024;
// The longest text (first of equal lengths) of rows 1 to min(last filled row, 10) of `col`, cut to
// its first kWidthDecidingLength characters.
QString LongestColumnText(const StringGrid& SG, int col);
// A column width from a text width in pixels: + 10, scaled, limited to 30 .. 500.
int AutoColumnWidth(int textWidth, double scale = 1.0);

}  // namespace korvel
