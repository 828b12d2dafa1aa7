#pragma once

class QTableView;

// Grid helpers that act on the visible part of a sheet's grid view.
namespace korvel {

class CellEditor;
class StringGrid;

// SelectSGRow, then scrolls the row into view.
void SelectSGRow2(QTableView* view, StringGrid& SG, int RowNumber, CellEditor* SE);
// Widens (positive INCrement) or narrows the columns near the visible part, at most 100 per call;
// columns 15 pixels wide or narrower are never narrowed.
void ResizeSGColWidths(QTableView* view, StringGrid& SG, int SkipColsAmount, int INCrement);

}  // namespace korvel
