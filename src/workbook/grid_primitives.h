#pragma once

#include "workbook/string_grid.h"

#include <QString>
#include <QStringList>

// Grid helpers shared by the main window and every tool window: measuring how far a table is filled,
// clearing and numbering, inserting and deleting rows and columns, regrouping columns, copying a
// preview grid into a sheet and selecting rows and columns. A cell is filled when its text is not
// empty (nothing is trimmed); row 0 and column 0 never count.
namespace korvel {

class CellEditor;

// Measuring; each gives 0 when nothing is filled.
int GETLastRow(const StringGrid& SGx);
int GETLastColumn(const StringGrid& SGx);
void GETLastCell(const StringGrid& sgx, int& Y, int& X);
// Despite its name: the last filled row of column `colnumber`.
int getlastcellinrow(const StringGrid& sgx, int colnumber);
int GETLastCellInSGColumn(const StringGrid& SG, int ColumnNumber);
int GETLastNotEmptyCellInRow(const StringGrid& SGX, int RowNUMBER);
int GETLastCellInSGRow(const StringGrid& SG, int RowNumber);

// Clearing, numbering and bulk updates.
// Empties rows 1.. (column 0 included), resizes unless NewRowCount is -1, then numbers row 0 and column 0.
void ClearGrid(StringGrid& SG, int NewRowCount, int NewColumnCount);
void ClearSGSelection(StringGrid& SG);
void ReNumerateColsAndRows(StringGrid& SG);
void ReNumerateColumns(StringGrid& SG);
void redrawcolumns(StringGrid& sgx);
void redrawrows(StringGrid& sgx);
void NumberCacheGrid(StringGrid& sg);
void PerformUPDateStatrToSG(StringGrid& SG, bool IsItBeginUPdate);

// Shifting rows and columns; each runs inside one bulk update and reports a failure through the host
// ("Произошла ошибка! Отмените последнее действие!"), relying on the caller's undo snapshot.
void InsertColumnToSG(StringGrid& SG, int SelectedColumn, bool DoPasteToRight);
void InsertRowToSG(StringGrid& SG, int SelectedRow, bool DoPasteToTop);
void DeleteSGColumn(StringGrid& SG, int SelectedColumn);
void DeleteSGRow(StringGrid& SG, int SelectedRow);

// Puts the columns from ColumnNumber to the last one in the order of their headers (row 1); columns
// without a header follow, empty columns are dropped. Never reports.
void SortSGRightColumns(StringGrid& SG, int ColumnNumber);

// Preview grid of the table functions.
void ClearCacheGrid(StringGrid& sg);
// Copies the preview grid into the sheet grid (never shrinking it) and empties the preview grid.
void LoadACACHESGToSG(StringGrid& ACACHESG, StringGrid& SG, CellEditor* SE);

// Selection.
void SelectSGRow(StringGrid& SG, int RowNumber, CellEditor* SE);
void SelectSGColumn(StringGrid& SG, int ColumnNumber, CellEditor* SE, bool SelectHeaderCell);
// RowCount := max(last row, 33) + 1; a selection below it shrinks to its top-left cell first.
void FitSGRowsCount(StringGrid& SG);

// Words of Str (maximal runs of letters), lower-cased, in order, repeats kept.
void GETWordsFromStrToSL(const QString& Str, QStringList& SL);
// Splits Str at Separator ("{br}" = line break) into trimmed items without a trailing ";" or ",";
// returns the first item, or the trimmed Str when Separator is empty (then `items` stays empty).
QString GetFirstAndSplitToList(const QString& Str, const QString& Separator, QStringList& items);
// The trimmed integer in `text` plus or minus 1, kept within MinValue .. MaximalValue; false when
// `text` holds no integer.
bool IncDecIntText(const QString& text, int MinValue, int MaximalValue, bool IsINC, QString& result);

}  // namespace korvel
