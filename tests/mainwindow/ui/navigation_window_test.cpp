/*
 * Tests the navigation window (form40) and the table-information window (form42) through the main
 * window's controls: the tab and column lists follow clicks, the scroll targets land where
 * expected, the windows can be arranged side by side, and the information labels refresh. The
 * fixture shows a 900×600 main window and reaches both tool windows through the navigation
 * commands, which it looks up by object type.
 */
#include "workbook/highlight_state.h"
#include "mainwindow/navigation.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/own_child.h"
#include "mainwindow/ui/navigation_commands.h"
#include "mainwindow/ui/navigation_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/table_info_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

// Collects the item texts in row order, so a whole list can be compared as one QStringList.
QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Members are built in declaration order: host and dir exist before window is built, and the
// pointers below read from window after it exists.
class NavigationWindows : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    NavigationCommands* commands = window.findChild<PeripheryCommands*>()->navigation();
    NavigationWindow* form40 = commands->navigationWindow();
    TableInfoWindow* form42 = commands->tableInfoWindow();
    Sheets& model = window.sheetModel();

    void SetUp() override
    {
        window.resize(900, 600);
        window.show();
    }
    void clickTool(const char* name)
    {
        QTest::mouseClick(ownChild<QToolButton>(window, QString::fromLatin1(name)), Qt::LeftButton);
    }
    QString info(const char* label) const { return form42->findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    QTableView* gridView() const { return window.activeSheetView()->gridView(); }
};

TEST_F(NavigationWindows, TabAndColumnLists)
{
    // The header "Name;;Price;;" has empty cells: the second is expected as "N/A", and the list
    // stops after Price.
    window.loadFiles({dir.writeFile(u"goods.csv"_qs, "Name;;Price;;\r\na;b;c;d;e\r\n")});
    // ToolButton8 adds the Unnamed.csv sheet, which becomes row 1 and current; ToolButton55 shows
    // form40, and qWait(0) lets the queued showing run.
    clickTool("ToolButton8");
    clickTool("ToolButton55");
    QTest::qWait(0);
    ASSERT_TRUE(form40->isVisible());
    EXPECT_EQ(lines(form40->tabList()), (QStringList{u"goods.csv"_qs, u"Unnamed.csv"_qs}));
    EXPECT_EQ(form40->tabList()->currentRow(), 1);
    EXPECT_TRUE(lines(form40->columnList()).isEmpty());  // no header at all

    // A click on a tab name switches tabs and the lists follow.
    QListWidget* tabs = form40->tabList();
    QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->visualItemRect(tabs->item(0)).center());
    EXPECT_EQ(model.activeTab(), 0);
    EXPECT_EQ(lines(form40->columnList()), (QStringList{u"Name"_qs, u"N/A"_qs, u"Price"_qs}));

    // A click on a column name frames the column.
    QListWidget* columns = form40->columnList();
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, columns->visualItemRect(columns->item(2)).center());
    EXPECT_TRUE(highlightState().t_HighLightColumn);
    // Row 2 of the list frames column 3, because list rows count from 0 and grid columns from 1.
    EXPECT_EQ(highlightState().t_ColumnToHL, 3);
    // A refresh of the list drops the frame and resets the column to -1.
    form40->UPDateSGColumnNamesList();
    EXPECT_FALSE(highlightState().t_HighLightColumn);
    EXPECT_EQ(highlightState().t_ColumnToHL, -1);

    // Hidden, it is not refreshed.
    form40->close();
    // The closed window keeps its two rows even though ToolButton8 added another sheet.
    clickTool("ToolButton8");
    EXPECT_EQ(tabs->count(), 2);
}

TEST_F(NavigationWindows, ScrollTargets)
{
    StringGrid* g = model.GETActiveStringGrid();
    ClearGrid(*g, 300, 60);
    g->setCell(51, 201, u"x"_qs);
    const GridViewport start = gridViewport(gridView());
    ASSERT_GT(start.VisibleRows, 1);

    // The last filled cell (column 51, row 201) ends at the view's bottom-right: with 20 visible
    // rows, TopRow = 201 − 20 + 1 = 182.
    form40->NavigateTable(10);  // "Низ-право"
    GridViewport v = gridViewport(gridView());
    EXPECT_EQ(v.TopRow, 201 - start.VisibleRows + 1);
    EXPECT_EQ(v.LeftCol, 51 - v.VisibleCols + 1);
    // 201 / 2 = 100.5, and the expected top row is 100.
    form40->NavigateTable(6);   // "H/2": 100.5 rounds to 100
    EXPECT_EQ(gridViewport(gridView()).TopRow, 100);
    form40->NavigateTable(1);
    v = gridViewport(gridView());
    EXPECT_EQ(v.TopRow, 1);
    EXPECT_EQ(v.LeftCol, 1);

    // The right-button menu of ToolButton55 holds the same targets.
    QMenu* menu = commands->popupMenu();
    QTest::mouseClick(toolButtonOf(window, "ToolButton55"), Qt::RightButton);
    clickMenuItem(*menu, "N98");  // "Низ"
    EXPECT_EQ(gridViewport(gridView()).TopRow, 201 - start.VisibleRows + 1);
    // The popup menu holds eight target items and two separators.
    EXPECT_EQ(menu->actions().size(), 10);  // eight items and two separators

    // A table smaller than the view stays at row 1 and column 1.
    ClearGrid(*g, 300, 60);
    g->setCell(2, 2, u"x"_qs);
    form40->NavigateTable(10);
    v = gridViewport(gridView());
    EXPECT_EQ(v.TopRow, 1);
    EXPECT_EQ(v.LeftCol, 1);
}

TEST_F(NavigationWindows, WindowsSideBySide)
{
    clickTool("ToolButton55");
    QTest::qWait(0);
    // The first showing places the window and sets the flag.
    EXPECT_TRUE(form40->t_F40_WindowPosWasSet);
    // Label11 arranges the windows: main at the top-left of the free area, form40 full height at
    // the right edge. QRect::right() is inclusive, so the +1 below means no gap.
    QTest::mouseClick(form40->findChild<QLabel*>(u"Label11"_qs), Qt::LeftButton);
    const QRect area = window.screen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(form40->frameGeometry().right(), area.right());
    EXPECT_EQ(form40->frameGeometry().top(), area.top());
    EXPECT_EQ(form40->frameGeometry().height(), area.height());
    EXPECT_EQ(window.frameGeometry().right() + 1, form40->frameGeometry().left());

    // A click on the window's background lets the next showing place it again.
    QTest::mouseClick(form40, Qt::LeftButton);
    EXPECT_FALSE(form40->t_F40_WindowPosWasSet);
}

TEST_F(NavigationWindows, TableInformation)
{
    clickTool("ToolButton34");
    ASSERT_TRUE(form42->isVisible());
    // An empty sheet counts 0 rows and 0 goods.
    EXPECT_EQ(info("Label1"), u"Строк: 0");
    EXPECT_EQ(info("Label3"), u"Товаров: 0");

    window.loadFiles({dir.writeFile(u"t.csv"_qs, "a;b;c\r\n1;2;3\r\n4;5;6\r\n")});
    EXPECT_EQ(info("Label1"), u"Строк: 3");
    EXPECT_EQ(info("Label2"), u"Столбцов: 3");
    // Three rows, one of them the header, leave 2 goods.
    EXPECT_EQ(info("Label3"), u"Товаров: 2");

    // Typing is no refresh; the link is.
    model.GETActiveStringGrid()->setCell(1, 4, u"7"_qs);
    EXPECT_EQ(info("Label1"), u"Строк: 3");
    QTest::mouseClick(form42->findChild<QLabel*>(u"Label4"_qs), Qt::LeftButton);
    EXPECT_EQ(info("Label1"), u"Строк: 4");

    // ToolButton34 toggles the window, so a second click hides it.
    clickTool("ToolButton34");
    EXPECT_FALSE(form42->isVisible());
}

}  // namespace
