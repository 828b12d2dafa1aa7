/*
 * Drives the fill commands through the real main window and checks what they do to sheet 0.
 * Palette swatches and buttons colour or clear cells, ToolButton69 moves to the next empty cell,
 * ToolButton64 and ToolButton65 narrow and widen columns, N118 colours a cell, and the fill map
 * draws the grid and scrolls it on a press. Each test reaches the FillCommands child that SetUp
 * finds by object name, acts through a click or a direct call, then reads colours back from the
 * sheet's colour overlay.
 */
#include "workbook/grid_hooks.h"
#include "workbook/highlight_state.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/fill_map_window.h"
#include "mainwindow/ui/fill_palette_window.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/colour_overlay.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

class FillCommandsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // highlightState() is shared across tests; a default HighlightState here and in TearDown
        // keeps one test's highlighting from reaching the next.
        highlightState() = HighlightState{};
        window.show();
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        fill = window.findChild<FillCommands*>(QStringLiteral("FillCommands"));
        ASSERT_NE(fill, nullptr);
        model().bindFile(0, QStringLiteral("/tmp/fill.csv"));
    }
    void TearDown() override { highlightState() = HighlightState{}; }

    Sheets& model() { return window.sheetModel(); }
    StringGrid& grid() { return *model().grid(0); }
    // Takes row before column, the reverse of StringGrid::setCell. The selection {1, 2, 2, 3}
    // spans columns 1 to 2 of rows 2 to 3, so color(2, 1) and color(3, 2) are two of its corners.
    int color(int row, int col) { return overlayColor(model().colors(0), row, col); }

    // Declared before the window, so it is built first and destroyed last; the tests read the
    // messages it records.
    RecordingHost host;
    MainWindow window;
    FillCommands* fill = nullptr;
};

TEST_F(FillCommandsFixture, PaletteSwatchesFillTheSelectionAndTheButtonsClearOrFillEmptyCells)
{
    FillPaletteWindow* palette = fill->paletteWindow();
    // ToolButton70 shows the palette; its swatches then act on the selection set next.
    clickToolButton(window, "ToolButton70");
    EXPECT_TRUE(palette->isVisible());
    grid().setSelection({1, 2, 2, 3});
    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Panel9")), Qt::LeftButton);
    EXPECT_EQ(color(2, 1), 5);
    EXPECT_EQ(color(3, 2), 5);
    EXPECT_EQ(model().data(0).HasChanges, u"1");
    // Panel5 sets colour 0, the same value read once the right press takes the fill off.
    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Panel5")), Qt::LeftButton);
    EXPECT_EQ(color(3, 2), 0);
    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Panel4")), Qt::LeftButton);
    palette->hide();
    // The right button on the tool button takes the fill off the selection without the palette.
    QTest::mousePress(window.findChild<QToolButton*>(QStringLiteral("ToolButton70")), Qt::RightButton);
    // The press takes the fill off without showing the palette that was hidden just before.
    EXPECT_EQ(color(2, 1), 0);
    EXPECT_FALSE(palette->isVisible());

    model().bindFile(0, QStringLiteral("/tmp/fill.csv"));
    // A fill set straight through the model gives Button1 something to clear, and clearing it must
    // set the change mark.
    model().ColorizeSGCells(4, 4, 7, false);
    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_TRUE(model().colors(0).empty());
    EXPECT_EQ(model().data(0).HasChanges, u"1") << "clearing all fill is a change the save must write";

    grid().setCell(1, 1, QStringLiteral("h"));
    grid().setCell(1, 2, QStringLiteral("x"));
    grid().setCell(2, 2, QStringLiteral("y"));
    palette->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(1);
    // With SpinEdit1 at 1, Button3 colours cells (1, 2) and (2, 2), which hold x and y; color()
    // reads them as row 2, columns 1 and 2.
    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Button3")), Qt::LeftButton);
    EXPECT_EQ(color(2, 1), 2);
    EXPECT_EQ(color(2, 2), 2);

    QTest::mouseClick(palette->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    // Button2 leaves only a message, checked by its opening words.
    EXPECT_TRUE(host.messages.last().startsWith(u"Так как у ячеек компонента таблицы нет свойств цвета"));
}

TEST_F(FillCommandsFixture, NextEmptyCellMovesTheSelectionAndTheMarkers)
{
    // Column 2 holds text in rows 1 to 4 and 6, so the first empty cell below row 1 is row 5.
    for (int r = 1; r <= 4; ++r)
        grid().setCell(2, r, QStringLiteral("v%1").arg(r));
    grid().setCell(2, 6, QStringLiteral("v6"));
    grid().setCurrentCell(2, 1);
    clickToolButton(window, "ToolButton69");
    EXPECT_EQ(grid().selection(), (GridRect{2, 5, 2, 5}));
    EXPECT_EQ(mainGridState().t_ActiveRow, 5);
    EXPECT_EQ(mainGridState().t_ActiveColumn, 2);
    EXPECT_TRUE(window.activeSheetView()->cellEditor()->isEnabled());
    // From the last row there is no row below, so the current row stays.
    grid().setCurrentCell(2, grid().rowCount() - 1);
    fill->ToolButton69Click();
    EXPECT_EQ(grid().row(), grid().rowCount() - 1) << "nothing below the last row";
}

TEST_F(FillCommandsFixture, CollapseAndExpandTheSelectedColumns)
{
    QTableView* view = window.activeSheetView()->gridView();
    grid().setSelection({2, 1, 3, 4});
    fill->ToolButton64Click();
    // View column n shows grid column n + 1: the selection over grid columns 2 and 3 narrows view
    // columns 1 and 2 to 3 pixels, while view column 0 keeps 150.
    EXPECT_EQ(view->columnWidth(0), 150);
    EXPECT_EQ(view->columnWidth(1), 3);
    EXPECT_EQ(view->columnWidth(2), 3);
    grid().setSelection({3, 1, 3, 1});
    // Widening only grid column 3 brings back view column 2 and leaves grid column 2 narrow.
    fill->ToolButton65Click();
    EXPECT_EQ(view->columnWidth(1), 3);
    EXPECT_EQ(view->columnWidth(2), 150);
}

TEST_F(FillCommandsFixture, SmallerValuesMenuItem)
{
    grid().setCell(2, 1, QStringLiteral("5"));
    grid().setCell(3, 1, QStringLiteral("7"));
    grid().setCurrentCell(2, 1);
    QAction* item = window.findChild<QAction*>(QStringLiteral("N118"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u"Подсветка меньших значений");
    clickMenuBarItem(window, "N118");
    // The current cell (2, 1), read here as row 1, column 2, gets colour 3.
    EXPECT_EQ(color(1, 2), 3);
    EXPECT_EQ(model().data(0).HasChanges, u"1");
}

TEST_F(FillCommandsFixture, FillMapIsBuiltForTheActiveGridAndAPressScrollsTheGrid)
{
    grid().setRowCount(400);
    // Row r gets text in column 1 + r % 3: row 1 in column 2, row 2 in column 3, row 3 in column
    // 1.
    for (int r = 1; r < 300; ++r)
        grid().setCell(1 + r % 3, r, QStringLiteral("x"));
    FillMapWindow* map = fill->mapWindow();
    clickToolButton(window, "ToolButton72");
    EXPECT_TRUE(map->isVisible());
    QTest::mouseClick(map->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // The map's last row and column are the last ones holding text, 299 and 3, not the grid's 400
    // rows.
    EXPECT_EQ(map->map().lastRow, 299);
    EXPECT_EQ(map->map().lastCol, 3);
    const int cw = map->t_CWidth();
    EXPECT_GT(cw, 1);
    QWidget* canvas = map->findChild<QWidget*>(QStringLiteral("Image1"));
    ASSERT_NE(canvas, nullptr);
    // One pixel of canvas height per row, so 299 rows give a height of 299.
    EXPECT_EQ(canvas->height(), 299);
    const QImage picture = canvas->grab(QRect(0, 0, canvas->width(), 10)).toImage();
    // Each column is a band cw pixels wide; x = cw + 1 falls in column 2's band, filled on row 1,
    // and x = 1 in column 1's, empty on row 1.
    EXPECT_EQ(picture.pixelColor(cw + 1, 0), QColor(0, 128, 0)) << "row 1 is filled in column 2";
    EXPECT_EQ(picture.pixelColor(1, 0), QColor(Qt::white));

    QTableView* view = window.activeSheetView()->gridView();
    QCoreApplication::processEvents();  // the view takes in its 399 rows
    // Pixel row y stands for grid row y + 1, so a press at y = 119 puts row 120 at the top; the
    // 400 rows include row 0, which the view does not show.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(cw + 2, 119));

    EXPECT_EQ(topRow(view), 120);
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 41), canvas->mapToGlobal(QPointF(4, 41)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    // By the same y + 1 rule, the pointer at y = 41 shows row 42 in Label1.
    EXPECT_EQ(map->findChild<QLabel*>(QStringLiteral("Label1"))->text(), u"42");
}

}  // namespace
