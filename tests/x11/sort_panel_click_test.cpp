#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTableView>

using namespace korvel;
using namespace korvel::testing;

namespace {

class SortPanelClick : public MainWindowOnDesktop {
protected:
    SortPanel* panel() { return window->findChild<SortPanel*>(); }
    int spin(const char* name) { return panel()->findChild<QSpinBox*>(QLatin1String(name))->value(); }

    // Where the panel's corner belongs: the top-right corner of cell (col, row), in the window.
    QPoint cornerOf(int col, int row)
    {
        QTableView* table = window->activeSheetView()->gridView();
        const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
        return table->viewport()->mapTo(window.get(), cell.topRight());
    }

    // A Ctrl+Shift+click on cell (col, row) puts the panel there: its key column and first row, its corner.
    void expectPanelAt(int col, int row)
    {
        ASSERT_TRUE(waitFor([this] { return panel()->isVisible(); })) << "the sort panel is not shown";
        EXPECT_EQ(spin("SpinEdit2"), col) << "key column";
        EXPECT_EQ(spin("SpinEdit3"), row) << "first row";
        EXPECT_EQ(panel()->pos(), cornerOf(col, row));
    }
};

TEST_F(SortPanelClick, CtrlShiftClickPlacesThePanelAtTheClickedCell)
{
    StringGrid& grid = window->activeSheetView()->grid();
    clickCell(*window, 3, 2);
    ASSERT_EQ(grid.col(), 3);

    clickCell(*window, 2, 5, QStringLiteral("ctrl+shift"));
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 5);
    expectPanelAt(2, 5);

    // While shown, it moves to the next cell clicked so.
    clickCell(*window, 1, 8, QStringLiteral("ctrl+shift"));
    expectPanelAt(1, 8);
}

}  // namespace
