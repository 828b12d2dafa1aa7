#pragma once

#include "workbook/string_grid.h"

#include <QString>
#include <QStringList>

// Cell editing on a grid: the clipboard table text, pastes, column copies, transposition, sums and
// counts. None of these reports anything or takes an undo snapshot: the commands of the main window
// wrap them in the sheet's change frame.
namespace korvel {

// Markers of the clipboard table text: between the cells of a row, and between rows.
inline const QString kCellSeparator = QStringLiteral("[CSVCS]");
inline const QString kRowSeparator = QStringLiteral("[CSVLB]");

// The cells of `rect` as the clipboard table text; "" for an empty rectangle. Texts are not quoted.
QString MakeClipboardTableText(const StringGrid& SG, const GridRect& rect);
// Empties every cell of `rect`.
void ClearSGRect(StringGrid& SG, const GridRect& rect);
// Writes a clipboard table text with its top-left cell at (Xs, Ys); a text without markers fills one
// cell, an empty text writes nothing. The last cell is written even when it is empty, so the pasted
// block equals the copied one. Grows the grid to fit and renumbers it once; returns whether it grew.
bool PasteClipboardTableText(StringGrid& SG, int Xs, int Ys, const QString& text);

// The texts of `rect`: cells of a row joined by one space, rows by CR LF; nothing trimmed.
QString MakeCellTextsText(const StringGrid& SG, const GridRect& rect);
// The trimmed non-empty cells of column `col` from row 2 to its last filled row, joined by CR LF.
QString MakeColumnText(const StringGrid& SG, int col);
// Writes the trimmed non-empty lines down column `col` from `row`, one row each, appending numbered
// rows as needed; returns the number of cells written.
int PasteLinesToSGColumn(StringGrid& SG, int col, int row, const QStringList& lines);
// Every cell of `rect` := text (clipped to the grid).
void SetTextToSGRect(StringGrid& SG, const GridRect& rect, const QString& text);

// Inserts a copy of column `col` to its right (rows 1 to the last filled row).
void DuplicateSGColumn(StringGrid& SG, int col);

// The four copies of a column into its right neighbour; "filled" is not empty after ClearStringTails.
enum class RightCopy {
    All,              // right := left
    FilledOnly,       // right := left where the left cell is filled
    IntoEmptyOnly,    // right := left where the right cell is not filled
    KeepWhereFilled,  // right := "" where the left cell is not filled
};
// Rows 1 to GETLastRow; false (nothing done) when `col` < 1 or it has no right neighbour.
bool CopySGColumnToRight(StringGrid& SG, int col, RightCopy mode);

// SG := `source` with rows as columns and columns as rows (row 0 and column 0 included, so the
// numbers stay numbers). SG's selection is kept, clipped to the new size. `source` may be SG's undo
// twin; it must not be SG itself.
void TransposeSG(StringGrid& SG, const StringGrid& source);
// The same from a copy of SG.
void TransposeSG(StringGrid& SG);

// The sum of the numbers in `rect`: each cell trimmed, "." read as ","; unreadable cells skipped.
double SumSGRect(const StringGrid& SG, const GridRect& rect);
struct CellCounts {
    int total = 0;
    int filled = 0;
    int empty = 0;
};
// Counts of the cells of `rect`; filled = not empty after ClearStringTails.
CellCounts CountSGRect(const StringGrid& SG, const GridRect& rect);

// The selection clipped to the grid's data cells; an empty rect when nothing of it lies there.
GridRect dataSelection(const StringGrid& SG);

}  // namespace korvel
