/*
 * Tests the navigation helpers: tab names from file paths, column names from the header row,
 * scroll targets for numbered movement modes, bringing a column into view, and the table info
 * texts. makeGrid clears a grid to a fixed size and fills one cell at the given column and row.
 * That cell sets the table's last column and last row for the helpers.
 */
#include "mainwindow/navigation.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

StringGrid makeGrid(int lastCol, int lastRow)
{
    StringGrid g;
    ClearGrid(g, 120, 30);
    if (lastCol > 0 && lastRow > 0)
        g.setCell(lastCol, lastRow, u"x"_qs);
    return g;
}

TEST(Navigation, TabNames)
{
    // Only the file name is kept, with its extension.
    EXPECT_EQ(navigationTabNames({u"/home/user/Content/goods.csv"_qs, u"Unnamed.csv"_qs}),
              (QStringList{u"goods.csv"_qs, u"Unnamed.csv"_qs}));
}

TEST(Navigation, ColumnNames)
{
    StringGrid g = makeGrid(0, 0);
    EXPECT_TRUE(navigationColumnNames(g).isEmpty());
    g.setCell(1, 1, u" Name "_qs);
    g.setCell(2, 1, u" \u00A0"_qs);
    g.setCell(3, 1, u"Price"_qs);
    g.setCell(5, 2, u"data without a header"_qs);
    // Headers are trimmed, and a header of spaces and a no-break space shows as N/A. Column 5 has
    // data but no header and is not listed.
    EXPECT_EQ(navigationColumnNames(g), (QStringList{u"Name"_qs, u"N/A"_qs, u"Price"_qs}));
}

TEST(Navigation, ScrollTargets)
{
    const GridViewport view{5, 3, 10, 4};
    struct Case {
        int lastCol, lastRow, mode, top, left;
    } cases[] = {
        {20, 100, 1, 1, 1},  {20, 100, 2, 1, 3},   {20, 100, 3, 1, 17},   {20, 100, 4, 5, 1},
        {5, 100, 5, 5, 2},   {7, 100, 5, 5, 4},    {20, 100, 6, 50, 3},   {20, 101, 6, 50, 3},
        {20, 103, 6, 52, 3}, {20, 100, 7, 5, 17},  {20, 100, 8, 91, 1},   {20, 100, 9, 91, 3},
        {20, 100, 10, 91, 17}, {2, 3, 10, 1, 1},   {0, 0, 5, 5, 1},       {0, 0, 6, 1, 3},
        {20, 100, 11, 5, 3},
    };
    // The viewport is the same for every case. Each case checks only how the mode and the table's
    // last column and row move the top row and left column.
    for (const Case& c : cases) {
        const GridViewport t = navigateTarget(makeGrid(c.lastCol, c.lastRow), c.mode, view);
        EXPECT_EQ(t.TopRow, c.top) << c.mode << " " << c.lastCol << "x" << c.lastRow;
        EXPECT_EQ(t.LeftCol, c.left) << c.mode << " " << c.lastCol << "x" << c.lastRow;
    }
}

TEST(Navigation, ColumnIntoView)
{
    // Ten visible columns keep two to spare on the right; four or fewer none.
    EXPECT_EQ(columnIntoView(3, {1, 1, 10, 10}), 1);
    EXPECT_EQ(columnIntoView(9, {1, 1, 10, 10}), 2);
    EXPECT_EQ(columnIntoView(8, {1, 1, 10, 10}), 1);
    EXPECT_EQ(columnIntoView(2, {1, 5, 10, 10}), 2);
    EXPECT_EQ(columnIntoView(5, {1, 1, 10, 4}), 2);
    EXPECT_EQ(columnIntoView(4, {1, 1, 10, 4}), 1);
}

TEST(Navigation, TableInfo)
{
    // The product count is the number of rows below the header: 11 rows give 10, one row gives 0,
    // and an empty grid also gives 0.
    EXPECT_EQ(tableInfoTexts(makeGrid(6, 11)),
              (QStringList{u"Строк: 11"_qs, u"Столбцов: 6"_qs, u"Товаров: 10"_qs}));
    EXPECT_EQ(tableInfoTexts(makeGrid(3, 1)),
              (QStringList{u"Строк: 1"_qs, u"Столбцов: 3"_qs, u"Товаров: 0"_qs}));
    EXPECT_EQ(tableInfoTexts(makeGrid(0, 0)),
              (QStringList{u"Строк: 0"_qs, u"Столбцов: 0"_qs, u"Товаров: 0"_qs}));
}

}  // namespace
