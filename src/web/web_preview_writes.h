#pragma once

#include <QString>

// The single-cell writes of the browser windows into the active sheet: a script result, a picture
// address from the preview, a picked picture. They take no undo snapshot, reload and enable the cell
// editor and mark the sheet changed, as single-cell inserts do. Nothing here shows a message: the
// results tell the window what to say.
namespace korvel {

class Sheets;

// The trimmed script result appended to the current row's cell of column `col` ("," between old text
// and result). False (nothing written) when there is no active sheet, the current row is below 1 or
// `col` is no column of the grid.
bool putScriptResult(Sheets& model, int col, const QString& result);

// Refused: a run holds the sheet (the gate has said so).
enum class ImageAddressWrite { Written, Duplicate, NotADataCell, OutsideGrid, Refused };
// Appends `address` to the current row's cell of column `col` unless the cell already lists it;
// only for a current cell in row 2 or below and column 2 or right. The written cell gets fill colour 3.
ImageAddressWrite putImageAddress(Sheets& model, int col, const QString& address);

// Writes a picked picture into cell (col, row): appended with "," when `append` and the old text is
// not empty, otherwise replacing it. False when there is no active sheet or the cell is outside it.
bool putPickedPicture(Sheets& model, int col, int row, const QString& value, bool append);

}  // namespace korvel
