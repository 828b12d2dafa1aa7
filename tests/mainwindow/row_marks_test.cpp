/*
 * Tests the row-mark functions on a Sheets model whose fixture builds one sheet of ten filled rows
 * and turns mark drawing on. The cases mark and unmark rows by selection or one row at a time,
 * count and show marks, step between marks from the current cell, and delete marked rows, checking
 * messages, counts and undo. RecordingHost collects the messages shown, and the deletion cases
 * read its last entry back.
 */
#include "mainwindow/row_marks.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class RowMarks : public ::testing::Test {
protected:
    RecordingHost recorder;
    Sheets model;
    // Points into model's active sheet. It is set only in SetUp, after CreateBlankSheet, and stays
    // null until then.
    StringGrid* grid = nullptr;

    // One sheet whose rows 1..10 hold "row r" in column 1 and "r" in column 2; marks on.
    void SetUp() override
    {
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        for (int r = 1; r <= 10; ++r) {
            grid->setCell(1, r, u"row "_qs + QString::number(r));
            grid->setCell(2, r, QString::number(r));
        }
        // Without this flag, isRowMarkShown reads false even for marked rows, as
        // MarkUnmarkToggleAndReset checks.
        model.setDODrawSelectedRows(true);
    }
};

TEST_F(RowMarks, ClosingThePanelDropsEverySheetsMarks)
{
    EXPECT_EQ(countSelectedRows(model), 0);
    // selectedRowsCaption takes only a count, so it can be checked while no row is marked.
    EXPECT_EQ(selectedRowsCaption(3), u"Строк отмечено: 3 (Ctrl+Click по строке)");
    model.CreateBlankSheet();
    // Marks are made both before and after PageControl1Change(0), so each of the two sheets'
    // arrays checked at the end has had a mark to drop.
    toggleRowMark(model, 2);
    model.PageControl1Change(0);
    toggleRowMark(model, 4);
    DisableALLSGOnDrawCell(model);
    EXPECT_TRUE(model.t_SelectedRowsArray(0).rows.empty());
    EXPECT_TRUE(model.t_SelectedRowsArray(1).rows.empty());
}

TEST_F(RowMarks, MarkUnmarkToggleAndReset)
{
    // Selection {1, 3, 2, 5} spans rows 3..5 over two columns. Each row counts once, so the count
    // is 3, not 6.
    grid->setSelection({1, 3, 2, 5});
    markSelectedRows(model, true);
    EXPECT_EQ(countSelectedRows(model), 3);
    grid->setSelection({1, 4, 1, 4});
    // Unmarking the one-cell selection on row 4 leaves rows 3 and 5, so 3 - 1 = 2.
    markSelectedRows(model, false);
    EXPECT_EQ(countSelectedRows(model), 2);
    EXPECT_TRUE(isRowMarkShown(model, 0, 3));
    EXPECT_FALSE(isRowMarkShown(model, 0, 4));

    // A row the grid grew by since the first mark.
    grid->setRowCount(50);
    toggleRowMark(model, 40);
    EXPECT_TRUE(isRowMarkShown(model, 0, 40));
    // A second toggle removes the mark again, so row 40 adds nothing to the count.
    toggleRowMark(model, 40);
    EXPECT_FALSE(isRowMarkShown(model, 0, 40));
    toggleRowMark(model, 0);  // the number row is never marked
    EXPECT_FALSE(isRowMarkShown(model, 0, 0));
    // Neither row 40 nor row 0 left a mark, so only the 2 rows from the selection remain.
    EXPECT_EQ(countSelectedRows(model), 2);

    // isRowMarkShown also follows the drawing flag, so marked row 3 reads false while drawing is
    // off.
    model.setDODrawSelectedRows(false);
    EXPECT_FALSE(isRowMarkShown(model, 0, 3));
    model.setDODrawSelectedRows(true);
    resetRowMarks(model);
    EXPECT_EQ(countSelectedRows(model), 0);
}

TEST_F(RowMarks, StepBetweenMarks)
{
    // nextMarkedRow searches from the current cell's row forward (true) or backward (false) and
    // answers -1 when no mark lies that way. A mark on the current row itself is skipped.
    toggleRowMark(model, 3);
    toggleRowMark(model, 7);
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(nextMarkedRow(model, true), 3);
    EXPECT_EQ(nextMarkedRow(model, false), -1);
    grid->setCurrentCell(1, 3);
    EXPECT_EQ(nextMarkedRow(model, true), 7);
    EXPECT_EQ(nextMarkedRow(model, false), -1);  // "<" on the first mark does nothing
    grid->setCurrentCell(1, 7);
    EXPECT_EQ(nextMarkedRow(model, true), -1);   // ">" on the last mark does nothing
    EXPECT_EQ(nextMarkedRow(model, false), 3);
}

TEST_F(RowMarks, DeleteMarkedRows)
{
    grid->setSelection({1, 3, 1, 5});
    markSelectedRows(model, true);
    const MarkedRowsDeletion deletion = DeleteMarkedRows(model);
    EXPECT_TRUE(deletion.ran);
    EXPECT_FALSE(deletion.failed);
    EXPECT_EQ(deletion.removed, 3);
    EXPECT_EQ(recorder.messages.last(), u"Удалено: 3");
    // Rows 3..5 are gone, so old rows 6..10 now sit at rows 3..7, and r + 3 maps each one back.
    for (int r = 3; r <= 7; ++r)
        EXPECT_EQ(grid->cell(1, r), u"row "_qs + QString::number(r + 3)) << r;
    // The three freed rows at the bottom are blank past column 0.
    for (int r = 8; r <= 10; ++r)
        EXPECT_TRUE(grid->rowCells(r).mid(1).join(QString()).isEmpty()) << r;
    EXPECT_EQ(grid->cell(0, 8), u"8");  // column 0 renumbered
    // The grid stays at 33 rows: the freed rows are blanked rather than removed.
    EXPECT_EQ(grid->rowCount(), 33);
    EXPECT_EQ(countSelectedRows(model), 0);
    EXPECT_EQ(model.data(0).HasChanges, u"1");

    // Undo brings the deleted rows back.
    EXPECT_TRUE(model.ToolButton14Click());
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(grid->cell(1, r), u"row "_qs + QString::number(r));
}

TEST_F(RowMarks, DeletionFailingPartWaySaysSo)
{
    toggleRowMark(model, 2);
    toggleRowMark(model, 5);
    // The compaction gets one row moved, then fails.
    const MarkedRowsDeletion deletion = DeleteMarkedRows(model, [](StringGrid& SG, const std::vector<bool>&) {
        SG.setCell(1, 2, u"row 3"_qs);
        return std::optional<int>();
    });
    EXPECT_TRUE(deletion.ran);
    EXPECT_TRUE(deletion.failed);
    EXPECT_EQ(recorder.messages.last(), u"Произошла ошибка! Отмените последнее действие!");
    // On failure only the error message is shown, never the count message.
    EXPECT_FALSE(recorder.messages.join(u'|').contains(u"Удалено"_qs));
    EXPECT_EQ(countSelectedRows(model), 0);
    EXPECT_TRUE(model.ToolButton14Click());
    // Undo restores the row 2 that the hook overwrote, so the snapshot was taken before the hook
    // ran.
    EXPECT_EQ(grid->cell(1, 2), u"row 2");
}

TEST_F(RowMarks, DeleteRefusals)
{
    // With no marks at all, the deletion does not run.
    EXPECT_FALSE(DeleteMarkedRows(model).ran);
    EXPECT_EQ(recorder.messages.last(), kNoRowsMarked);

    // Marks only below the last filled row pass the check but delete nothing.
    toggleRowMark(model, 20);
    const MarkedRowsDeletion none = DeleteMarkedRows(model);
    EXPECT_TRUE(none.ran);
    EXPECT_EQ(none.removed, 0);
    EXPECT_EQ(recorder.messages.last(), u"Удалено: 0");
    // Even a run that removes nothing clears the marks.
    EXPECT_EQ(countSelectedRows(model), 0);
    EXPECT_EQ(grid->cell(1, 10), u"row 10");

    ClearGrid(*grid, -1, -1);
    toggleRowMark(model, 2);
    // Resetting the undo state first means the later HasSnapShot check shows that the refused
    // deletion took no snapshot.
    model.ResetUndoButtonState(0);
    EXPECT_FALSE(DeleteMarkedRows(model).ran);
    EXPECT_EQ(recorder.messages.last(), kMarkedTableEmpty);
    EXPECT_EQ(model.data(0).HasSnapShot, u"0");
    // Unlike the runs that go ahead, the refusal keeps the mark.
    EXPECT_EQ(countSelectedRows(model), 1);
}

}  // namespace
