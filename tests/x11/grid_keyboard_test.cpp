#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QPoint>

#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

namespace {

// What the user has done since the program started: commands of the main window, and with `click` a
// click on that cell of the sheet active after the first command.
struct Moment {
    const char* name;
    std::vector<const char*> commands;
    QPoint click;
    QPoint expected;  // the current cell after Right and Down
};

void PrintTo(const Moment& m, std::ostream* out)
{
    *out << m.name;
}

class GridKeyboard : public MainWindowOnDesktop, public ::testing::WithParamInterface<Moment> {};

// The grid's arrow keys work without a click on the grid first: at start-up (from the first cell),
// and on the sheet that becomes active when a tab is closed (from its current cell).
TEST_P(GridKeyboard, ArrowsMoveTheCurrentCell)
{
    const Moment& m = GetParam();
    for (std::size_t i = 0; i < m.commands.size(); ++i) {
        runCommandByUser(*window, window->commands().action(QLatin1String(m.commands[i])));
        if (i == 0 && !m.click.isNull())
            clickCell(*window, m.click.x(), m.click.y());
    }
    settle(200);
    const StringGrid& grid = window->activeSheetView()->grid();

    typeKeys(u"Right"_qs);
    typeKeys(u"Down"_qs);
    EXPECT_TRUE(waitFor([&] { return QPoint(grid.col(), grid.row()) == m.expected; }))
        << "current cell (" << grid.col() << ", " << grid.row() << "); the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// Tabs 1 to 3, a cell clicked on tab 2, tab 3 closed: tab 2 is active again.
const Moment kMoments[] = {
    {"AtStartUp", {}, {}, {2, 2}},
    {"AfterATabIsClosed", {"ToolButton8", "ToolButton8", "ToolButton10"}, {3, 4}, {4, 5}},
};

class GridScrollKeys : public MainWindowOnDesktop {};

// Ctrl+Right scrolls one column a press past the last column into empty space, until the last column
// stands at the left edge; Ctrl+Left brings the view back one column a press. The current cell stays.
TEST_F(GridScrollKeys, CtrlRightGoesPastTheLastColumnAndCtrlLeftComesBack)
{
    settle(200);
    const QTableView* table = window->activeSheetView()->gridView();
    const StringGrid& grid = window->activeSheetView()->grid();
    const int lastColumn = table->model()->columnCount();
    const int visible = visibleColCount(table);
    ASSERT_LT(visible, lastColumn);
    ASSERT_EQ(leftCol(table), 1);
    const QPoint cell(grid.col(), grid.row());

    for (int left = 2; left <= lastColumn; ++left) {
        typeKeys(u"ctrl+Right"_qs);
        ASSERT_TRUE(waitFor([&] { return leftCol(table) == left; })) << "left column " << leftCol(table)
                                                                      << " after a press towards " << left;
    }
    // The last column at the left edge, empty space to its right; a further press changes nothing.
    typeKeys(u"ctrl+Right"_qs);
    settle(300);
    EXPECT_EQ(leftCol(table), lastColumn);
    const int lastRight = table->columnViewportPosition(lastColumn - 1) + table->columnWidth(lastColumn - 1);
    EXPECT_EQ(table->columnViewportPosition(lastColumn - 1), 0);
    EXPECT_LT(lastRight, table->viewport()->width());
    EXPECT_EQ(table->columnAt(lastRight + 1), -1);
    EXPECT_EQ(table->horizontalHeader()->logicalIndexAt(0), lastColumn - 1);

    for (int left = lastColumn - 1; left >= lastColumn - visible - 1; --left) {
        typeKeys(u"ctrl+Left"_qs);
        ASSERT_TRUE(waitFor([&] { return leftCol(table) == left; })) << "left column " << leftCol(table)
                                                                      << " after a press towards " << left;
    }
    EXPECT_EQ(QPoint(grid.col(), grid.row()), cell);
}

INSTANTIATE_TEST_SUITE_P(Moments, GridKeyboard, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
