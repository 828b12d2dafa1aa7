/*
 * Tests the grid editing helpers on plain StringGrid values. They cover copying a selection to a
 * clipboard text with cell and line markers and pasting it back, joining cell texts, and pasting
 * lines into a column. They also cover transposing, summing and counting, copying and duplicating
 * columns, growing the grid, the selection commands, choosing one line of a cell and automatic
 * column width. makeGrid numbers the grid with ReNumerateColsAndRows, so column 0 and row 0 hold
 * numbers and data starts at (1, 1). Those numbers are checked after each operation that grows or
 * reshapes the grid.
 */
#include "mainwindow/grid_editing.h"
#include "mainwindow/grid_selection.h"
#include "workbook/grid_primitives.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// A numbered grid of `cols` × `rows` with the given data rows from (1, 1).
StringGrid makeGrid(int cols, int rows, const std::vector<QStringList>& data = {})
{
    // Takes the columns and then the rows. data[r][c] goes to setCell(c + 1, r + 1), leaving the
    // number row and column alone.
    StringGrid g(cols, rows);
    ReNumerateColsAndRows(g);
    for (int r = 0; r < int(data.size()); ++r)
        for (int c = 0; c < data[r].size(); ++c)
            g.setCell(c + 1, r + 1, data[r][c]);
    return g;
}

TEST(ClipboardTableText, WritesCellsAndRowsWithMarkers)
{
    const StringGrid g = makeGrid(5, 5, {{"a", "b", "c"}, {"d", "", "f"}});
    // Cells of a row are joined by [CSVCS] and rows by [CSVLB]. An empty cell leaves nothing
    // between two markers. An empty rectangle gives an empty text.
    EXPECT_EQ(MakeClipboardTableText(g, {1, 1, 3, 2}), u"a[CSVCS]b[CSVCS]c[CSVLB]d[CSVCS][CSVCS]f");
    EXPECT_EQ(MakeClipboardTableText(g, {}), u"");
}

TEST(ClipboardTableText, RoundTripKeepsInnerAndTrailingEmptyCellsAndLineBreaks)
{
    const StringGrid source = makeGrid(6, 6, {{"a", "", "x\r\ny"}, {"", "e", ""}});
    const QString text = MakeClipboardTableText(source, {1, 1, 3, 2});
    StringGrid target = makeGrid(8, 8);
    for (int r = 3; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            target.setCell(c, r, u"old"_qs);
    // Pasting at column 2, row 3 of a large enough grid returns false because the grid does not
    // grow. Every target cell is written, the empty ones included, so no "old" is left inside the
    // block.
    EXPECT_FALSE(PasteClipboardTableText(target, 2, 3, text));
    const std::vector<QStringList> expected{{"a", "", "x\r\ny"}, {"", "e", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(target.cell(c + 2, r + 3), expected[r][c]) << c << "," << r;
    EXPECT_EQ(target.cell(5, 3), u"");  // nothing beyond the block
}

TEST(ClipboardTableText, PasteGrowsTheGridAndRenumbers)
{
    StringGrid g = makeGrid(4, 4);
    // Three cells from column 3 need columns up to 5, and two rows from row 3 need row 4. The 4 ×
    // 4 grid therefore grows to 6 columns and 5 rows, and the new number cells get 4 and 5.
    EXPECT_TRUE(PasteClipboardTableText(g, 3, 3, u"1[CSVCS]2[CSVCS]3[CSVLB]4[CSVCS]5[CSVCS]6"_qs));
    EXPECT_EQ(g.colCount(), 6);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(5, 4), u"6");
    EXPECT_EQ(g.cell(5, 0), u"5");
    EXPECT_EQ(g.cell(0, 4), u"4");
}

TEST(ClipboardTableText, PasteReadsPlainTextAndStrayBracketsIntoOneCell)
{
    StringGrid g = makeGrid(4, 4);
    // Only the exact [CSVCS] and [CSVLB] markers split the text. Everything else, line breaks and
    // other bracketed words included, goes whole into the start cell.
    PasteClipboardTableText(g, 1, 1, u"line 1\r\n[CSV] [CSVXX]"_qs);
    EXPECT_EQ(g.cell(1, 1), u"line 1\r\n[CSV] [CSVXX]");
    EXPECT_EQ(g.cell(2, 1), u"");
    // An empty text writes nothing.
    g.setCell(1, 1, u"keep"_qs);
    PasteClipboardTableText(g, 1, 1, QString());
    EXPECT_EQ(g.cell(1, 1), u"keep");
}

TEST(ClipboardTableText, CellHoldingAMarkerSplitsOnPaste)
{
    const StringGrid source = makeGrid(3, 3, {{"a[CSVLB]b"}});
    StringGrid target = makeGrid(3, 3);
    // A marker inside a cell goes into the text as it stands, so the paste splits that cell into
    // rows 1 and 2.
    PasteClipboardTableText(target, 1, 1, MakeClipboardTableText(source, {1, 1, 1, 1}));
    EXPECT_EQ(target.cell(1, 1), u"a");
    EXPECT_EQ(target.cell(1, 2), u"b");
}

TEST(CellTexts, CellsJoinedBySpaceRowsByLineBreak)
{
    const StringGrid g = makeGrid(5, 5, {{"a", "", "b"}, {" x ", "y", "z"}});
    // Cells are joined by one space and rows by CR LF without trimming. The empty middle cell
    // leaves two spaces, and " x " keeps its own spaces.
    EXPECT_EQ(MakeCellTextsText(g, {1, 1, 3, 2}), u"a  b\r\n x  y z");
}

TEST(CellTexts, ColumnTextSkipsHeaderAndBlankCells)
{
    const StringGrid g = makeGrid(3, 8, {{"Header"}, {" one "}, {"  "}, {"two"}});
    // Cells are read from row 2 down, trimmed, and the blank ones dropped. Column 0 is refused and
    // gives an empty text.
    EXPECT_EQ(MakeColumnText(g, 1), u"one\r\ntwo");
    EXPECT_EQ(MakeColumnText(g, 0), u"");
}

TEST(PasteLines, SkipsBlankLinesAndGrowsNumberedRows)
{
    StringGrid g = makeGrid(3, 33);
    const QStringList lines{" a ", "", "b", "   ", "c", "d", "e"};
    // From row 30, the two blank lines are skipped and the rest are trimmed, so five lines land in
    // rows 30 to 34. The grid of 33 rows grows to 35, and rows 33 and 34 get their numbers. The
    // return value is the count written.
    EXPECT_EQ(PasteLinesToSGColumn(g, 2, 30, lines), 5);
    EXPECT_EQ(g.rowCount(), 35);
    EXPECT_EQ(g.cell(0, 33), u"33");
    EXPECT_EQ(g.cell(0, 34), u"34");
    EXPECT_EQ(g.cell(2, 30), u"a");
    EXPECT_EQ(g.cell(2, 31), u"b");
    EXPECT_EQ(g.cell(2, 34), u"e");
}

TEST(Transpose, RowsBecomeColumnsNumbersIncluded)
{
    StringGrid g = makeGrid(10, 41);
    g.setCell(3, 7, u"x"_qs);
    g.setCell(9, 40, u"last"_qs);
    g.setSelection({2, 2, 3, 4});
    // The whole grid is swapped, the number row and column included. Cell (3, 7) moves to (7, 3),
    // the 10 × 41 grid becomes 41 × 10, and the selection rectangle is left unchanged.
    TransposeSG(g);
    EXPECT_EQ(g.colCount(), 41);
    EXPECT_EQ(g.rowCount(), 10);
    EXPECT_EQ(g.cell(7, 3), u"x");
    EXPECT_EQ(g.cell(40, 9), u"last");
    EXPECT_EQ(g.cell(40, 0), u"40");  // old row numbers are the new column numbers
    EXPECT_EQ(g.cell(0, 9), u"9");
    EXPECT_EQ(g.selection(), (GridRect{2, 2, 3, 4}));
}

TEST(SumAndCounts, ReadsCommaAndPointSkipsText)
{
    const StringGrid g = makeGrid(4, 4, {{"1.5", "2,5", "abc"}, {" ", "", " 7 "}});
    // Cells are trimmed and read with a comma or a point as the decimal mark: 1.5 + 2.5 = 4, and
    // row 2 adds " 7 " to make 11. "abc" and the blanks add nothing.
    EXPECT_DOUBLE_EQ(SumSGRect(g, {1, 1, 3, 1}), 4.0);
    EXPECT_DOUBLE_EQ(SumSGRect(g, {1, 1, 3, 2}), 11.0);
    EXPECT_DOUBLE_EQ(SumSGRect(g, {}), 0.0);
    // Counting trims too, so " " counts as empty. "abc" counts as filled even though it adds
    // nothing to the sum.
    const CellCounts c = CountSGRect(g, {1, 1, 3, 2});
    EXPECT_EQ(c.total, 6);
    EXPECT_EQ(c.filled, 4);
    EXPECT_EQ(c.empty, 2);
}

TEST(RightCopy, FourVariants)
{
    struct Case {
        RightCopy mode;
        QStringList right;
    };
    // Left column: "a", " ", "b", ""; right column before: "", "r2", "r3", "r4".
    const std::vector<Case> cases{
        {RightCopy::All, {"a", " ", "b", ""}},
        {RightCopy::FilledOnly, {"a", "r2", "b", "r4"}},
        {RightCopy::IntoEmptyOnly, {"a", "r2", "r3", "r4"}},
        {RightCopy::KeepWhereFilled, {"", "", "r3", ""}},
    };
    for (const Case& c : cases) {
        StringGrid g = makeGrid(4, 6, {{"a", ""}, {" ", "r2"}, {"b", "r3"}, {"", "r4"}});
        // All copies every left cell as it is. FilledOnly copies only non-blank left cells, so " "
        // does not overwrite "r2". IntoEmptyOnly writes only where the right cell is empty.
        // KeepWhereFilled writes nothing new: it keeps a right cell only where the left one is
        // filled and empties the rest.
        EXPECT_TRUE(CopySGColumnToRight(g, 1, c.mode));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(g.cell(2, r + 1), c.right[r]) << int(c.mode) << " row " << r + 1;
        EXPECT_EQ(g.cell(1, 1), u"a");
    }
    StringGrid g = makeGrid(3, 3, {{"a", "b"}});
    EXPECT_FALSE(CopySGColumnToRight(g, 2, RightCopy::All));  // the last column has no neighbour
    // Column 0 is refused as well.
    EXPECT_FALSE(CopySGColumnToRight(g, 0, RightCopy::All));
}

TEST(Duplicate, InsertsCopyToTheRight)
{
    StringGrid g = makeGrid(4, 4, {{"a", "b"}, {"c", "d"}});
    // The copy becomes the new column 2 and the old column 2 shifts to 3. rowCells includes the
    // number in column 0, and the new last column is numbered 4.
    DuplicateSGColumn(g, 1);
    EXPECT_EQ(g.colCount(), 5);
    EXPECT_EQ(g.rowCells(1), (QStringList{"1", "a", "a", "b"}));
    EXPECT_EQ(g.rowCells(2), (QStringList{"2", "c", "c", "d"}));
    EXPECT_EQ(g.cell(4, 0), u"4");
}

// The growth adds empty rows and columns after the last ones: row numbers kept from a run still
// name the same rows, so the change count stays.
TEST(Growth, LastRowAndColumnGrowNumbered)
{
    StringGrid g = makeGrid(33, 33);
    const std::uint64_t changes = g.changeCount();
    // Growth happens only for a cell on the last row or column. Row 32 of 33 adds row 33. Column
    // 32 on the new last row then adds both a row and a column, each numbered.
    EXPECT_FALSE(GrowSGForCell(g, 5, 5));
    EXPECT_TRUE(GrowSGForCell(g, 5, 32));
    EXPECT_EQ(g.rowCount(), 34);
    EXPECT_EQ(g.cell(0, 33), u"33");
    EXPECT_TRUE(GrowSGForCell(g, 32, 33));
    EXPECT_EQ(g.rowCount(), 35);
    EXPECT_EQ(g.colCount(), 34);
    EXPECT_EQ(g.cell(33, 0), u"33");
    EXPECT_EQ(g.changeCount(), changes);
}

TEST(Selection, TableCommandsAndNextFilledCell)
{
    StringGrid g = makeGrid(33, 33);
    // On an empty grid, the whole data area is selected and the current column moves to its last
    // column.
    SelectSGTable(g, false);
    EXPECT_EQ(g.selection(), (GridRect{1, 1, 32, 32}));
    EXPECT_EQ(g.col(), 32);
    EXPECT_FALSE(SelectSGEntireRows(g));  // empty table
    g.setCell(1, 1, u"only header"_qs);
    // With true, the anchor row is 2 while the current row stays 1.
    SelectSGTable(g, true);
    EXPECT_EQ(g.anchorRow(), 2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.rowCount(), 33);  // commands never grow the grid

    g.setCell(3, 5, u"x"_qs);
    g.setCell(3, 9, u" "_qs);
    g.setCell(3, 12, u"y"_qs);
    g.setSelection({3, 2, 4, 5});
    // Entire rows run from column 1 to the last filled column, 3 here, not to the grid's last
    // column.
    EXPECT_TRUE(SelectSGEntireRows(g));
    EXPECT_EQ(g.selection(), (GridRect{1, 2, 3, 5}));
    // The search starts below the given row and skips the blank " " at row 9. -1 means nothing
    // further was found, and column 0 always gives -1.
    EXPECT_EQ(NextNotEmptyRowInColumn(g, 3, 0), 5);
    EXPECT_EQ(NextNotEmptyRowInColumn(g, 3, 5), 12);
    EXPECT_EQ(NextNotEmptyRowInColumn(g, 3, 12), -1);
    EXPECT_EQ(NextNotEmptyRowInColumn(g, 0, 1), -1);
}

TEST(OneLineChoice, TakesTheCaretLineInBothColumns)
{
    StringGrid g = makeGrid(5, 5, {{}, {"1\r\n2", "red\r\nblue"}});
    g.setCurrentCell(2, 2);
    QString chosen;
    ASSERT_TRUE(MakeSelectSEString(g, u"red\r\nblue"_qs, 1, chosen));
    EXPECT_EQ(chosen, u"blue");
    EXPECT_EQ(g.cell(2, 2), u"blue");
    EXPECT_EQ(g.cell(1, 2), u"2");

    // Column 1 with fewer lines than the caret line stays as it is.
    g.setCell(1, 2, u"only"_qs);
    ASSERT_TRUE(MakeSelectSEString(g, u"a\nb\nc"_qs, 2, chosen));
    EXPECT_EQ(g.cell(2, 2), u"c");
    EXPECT_EQ(g.cell(1, 2), u"only");

    g.setCurrentCell(3, 2);
    // With the current cell in column 3, the choice is refused.
    EXPECT_FALSE(MakeSelectSEString(g, u"x"_qs, 0, chosen));
}

TEST(AutoWidth, LongestOfFirstTenRowsWithinLimits)
{
    StringGrid g = makeGrid(3, 20);
    for (int r = 1; r <= 11; ++r)
        g.setCell(1, r, QString(r, u'x'));
    g.setCell(1, 11, QString(50, u'y'));
    // Only rows 1 to 10 are measured, so the longer text in row 11 is ignored.
    EXPECT_EQ(LongestColumnText(g, 1), QString(10, u'x'));
    EXPECT_EQ(LongestColumnText(g, 2), u"");
    // Of a cell of megabytes only the start is measured: its width in pixels would overflow.
    g.setCell(2, 2, QStringLiteral("Тёплая куртка ").repeated(400000));
    EXPECT_EQ(LongestColumnText(g, 2), g.cell(2, 2).left(1024));
    // The result is bounded: 0 is raised to 30, 600 is capped at 500, and 100 gives 110.
    EXPECT_EQ(AutoColumnWidth(0), 30);
    EXPECT_EQ(AutoColumnWidth(600), 500);
    EXPECT_EQ(AutoColumnWidth(100), 110);
}

}  // namespace
