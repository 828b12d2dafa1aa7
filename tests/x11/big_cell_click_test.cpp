#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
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

// A cell of 2^27 characters, as a rule run makes one, clicked through the X server: the editor holds
// its start, and the next click on a neighbour is answered.
TEST_F(MainWindowOnDesktop, AClickOnACellOfHundredsOfMegabytesShowsItsStart)
{
    StringGrid& grid = window->activeSheetView()->grid();
    grid.setCell(3, 3, QStringLiteral("text"));
    grid.setCell(3, 4, QString(1 << 27, u'a'));
    clickCell(*window, 3, 3);
    ASSERT_EQ(grid.row(), 3);

    clickCell(*window, 3, 4);
    ASSERT_TRUE(waitFor([&grid] { return grid.row() == 4; }));
    EXPECT_EQ(window->activeSheetView()->cellEditor()->editorText().size(), kEditorPartLength);
    clickCell(*window, 3, 3);
    EXPECT_TRUE(waitFor([&grid] { return grid.row() == 3; }));
    EXPECT_EQ(window->activeSheetView()->cellEditor()->editorText(), u"text");
}

}  // namespace
