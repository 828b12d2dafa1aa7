/*
 * Tests the overlay that holds the top rows of a sheet in place while the grid view scrolls
 * beneath it. The fixture fills a 30-column, 300-row grid with row numbers in column 0 and
 * r<row>c<col> text elsewhere, and runs commands by name as a user would: N80 freezes one row,
 * N210 two, N79 removes the overlay. The overlay is a FrozenRowsView child of the grid view over
 * the same model. The tests check that its place, horizontal scroll and column widths follow the
 * main view, and that clicks, keys, wheel turns and right presses on it reach the main view and
 * the grid.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/frozen_rows_view.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"

#include "support/printers.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace korvel;

namespace {

class FrozenRows : public ::testing::Test {
protected:
    FrozenRows()
    {
        // mainGridState() is shared; resetting it here and in the destructor keeps one test's
        // active cell from reaching another.
        mainGridState() = MainGridState{};
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        // The focus and key checks below need the window to be active; the wait is bounded by
        // kSharedWaitMs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        sheet = window.activeSheetView();
        view = sheet->gridView();
        StringGrid& grid = sheet->grid();
        // The guard spans the whole fill and ends with the constructor's scope.
        GridUpdate update(grid);
        grid.setSize(30, 300);
        for (int row = 1; row < 300; ++row) {
            // Column 0 holds the row number and every other cell r<row>c<col>, so grid cell (3, 1)
            // reads r1c3.
            grid.setCell(0, row, QString::number(row));
            for (int col = 1; col < 30; ++col)
                grid.setCell(col, row, QStringLiteral("r%1c%2").arg(row).arg(col));
        }
    }
    ~FrozenRows() override { mainGridState() = MainGridState{}; }

    void command(const char* name) { runByUser(window, name); }
    // Null when no rows are frozen, as after N79.
    FrozenRowsView* overlay() { return view->findChild<FrozenRowsView*>(); }
    // The overlay's cell of model (row, column) in the overlay's viewport.
    QPoint overlayCell(int row, int column)
    {
        // Takes 0-based model coordinates, one less than grid numbers: overlayCell(0, 2) is the
        // centre of grid cell (3, 1).
        return overlay()->visualRect(overlay()->model()->index(row, column)).center();
    }

    RecordingHost host;
    MainWindow window;
    SheetView* sheet = nullptr;
    QTableView* view = nullptr;
};

TEST_F(FrozenRows, FrozenRowsStayAtTheTopWhileTheRestScrolls)
{
    command("N80");
    QApplication::processEvents();
    FrozenRowsView* frozen = overlay();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->rowAt(0), 0);
    // With one frozen row the overlay shows model row 0 at its top and is exactly one row high.
    EXPECT_EQ(frozen->height(), view->rowHeight(0));
    // Directly under the column numbers, over the row numbers and the cells.
    EXPECT_EQ(frozen->geometry().top(), view->viewport()->geometry().top());
    // The overlay's cells begin where the main view's cells begin on screen, so the two line up
    // cell for cell.
    EXPECT_EQ(frozen->mapToGlobal(frozen->viewport()->pos()), view->viewport()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(frozen->verticalHeader()->width(), view->verticalHeader()->width());

    view->verticalScrollBar()->setValue(100);
    view->horizontalScrollBar()->setValue(5);
    QApplication::processEvents();
    // After the scroll, the first main-view row just below the band lies past row 100, while the
    // overlay still shows row 0.
    EXPECT_GT(view->rowAt(frozen->height()), 100);
    EXPECT_EQ(frozen->rowAt(0), 0);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 0);
    // The overlay follows the main view sideways but never down: its vertical bar stays at 0 and
    // its horizontal bar takes the main view's 5.
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 5);
    EXPECT_EQ(frozen->columnAt(0), view->columnAt(0));
    EXPECT_EQ(frozen->geometry().top(), view->viewport()->geometry().top());

    command("N210");
    QApplication::processEvents();
    // N210 reuses the same overlay object, now two rows high.
    ASSERT_EQ(overlay(), frozen);
    EXPECT_EQ(frozen->height(), 2 * view->rowHeight(0));
    EXPECT_EQ(frozen->rowAt(view->rowHeight(0)), 1);

    command("N79");
    QApplication::processEvents();
    EXPECT_EQ(overlay(), nullptr);
    // With the overlay gone the grid keeps one fixed row, row 0 with the column numbers.
    EXPECT_EQ(sheet->grid().fixedRows(), 1);
}

TEST_F(FrozenRows, FrozenRowsAreDrawnOnTheHeaderBackground)
{
    command("N80");
    QApplication::processEvents();
    // Emptying grid cell (2, 1) leaves overlay cell (0, 1) with only its background drawn.
    sheet->grid().setCell(2, 1, QString());
    QApplication::processEvents();
    const QImage image = overlay()->viewport()->grab().toImage();
    const QPoint empty = overlayCell(0, 1);
    EXPECT_EQ(image.pixelColor(empty.x(), empty.y()), overlay()->palette().color(QPalette::Button));
    // Makes sure the Button colour differs from an ordinary cell's background, so the check above
    // tells the two apart.
    EXPECT_NE(overlay()->palette().color(QPalette::Button), view->palette().color(QPalette::Base));
}

TEST_F(FrozenRows, ClickOnTheOverlaySelectsTheFrozenCell)
{
    command("N80");
    view->verticalScrollBar()->setValue(100);
    QApplication::processEvents();
    const int top = view->verticalScrollBar()->value();
    // Overlay cell (0, 2) is grid cell (3, 1), whose text r1c3 the editor then shows.
    QTest::mouseClick(overlay()->viewport(), Qt::LeftButton, {}, overlayCell(0, 2));
    EXPECT_EQ(sheet->grid().col(), 3);
    EXPECT_EQ(sheet->grid().row(), 1);
    EXPECT_EQ(mainGridState().t_ActiveRow, 1);
    EXPECT_EQ(sheet->cellEditor()->text(), u"r1c3");
    EXPECT_EQ(view->verticalScrollBar()->value(), top);  // the scrolled rows stay where they are
    EXPECT_TRUE(overlay()->selectionModel()->isSelected(view->model()->index(0, 2)));

    // Its row numbers take presses as the main view's numbers do: a plain click selects nothing, a
    // Ctrl+click selects the frozen row's cells, in the grid and on screen alike.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, overlay()->height() + 3));
    // A point 3 pixels below the band lands on a scrolled row, so the current cell leaves the
    // frozen row before the number clicks.
    ASSERT_GT(sheet->grid().row(), 100);
    const GridRect cell = sheet->grid().selection();
    QHeaderView* numbers = overlay()->verticalHeader();
    // y = 3 falls on the overlay's only row number, that of frozen row 1.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(numbers->width() / 2, 3));
    EXPECT_EQ(sheet->grid().selection(), cell);
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(numbers->width() / 2, 3));
    const GridRect row = sheet->grid().selection();
    EXPECT_EQ(sheet->grid().row(), 1);
    EXPECT_EQ(row.Left, 1);
    EXPECT_EQ(row.Top, 1);
    EXPECT_EQ(row.Bottom, 1);
    EXPECT_GE(row.Right, 3);
    // View columns 0 to Right − 1 are grid columns 1 to Right, so exactly Right cells are
    // selected, the last at model column Right − 1.
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), row.Right);
    EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(0, row.Right - 1)));
    EXPECT_EQ(view->verticalScrollBar()->value(), top);

    // The main view's keys move on from there into the scrolled rows, below the frozen one.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(sheet->grid().row(), 2);
    // Row 2, the first scrolled row, is placed below the band and not under it.
    EXPECT_GE(view->rowViewportPosition(1), overlay()->height());
}

TEST_F(FrozenRows, KeyboardMovesNeverHideTheCurrentCellUnderTheOverlay)
{
    command("N210");
    QApplication::processEvents();
    // The band is the depth in pixels the overlay covers at the top of the viewport.
    const int band = overlay()->height();
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(5, 1)).center());
    ASSERT_EQ(sheet->grid().row(), 6);
    view->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    // A current cell of the scrolled rows shows whole below the band; the frozen ones are on the overlay.
    const auto shown = [&] {
        const int row = sheet->grid().row() - 1;
        const int y = view->rowViewportPosition(row);
        // Grid row r is model row r − 1. Model rows 0 and 1 are frozen and count as shown; any
        // other must lie wholly between the band and the viewport's bottom.
        return row < 2 || (y >= band && y + view->rowHeight(row) <= view->viewport()->height());
    };
    // Back up from the first row below the band.
    view->setCurrentIndex(view->model()->index(view->rowAt(band), 1));
    // Each Up from the first row below the band must scroll before the current row slides under
    // the overlay; fifty presses reach past every scrolled row.
    for (int step = 0; step < 50; ++step) {
        QTest::keyClick(view, Qt::Key_Up);
        EXPECT_TRUE(shown()) << "row " << sheet->grid().row();
    }
    EXPECT_EQ(sheet->grid().row(), 1);  // the frozen rows are reached last
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageUp}) {
        QTest::keyClick(view, key);
        EXPECT_TRUE(shown()) << "row " << sheet->grid().row();
    }
}

TEST_F(FrozenRows, CommandScrollingCountsRowsBelowTheFrozenOnes)
{
    command("N210");
    QApplication::processEvents();
    const int band = overlay()->height();
    // The helpers count in grid numbers: with rows 1 and 2 frozen, the first row below the band is
    // 3.
    EXPECT_EQ(topRow(view), 3);
    const int visible = visibleRowCount(view);
    // Only the height below the band holds scrolled rows; a 480-pixel viewport with a 60-pixel
    // band and 30-pixel rows gives 14.
    EXPECT_EQ(visible, (view->viewport()->height() - band) / view->rowHeight(0));

    view->verticalScrollBar()->setValue(100);
    scrollRowIntoView(view, 50);
    EXPECT_EQ(topRow(view), 50);
    // Grid row 50 is model row 49, placed right at the band's lower edge.
    EXPECT_EQ(view->rowViewportPosition(49), band);
    scrollRowIntoView(view, 2);  // frozen: shown already
    EXPECT_EQ(topRow(view), 50);
    scrollRowIntoView(view, 50 + visible);
    // One row past the last visible one scrolls by exactly one row.
    EXPECT_EQ(topRow(view), 51);
    setTopRow(view, 1);
    EXPECT_EQ(topRow(view), 3);
    // A frozen row asked for as the top scrolls back to the start, where row 3 is the top scrolled
    // row.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST_F(FrozenRows, ColumnWidthsReachTheOverlay)
{
    command("N80");
    view->setColumnWidth(3, 77);
    // Section 0 is grid column 1; a width set through the header reaches the overlay as one set
    // through the view does.
    view->horizontalHeader()->resizeSection(0, 40);
    EXPECT_EQ(overlay()->columnWidth(3), 77);
    EXPECT_EQ(overlay()->columnWidth(0), 40);
    EXPECT_EQ(overlay()->columnWidth(1), view->columnWidth(1));
    // Widths set before the rows were frozen are taken too.
    command("N79");
    // Set while no overlay exists; the overlay built by the next N80 must take it.
    view->setColumnWidth(4, 55);
    command("N80");
    EXPECT_EQ(overlay()->columnWidth(4), 55);
    EXPECT_EQ(overlay()->columnWidth(3), 77);
}

TEST_F(FrozenRows, WheelAndRightClickOnTheOverlayTakeTheMainViewsPath)
{
    command("N80");
    view->verticalScrollBar()->setValue(50);
    QApplication::processEvents();
    QWheelEvent wheel(overlayCell(0, 1), overlay()->viewport()->mapToGlobal(overlayCell(0, 1)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(overlay()->viewport(), &wheel);
    // One wheel notch down on the overlay moves the main view's vertical bar by one, from 50 to
    // 51.
    EXPECT_EQ(view->verticalScrollBar()->value(), 51);
    QWidget* numbers = overlay()->verticalHeader()->viewport();
    QWheelEvent numbersWheel({5, 5}, numbers->mapToGlobal(QPoint(5, 5)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
    // The overlay's row numbers pass the wheel on the same way, from 51 to 52, while the overlay
    // itself stays on row 0.
    QApplication::sendEvent(numbers, &numbersWheel);
    EXPECT_EQ(view->verticalScrollBar()->value(), 52);
    EXPECT_EQ(overlay()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(overlay()->rowAt(0), 0);
    QTest::mouseClick(overlay()->viewport(), Qt::RightButton, {}, overlayCell(0, 4));
    // The right press selects grid cell (5, 1), the frozen cell under it, and scrolls nothing.
    EXPECT_EQ(sheet->grid().col(), 5);
    EXPECT_EQ(sheet->grid().row(), 1);
    EXPECT_EQ(view->verticalScrollBar()->value(), 52);
}

}  // namespace
