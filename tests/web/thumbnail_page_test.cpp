/*
 * Tests the HTML thumbnail page built from a grid selection. Each selected row becomes a table row
 * that shows the row's number and the pictures listed in the selection's left column. Each picture
 * reports its row and column through an alert that carries the page token. The tests also cover
 * escaping of cell texts, stopping once a limit is passed, and parsing of click texts.
 */
#include "web/thumbnail_page.h"

#include "workbook/string_grid.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(ThumbnailPage, RowsOfTheSelectionFromItsLeftColumn)
{
    StringGrid grid(6, 6);
    grid.setCell(3, 2, u"https://a.example/1.jpg, https://a.example/2.jpg"_qs);
    grid.setCell(3, 3, u" , "_qs);
    grid.setCell(3, 4, u"https://a.example/4.jpg"_qs);
    grid.setCell(4, 2, u"https://other.example/x.jpg"_qs);
    // The selection spans columns 3 to 5 and rows 2 to 4; only column 3 is read, so the address in
    // column 4 is left out.
    grid.setSelection({3, 2, 5, 4});

    const ThumbnailPage page = buildThumbnailPage(grid, 250, u"[T]"_qs);
    // Row 3 holds only a blank list and still gets a table row, with no picture.
    EXPECT_EQ(page.rows, 3);
    EXPECT_FALSE(page.truncated);
    EXPECT_EQ(page.html.count(u"<tr>"_qs), 3);
    EXPECT_EQ(page.html.count(u"<img "_qs), 3);
    // Each picture's onclick passes its row, then its column, so both pictures of row 2 pass (2,
    // 3).
    EXPECT_TRUE(page.html.contains(u"<img src=\"https://a.example/2.jpg\" height=\"250\" onclick=\"myFunction(2,3)\" "
                                   "style=\"margin:10px\">"_qs));
    EXPECT_TRUE(page.html.contains(u"<tr><td>&nbsp;4&nbsp;</td><td bgcolor=\"Silver\">"_qs));
    EXPECT_FALSE(page.html.contains(u"other.example"_qs));
    EXPECT_TRUE(page.html.startsWith(u"<table border=\"1\">\r\n<script>\r\n"_qs));
    EXPECT_TRUE(page.html.contains(u"alert('[T][JSRESULT_MULTI][GTSGROW]:'+x+','+y)"_qs));
    EXPECT_TRUE(page.html.endsWith(u"</table>"_qs));
}

TEST(ThumbnailPage, CellTextsCannotLeaveTheirAttribute)
{
    StringGrid grid(3, 3);
    grid.setCell(1, 1, u"x\" onerror=\"alert('[JSRESULT]:owned')\"><script>alert(1)</script>"_qs);
    grid.setSelection({1, 1, 1, 1});
    const ThumbnailPage page = buildThumbnailPage(grid, 100, u"[T]"_qs);
    // Double quotes and angle brackets become entities, so the text stays inside src; single
    // quotes are left as they are.
    EXPECT_FALSE(page.html.contains(u"onerror=\""_qs));
    EXPECT_FALSE(page.html.contains(u"<script>alert(1)"_qs));
    EXPECT_TRUE(page.html.contains(u"src=\"x&quot; onerror=&quot;alert('[JSRESULT]:owned')&quot;&gt;&lt;script&gt;"_qs));
}

TEST(ThumbnailPage, StopsAfterTheRowThatPassesTheLimit)
{
    StringGrid grid(3, 10);
    for (int r = 1; r < 10; ++r)
        grid.setCell(1, r, u"https://a.example/picture.jpg"_qs);
    grid.setSelection({1, 1, 1, 9});
    // The fifth argument is a limit of 300; the row that passes it is the last one written, and
    // truncated is set.
    const ThumbnailPage page = buildThumbnailPage(grid, 100, u"[T]"_qs, 300);
    EXPECT_TRUE(page.truncated);
    EXPECT_EQ(page.html.count(u"<tr>"_qs), page.rows);
    EXPECT_LT(page.rows, 9);
    EXPECT_GT(page.rows, 1);
}

TEST(ThumbnailPage, ClickTexts)
{
    // Blanks around the numbers are allowed; a fraction, a missing column or another prefix gives
    // nothing.
    const auto click = parseThumbnailClick(u"[JSRESULT_MULTI][GTSGROW]: 7,3 "_qs);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->row, 7);
    EXPECT_EQ(click->col, 3);
    EXPECT_FALSE(parseThumbnailClick(u"[JSRESULT_MULTI][GTSGROW]:7.5,3"_qs));
    EXPECT_FALSE(parseThumbnailClick(u"[JSRESULT_MULTI][GTSGROW]:7"_qs));
    EXPECT_FALSE(parseThumbnailClick(u"[JSRESULT_MULTI]:7,3"_qs));
}
