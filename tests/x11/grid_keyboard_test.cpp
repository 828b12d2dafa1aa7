#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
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

INSTANTIATE_TEST_SUITE_P(Moments, GridKeyboard, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
