/*
 * Tests the edit commands that act on the active sheet: pasting one value or the clipboard into a
 * selection, cut, inserting and deleting rows and columns, copying a column right, pasting lines
 * down a column, selection sums and transposing. The commands take no grid argument, so the
 * fixture builds a Sheets with one blank sheet and reaches its active grid and data entry through
 * GETActiveStringGrid and GETActiveDataIndex. RecordingHost stands in for the clipboard and the
 * message box, and undo goes through ToolButton14Click.
 */
#include "mainwindow/sheet_edit_commands.h"
#include "workbook/sheets.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class SheetCommands : public ::testing::Test {
protected:
    SheetCommands() { sheets_.CreateBlankSheet(); }
    StringGrid& grid() { return *sheets_.GETActiveStringGrid(); }
    // Looks up the active sheet's entry on each call, so the HasChanges and HasSnapShot flags
    // reflect the last command.
    const SheetDataEntry& state() { return sheets_.data(sheets_.GETActiveDataIndex()); }

    RecordingHost host_;
    Sheets sheets_;
};

TEST_F(SheetCommands, OneValueIntoSelectionAndUndo)
{
    grid().setCell(2, 2, u"before"_qs);
    grid().setSelection({1, 1, 3, 2});
    // The clipboard text lands whole in every selected cell, with no splitting on the [CSVCS]
    // marker that the cut below writes between cells.
    host_.clipboard = u"a[CSVCS]b"_qs;
    ASSERT_TRUE(pasteOneValueIntoSelection());
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid().cell(c, r), u"a[CSVCS]b");
    // Column 4 lies outside the selection's columns 1..3 and stays empty.
    EXPECT_EQ(grid().cell(4, 1), u"");
    EXPECT_EQ(state().HasChanges, u"1");

    ASSERT_TRUE(sheets_.ToolButton14Click());
    EXPECT_EQ(grid().cell(1, 1), u"");
    EXPECT_EQ(grid().cell(2, 2), u"before");

    host_.clipboard.clear();
    grid().setCell(1, 1, u"x"_qs);
    // An empty clipboard still pastes, writing an empty value over "x".
    ASSERT_TRUE(pasteOneValueIntoSelection());
    EXPECT_EQ(grid().cell(1, 1), u"");
}

TEST_F(SheetCommands, CopyCutPasteThroughTheClipboard)
{
    grid().setCell(1, 1, u"a"_qs);
    grid().setCell(2, 1, u"b"_qs);
    grid().setSelection({1, 1, 2, 1});
    ASSERT_TRUE(cutSelectedCells());
    // Cutting two cells joins them with [CSVCS] and blanks the source cells.
    EXPECT_EQ(host_.clipboard, u"a[CSVCS]b");
    EXPECT_EQ(grid().cell(1, 1), u"");

    grid().setSelection({32, 5, 32, 5});  // the last column: the paste grows the grid
    ASSERT_TRUE(pasteCells());
    // Pasting two cells from column 32 needs column 33, so the grid grows from 33 to 34 columns
    // and the new column is numbered 33 in row 0.
    EXPECT_EQ(grid().colCount(), 34);
    EXPECT_EQ(grid().cell(33, 5), u"b");
    EXPECT_EQ(grid().cell(33, 0), u"33");
}

TEST_F(SheetCommands, EmptyClipboardPasteStillOffersUndoAndMarks)
{
    grid().setCell(1, 1, u"kept"_qs);
    grid().setSelection({1, 1, 1, 1});
    host_.clipboard.clear();
    // No cell changes, yet the command still marks the sheet changed and takes an undo snapshot.
    ASSERT_TRUE(pasteCells());
    EXPECT_EQ(grid().cell(1, 1), u"kept");
    EXPECT_EQ(state().HasChanges, u"1");
    EXPECT_EQ(state().HasSnapShot, u"1");
}

TEST_F(SheetCommands, RowAndColumnCommandsNeedACurrentCell)
{
    EXPECT_FALSE(insertColumn(false));
    EXPECT_FALSE(deleteRow());
    // With no current cell, each command refuses and shows its own message in call order, and
    // nothing is marked changed.
    EXPECT_EQ(host_.messages, (QStringList{kClickColumnFirst, kClickRowFirst}));
    EXPECT_EQ(state().HasChanges, u"0");
    EXPECT_TRUE(copyCurrentColumnText() == false && host_.clipboard.isEmpty());
}

TEST_F(SheetCommands, InsertAndDeleteAtTheEdges)
{
    grid().setCell(32, 32, u"corner"_qs);
    grid().setCurrentCell(32, 32);
    // The corner cell keeps its place while a column 33 is added and numbered.
    ASSERT_TRUE(insertColumn(true));
    EXPECT_EQ(grid().colCount(), 34);
    EXPECT_EQ(grid().cell(32, 32), u"corner");
    EXPECT_EQ(grid().cell(33, 0), u"33");
    grid().setCurrentCell(32, 32);  // inserting a column clears the selection
    ASSERT_TRUE(insertRow(false));
    EXPECT_EQ(grid().rowCount(), 34);
    EXPECT_EQ(grid().cell(0, 33), u"33");

    grid().setCell(1, 1, u"first"_qs);
    grid().setCurrentCell(1, 1);
    // The new row goes in at row 1, pushing "first" down to row 2, and row 1 keeps the number "1".
    ASSERT_TRUE(insertRow(true));
    EXPECT_EQ(grid().cell(1, 2), u"first");
    EXPECT_EQ(grid().cell(0, 1), u"1");
    // Deleting the current row removes the inserted blank row, which brings "first" back to row 1.
    // Deleting the column then leaves row 1 empty while the header keeps "1".
    ASSERT_TRUE(deleteRow());
    EXPECT_EQ(grid().cell(1, 1), u"first");
    ASSERT_TRUE(deleteColumn());
    EXPECT_EQ(grid().cell(1, 1), u"");
    EXPECT_EQ(grid().cell(1, 0), u"1");
}

TEST_F(SheetCommands, CopyRightInTheLastColumnDoesNothing)
{
    grid().setCell(32, 1, u"x"_qs);
    grid().setCurrentCell(32, 1);
    // Column 32 is the last one and has nothing to its right, so the command refuses and nothing
    // is marked changed.
    EXPECT_FALSE(copyColumnToRight(RightCopy::All));
    EXPECT_EQ(state().HasChanges, u"0");
    grid().setCurrentCell(31, 1);
    EXPECT_TRUE(copyColumnToRight(RightCopy::KeepWhereFilled));
    EXPECT_EQ(grid().cell(32, 1), u"");
    EXPECT_EQ(state().HasChanges, u"1");
}

TEST_F(SheetCommands, PasteLinesAndSumMessages)
{
    grid().setCurrentCell(2, 31);
    host_.clipboard = u"1.5\n\n2,5\rabc\r\n"_qs;
    // The empty line between \n and \n is skipped, so "1.5", "2,5" and "abc" fill rows 31..33 and
    // the grid grows to 34 rows.
    ASSERT_TRUE(pasteLinesDownColumn());
    EXPECT_EQ(grid().rowCount(), 34);
    EXPECT_EQ(grid().cell(2, 33), u"abc");
    grid().setSelection({2, 31, 2, 33});
    showSelectionSum();
    showSelectionCounts();
    ASSERT_EQ(host_.messages.size(), 2);
    // 1.5 + 2.5 = 4, so both decimal marks are read and "abc" adds nothing.
    EXPECT_EQ(host_.messages[0], u"4");
    EXPECT_EQ(host_.messages[1], u"Всего выделено ячеек: 3\r\nНе пустых ячеек: 3\r\nПустых ячеек: 0");
}

TEST_F(SheetCommands, TransposeUndoes)
{
    grid().setCell(1, 2, u"v"_qs);
    // Transposing moves cell (1, 2) to (2, 1).
    ASSERT_TRUE(transposeActiveSheet());
    EXPECT_EQ(grid().cell(2, 1), u"v");
    ASSERT_TRUE(sheets_.ToolButton14Click());
    EXPECT_EQ(grid().cell(1, 2), u"v");
}

}  // namespace
