/*
 * Checks the writes a browser preview makes into the active sheet. Script results are appended in
 * the current row, image addresses are added while case-insensitive duplicates are refused and the
 * sheet is marked coloured, and picked pictures replace or append. A write that succeeds sets the
 * sheet's HasChanges flag, and a refused write leaves it as it was. Each test starts from a fresh
 * model holding one blank sheet.
 */
#include "web/web_preview_writes.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class BrowserWritesTest : public ::testing::Test {
protected:
    void SetUp() override { model.CreateBlankSheet(); }
    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    // The flag is stored as text, so it is compared with "1".
    bool changed() { return model.data(model.GETActiveDataIndex()).HasChanges == u"1"; }
    Sheets model;
};

}  // namespace

TEST_F(BrowserWritesTest, ScriptResultIsAppendedToTheCurrentRow)
{
    // The current cell is column 1, row 4; the column comes from the call, and the row from the
    // current cell.
    grid().setCurrentCell(1, 4);
    grid().setCell(3, 4, u" first "_qs);
    ASSERT_TRUE(putScriptResult(model, 3, u"  second \r\n"_qs));
    EXPECT_EQ(grid().cell(3, 4), u"first,second"_qs);
    EXPECT_TRUE(changed());
    ASSERT_TRUE(putScriptResult(model, 5, u"x"_qs));
    EXPECT_EQ(grid().cell(5, 4), u"x"_qs);
}

TEST_F(BrowserWritesTest, ScriptResultNeedsADataRowAndAColumnOfTheGrid)
{
    grid().setCurrentCell(1, 0);
    // Row 0 is refused as not a data row, and so is a column equal to colCount, one past the last
    // column.
    EXPECT_FALSE(putScriptResult(model, 2, u"x"_qs));
    grid().setCurrentCell(1, 2);
    EXPECT_FALSE(putScriptResult(model, grid().colCount(), u"x"_qs));
    EXPECT_FALSE(changed());
}

TEST_F(BrowserWritesTest, ImageAddressesSkipDuplicatesAndColourTheCell)
{
    grid().setCurrentCell(2, 3);
    // The current row is 3, so column 4 of row 3 receives the addresses, joined by commas.
    EXPECT_EQ(putImageAddress(model, 4, u"https://a.example/1.jpg"_qs), ImageAddressWrite::Written);
    EXPECT_EQ(putImageAddress(model, 4, u"https://a.example/2.jpg"_qs), ImageAddressWrite::Written);
    EXPECT_EQ(grid().cell(4, 3), u"https://a.example/1.jpg,https://a.example/2.jpg"_qs);
    // The comparison ignores case, so the upper-case form of the first address is a duplicate and
    // the cell keeps its text.
    EXPECT_EQ(putImageAddress(model, 4, u"HTTPS://A.example/1.jpg"_qs), ImageAddressWrite::Duplicate);
    EXPECT_EQ(grid().cell(4, 3), u"https://a.example/1.jpg,https://a.example/2.jpg"_qs);
    EXPECT_TRUE(changed());
    EXPECT_EQ(model.data(model.GETActiveDataIndex()).HasColors, u"1"_qs);
    EXPECT_EQ(putImageAddress(model, 99, u"https://a.example/3.jpg"_qs), ImageAddressWrite::OutsideGrid);

    // A current cell in column 1 or in row 1 is refused as NotADataCell.
    grid().setCurrentCell(1, 3);
    EXPECT_EQ(putImageAddress(model, 4, u"https://a.example/3.jpg"_qs), ImageAddressWrite::NotADataCell);
    grid().setCurrentCell(2, 1);
    EXPECT_EQ(putImageAddress(model, 4, u"https://a.example/3.jpg"_qs), ImageAddressWrite::NotADataCell);
}

TEST_F(BrowserWritesTest, PickedPicturesReplaceOrAppend)
{
    grid().setCell(3, 2, u"old"_qs);
    // The flag false replaces the old text; true appends after a comma.
    ASSERT_TRUE(putPickedPicture(model, 3, 2, u"new"_qs, false));
    EXPECT_EQ(grid().cell(3, 2), u"new"_qs);
    ASSERT_TRUE(putPickedPicture(model, 3, 2, u"next"_qs, true));
    EXPECT_EQ(grid().cell(3, 2), u"new,next"_qs);
    // A negative row or a column outside the grid is refused.
    EXPECT_FALSE(putPickedPicture(model, 3, -1, u"x"_qs, false));
    EXPECT_FALSE(putPickedPicture(model, 99, 2, u"x"_qs, false));
    EXPECT_TRUE(changed());
}
