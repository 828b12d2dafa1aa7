#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>


using namespace korvel;
using namespace korvel::testing;

namespace {

// While a cell of megabytes is in view, a click on its neighbour is answered, and the grid drawn
// again, as on any sheet: the cell is drawn from the start of its text, not laid out whole.
TEST_F(MainWindowOnDesktop, AClickBesideACellOfMegabytesAnswersAtOnce)
{
    StringGrid& grid = window->activeSheetView()->grid();
    grid.setCell(3, 3, QStringLiteral("Описание товара ").repeated(320000));  // 5,120,000 characters
    clickCell(*window, 2, 3);
    ASSERT_EQ(grid.col(), 2);

    const QPoint beside = cellOnScreen(*window, 4, 3);
    ThreadClock answered;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(beside.x()),
             QString::number(beside.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([&grid] { return grid.col() == 4 && grid.row() == 3; }, 60000));
    QCoreApplication::processEvents();  // the repaint that the click asked for
    // The program's own work for the click and the repaint, on this thread: laying the cell out whole
    // takes seconds.
    EXPECT_LT(answered.elapsed(), 1000) << "milliseconds of processor time from the click to its repaint";
}

}  // namespace
