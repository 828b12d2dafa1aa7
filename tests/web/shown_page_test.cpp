#include "web/shown_page.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvel;

namespace {

// A browser window's page, driven by what the program asks and what the engine reports.
class ShownPageTest : public ::testing::Test {
protected:
    ShownPageTest()
    {
        model.CreateBlankSheet();
        sheet = model.GETActiveDataIndex();
    }
    std::optional<PageRow> row(int r) { return pageRowOf(model, sheet, 2, r); }
    // The engine loads the page asked for: it starts and ends.
    void engineLoads()
    {
        page.loadingChanged(true);
        page.loadingChanged(false);
    }

    Sheets model;
    int sheet = -1;
    ShownPage page;
};

}  // namespace

TEST_F(ShownPageTest, APageIsItsRowsOnceLoaded)
{
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageOfNoRow);
    page.requested(row(2));
    EXPECT_TRUE(page.loading());
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageLoading);
    page.loadingChanged(true);
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageLoading);
    page.loadingChanged(false);
    EXPECT_FALSE(page.loading());
    EXPECT_EQ(page.refusal(model, sheet, 2), QString());
    EXPECT_EQ(page.refusal(model, sheet, 3), kPageOfAnotherRow.arg(2).arg(3));
    EXPECT_EQ(page.refusal(model, sheet + 1, 2), kPageOfAnotherSheet);

    // A link followed inside the page: still the row's once loaded.
    page.loadingChanged(true);
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageLoading);
    page.loadingChanged(false);
    EXPECT_EQ(page.refusal(model, sheet, 2), QString());

    // Rows moved since the page was asked for: its row number may name another product now.
    model.GETActiveStringGrid()->moveRow(2, 5);
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageRowsMoved);
}

TEST_F(ShownPageTest, PagesOfNoRowAndLoadsThatEndBeforeTheirStart)
{
    struct Case {
        const char* name;
        std::function<void()> steps;
        QString refusal;  // for row 3
    };
    const Case cases[] = {
        {"a page asked for no row", [this] { page.requested(std::nullopt); engineLoads(); },
         kPageOfNoRow},
        // The page before was still loading: the engine ends it before it starts the one asked for.
        {"the end of the load before",
         [this] {
             page.requested(row(2));
             page.loadingChanged(true);
             page.requested(row(3));
             page.loadingChanged(false);
         },
         kPageLoading},
        {"the end of the load before, then its own",
         [this] {
             page.requested(row(2));
             page.loadingChanged(true);
             page.requested(row(3));
             page.loadingChanged(false);
             engineLoads();
         },
         QString()},
        {"a stopped load",
         [this] {
             page.requested(row(3));
             page.loadingChanged(true);
             page.stopped();
             page.loadingChanged(false);
         },
         kPageOfNoRow},
        {"a stop with nothing loading keeps the page",
         [this] {
             page.requested(row(3));
             engineLoads();
             page.stopped();
         },
         QString()},
        {"back in the history",
         [this] {
             page.requested(row(3));
             engineLoads();
             page.leftRow();
             engineLoads();
         },
         kPageOfNoRow},
        // The browser says the page asked for will not come: another load took its place.
        {"another load while the one asked for was coming",
         [this] {
             page.requested(row(3));
             page.loadingChanged(true);
             page.leftRow();
             page.loadingChanged(false);
         },
         kPageOfNoRow},
        {"another load before the one asked for began",
         [this] {
             page.requested(row(3));
             page.leftRow();
         },
         kPageOfNoRow},
    };
    for (const Case& c : cases) {
        page = ShownPage();
        c.steps();
        EXPECT_EQ(page.refusal(model, sheet, 3), c.refusal) << c.name;
    }
}

// A paste or an edit in the cell the page was asked from makes the row another product's; the cell
// written back as it was, or another cell of the row, leaves the page the row's.
TEST_F(ShownPageTest, APageIsItsRowsWhileItsCellHoldsTheTextItWasAskedFrom)
{
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setCell(2, 3, u"http://shop/a "_qs);
    page.requested(row(3));
    engineLoads();
    EXPECT_EQ(page.refusal(model, sheet, 3), QString());

    grid.setCell(2, 3, u"http://shop/b"_qs);
    EXPECT_EQ(page.refusal(model, sheet, 3), kPageSourceChanged.arg(2));
    grid.setCell(2, 3, u"http://shop/a"_qs);
    EXPECT_EQ(page.refusal(model, sheet, 3), QString());
    grid.setCell(3, 3, u"a result"_qs);
    EXPECT_EQ(page.refusal(model, sheet, 3), QString());
}
