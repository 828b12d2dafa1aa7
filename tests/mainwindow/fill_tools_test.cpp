/*
 * Tests the fill tools: colouring whole rows by how many of their cells are empty, clearing or
 * setting the colour overlay of a sheet or a selection, marking smaller numbers between two
 * columns, and building the fill statistics and the fill map of a grid. FillFixture builds one
 * sheet in a Sheets model and gives it a file name. Colours are read back through overlayColor.
 * Each test then checks the overlay, the sheet's HasColors and HasChanges flags, or the messages
 * that RecordingHost caught.
 */
#include "mainwindow/fill_tools.h"
#include "workbook/highlight_state.h"
#include "workbook/colour_overlay.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// One named, unchanged sheet whose grid holds `rows` (row 1 the header), cells from column 1.
class FillFixture : public ::testing::Test {
protected:
    // The sheet is created before the grid is sized and written. Cell (c + 1, r + 1) takes
    // rows[r][c], so row 0 and column 0 are never written and rows[0] becomes header row 1.
    void load(const std::vector<QStringList>& rows)
    {
        model.CreateBlankSheet();
        grid().setSize(8, 12);
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
                grid().setCell(c + 1, r + 1, rows[std::size_t(r)][c]);
        }
        model.bindFile(0, QStringLiteral("/tmp/named.csv"));
    }
    StringGrid& grid() { return *model.grid(0); }
    // Takes the row first and the column second, the reverse of setCell's order.
    int color(int row, int col) { return overlayColor(model.colors(0), row, col); }

    // Catches the messages the tools report, read back as host.messages.
    RecordingHost host;
    Sheets model;
};

TEST(FillTools, EmptyCellFillClasses)
{
    // Each pair is a count of empty cells and the colour class it gets: none gives 2, one or two
    // give 3, and three or seven give 1.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 3}, {3, 1}, {7, 1}};
    for (const auto& [empty, color] : cases)
        EXPECT_EQ(emptyCellFillColor(empty), color) << empty;
}

TEST(FillTools, PaletteHasSevenColours)
{
    EXPECT_EQ(paletteColor(1), QColor(255, 106, 106));
    EXPECT_EQ(paletteColor(3), QColor(129, 175, 201));
    EXPECT_EQ(paletteColor(7), QColor(255, 0, 0));
    EXPECT_FALSE(paletteColor(0).isValid());
    EXPECT_FALSE(paletteColor(8).isValid());
    EXPECT_FALSE(paletteColor(-1).isValid());
}

TEST_F(FillFixture, EmptyCellFillColoursWholeRowsBelowTheHeaderAndMarksTheSheetChanged)
{
    load({{"SKU", "Name", "Price", "Colour"},
          {"1", "a", "10", "red"},      // none empty → 2
          {"2", "", "10", "red"},       // one → 3
          {"3", " ", "\r\n", "red"},    // two (blank after trimming) → 3
          {"4", "", "", ""}});          // three → 1
    // The argument is the first column counted, so each row's count covers only Name, Price and
    // Colour. For row 5, all three are empty, so the row gets colour 1.
    FillEmptyCells(model, 2);
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(color(1, col), 0) << "the header row is never touched";
        EXPECT_EQ(color(2, col), 2);
        EXPECT_EQ(color(3, col), 3);
        EXPECT_EQ(color(4, col), 3);
        EXPECT_EQ(color(5, col), 1);
    }
    // Column 5 lies past the last filled header column and stays uncoloured.
    EXPECT_EQ(color(2, 5), 0);
    // Both flags hold the text "1" once the fill is applied.
    EXPECT_EQ(model.data(0).HasColors, u"1");
    EXPECT_EQ(model.data(0).HasChanges, u"1");
}

TEST_F(FillFixture, EmptyCellFillCountsFromTheFirstColumnOnly)
{
    load({{"SKU", "Name"}, {"", "a"}});
    // With 2, the empty first cell of row 2 is skipped, no empty cell is counted, and the row gets
    // colour 2. With 1, that cell is counted as one empty cell, which gives colour 3.
    FillEmptyCells(model, 2);
    EXPECT_EQ(color(2, 1), 2);
    FillEmptyCells(model, 1);
    EXPECT_EQ(color(2, 1), 3);
}

TEST_F(FillFixture, ClearAllFillEmptiesTheOverlayAndMarksTheSheetChanged)
{
    load({{"a"}});
    // Puts colour 4 at row 1, column 1, so the clear has something to remove.
    model.ColorizeSGCells(1, 1, 4, false);
    ClearAllFill(model);
    EXPECT_TRUE(model.colors(0).empty());
    EXPECT_EQ(model.data(0).HasColors, u"1");
    EXPECT_EQ(model.data(0).HasChanges, u"1");
}

TEST_F(FillFixture, SelectionFillColoursEverySelectedCell)
{
    load({{"a", "b", "c"}});
    // The rectangle is left, top, right, bottom: columns 2 to 3 of rows 1 to 2. Cell (1, 1) and
    // row 3 stay outside it.
    grid().setSelection({2, 1, 3, 2});
    ColorizeSGSelection(6);
    EXPECT_EQ(color(1, 1), 0);
    EXPECT_EQ(color(1, 2), 6);
    EXPECT_EQ(color(2, 3), 6);
    EXPECT_EQ(color(3, 3), 0);
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    // Colour 0 takes the fill off the same cells.
    ColorizeSGSelection(0);
    EXPECT_EQ(color(2, 3), 0);
}

TEST_F(FillFixture, SmallerValuesAreHighlightedAfterAllFillIsCleared)
{
    load({{"Старая", "Новая"}, {"10 руб.", "12,5"}, {"9,5", "9.4"}, {"", "5"}, {"нет", "1"}, {"1.5", "1,75"}});
    // Colour 7 at row 3, column 4 checks that the highlight first removes every earlier fill.
    model.ColorizeSGCells(3, 4, 7, false);
    // Column 1 is compared with column 2 row by row from row 2, and its cell gets colour 3 where
    // its number is smaller. "10 руб." reads as 10 against 12.5, and 1.5 against 1,75 is smaller,
    // while 9.5 against 9.4 is not. A comma and a point both serve as the decimal mark. The
    // compared column is never coloured.
    HighlightSmallerValues(model, 1);
    EXPECT_EQ(color(3, 4), 0);
    EXPECT_EQ(color(1, 1), 0);
    EXPECT_EQ(color(2, 1), 3);
    EXPECT_EQ(color(3, 1), 0);
    EXPECT_EQ(color(4, 1), 0) << "an empty cell holds no number";
    EXPECT_EQ(color(5, 1), 0) << "a text without digits holds no number";
    EXPECT_EQ(color(6, 1), 3);
    EXPECT_EQ(color(2, 2), 0);
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
}

TEST_F(FillFixture, SmallerValuesWithoutACurrentColumnStillClearAllFill)
{
    load({{"1", "2"}});
    model.ColorizeSGCells(1, 1, 5, false);
    // Column 0 means no current column: all fill is still cleared, and the two message parts are
    // reported as one text.
    HighlightSmallerValues(model, 0);
    EXPECT_TRUE(model.colors(0).empty());
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_EQ(host.messages, QStringList{kNoColumnToCompare + kFillCleared});
}

TEST(FillTools, ColumnFillStatisticsTexts)
{
    StringGrid SG(4, 30);
    SG.setCell(1, 1, QStringLiteral(" Название "));
    SG.setCell(3, 1, QStringLiteral("Цена"));
    for (int r = 2; r <= 21; ++r)
        SG.setCell(1, r, QStringLiteral("x"));
    SG.setCell(3, 5, QStringLiteral("  "));
    SG.setCell(3, 6, QStringLiteral("100"));
    // The first caption is the number of rows below the header, taken from the last filled row (21
    // gives 20). Each column's caption is its filled cells over that number, a space, then its
    // header as written, untrimmed. The blank "  " in column 3 is not counted, so only "100" makes
    // the 1.
    const QStringList captions = ColumnFillStatistics(SG);
    EXPECT_EQ(captions, (QStringList{u"20"_qs, u"20 / 20  Название "_qs, u"0 / 20 "_qs, u"1 / 20 Цена"_qs}));
    // With no cell filled, the last row is 0, so the row count comes out as -1 and is shown as it
    // is.
    EXPECT_EQ(ColumnFillStatistics(StringGrid(2, 3)), (QStringList{u"-1"_qs, u"0 / -1 "_qs}));
}

TEST(FillTools, NextEmptyCellBelowTheCurrentRow)
{
    StringGrid SG(3, 8);
    for (int r = 1; r <= 4; ++r)
        SG.setCell(1, r, QStringLiteral("x"));
    SG.setCell(1, 5, QStringLiteral(" \t"));
    // A blank cell such as " \t" counts as empty. The search starts strictly below the given row.
    EXPECT_EQ(NextEmptyCellRow(SG, 1, 1), 5);
    EXPECT_EQ(NextEmptyCellRow(SG, 1, 5), 6);
    // A start above the grid still searches from row 1, so row 0 is never returned.
    EXPECT_EQ(NextEmptyCellRow(SG, 1, -3), 5);
    EXPECT_EQ(NextEmptyCellRow(SG, 2, 0), 1);
    EXPECT_EQ(NextEmptyCellRow(SG, 1, 7), std::nullopt) << "the last row has nothing below";
    // Column 0 is refused, just like a column past the grid.
    EXPECT_EQ(NextEmptyCellRow(SG, 0, 1), std::nullopt);
    EXPECT_EQ(NextEmptyCellRow(SG, 3, 1), std::nullopt) << "a column outside the grid";
    for (int r = 6; r <= 7; ++r)
        SG.setCell(1, r, QStringLiteral("x"));
    EXPECT_EQ(NextEmptyCellRow(SG, 1, 5), std::nullopt) << "every cell below is filled";
}

TEST(FillTools, FillMapTakesTheFilledCells)
{
    RecordingHost host;
    StringGrid SG(4, 6);
    SG.setCell(1, 1, QStringLiteral("a"));
    SG.setCell(3, 2, QStringLiteral("b"));
    SG.setCell(2, 3, QStringLiteral("  "));
    const std::optional<FillMap> map = buildFillMap(SG);
    ASSERT_TRUE(map);
    // The map's size comes from the untrimmed "  " at row 3, while isFilled trims that same cell
    // to unfilled.
    EXPECT_EQ(map->lastRow, 3) << "the last row counts untrimmed cells; the map then trims";
    EXPECT_EQ(map->lastCol, 3);
    // isFilled takes the column and then the row, like setCell. Column 4 lies past lastCol and
    // reads as unfilled.
    EXPECT_TRUE(map->isFilled(1, 1));
    EXPECT_FALSE(map->isFilled(2, 1));
    EXPECT_TRUE(map->isFilled(3, 2));
    EXPECT_FALSE(map->isFilled(2, 3));
    EXPECT_FALSE(map->isFilled(4, 1));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(FillTools, FillMapIsLimitedToOneHundredThousandRows)
{
    RecordingHost host;
    StringGrid SG(2, kFillMapMaxRows + 2);
    SG.setCell(1, kFillMapMaxRows, QStringLiteral("x"));
    // A filled cell at row kFillMapMaxRows is accepted. One row more makes buildFillMap return
    // nothing and report kFillMapTooLarge exactly once.
    EXPECT_TRUE(buildFillMap(SG));
    SG.setCell(1, kFillMapMaxRows + 1, QStringLiteral("x"));
    EXPECT_FALSE(buildFillMap(SG));
    EXPECT_EQ(host.messages, QStringList{kFillMapTooLarge});
}

TEST(FillTools, FillMapColumnWidthAndPress)
{
    // Ten pixels are taken off before dividing by the column count: (410 − 10) / 4 = 100, (15 −
    // 10) / 2 = 2.5 and (17 − 10) / 2 = 3.5.
    EXPECT_EQ(fillMapColumnWidth(410, 4), 100);
    EXPECT_EQ(fillMapColumnWidth(15, 2), 2);   // 2.5 rounds to the even neighbour
    EXPECT_EQ(fillMapColumnWidth(17, 2), 4);   // 3.5
    EXPECT_EQ(fillMapColumnWidth(100, 500), 1) << "more columns than pixels still get one";
    EXPECT_EQ(fillMapColumnWidth(400, 0), 0);
    // Pixels 1 to 10 fall in column 1 and pixel 11 starts column 2. Pixel 0 also gives column 1.
    EXPECT_EQ(fillMapColumnAt(0, 10), 1);
    EXPECT_EQ(fillMapColumnAt(10, 10), 1);
    EXPECT_EQ(fillMapColumnAt(11, 10), 2);
    EXPECT_EQ(fillMapColumnAt(35, 0), 1) << "no map built: no division by zero";
}

TEST(HighlightStateTest, ResetEndsRowHighlightsAndStatisticsOnly)
{
    HighlightState state;
    // A fresh state has nothing to end, so the reset reports false. Once row highlighting and
    // header captions are set, it reports true and clears only those two, leaving the column
    // highlight and its column as they were.
    EXPECT_FALSE(ResetSGHighLight(state));
    state.t_HighlightRows = true;
    state.t_RowsToHighLight = {3, 5};
    state.t_ShowSGHeaderCaptions = true;
    state.t_HighLightColumn = true;
    state.t_ColumnToHL = 2;
    EXPECT_TRUE(ResetSGHighLight(state));
    EXPECT_FALSE(state.t_HighlightRows);
    EXPECT_TRUE(state.t_RowsToHighLight.isEmpty());
    EXPECT_FALSE(state.t_ShowSGHeaderCaptions);
    EXPECT_TRUE(state.t_HighLightColumn);
    EXPECT_EQ(state.t_ColumnToHL, 2);
}

}  // namespace
