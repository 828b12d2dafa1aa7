#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>


using namespace korvel;
using namespace korvel::testing;

namespace {

// While a cell of megabytes is in view, a click on its neighbour lands there and is answered, as on
// any sheet. (How long the window stays busy is the benchmark's figure, bench_big_cell "click beside";
// that the cell is drawn from the start of its text is tested where the grid is drawn.)
TEST_F(MainWindowOnDesktop, AClickBesideACellOfMegabytesLandsOnTheNeighbour)
{
    StringGrid& grid = window->activeSheetView()->grid();
    grid.setCell(3, 3, QStringLiteral("Описание товара ").repeated(320000));  // 5,120,000 characters
    clickCell(*window, 2, 3);
    ASSERT_EQ(grid.col(), 2);

    const QPoint beside = cellOnScreen(*window, 4, 3);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(beside.x()),
             QString::number(beside.y()), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&grid] { return grid.col() == 4 && grid.row() == 3; }, 60000));
}

}  // namespace
