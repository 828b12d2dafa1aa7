/*
 * Tests for string-grid primitives: finding the last filled cells, inserting and deleting rows and
 * columns, sorting columns by header, trimming the row count, copying a preview grid into a sheet,
 * selecting rows and columns, and small list and number helpers. Row 0 and column 0 hold numbers,
 * so data starts at 1; makeGrid builds grids, rowText reads a row back as one string, and
 * numberedWithoutGaps checks the numbering after each change. FakeEditor records what the grid
 * code writes to the cell editor.
 */
#include "workbook/grid_primitives.h"

#include "support/recording_host.h"
#include "workbook/cell_editor.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// A numbered grid of `cols` × `rows` whose data rows are given as texts separated by "|".
StringGrid makeGrid(int cols, int rows, const QStringList& data)
{
    StringGrid g;
    // ClearGrid takes rows before columns; the empty-grid test shows it also numbers row 0 and
    // column 0.
    ClearGrid(g, rows, cols);
    for (int r = 0; r < data.size(); ++r) {
        const QStringList cells = data[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            g.setCell(c + 1, r + 1, cells[c]);
    }
    return g;
}

// Row r's data cells (columns 1 .. ColCount - 1) joined with "|".
QString rowText(const StringGrid& g, int r)
{
    QStringList cells;
    for (int c = 1; c < g.colCount(); ++c)
        cells << g.cell(c, r);
    // Trailing empty cells are dropped so expected texts need not spell out the grid's width.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u'|');
}

bool numberedWithoutGaps(const StringGrid& g)
{
    for (int c = 1; c < g.colCount(); ++c)
        if (g.cell(c, 0) != QString::number(c))
            return false;
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.cell(0, r) != QString::number(r))
            return false;
    // The corner cell carries no number.
    return g.cell(0, 0).isEmpty();
}

struct FakeEditor : CellEditor {
    QString text;
    bool enabled = false;
    QString editorText() const override { return text; }
    void setEditorText(const QString& t) override { text = t; }
    // Keeps only the part and ignores the position.
    void setEditorPart(const QString& part, qsizetype) override { text = part; }
    bool showsPart() const override { return false; }
    bool isEditorEnabled() const override { return enabled; }
    void setEditorEnabled(bool e) override { enabled = e; }
};

TEST(GridMeasure, EmptyGridAndNumbering)
{
    StringGrid g = makeGrid(33, 33, {});
    int x = -1, y = -1;
    // The row goes into the second argument and the column into the third; on an empty grid both
    // are 0.
    GETLastCell(g, y, x);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GETLastRow(g), 0);
    EXPECT_EQ(GETLastColumn(g), 0);
    EXPECT_EQ(getlastcellinrow(g, 1), 0);
    EXPECT_EQ(GETLastNotEmptyCellInRow(g, 1), 0);
    EXPECT_TRUE(numberedWithoutGaps(g));
}

TEST(GridMeasure, SpaceCountsAsFilled)
{
    // The second data row holds a single space in column 4, which every measure below counts as
    // filled.
    StringGrid g = makeGrid(10, 10, {u"a"_qs, u"||| "_qs});
    EXPECT_EQ(GETLastRow(g), 2);
    EXPECT_EQ(GETLastColumn(g), 4);
    // Here the index 4 is a column, whose only filled cell is in row 2.
    EXPECT_EQ(getlastcellinrow(g, 4), 2);
    EXPECT_EQ(GETLastCellInSGColumn(g, 1), 1);
    EXPECT_EQ(GETLastNotEmptyCellInRow(g, 2), 4);
    EXPECT_EQ(GETLastCellInSGRow(g, 1), 1);
}

TEST(GridShift, InsertColumnLeftAndRight)
{
    StringGrid g = makeGrid(6, 4, {u"1|2|3|4|5"_qs});
    // false inserts before column 3 and true after it; either way the count grows by one and later
    // columns shift right.
    InsertColumnToSG(g, 3, false);
    EXPECT_EQ(g.colCount(), 7);
    EXPECT_EQ(rowText(g, 1), u"1|2||3|4|5");
    EXPECT_TRUE(numberedWithoutGaps(g));

    StringGrid h = makeGrid(6, 4, {u"1|2|3|4|5"_qs});
    InsertColumnToSG(h, 3, true);
    EXPECT_EQ(rowText(h, 1), u"1|2|3||4|5");
    // Inserting clears the selection.
    EXPECT_TRUE(h.selection().isEmpty());
}

TEST(GridShift, InsertRowAboveHeaderAndBelowLastRow)
{
    StringGrid g = makeGrid(3, 4, {u"h"_qs, u"a"_qs, u"b"_qs});
    // true inserts above row 1, pushing the header row down.
    InsertRowToSG(g, 1, true);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(rowText(g, 1), u"");
    EXPECT_EQ(rowText(g, 2), u"h");
    EXPECT_EQ(rowText(g, 4), u"b");
    EXPECT_TRUE(numberedWithoutGaps(g));

    // false inserts below row 4 and grows the grid.
    InsertRowToSG(g, 4, false);  // below the last grid row
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(rowText(g, 4), u"b");
    EXPECT_EQ(rowText(g, 5), u"");
    EXPECT_TRUE(numberedWithoutGaps(g));
}

TEST(GridShift, DeleteRowsAndColumnsKeepTheCounts)
{
    StringGrid g = makeGrid(4, 4, {u"a|b|c"_qs, u"d|e|f"_qs, u"g|h|i"_qs});
    // Later rows shift up and the last one is emptied, so the row count stays 4.
    DeleteSGRow(g, 1);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(rowText(g, 1), u"d|e|f");
    EXPECT_EQ(rowText(g, 3), u"");
    DeleteSGRow(g, 3);  // the last grid row is only emptied
    EXPECT_EQ(rowText(g, 2), u"g|h|i");
    DeleteSGColumn(g, 1);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(rowText(g, 1), u"e|f");
    // Column 3 is already empty after the first deletion, so the row text does not change.
    DeleteSGColumn(g, 3);
    EXPECT_EQ(rowText(g, 1), u"e|f");
    EXPECT_TRUE(numberedWithoutGaps(g));
}

TEST(GridShift, RowNumbersStayWhereTheyWere)
{
    StringGrid g = makeGrid(3, 4, {u"a"_qs, u"b"_qs});
    g.setCell(0, 2, u"custom"_qs);
    // Column 0 text does not move with the rows: the custom label stays in row 2 and new row 3
    // gets its number.
    InsertRowToSG(g, 1, true);
    EXPECT_EQ(g.cell(0, 2), u"custom");
    EXPECT_EQ(g.cell(0, 3), u"3");
}

TEST(SortRightColumns, HeadersInOrderThenHeaderlessThenDropped)
{
    // Columns: b, A, (no header, filled below), a, (empty), x\r\ny
    StringGrid g = makeGrid(10, 5, {u"b|A||a||x\r\ny"_qs, u"1|2|3|4||6"_qs});
    // Columns from 1 rightwards are reordered by header, "A" before "a"; a header line break
    // becomes a space, a headerless column with data goes last, and a wholly empty column is
    // dropped, leaving column 6 empty.
    SortSGRightColumns(g, 1);
    EXPECT_EQ(rowText(g, 1), u"A|a|b|x y");
    EXPECT_EQ(rowText(g, 2), u"2|4|1|6|3");
    EXPECT_EQ(g.cell(6, 1), u"");
    EXPECT_EQ(g.cell(6, 2), u"");
}

TEST(SortRightColumns, OnlyFromTheGivenColumn)
{
    StringGrid g = makeGrid(6, 3, {u"z|c|b|a"_qs});
    SortSGRightColumns(g, 2);
    EXPECT_EQ(rowText(g, 1), u"z|a|b|c");
    SortSGRightColumns(g, 4);  // the last column itself: nothing to do
    EXPECT_EQ(rowText(g, 1), u"z|a|b|c");
}

TEST(FitRows, KeepsAtLeast34Rows)
{
    StringGrid g = makeGrid(3, 100, {});
    for (int r = 1; r <= 10; ++r)
        g.setCell(1, r, u"x"_qs);
    g.setSelection({1, 20, 2, 90});
    // The last filled row is 10, yet 34 rows are kept; the selection, which reached past the new
    // end, collapses to its first corner.
    FitSGRowsCount(g);
    EXPECT_EQ(g.rowCount(), 34);
    EXPECT_EQ(g.selection(), (GridRect{1, 20, 1, 20}));

    StringGrid big = makeGrid(3, 600, {});
    big.setCell(2, 500, u"x"_qs);
    FitSGRowsCount(big);
    // Row 500 is the last filled one, so 501 rows remain, counting row 0.
    EXPECT_EQ(big.rowCount(), 501);
}

TEST(PreviewGrid, CopiesIntoTheSheetAndEmptiesItself)
{
    StringGrid preview = makeGrid(3, 3, {u"p|q"_qs, u"r"_qs});
    StringGrid sheet = makeGrid(5, 2, {u"a|b|c|d"_qs});
    sheet.setCurrentCell(1, 1);
    FakeEditor editor;
    // The sheet takes the preview's row count but keeps its column count, and the preview shrinks
    // to 2 × 2.
    LoadACACHESGToSG(preview, sheet, &editor);
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.colCount(), 5);
    EXPECT_EQ(rowText(sheet, 1), u"p|q|c|d");  // cells right of the preview keep their text
    EXPECT_EQ(rowText(sheet, 2), u"r");
    EXPECT_EQ(preview.colCount(), 2);
    EXPECT_EQ(preview.rowCount(), 2);
    // The editor shows the sheet's current cell (1, 1) and is enabled.
    EXPECT_EQ(editor.text, u"p");
    EXPECT_TRUE(editor.enabled);
}

TEST(Selection, RowsAndColumns)
{
    FakeEditor editor;
    StringGrid empty = makeGrid(8, 9, {});
    SelectSGRow(empty, 2, &editor);
    // On an empty grid a row spans columns 1 to colCount - 1, and a column, with true, rows 1 to
    // rowCount - 1.
    EXPECT_EQ(empty.selection(), (GridRect{1, 2, 7, 2}));
    SelectSGColumn(empty, 3, &editor, true);
    EXPECT_EQ(empty.selection(), (GridRect{3, 1, 3, 8}));

    StringGrid g = makeGrid(8, 9, {u"a|b"_qs, u"c"_qs, u"d"_qs});
    SelectSGRow(g, 3, &editor);
    // The selection ends at column 2 though row 3 fills only column 1.
    EXPECT_EQ(g.selection(), (GridRect{1, 3, 2, 3}));
    SelectSGColumn(g, 1, &editor, false);
    // With false the column starts at row 2, skipping row 1, and ends at row 3, the last filled
    // one.
    EXPECT_EQ(g.selection(), (GridRect{1, 2, 1, 3}));
    EXPECT_EQ(editor.text, u"d");
    // Row 0 is not selectable; the selection stays as it was.
    SelectSGRow(g, 0, &editor);
    EXPECT_EQ(g.selection(), (GridRect{1, 2, 1, 3}));
}

TEST(ListHelpers, WordsSplitAndSteps)
{
    QStringList words;
    GETWordsFromStrToSL(u"Ёлка, ёлка_2 Big"_qs, words);
    // Words are lowercased; non-letters such as ',', ' ', '_' and '2' separate them and are not
    // kept.
    EXPECT_EQ(words, (QStringList{u"ёлка"_qs, u"ёлка"_qs, u"big"_qs}));

    QStringList items;
    // "{br}" splits at line breaks, skipping blank lines, and the ';' does not survive; the first
    // item is returned.
    EXPECT_EQ(GetFirstAndSplitToList(u"a;\r\n\r\nb"_qs, u"{br}"_qs, items), u"a");
    EXPECT_EQ(items, (QStringList{u"a"_qs, u"b"_qs}));
    // An empty separator leaves the list empty and returns the trimmed text.
    EXPECT_EQ(GetFirstAndSplitToList(u" x y "_qs, u""_qs, items), u"x y");
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(GetFirstAndSplitToList(u"a b"_qs, u" "_qs, items), u"a");
    EXPECT_EQ(items.size(), 2);

    QString out;
    // The trimmed text is parsed and the result held in 1..7: " 7 " gives 7 and "0" gives 1;
    // non-numeric text fails.
    EXPECT_TRUE(IncDecIntText(u" 7 "_qs, 1, 7, true, out));
    EXPECT_EQ(out, u"7");
    EXPECT_TRUE(IncDecIntText(u"0"_qs, 1, 7, false, out));
    EXPECT_EQ(out, u"1");
    EXPECT_FALSE(IncDecIntText(u"abc"_qs, 1, 7, true, out));
}

}  // namespace
