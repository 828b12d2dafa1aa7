/*
 * Checks that lists built from sheet 1, the web preview's picture page and the option tool's
 * column values, keep acting on sheet 1 once another sheet is active. The fixture fills sheet 1
 * with a heading row and three product rows and opens the preview. Helpers then build a list, open
 * a second sheet with its own selection and close sheet 1 on request. Each test clicks an item
 * with tab 2 active and expects tab 1 to be taken with the item's cell selected and tab 2's
 * selection unchanged. After sheet 1 is closed, the click only reports kListOfClosedSheet.
 */
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "web/ui/web_preview_window.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "user_steps.h"
#include "web/ui/browser_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The web preview over three products of sheet 1: names in column 1, pictures of the loopback server
// in column 2, colours in column 3, under a heading row.
class BrowserListOfAnotherSheet : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        // A failed base setup leaves no usable window, so nothing below may run.
        if (HasFatalFailure())
            return;
        if (!t_ChromiumModuleIsOnline())
            GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
        ASSERT_FALSE(server.base().isEmpty());
        // The sheet active at start is the list sheet; tests later compare the active index
        // against it to tell which tab is current.
        listSheet = model().t_ActiveDataEntryIndex();
        StringGrid& grid = gridOf(listSheet);
        const QStringList colours{"red", "blue", "green"};
        grid.setCell(1, 1, u"Name"_qs);
        grid.setCell(2, 1, u"Picture"_qs);
        grid.setCell(3, 1, u"Цвет"_qs);
        // Rows 2..4 hold products under the headings of row 1; row 3, for example, gets "Product
        // 3", base + "red.png?3" and colours[1] = "blue", so each picture has a distinct address.
        for (int row = 2; row <= 4; ++row) {
            grid.setCell(1, row, u"Product %1"_qs.arg(row));
            grid.setCell(2, row, server.base() + u"red.png?%1"_qs.arg(row));
            grid.setCell(3, row, colours[row - 2]);
        }
        runCommandByUser(*window, window->commands().action(u"ToolButton31"_qs));
        preview = window->findChild<BrowserCommands*>()->webPreview();
        // Both a visible preview and an existing browser are required, since the helpers script
        // and click inside that browser.
        ASSERT_TRUE(waitFor([this] { return preview->isVisible() && preview->browser(); })) << "no preview";
    }

    Sheets& model() { return window->sheetModel(); }
    // Dereferences without a check: once closeTheListsSheet has run, grid(listSheet) is null, so
    // this must not be called for the closed sheet.
    StringGrid& gridOf(int sheet) { return *model().grid(sheet); }

    // The picture page of column 2's three products, 50 pixels high: all three are shown.
    void showPicturePage()
    {
        // The height is set before the cells are selected and the page is built.
        ownChild<QSpinBox>(*preview->findChild<QWidget*>(u"Form59"_qs), u"SpinEdit1"_qs)->setValue(50);
        clickCell(*window, 2, 2);
        // The shift-click extends the selection from (2, 2) to (2, 4), covering all three picture
        // cells.
        clickCell(*window, 2, 4, u"shift"_qs);
        clickWidget(ownChild<QWidget>(*preview, u"Button1"_qs));  // "IV"
        // Waits until loading has stopped and exactly three images have finished with natural
        // width 40, so later screen clicks hit drawn pictures.
        ASSERT_TRUE(waitUntil([this] {
            return !preview->pageLoading()
                   && scriptValue(preview->browser(), u"document.images.length==3 && Array.from(document.images)"
                                                      ".every(function(i){return i.complete && i.naturalWidth==40;})"_qs)
                          .toBool();
        })) << "the picture page did not show three pictures";
    }
    // The option tool's values of column 3 ("Цвет"): red, blue, green.
    void listColourValues()
    {
        QWidget* form29 = openByUser(*window, {click("Form30", "ToolButton6"), click("Form30", "Panel19")}, "Form29");
        ASSERT_NE(form29, nullptr);
        moveToScreenCorner(form29);
        // With 3 set and GET clicked, exactly one heading is expected in ListBox2.
        ownChild<QSpinBox>(*form29, u"SpinEdit1"_qs)->setValue(3);
        clickWidget(ownChild<QWidget>(*form29, u"Button1"_qs));  // "GET"
        auto* headings = ownChild<QListWidget>(*form29, u"ListBox2"_qs);
        ASSERT_TRUE(waitFor([headings] { return headings->count() == 1; })) << "the columns were not listed";
        ASSERT_NO_FATAL_FAILURE(clickListItem(headings, u"Цвет"_qs, true));
        values = ownChild<QListWidget>(*form29, u"ListBox5"_qs);
        // Three values are expected, one for each product row 2..4.
        ASSERT_TRUE(waitFor([this] { return values->count() == 3; })) << "the values were not listed";
    }
    // Leaves sheet 1 with an empty cell current, opens a new sheet on tab 2 and selects its cell (2, 3).
    void openAnotherSheet()
    {
        // The main window must have the keyboard before the cell click and command.
        clickMainWindow();
        // (4, 6) lies outside the filled cells, so a later selection of (2, 3) on sheet 1 can only
        // come from the list click.
        clickCell(*window, 4, 6);
        runCommandByUser(*window, window->commands().action(u"ToolButton8"_qs));
        ASSERT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() != listSheet; })) << "no new sheet";
        otherSheet = model().t_ActiveDataEntryIndex();
        clickCell(*window, 2, 3);
        // This single-cell selection is what the tests later expect tab 2 to keep.
        ASSERT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    }
    void closeTheListsSheet()
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        // tabOfSheet maps the sheet index to its tab, whose centre is clicked.
        clickWidgetAt(tabs, tabs->tabRect(model().tabOfSheet(listSheet)).center());
        ASSERT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() == listSheet; })) << "tab 1 was not taken";
        // The Yes is queued for the question the close asks; it is cleared afterwards so no later
        // question gets it.
        rec.answers = {Host::Answer::Yes};
        runCommandByUser(*window, window->commands().action(u"ToolButton10"_qs));
        // A null grid shows that the sheet is gone from the model.
        ASSERT_TRUE(waitFor([this] { return !model().grid(listSheet); })) << "tab 1 was not closed";
        rec.answers.clear();
    }
    void clickMainWindow()
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); })) << "the main window is not active";
    }

    PageServer server;
    WebPreviewWindow* preview = nullptr;
    QListWidget* values = nullptr;
    int listSheet = -1;
    // Both indexes stay -1 until SetUp and openAnotherSheet set them.
    int otherSheet = -1;
};

// Tab 2 is active: a click on the picture of row 3 goes to tab 1 and selects that cell; tab 2 keeps
// its cell. With tab 1 closed, a click says so and selects nothing.
TEST_F(BrowserListOfAnotherSheet, ThePicturePageActsOnItsOwnSheet)
{
    ASSERT_NO_FATAL_FAILURE(showPicturePage());
    ASSERT_NO_FATAL_FAILURE(openAnotherSheet());
    // Cleared so that only messages caused by the click are checked.
    rec.messages.clear();

    // Picture 1 is row 3's, the second of rows 2..4, so cell (2, 3) is expected on tab 1.
    clickAt(pictureOnScreen(preview->browser(), 1));
    EXPECT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() == listSheet; })) << "tab 1 was not taken";
    EXPECT_TRUE(waitFor([this] { return gridOf(listSheet).selection() == GridRect{2, 3, 2, 3}; }))
        << "tab 1's current row is " << gridOf(listSheet).row();
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(closeTheListsSheet());
    // A fresh selection on tab 2, which a click on a closed sheet's list must leave untouched.
    clickCell(*window, 3, 5);
    rec.messages.clear();
    clickAt(pictureOnScreen(preview->browser(), 2));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the click said nothing";
    EXPECT_EQ(rec.messages, QStringList{kListOfClosedSheet});
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{3, 5, 3, 5}));
    // The failed click must leave the picture page in place with all three images.
    EXPECT_EQ(scriptValue(preview->browser(), u"document.images.length"_qs).toInt(), 3) << "the picture page is gone";
}

// The same for the option tool's values of a column: "blue" is row 3's.
TEST_F(BrowserListOfAnotherSheet, TheOptionValuesActOnTheirOwnSheet)
{
    ASSERT_NO_FATAL_FAILURE(listColourValues());
    ASSERT_NO_FATAL_FAILURE(openAnotherSheet());
    rec.messages.clear();

    ASSERT_NO_FATAL_FAILURE(clickListItem(values, u"blue"_qs));
    EXPECT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() == listSheet; })) << "tab 1 was not taken";
    // "blue" sits in column 3, row 3, so the current cell is expected at (3, 3).
    EXPECT_TRUE(waitFor([this] { return gridOf(listSheet).row() == 3 && gridOf(listSheet).col() == 3; }))
        << "tab 1's current cell is " << gridOf(listSheet).col() << ", " << gridOf(listSheet).row();
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(closeTheListsSheet());
    clickCell(*window, 3, 5);
    rec.messages.clear();
    ASSERT_NO_FATAL_FAILURE(clickListItem(values, u"green"_qs));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the click said nothing";
    EXPECT_EQ(rec.messages, QStringList{kListOfClosedSheet});
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{3, 5, 3, 5}));
    EXPECT_EQ(values->count(), 3);
}

}  // namespace
