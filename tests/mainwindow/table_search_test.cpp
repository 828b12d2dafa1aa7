#include "mainwindow/table_search.h"
#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class FakeEditor : public CellEditor {
public:
    QString text;
    bool enabled = true;
    int disables = 0;

    QString editorText() const override { return text; }
    void setEditorText(const QString& t) override { text = t; }
    void setEditorPart(const QString& part, qsizetype) override { text = part; }
    bool showsPart() const override { return false; }
    bool isEditorEnabled() const override { return enabled; }
    void setEditorEnabled(bool e) override
    {
        disables += enabled && !e;
        enabled = e;
    }
};

// A numbered grid whose rows are given from row 1, cells separated by "|".
StringGrid makeGrid(const QStringList& rows, int cols = 6)
{
    StringGrid g;
    ClearGrid(g, int(rows.size()) + 3, cols);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            g.setCell(c + 1, r + 1, cells[c]);
    }
    return g;
}

class TableSearch : public testing::Test {
protected:
    // Columns 1..3 of rows 1..4; "red" in (1,2), (2,4), (3,1).
    StringGrid grid = makeGrid({u"a|b|Red car"_qs, u"RED|c|d"_qs, u"e|f|g"_qs, u"h|dark red|"_qs});
    FakeEditor editor;
    TableSearchHit hit;
    TableSearchSettings settings;
    RecordingHost recorder;

    void SetUp() override { settings.text = u"red"_qs; }

    // The (column, row) of each step, as "c,r" or the result's name.
    QString stepText(TableSearchResult result) const
    {
        if (result == TableSearchResult::NotFound)
            return u"none"_qs;
        if (result == TableSearchResult::EmptyColumn)
            return u"empty"_qs;
        const GridRect sel = grid.selection();
        EXPECT_EQ(sel.Left, sel.Right);
        EXPECT_EQ(sel.Top, sel.Bottom);
        return QString::number(sel.Left) + u',' + QString::number(sel.Top);
    }
    QString find() { return stepText(FindInTable(grid, &editor, settings, hit)); }
    QString next() { return stepText(FindNextInTable(grid, &editor, settings, hit)); }
    QString previous() { return stepText(FindPreviousInTable(grid, &editor, settings, hit)); }
};

TEST(TableSearchMatch, MatchingRule)
{
    EXPECT_TRUE(cellMatchesSearch(u"Dark RED", u"red"_qs, false));
    EXPECT_TRUE(cellMatchesSearch(u"КРАСНЫЙ", u"красный"_qs, true));
    EXPECT_FALSE(cellMatchesSearch(u"Dark RED", u"red"_qs, true));
    EXPECT_FALSE(cellMatchesSearch(u"red ", u"red"_qs, true));  // the panel trims nothing
    EXPECT_FALSE(cellMatchesSearch(u"anything", u""_qs, false));
    EXPECT_TRUE(cellMatchesSearch(u"", u""_qs, true));
    EXPECT_FALSE(cellMatchesSearch(u"x", u""_qs, true));
}

TEST_F(TableSearch, WholeTableStepsThroughColumnsAndWrapsOnce)
{
    EXPECT_EQ(find(), u"1,2");
    EXPECT_EQ(hit.t_SR1_lastfinded_X, 1);
    EXPECT_EQ(hit.t_SR1_lastfinded_Y, 2);
    EXPECT_EQ(editor.text, u"RED");
    EXPECT_TRUE(editor.enabled);
    EXPECT_EQ(editor.disables, 1);
    EXPECT_EQ(next(), u"2,4");
    EXPECT_EQ(next(), u"3,1");  // after the last row of a column: row 1 of the next column
    EXPECT_EQ(next(), u"1,2");  // after the last hit: the first from the top-left
    EXPECT_EQ(previous(), u"3,1");
    EXPECT_EQ(previous(), u"2,4");  // before row 1: the last row of the previous column
    EXPECT_EQ(previous(), u"1,2");
}

TEST_F(TableSearch, OneHitKeepsBeingSelected)
{
    settings.text = u"car"_qs;
    EXPECT_EQ(find(), u"3,1");
    EXPECT_EQ(next(), u"3,1");
    EXPECT_EQ(previous(), u"3,1");
    settings.text = u"blue"_qs;
    grid.setSelection(GridRect{2, 2, 2, 2});
    EXPECT_EQ(find(), u"none");
    EXPECT_EQ(next(), u"none");
    EXPECT_EQ(grid.selection(), (GridRect{2, 2, 2, 2}));  // the selection stays
    EXPECT_EQ(hit.t_SR1_lastfinded_X, 3);
}

TEST_F(TableSearch, WholeTableFindStartsEveryColumnAtTheStartRow)
{
    settings.startRow = 2;
    EXPECT_EQ(find(), u"1,2");
    settings.startRow = 3;
    EXPECT_EQ(find(), u"2,4");
    settings.fullMatch = true;
    settings.text = QString();
    EXPECT_EQ(find(), u"3,4");  // the first empty cell of the scanned range
}

TEST_F(TableSearch, ColumnModeFindDoesNotWrapButNextDoes)
{
    settings.column = 3;
    settings.startRow = 2;
    hit = {7, 0};
    EXPECT_EQ(find(), u"none");  // "Red car" stands above the start row
    EXPECT_EQ(next(), u"3,1");
    EXPECT_EQ(hit.t_SR1_lastfinded_X, 7);  // a column hit sets only the row
    EXPECT_EQ(hit.t_SR1_lastfinded_Y, 1);

    settings.column = 2;
    settings.startRow = 1;
    EXPECT_EQ(find(), u"2,4");
    EXPECT_EQ(next(), u"2,4");  // from the column's last filled row back to row 1 and down again
    grid.setCell(2, 2, u"red"_qs);
    EXPECT_EQ(next(), u"2,2");
    EXPECT_EQ(previous(), u"2,4");
    EXPECT_EQ(previous(), u"2,2");
}

TEST_F(TableSearch, EmptyColumnIsReported)
{
    settings.column = 5;
    EXPECT_EQ(find(), u"empty");
    EXPECT_EQ(next(), u"empty");
    EXPECT_EQ(previous(), u"empty");
    EXPECT_EQ(recorder.messages, QStringList(3, kSearchColumnIsEmpty));
    EXPECT_EQ(editor.disables, 0);
}

TEST_F(TableSearch, StartValuesOutsideTheTableAreBroughtIn)
{
    hit = {99, 99};
    EXPECT_EQ(next(), u"1,2");
    hit = {-3, -3};
    EXPECT_EQ(previous(), u"3,1");
}

}  // namespace
