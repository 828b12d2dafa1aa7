/*
 * Tests the search panel and its multi-search window on a live main window, driving them with
 * keys, clicks and direct slot calls and checking the active grid's current cell, selection,
 * labels and the messages the recording host collects. The fixture shows and activates the window,
 * then finds the panel named Panel2 and takes its multi-search window from it. Each test seeds a
 * few cells, runs a search and then checks where it landed. The tests also cover what a search
 * does to the table: which row is painted as current, and how deleting found rows is refused or
 * undone.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/table_multi_search.h"
#include "mainwindow/table_search.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/multi_search_window.h"
#include "mainwindow/ui/search_panel.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/user_input.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        // Waiting for activation before anything else means the keyboard shortcuts the tests send
        // have an active window to go to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        panel = window.findChild<SearchPanel*>(QStringLiteral("Panel2"));
        ASSERT_NE(panel, nullptr);
        multi = panel->multiSearchWindow();
    }

    // Uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros return void and cannot be
    // used in a function that returns a pointer. A missing child is recorded as a failure and null
    // is returned.
    template <typename T>
    T* in(QWidget* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    Sheets& model() { return window.sheetModel(); }
    StringGrid& grid() { return *model().GETActiveStringGrid(); }
    // The point is (column, row), so QPoint(1, 2) means column 1, row 2. This is the order the
    // expectations below use.
    QPoint current() { return {grid().col(), grid().row()}; }
    QLineEdit* edit() { return in<QLineEdit>(panel, "Edit1"); }

    // Declared before window, so the host is constructed first and destroyed last, after the
    // window.
    RecordingHost host;
    MainWindow window;
    SearchPanel* panel = nullptr;
    MultiSearchWindow* multi = nullptr;
};

// The search ignores case, so all three cells match "red". The expected order (column 1 row 2,
// then column 2 row 1, then column 3 row 4) goes through the table column by column.
TEST_F(SearchFixture, FindThenNextAndPreviousWrapOnceThroughTheWholeTable)
{
    grid().setCell(1, 2, QStringLiteral("Red apple"));
    grid().setCell(2, 1, QStringLiteral("red"));
    grid().setCell(3, 4, QStringLiteral("RED"));
    pressKeys(Qt::CTRL | Qt::Key_F);
    EXPECT_TRUE(panel->isPanelShown());
    QTest::keyClicks(edit(), QStringLiteral("red"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(current(), QPoint(1, 2));
    // Label2 stays hidden after a hit. The last step shows it appears after a search with no hit.
    EXPECT_FALSE(in<QLabel>(panel, "Label2")->isVisibleTo(panel));
    QTest::keyClick(edit(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(current(), QPoint(2, 1));
    QTest::mouseClick(in<QPushButton>(panel, "Button2"), Qt::LeftButton);
    EXPECT_EQ(current(), QPoint(3, 4));
    QTest::mouseClick(in<QPushButton>(panel, "Button2"), Qt::LeftButton);
    EXPECT_EQ(current(), QPoint(1, 2)) << "past the last hit the search starts again at the top left";
    QTest::keyClick(edit(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(current(), QPoint(3, 4)) << "before the first hit it goes round to the last one";

    edit()->setText(QStringLiteral("absent"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_TRUE(in<QLabel>(panel, "Label2")->isVisibleTo(panel));
    EXPECT_EQ(current(), QPoint(3, 4)) << "no hit keeps the selection";
}

// Collects what a widget repaints.
struct PaintedRegion : QObject {
    QRegion region;
    // Adds up the region of every paint event. Returning false lets the widget still handle and
    // paint the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A find that jumps to another row moves the current-row markers there, and the old row's markers
// are painted over at once.
TEST_F(SearchFixture, FoundRowTakesTheCurrentRowMarkersAtOnce)
{
    grid().setCell(1, 10, QStringLiteral("red"));
    QTableView* table = window.activeSheetView()->gridView();
    // Model row 2 is grid row 3, since the grid counts from 1. That is why the active row checked
    // next is 3.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
    ASSERT_EQ(mainGridState().t_ActiveRow, 3);
    pressKeys(Qt::CTRL | Qt::Key_F);
    QTest::keyClicks(edit(), QStringLiteral("red"));
    // Flushes the repaints left from clicking and typing before the filters are installed, so the
    // regions record only what the find itself repaints.
    QCoreApplication::processEvents();

    PaintedRegion cells, rowNumbers;
    table->viewport()->installEventFilter(&cells);
    table->verticalHeader()->viewport()->installEventFilter(&rowNumbers);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), QPoint(1, 10));
    EXPECT_EQ(mainGridState().t_ActiveRow, 10);
    EXPECT_EQ(mainGridState().t_ActiveColumn, 1);
    // Model index (2, 2) is grid row 3, column 3: a cell of the old current row, two columns away
    // from the found cell in column 1.
    const QRect oldRow = table->visualRect(table->model()->index(2, 2));
    EXPECT_TRUE(cells.region.contains(oldRow)) << "a cell of the old row far from the found cell";
    // A point 2 pixels into vertical header section 2, which is the old row's number cell.
    EXPECT_TRUE(rowNumbers.region.contains(QPoint(2, table->verticalHeader()->sectionViewportPosition(2) + 2)));
}

TEST_F(SearchFixture, ColumnModeWrapsInItsColumnAndRefusesAnEmptyColumn)
{
    // The search text is in capitals while the cells hold lower and mixed case, so the column
    // search also ignores case for Cyrillic.
    grid().setCell(2, 2, QStringLiteral("чай"));
    grid().setCell(2, 6, QStringLiteral("Чай"));
    panel->CtrlFExecute();
    in<QSpinBox>(panel, "SpinEdit1")->setValue(2);
    in<QRadioButton>(panel, "RadioButton2")->setChecked(true);
    in<QSpinBox>(panel, "SpinEdit4")->setValue(3);
    edit()->setText(QStringLiteral("ЧАЙ"));
    panel->Button1Click();
    // The first search lands on row 6, not row 2. The next press goes past the column's last
    // filled row and wraps round to row 2.
    EXPECT_EQ(current(), QPoint(2, 6));
    panel->Button2Click();
    EXPECT_EQ(current(), QPoint(2, 2)) << "from the column's last filled row back to row 1";

    // Column 5 holds nothing. The search refuses with a message and leaves the current cell where
    // it was.
    in<QSpinBox>(panel, "SpinEdit1")->setValue(5);
    panel->Button1Click();
    EXPECT_EQ(host.messages, QStringList{kSearchColumnIsEmpty});
    EXPECT_EQ(current(), QPoint(2, 2));
}

TEST_F(SearchFixture, SearchBoxKeysStepTheColumnAndEscHidesOnlyThisPanel)
{
    // Opens the sort panel first, so the Esc at the end can be shown to hide only the search
    // panel.
    window.findChild<SortPanel*>(QStringLiteral("Panel7"))->ToolButton30Click();
    grid().setCurrentCell(3, 5);
    pressKeys(Qt::CTRL | Qt::Key_D);
    QSpinBox* column = in<QSpinBox>(panel, "SpinEdit1");
    // Ctrl+D takes the column spin box from the current cell's column, 3.
    EXPECT_EQ(column->value(), 3);
    QTest::keyClick(edit(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(column->value(), 4);
    EXPECT_EQ(current(), QPoint(4, 1));
    column->setValue(1);
    QTest::keyClick(edit(), Qt::Key_Left, Qt::ControlModifier);
    // Ctrl+Left from column 1 goes to 0, which stands for the whole table. That is why no column
    // is selected afterwards.
    EXPECT_EQ(column->value(), 0);
    EXPECT_TRUE(grid().selection().isEmpty()) << "the whole table: no column selected";
    column->setValue(grid().colCount() - 1);
    QTest::keyClick(edit(), Qt::Key_Right, Qt::ControlModifier);
    // Stepping right from the grid's last column wraps to 0, the whole table.
    EXPECT_EQ(column->value(), 0) << "never a column the grid does not have";

    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isPanelShown());
    EXPECT_TRUE(window.findChild<SortPanel*>(QStringLiteral("Panel7"))->isVisible());
}

TEST_F(SearchFixture, MultiSearchListsTheTermsFoundAndShowsTheirRows)
{
    grid().setCell(1, 5, QStringLiteral(" RED "));
    grid().setCell(1, 9, QStringLiteral("red"));
    grid().setCell(1, 7, QStringLiteral("redish"));
    // A right click on ToolButton17 opens only the multi-search window. A left click opens the
    // search panel, and Button17 on that panel switches to the multi-search.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("ToolButton17")), Qt::RightButton);
    EXPECT_TRUE(multi->isVisible());
    EXPECT_FALSE(panel->isPanelShown()) << "the right button opens the multi-search only";
    multi->hide();
    clickToolButton(window, "ToolButton17");
    QTest::mouseClick(in<QPushButton>(panel, "Button17"), Qt::LeftButton);
    EXPECT_TRUE(multi->isVisible());
    EXPECT_FALSE(panel->isPanelShown());
    // The term lines are trimmed, compared without case and the blank line is dropped, so "Red"
    // and "red " become one term. "blue" matches no cell and is not listed.
    in<QPlainTextEdit>(multi, "SynEdit1")->setPlainText(QStringLiteral("Red\r\nred \r\n\r\nblue"));
    QTest::mouseClick(in<QPushButton>(multi, "Button1"), Qt::LeftButton);
    auto* terms = in<QListWidget>(multi, "ListBox1");
    ASSERT_EQ(terms->count(), 1);
    EXPECT_EQ(terms->item(0)->text(), u"red");
    EXPECT_EQ(in<QLabel>(multi, "Label1")->text(), u"1");
    terms->setCurrentRow(0);
    multi->ListBox1Click();
    auto* rows = in<QListWidget>(multi, "ListBox2");
    ASSERT_EQ(rows->count(), 2);
    // Rows 5 and 9 match, since " RED " matches once trimmed. Row 7's "redish" does not match, so
    // a term has to equal the whole trimmed cell.
    EXPECT_EQ(rows->item(0)->text(), u"5");
    EXPECT_EQ(rows->item(1)->text(), u"9");
    EXPECT_EQ(in<QLabel>(multi, "Label2")->text(), u"2");
    // Clicking a term selects the first row it was found in, from column 1 to the grid's last
    // column.
    EXPECT_EQ(grid().selection(), (GridRect{1, 5, grid().colCount() - 1, 5}));
}

TEST_F(SearchFixture, DeletingTheFoundRowsCanBeUndone)
{
    for (int r = 1; r <= 10; ++r)
        grid().setCell(1, r, r == 2 || r == 5 ? QStringLiteral("drop") : QStringLiteral("row %1").arg(r));
    // Gives the sheet a file so the deletion marks it changed, as the HasChanges check below
    // shows.
    model().bindFile(0, QStringLiteral("/tmp/ten.csv"));
    in<QSpinBox>(multi, "SpinEdit2")->setValue(0);
    in<QPlainTextEdit>(multi, "SynEdit1")->setPlainText(QStringLiteral("drop"));
    multi->Button1Click();
    multi->N1Click();
    EXPECT_EQ(host.messages.last(), u"Удалено: 2");
    const QStringList kept = {"row 1", "row 3", "row 4", "row 6", "row 7", "row 8", "row 9", "row 10"};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(grid().cell(1, r), kept[r - 1]);
        // Column 0 holds the row numbers. After the two rows are removed they run from 1 to 8
        // again, with no gaps.
        EXPECT_EQ(grid().cell(0, r), QString::number(r));
    }
    EXPECT_EQ(grid().cell(1, 9), u"");
    EXPECT_EQ(grid().cell(1, 10), u"");
    EXPECT_EQ(model().data(0).HasChanges, u"1");
    // The term list is emptied once its rows are gone.
    EXPECT_EQ(in<QListWidget>(multi, "ListBox1")->count(), 0);

    clickToolButton(window, "ToolButton14");  // undo
    EXPECT_EQ(grid().cell(1, 2), u"drop");
    EXPECT_EQ(grid().cell(1, 10), u"row 10");
}

TEST_F(SearchFixture, FoundRowsOfAnotherSheetAreNotDeleted)
{
    grid().setCell(1, 3, QStringLiteral("drop"));
    in<QPlainTextEdit>(multi, "SynEdit1")->setPlainText(QStringLiteral("drop"));
    multi->Button1Click();
    // The search results belong to sheet 0, but the new blank sheet is now active. The deletion is
    // refused with a message, and the new sheet's row 3 and its change flag stay as they were.
    model().CreateBlankSheet();
    grid().setCell(1, 3, QStringLiteral("keep"));
    multi->N1Click();
    EXPECT_EQ(host.messages.last(), kMultiSearchOfOtherSheet);
    EXPECT_EQ(grid().cell(1, 3), u"keep");
    EXPECT_EQ(model().data(1).HasChanges, u"0");
}

}  // namespace
