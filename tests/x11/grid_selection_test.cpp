#include "mainwindow/grid_editing.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/grid_hooks.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace korvel;
using namespace korvel::testing;

namespace {

QString rectText(const GridRect& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// A sheet whose cells name themselves ("c2r3"), so that a copied block shows where it came from.
class GridSelection : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 6; ++col)
                grid().setCell(col, row, QStringLiteral("c%1r%2").arg(col).arg(row));
        }
    }

    StringGrid& grid() { return window->activeSheetView()->grid(); }

    // Ctrl+C copies exactly the cells of `expected`, and that is the grid's selection.
    void expectCopied(const GridRect& expected)
    {
        EXPECT_EQ(rectText(grid().selection()), rectText(expected));
        rec.clipboard.clear();
        typeKeys(QStringLiteral("ctrl+c"));
        EXPECT_TRUE(waitFor([this] { return !rec.clipboard.isEmpty(); })) << "Ctrl+C copied nothing";
        EXPECT_EQ(rec.clipboard, MakeClipboardTableText(grid(), expected));
    }

    // Presses the left button at one cell, moves with it held through the cells between and lets go at
    // the other.
    void dragCells(int fromCol, int fromRow, int toCol, int toRow)
    {
        const QPoint from = cellOnScreen(*window, fromCol, fromRow);
        const QPoint to = cellOnScreen(*window, toCol, toRow);
        drag(from, to);
    }

    static void drag(const QPoint& from, const QPoint& to)
    {
        // No "--sync": it waits for a motion that never comes when the pointer is there already.
        QStringList arguments{u"mousemove"_qs, QString::number(from.x()), QString::number(from.y()),
                              u"sleep"_qs,     u"0.1"_qs,  u"mousedown"_qs, u"1"_qs};
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            arguments << u"sleep"_qs << u"0.05"_qs << u"mousemove"_qs << QString::number(at.x())
                      << QString::number(at.y());
        }
        arguments << u"sleep"_qs << u"0.1"_qs;
        arguments << u"mouseup"_qs << u"1"_qs;
        xdotool(arguments);
        settle(200);
    }
};

// After a column or a row is dragged by its number to another place, selections are one block again:
// by the keyboard and by the mouse, and Ctrl+C copies that block.
struct NumberDrag {
    const char* name;
    Qt::Orientation orientation;
};

class GridSelectionAfterMove : public GridSelection, public ::testing::WithParamInterface<NumberDrag> {};

TEST_P(GridSelectionAfterMove, KeyboardAndMouseSelectOneBlock)
{
    const Qt::Orientation o = GetParam().orientation;
    QTableView* table = window->activeSheetView()->gridView();
    QHeaderView* header = o == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    // Number 1 dropped just past the middle of number 3.
    const QRect first = o == Qt::Horizontal
                            ? QRect(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height())
                            : QRect(0, header->sectionViewportPosition(0), header->width(), header->sectionSize(0));
    const QRect third = o == Qt::Horizontal
                            ? QRect(header->sectionViewportPosition(2), 0, header->sectionSize(2), header->height())
                            : QRect(0, header->sectionViewportPosition(2), header->width(), header->sectionSize(2));
    const QPoint past = o == Qt::Horizontal ? QPoint(third.width() / 4, 0) : QPoint(0, third.height() / 4);
    drag(header->viewport()->mapToGlobal(first.center()), header->viewport()->mapToGlobal(third.center() + past));
    ASSERT_TRUE(waitFor([this, o] { return grid().cell(o == Qt::Horizontal ? 3 : 1, o == Qt::Horizontal ? 1 : 3) == u"c1r1"; }))
        << "the " << GetParam().name << " did not move";

    clickCell(*window, 1, 2);
    typeKeys(QStringLiteral("shift+Right"));
    typeKeys(QStringLiteral("shift+Down"));
    settle();
    expectCopied({1, 2, 2, 3});

    dragCells(1, 2, 3, 4);
    expectCopied({1, 2, 3, 4});
}

INSTANTIATE_TEST_SUITE_P(Numbers, GridSelectionAfterMove,
                         ::testing::Values(NumberDrag{"column", Qt::Horizontal}, NumberDrag{"row", Qt::Vertical}),
                         [](const ::testing::TestParamInfo<NumberDrag>& info) { return std::string(info.param.name); });

// Ctrl+click makes the pressed cell current as a plain click does: a Shift move or Shift+click after
// it stretches the selection from that cell, not from the cell clicked before.
struct AfterCtrlClick {
    const char* name;
    bool byKey;
    GridRect expected;
};

class GridSelectionAfterCtrlClick : public GridSelection, public ::testing::WithParamInterface<AfterCtrlClick> {};

TEST_P(GridSelectionAfterCtrlClick, ExtendsFromTheClickedCell)
{
    clickCell(*window, 4, 3);
    clickCell(*window, 2, 6, QStringLiteral("ctrl"));
    ASSERT_EQ(rectText(grid().selection()), u"(2, 6)-(2, 6)");
    if (GetParam().byKey)
        typeKeys(QStringLiteral("shift+Down"));
    else
        clickCell(*window, 3, 8, QStringLiteral("shift"));
    settle();
    expectCopied(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Extensions, GridSelectionAfterCtrlClick,
                         ::testing::Values(AfterCtrlClick{"ShiftDown", true, {2, 6, 2, 7}},
                                           AfterCtrlClick{"ShiftClick", false, {2, 6, 3, 8}}),
                         [](const ::testing::TestParamInfo<AfterCtrlClick>& info) { return std::string(info.param.name); });

using ActiveCellAfterTabSwitch = MainWindowOnDesktop;

// A click on a tab makes that sheet's current cell the active row and column (the marks on the numbers).
TEST_F(ActiveCellAfterTabSwitch, IsTheShownSheetsCurrentCell)
{
    clickCell(*window, 2, 3);
    runCommandByUser(*window, window->commands().action(u"ToolButton8"_qs));
    ASSERT_TRUE(waitFor([this] { return window->pageControl()->count() == 2; }));
    clickCell(*window, 4, 5);
    ASSERT_EQ(mainGridState().t_ActiveRow, 5);
    ASSERT_EQ(mainGridState().t_ActiveColumn, 4);

    const struct {
        int tab, col, row;
    } switches[] = {{0, 2, 3}, {1, 4, 5}};
    for (const auto& s : switches) {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(s.tab).center());
        ASSERT_TRUE(waitFor([this, &s] { return window->pageControl()->currentIndex() == s.tab; })) << s.tab;
        settle(150);
        EXPECT_EQ(mainGridState().t_ActiveColumn, s.col) << "tab " << s.tab;
        EXPECT_EQ(mainGridState().t_ActiveRow, s.row) << "tab " << s.tab;
    }
}

}  // namespace
