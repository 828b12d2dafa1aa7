#pragma once

#include "mainwindow/grid_editing.h"

#include <QString>

// The editing commands of the main window on the active sheet (sheets()): each reads the active grid's
// selection or current cell and the clipboard through the host, and runs its writes in the sheet's
// change frame (undo snapshot, editor reloaded, sheet marked changed). Each returns whether it did
// something; the messages named with a command are shown through the host, nothing else is reported.
// Where memory runs out, the change frame leaves the sheet as it was and says so; a copy raises
// std::bad_alloc, nothing changed, for the command's guard (runUserCommand) to tell.
namespace korvel {

inline const QString kClickColumnFirst = QStringLiteral("Сначала кликните по ячейке нужного столбца!");
inline const QString kClickRowFirst = QStringLiteral("Сначала кликните по ячейке нужной строки!");

// Copy / cut / clear / paste of the selection as the clipboard table text.
bool copySelectedCells();
bool cutSelectedCells();
bool clearSelectedCells();
// Pastes at the selection's top-left cell; an empty clipboard still takes the snapshot and marks.
bool pasteCells();
// The clipboard text as it is into every selected cell (Ctrl+Shift+V).
bool pasteOneValueIntoSelection();
// Plain texts of the selected cells / of the current column (the clipboard is emptied without one).
bool copySelectedCellTexts();
bool copyCurrentColumnText();
// The clipboard's lines down the current column from the current row.
bool pasteLinesDownColumn();
// `text` into every selected cell.
bool setTextIntoSelection(const QString& text);

// Row and column commands at the current cell; without one they show kClickColumnFirst/kClickRowFirst.
bool insertColumn(bool toRight);
bool insertRow(bool above);
bool deleteColumn();
bool deleteRow();
bool duplicateColumn();
bool copyColumnToRight(RightCopy mode);
bool sortColumnsRightOfCurrent();

bool transposeActiveSheet();
// Messages with the sum / the counts of the selected cells.
void showSelectionSum();
void showSelectionCounts();
// Row 0 and column 0 numbered again (no snapshot).
bool renumberActiveSheet();
// Fixed rows of the active grid, the row of column numbers included (1, 2 or 3).
bool setActiveFixedRows(int count);

}  // namespace korvel
