/*
 * Tests how the main window manages sheet tabs: the new and close buttons, keyboard focus on the
 * active grid, marking a sheet changed and confirming its close, the undo button following the
 * active sheet, tab switches being blocked during progress, and loading and saving. A temporary
 * directory holds the files written and read. The recording host answers the close question (No
 * unless a Yes is queued), reports whether progress is visible and supplies the name for Save As.
 * A tab icon appears while its sheet has unsaved changes and is cleared by a save.
 */
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

class SheetTabs : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    // Each tab holds one sheet. The tests compare tab indices with the model's data-entry indices,
    // which grow and are not reused.
    QTabWidget* pages = window.pageControl();

    void SetUp() override { window.show(); }
    void click(const char* name)
    {
        auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool undoEnabled() const { return window.findChild<QAction*>(QStringLiteral("ToolButton14"))->isEnabled(); }
};

TEST_F(SheetTabs, NewAndCloseButtons)
{
    ASSERT_EQ(pages->count(), 1);
    click("ToolButton8");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(pages->tabText(1), u"Unnamed.csv");
    // The new sheet is entry 1 and has no icon, since it has no unsaved changes.
    EXPECT_EQ(window.sheetModel().t_ActiveDataEntryIndex(), 1);
    EXPECT_TRUE(pages->tabIcon(1).isNull());
    SheetView* view = window.activeSheetView();
    EXPECT_FALSE(view->cellEditor()->isEnabled());
    EXPECT_EQ(window.sheetModel().editor(1), static_cast<CellEditor*>(view->cellEditor()));

    click("ToolButton10");
    EXPECT_EQ(pages->count(), 1);
    // Closing keeps the entry but sets IsOpen to "0". The active entry falls back to 0.
    EXPECT_EQ(window.sheetModel().data(1).IsOpen, u"0");
    EXPECT_EQ(window.sheetModel().t_ActiveDataEntryIndex(), 0);
    click("ToolButton10");  // the last tab: a new blank sheet takes its place
    EXPECT_EQ(pages->count(), 1);
    // The blank sheet replacing the last tab is a new entry, 2, not the closed entry 0 or 1.
    EXPECT_EQ(window.sheetModel().t_ActiveDataEntryIndex(), 2);
    EXPECT_EQ(pages->tabText(0), u"Unnamed.csv");
}

// The active sheet's grid has the keyboard at start-up and after a new sheet or a closed tab, with no
// cell chosen for the user (that would run the cell selection's work, and enable the editor): the
// first arrow key moves on from the first cell.
TEST_F(SheetTabs, TheActiveGridTakesTheKeyboardWithoutChoosingACell)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
    // The empty name stands for start-up, with nothing clicked. The other two check the state
    // after a new sheet and after closing it.
    for (const char* button : {"", "ToolButton8", "ToolButton10"}) {
        if (*button)
            click(button);
        SheetView* view = window.activeSheetView();
        EXPECT_EQ(window.focusWidget(), view->gridView()) << button;
        // A column of -1 means no current cell has been chosen.
        EXPECT_EQ(view->grid().col(), -1) << button;
        EXPECT_FALSE(view->cellEditor()->isEnabled()) << button;
    }
    SheetView* view = window.activeSheetView();
    QTest::keyClick(view->gridView(), Qt::Key_Right);
    // With no current cell, Right moves from the first cell to column 2, row 1, and only then is
    // the editor enabled.
    EXPECT_EQ(view->grid().col(), 2);
    EXPECT_EQ(view->grid().row(), 1);
    EXPECT_TRUE(view->cellEditor()->isEnabled());
}

TEST_F(SheetTabs, TypingMarksTheSheetChangedAndClosingAsks)
{
    SheetView* view = window.activeSheetView();
    QTableView* grid = view->gridView();
    // Model index (0, 0) is grid cell (1, 1), the cell the typed text should reach.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    view->cellEditor()->setFocus();
    QTest::keyClicks(view->cellEditor(), QStringLiteral("Price"));
    // Each keystroke in the editor is written straight into the cell, with no Enter.
    EXPECT_EQ(view->grid().cell(1, 1), u"Price");
    EXPECT_EQ(window.sheetModel().data(0).HasChanges, u"1");
    EXPECT_EQ(window.sheetModel().data(0).IsBlank, u"0");
    EXPECT_FALSE(pages->tabIcon(0).isNull());

    click("ToolButton10");  // answered No
    // No answer is queued, so the host answers No and the sheet stays open.
    EXPECT_EQ(host.questions, QStringList{u"Файл Unnamed.csv не сохранен. Подтверждаете закрытие?"_qs});
    EXPECT_EQ(window.sheetModel().data(0).IsOpen, u"1");
    host.answers.push_back(Host::Answer::Yes);
    click("ToolButton10");
    EXPECT_EQ(window.sheetModel().data(0).IsOpen, u"0");
    EXPECT_EQ(pages->count(), 1);
}

TEST_F(SheetTabs, UndoButtonFollowsTheSheets)
{
    Sheets& model = window.sheetModel();
    model.GETActiveStringGrid()->setCell(1, 1, u"old"_qs);
    // Changing the sheet through changeActiveSheet is what enables undo. The direct setCell before
    // it only sets the value to return to.
    model.changeActiveSheet([](StringGrid& g) { g.setCell(1, 1, u"new"_qs); });
    EXPECT_TRUE(undoEnabled());
    EXPECT_FALSE(pages->tabIcon(0).isNull());
    click("ToolButton8");
    // The new sheet has no history, so undo is off while it is active.
    EXPECT_FALSE(undoEnabled());
    pages->setCurrentIndex(0);  // as a click on the tab
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), 0);
    EXPECT_TRUE(undoEnabled());
    click("ToolButton14");
    EXPECT_EQ(model.grid(0)->cell(1, 1), u"old");
    EXPECT_EQ(window.sheetView(0)->gridView()->model()->index(0, 0).data().toString(), u"old");
    // One change was recorded, so one undo uses it up.
    EXPECT_FALSE(undoEnabled());
}

TEST_F(SheetTabs, NoSwitchWhileTheProgressWindowIsShown)
{
    click("ToolButton8");
    host.progressVisible = true;
    pages->setCurrentIndex(0);
    // While progress is shown the tab switch is refused, and both the tab and the active entry
    // stay at 1.
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(window.sheetModel().t_ActiveDataEntryIndex(), 1);
    click("ToolButton10");
    click("ToolButton8");
    // The close and new clicks during progress leave the tab count at 2.
    EXPECT_EQ(pages->count(), 2);
    host.progressVisible = false;
    pages->setCurrentIndex(0);
    EXPECT_EQ(window.sheetModel().t_ActiveDataEntryIndex(), 0);
}

TEST_F(SheetTabs, LoadEditAndSave)
{
    const QString first = dir.writeFile(u"first.csv"_qs, "\"a\";\"b\"\r\n");
    const QString second = dir.writeFile(u"second.csv"_qs, "\"c\"\r\n");
    window.loadFiles({first, second});
    // The blank start-up sheet is replaced by the first file, and only the second opens a new tab.
    // The tab text is the full path.
    ASSERT_EQ(pages->count(), 2);  // the blank first sheet took the first file
    EXPECT_EQ(pages->tabText(0), first);
    EXPECT_EQ(pages->tabText(1), second);
    EXPECT_EQ(window.sheetModel().grid(0)->cell(2, 1), u"b");
    EXPECT_EQ(pages->currentIndex(), 1);

    Sheets& model = window.sheetModel();
    model.changeActiveSheet([](StringGrid& g) { g.setCell(2, 1, u"d"_qs); });
    EXPECT_FALSE(pages->tabIcon(1).isNull());
    click("ToolButton2");
    // The default save options: UTF-8 with a byte-order mark.
    EXPECT_EQ(dir.readFile(u"second.csv"_qs), "\xEF\xBB\xBF\"c\";\"d\"\r\n");
    EXPECT_TRUE(pages->tabIcon(1).isNull());
    EXPECT_EQ(model.data(1).HasChanges, u"0");

    click("ToolButton8");
    model.GETActiveStringGrid()->setCell(1, 1, u"x"_qs);
    model.ColorizeSGCells(1, 1, 4, true);
    // A sheet without a file asks the host where to save. The .korv file writes its colours in a
    // header block before the rows.
    host.saveFile = dir.path() + u"third.korv"_qs;
    click("ToolButton2");
    EXPECT_EQ(dir.readFile(u"third.korv"_qs),
              "\xEF\xBB\xBF[KORVELFILEDATA][COLORARRAY].0,4,.[/COLORARRAY][/KORVELFILEDATA]\"x\"\r\n");
    // After the save, the new sheet's tab shows the file name it was saved under.
    EXPECT_EQ(pages->tabText(2), host.saveFile);
}

}  // namespace

namespace {

// Saves a coloured cell to a .korv file, then loads it into a new blank tab. The entry's HasColors
// flag and the stored colour of cell (2, 2) show the colours came back with it.
TEST_F(SheetTabs, TableFileReopensWithItsColours)
{
    window.sheetModel().GETActiveStringGrid()->setCell(2, 2, u"y"_qs);
    window.sheetModel().ColorizeSGCells(2, 2, 6, true);
    host.saveFile = dir.path() + u"colours.korv"_qs;
    click("ToolButton2");
    click("ToolButton8");
    window.loadFiles({host.saveFile});
    Sheets& model = window.sheetModel();
    const int index = model.t_ActiveDataEntryIndex();
    // The blank sheet from ToolButton8 is replaced by the file, as in LoadEditAndSave, so the file
    // lands at entry 1 and no third tab opens.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(model.grid(index)->cell(2, 2), u"y");
    EXPECT_EQ(model.data(index).HasColors, u"1");
    EXPECT_EQ(overlayColor(model.colors(index), 2, 2), 6);
    EXPECT_TRUE(pages->tabIcon(1).isNull());
}

}  // namespace
