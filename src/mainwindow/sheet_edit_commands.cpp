/*
 * Implements the menu and key commands that edit the active sheet of the shared sheet model. Most
 * commands first read what they act on (the data selection, or the current row or column) from the
 * active grid and return false when there is none; otherwise they do their writes inside change(),
 * a pass-through to Sheets::changeActiveSheet, whose result becomes the command's result. The
 * clipboard and messages go through host(). The copy, count and sum commands only read the grid
 * and open no frame.
 */
#include "mainwindow/sheet_edit_commands.h"

#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

StringGrid* activeGrid()
{
    return sheets().GETActiveStringGrid();
}

bool change(const std::function<void(StringGrid&)>& writes)
{
    return sheets().changeActiveSheet(writes);
}

// A paste's frame: the clipboard's text is read inside it, so that memory that runs out for the text
// is told as for the cells.
bool pasteChange(const std::function<void(StringGrid&, const QString&)>& writes)
{
    // The clipboard is read inside the frame's writes, after the frame has begun.
    return change([&](StringGrid& grid) { writes(grid, host().clipboardText()); });
}

// The current column (>= 1) of the active grid, or 0 after the message.
int currentColumnOrSay()
{
    const StringGrid* SG = activeGrid();
    if (!SG)
        return 0;
    // Column 0 is the number column; 0 doubles as the failure value because data columns start at
    // 1.
    if (SG->col() < 1) {
        host().message(kClickColumnFirst);
        return 0;
    }
    return SG->col();
}

int currentRowOrSay()
{
    const StringGrid* SG = activeGrid();
    if (!SG)
        return 0;
    if (SG->row() < 1) {
        host().message(kClickRowFirst);
        return 0;
    }
    return SG->row();
}

}  // namespace

bool copySelectedCells()
{
    const StringGrid* SG = activeGrid();
    // With no grid the rectangle stays empty, so the single isEmpty test covers both cases.
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    // A copy only writes the clipboard; the sheet is not changed and no frame is opened.
    host().setClipboardText(MakeClipboardTableText(*SG, rect));
    return true;
}

bool cutSelectedCells()
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    // The clipboard is written before the frame, so it holds the cells even when change() returns
    // false.
    host().setClipboardText(MakeClipboardTableText(*SG, rect));
    return change([&](StringGrid& grid) { ClearSGRect(grid, rect); });
}

bool clearSelectedCells()
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    return change([&](StringGrid& grid) { ClearSGRect(grid, rect); });
}

bool pasteCells()
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    return pasteChange(
        [&](StringGrid& grid, const QString& text) { PasteClipboardTableText(grid, rect.Left, rect.Top, text); });
}

bool pasteOneValueIntoSelection()
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    // The whole clipboard text goes into every cell of the rectangle.
    return pasteChange([&](StringGrid& grid, const QString& text) { SetTextToSGRect(grid, rect, text); });
}

bool copySelectedCellTexts()
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    host().setClipboardText(MakeCellTextsText(*SG, rect));
    return true;
}

bool copyCurrentColumnText()
{
    const StringGrid* SG = activeGrid();
    // The clipboard is written even when the result is false; with no grid it gets an empty text.
    host().setClipboardText(SG ? MakeColumnText(*SG, SG->col()) : QString());
    return SG && SG->col() >= 1;
}

bool pasteLinesDownColumn()
{
    const StringGrid* SG = activeGrid();
    if (!SG || SG->col() < 1 || SG->row() < 1)
        return false;
    // An empty clipboard ends here, before any frame is opened.
    const QStringList lines = splitLines(host().clipboardText());
    if (lines.isEmpty())
        return false;
    const int col = SG->col(), row = SG->row();
    return change([&](StringGrid& grid) { PasteLinesToSGColumn(grid, col, row, lines); });
}

bool setTextIntoSelection(const QString& text)
{
    const StringGrid* SG = activeGrid();
    const GridRect rect = SG ? dataSelection(*SG) : GridRect{};
    if (rect.isEmpty())
        return false;
    return change([&](StringGrid& grid) { SetTextToSGRect(grid, rect, text); });
}

bool insertColumn(bool toRight)
{
    const int col = currentColumnOrSay();
    // The && runs change() only for a valid column; otherwise the message has already been shown.
    return col >= 1 && change([&](StringGrid& grid) { InsertColumnToSG(grid, col, toRight); });
}

bool insertRow(bool above)
{
    const int row = currentRowOrSay();
    return row >= 1 && change([&](StringGrid& grid) { InsertRowToSG(grid, row, above); });
}

bool deleteColumn()
{
    const int col = currentColumnOrSay();
    return col >= 1 && change([&](StringGrid& grid) { DeleteSGColumn(grid, col); });
}

bool deleteRow()
{
    const int row = currentRowOrSay();
    return row >= 1 && change([&](StringGrid& grid) { DeleteSGRow(grid, row); });
}

bool duplicateColumn()
{
    const int col = currentColumnOrSay();
    return col >= 1 && change([&](StringGrid& grid) { DuplicateSGColumn(grid, col); });
}

bool copyColumnToRight(RightCopy mode)
{
    const int col = currentColumnOrSay();
    // A column to the right must exist: with colCount 5 (columns 0 .. 4), col 4 fails.
    // activeGrid() is not null here, as a column of 1 or more comes only from a grid.
    if (col < 1 || col + 1 >= activeGrid()->colCount())
        return false;
    return change([&](StringGrid& grid) { CopySGColumnToRight(grid, col, mode); });
}

bool sortColumnsRightOfCurrent()
{
    const int col = currentColumnOrSay();
    if (col < 1)
        return false;
    host().pump();
    return change([&](StringGrid& grid) { SortSGRightColumns(grid, col); });
}

bool transposeActiveSheet()
{
    // Read before the frame and captured by value, so the writes address the sheet the command
    // started on.
    const int index = sheets().GETActiveDataIndex();
    return activeGrid() && change([index](StringGrid& grid) {
        // The undo twin already holds the table: no third copy of a big table.
        const StringGrid* twin = sheets().twin(index);
        if (twin && sheets().data(index).HasSnapShot == u"1")
            TransposeSG(grid, *twin);
        else
            TransposeSG(grid);
    });
}

void showSelectionSum()
{
    const StringGrid* SG = activeGrid();
    // With no grid the message shows 0.
    const double sum = SG ? SumSGRect(*SG, dataSelection(*SG)) : 0.0;
    host().message(formatNumber(sum));
}

void showSelectionCounts()
{
    const StringGrid* SG = activeGrid();
    const CellCounts c = SG ? CountSGRect(*SG, dataSelection(*SG)) : CellCounts{};
    host().message(QStringLiteral("Всего выделено ячеек: ") + QString::number(c.total) +
                   QStringLiteral("\r\nНе пустых ячеек: ") + QString::number(c.filled) +
                   QStringLiteral("\r\nПустых ячеек: ") + QString::number(c.empty));
}

bool renumberActiveSheet()
{
    StringGrid* SG = activeGrid();
    if (!SG)
        return false;
    // Renumbering and the fixed-row count work on the grid directly, outside the change frame.
    ReNumerateColsAndRows(*SG);
    return true;
}

bool setActiveFixedRows(int count)
{
    StringGrid* SG = activeGrid();
    if (!SG)
        return false;
    SG->setFixedRows(count);
    return true;
}

}  // namespace korvel
