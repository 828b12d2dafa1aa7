/*
 * Tests how sheets are drawn by grabbing the grid view's viewport or header viewports as images
 * and checking single pixels. The pixels show colour overlays, the selection border, highlighted
 * and current rows, the column frame, row marks and fill statistics in the header. The global
 * highlight state is reset before and after each fixture test, so flags set by one test do not
 * leak into another. A separate test draws the same texts through a plain view and through the
 * sheet's cell delegate, and compares them cell by cell. It uses a proxy style to count how much
 * text the delegate lays out.
 */
#include "workbook/grid_hooks.h"
#include "workbook/highlight_state.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_drawing.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/ui/grid_model.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/user_input.h"
#include "support/window_controls.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace korvel;

namespace {

// The main window's first sheet rendered to an image; the highlight state is reset around each test.
class SheetDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        highlightState() = HighlightState{};
        window.show();
        view = window.activeSheetView()->gridView();
        // Column 2, row 3 holds a product name. Several tests colour this cell, and the statistics
        // test counts its row.
        grid().setCell(2, 3, QStringLiteral("Чайник"));
    }
    void TearDown() override { highlightState() = HighlightState{}; }

    StringGrid& grid() { return *window.sheetModel().grid(0); }
    // The rectangle of grid cell (col, row) in the view's viewport.
    QRect cell(int col, int row) { return view->visualRect(view->model()->index(row - 1, col - 1)); }
    // Grabs the whole viewport on every call, so each check reflects the state at that moment. For
    // example, after HasColors is set to "0" the next grab no longer shows the fill.
    QColor pixel(QPoint at) { return view->viewport()->grab().toImage().pixelColor(at); }
    QColor headerPixel(QHeaderView* header, QPoint at) { return header->viewport()->grab().toImage().pixelColor(at); }

    RecordingHost host;
    MainWindow window;
    QTableView* view = nullptr;
};

TEST_F(SheetDrawing, OverlayFillShowsOnlyWhileTheSheetHasColours)
{
    // Moves the current cell far from the coloured cell, so the current-row and selection drawing
    // does not cover the fill.
    grid().setCurrentCell(5, 10);
    // The cell checked is column 2, row 3, so the first two arguments are row 3 then column 2.
    window.sheetModel().ColorizeSGCells(3, 2, 4, false);
    const QRect r = cell(2, 3);
    const QPoint inside(r.right() - 3, r.center().y());
    EXPECT_EQ(pixel(inside), QColor(255, 255, 0));
    EXPECT_EQ(pixel(QPoint(r.left() + 1, r.top() + 1)), QColor(255, 255, 0)) << "filled edge to edge";
    // The cell to the right, column 3 of the same row, is not filled. Only the named cell is
    // coloured.
    EXPECT_NE(pixel(QPoint(cell(3, 3).center().x(), r.center().y())), QColor(255, 255, 0));

    // Turning the sheet's HasColors flag off hides the overlay while the colour stays stored. The
    // next grab shows no yellow.
    window.sheetModel().data(0).HasColors = QStringLiteral("0");
    EXPECT_NE(pixel(inside), QColor(255, 255, 0));
}

TEST_F(SheetDrawing, SelectedFilledCellHasABlueBorder)
{
    window.sheetModel().ColorizeSGCells(3, 2, 2, false);
    grid().setSelection({2, 3, 2, 3});
    const QRect r = cell(2, 3);
    EXPECT_EQ(pixel(QPoint(r.left() + 1, r.top() + 1)), QColor(0, 0, 255));
    EXPECT_EQ(pixel(QPoint(r.right() - 1, r.bottom() - 1)), QColor(0, 0, 255));
    // Inside the border the selected filled cell shows (192, 220, 192) rather than the fill
    // colour.
    EXPECT_EQ(pixel(QPoint(r.right() - 4, r.center().y())), QColor(192, 220, 192));
}

TEST_F(SheetDrawing, HighlightedRowAndCurrentRowMarkers)
{
    HighlightState& state = highlightState();
    HighlightSheetRows(state, 0, grid(), {5});
    mainGridState().t_ActiveRow = 7;
    mainGridState().t_ActiveColumn = 2;
    const QRect row5 = cell(3, 5), row7 = cell(3, 7), row6 = cell(3, 6);
    const int x = row5.center().x();
    // For a highlighted row, the outermost pixel line at top and bottom is (166, 202, 240) and the
    // next line in is blue.
    EXPECT_EQ(pixel(QPoint(x, row5.top())), QColor(166, 202, 240));
    EXPECT_EQ(pixel(QPoint(x, row5.top() + 1)), QColor(0, 0, 255));
    EXPECT_EQ(pixel(QPoint(x, row5.bottom() - 1)), QColor(0, 0, 255));
    EXPECT_EQ(pixel(QPoint(x, row5.bottom())), QColor(166, 202, 240));
    // The current row, 7, has (166, 206, 166) markers on its top and bottom edges. Row 6 next to
    // it does not.
    EXPECT_EQ(pixel(QPoint(x, row7.top())), QColor(166, 206, 166));
    EXPECT_EQ(pixel(QPoint(x, row7.bottom())), QColor(166, 206, 166));
    EXPECT_NE(pixel(QPoint(x, row6.top())), QColor(166, 206, 166));

    QHeaderView* rows = view->verticalHeader();
    // Header sections count from 0, so section 6 is row 7 and column section 1 is column 2, the
    // active column set above.
    const int y7 = rows->sectionViewportPosition(6);
    EXPECT_EQ(headerPixel(rows, QPoint(0, y7 + 3)), QColor(0, 128, 0)) << "the row number cell is framed";
    QHeaderView* cols = view->horizontalHeader();
    EXPECT_EQ(headerPixel(cols, QPoint(cols->sectionViewportPosition(1) + 3, 0)), QColor(0, 128, 0));
}

// The duplicates of the table-functions page are highlighted; the simple removal on the same page then
// closes up the rows: the highlights go with the rows they named, where they stayed on the rows that
// now hold other products.
TEST_F(SheetDrawing, DuplicateHighlightsGoWhenTheirRowsMove)
{
    // Row 1 holds the column title. "Стул" repeats at rows 2 and 4, and these are the only
    // duplicates.
    const QStringList keys{"Артикул", "Стул", "Стол", "Стул", "Шкаф", "Полка"};
    for (int row = 1; row <= keys.size(); ++row)
        grid().setCell(1, row, keys[row - 1]);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    runByUser(window, "N50");
    auto* form11 = window.findChild<QWidget*>(QStringLiteral("Form11"));
    ASSERT_TRUE(form11 && form11->isVisible());
    const auto highlighted = [this](int row) {
        const QRect r = cell(1, row);
        // A highlighted row shows blue one pixel below the top of its column 1 cell, as in the
        // highlighted-row test above.
        return pixel(QPoint(r.center().x(), r.top() + 1)) == QColor(0, 0, 255);
    };
    // A click on a mode's round button.
    const auto choose = [form11](const char* mode) {
        auto* button = child<QRadioButton>(*form11, mode);
        // Clicks 8 pixels from the left edge, on the round indicator rather than the label.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        ASSERT_TRUE(button->isChecked()) << mode;
    };
    choose("RadioButton3");
    QTest::mouseClick(child<QPushButton>(*form11, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(highlighted(2) && highlighted(4) && !highlighted(3)) << "the duplicates are not highlighted";

    choose("RadioButton2");
    QTest::mouseClick(child<QPushButton>(*form11, "Button1"), Qt::LeftButton);
    // Row 5's "Шкаф" has moved up to row 4, so the second "Стул" row was removed. Row 2 keeps
    // "Стул" but is no longer a duplicate, so no row should stay highlighted.
    ASSERT_EQ(grid().cell(1, 4), u"Шкаф"_qs) << "the duplicate row was not removed";
    for (int row = 2; row <= 6; ++row)
        EXPECT_FALSE(highlighted(row)) << "row " << row << " holding " << grid().cell(1, row).toStdString();
}

TEST_F(SheetDrawing, ColumnFrameRowMarksAndFillStatistics)
{
    grid().setCell(1, 1, QStringLiteral("Название"));
    grid().setCell(1, 2, QStringLiteral("x"));
    HighlightState& state = highlightState();
    state.t_HighLightColumn = true;
    state.t_ColumnToHL = 3;
    state.rowMarkShown = [](int sheet, int row) { return sheet == 0 && row == 4; };
    const QRect c3 = cell(3, 2), r4 = cell(1, 4);
    // The highlighted column 3 is framed in (128, 128, 255) on its left and right edges.
    EXPECT_EQ(pixel(QPoint(c3.left(), c3.center().y())), QColor(128, 128, 255));
    EXPECT_EQ(pixel(QPoint(c3.right(), c3.center().y())), QColor(128, 128, 255));
    EXPECT_EQ(pixel(QPoint(r4.center().x(), r4.top() + 2)), QColor(255, 0, 0));
    EXPECT_EQ(pixel(QPoint(r4.center().x(), r4.bottom() - 2)), QColor(255, 0, 0));

    auto* fill = window.findChild<FillCommands*>(QStringLiteral("FillCommands"));
    ASSERT_NE(fill, nullptr);
    fill->ToolButton68Click();
    EXPECT_EQ(state.t_SGHeaderCaptionsArray.value(0), u"2");  // rows 2 and 3 hold products
    // Column 1 has a value in one of the two product rows (row 2's "x"). The caption shows 1 / 2
    // followed by the title from row 1.
    EXPECT_EQ(state.t_SGHeaderCaptionsArray.value(1), u"1 / 2 Название");
    QHeaderView* cols = view->horizontalHeader();
    // The green pixel in column header section 0 shows only while statistics are shown. It is gone
    // after hideStatistics.
    EXPECT_EQ(headerPixel(cols, QPoint(cols->sectionViewportPosition(0) + 31, cols->height() / 2)), QColor(0, 255, 0));
    fill->hideStatistics();
    EXPECT_NE(headerPixel(cols, QPoint(cols->sectionViewportPosition(0) + 31, cols->height() / 2)), QColor(0, 255, 0));
}

// Keeps the length of the longest text it is asked to draw in a cell.
class TextLengthStyle final : public QProxyStyle {
public:
    // Records the longest text handed to an item-view cell draw, then draws as usual. Because the
    // member is mutable it can be updated inside the const override.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            longest = std::max(longest, qstyleoption_cast<const QStyleOptionViewItem*>(option)->text.size());
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable qsizetype longest = 0;
};

// A view set up as a sheet's grid is, without its headers, with columns 40, 150 and 600 pixels wide.
void setUpGridView(QTableView& view, QAbstractItemModel* model, QStyle* style)
{
    // Both views are set up the same way, with the same fixed row height, no wrapping, hidden
    // headers and the same column widths and size. That is what lets their pixels be compared cell
    // by cell.
    view.setStyle(style);
    view.setModel(model);
    view.setWordWrap(false);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.verticalHeader()->hide();
    view.horizontalHeader()->hide();
    const int widths[] = {40, 150, 600};
    for (int c = 0; c < 3; ++c)
        view.setColumnWidth(c, widths[c]);
    view.resize(900, 700);
    view.show();
}

TEST(SheetCellText, DrawsLongCellsFromTheirStartAsTheWholeTextWouldShow)
{
    // This test builds its own views without the fixture, so it resets the shared highlight state
    // and the active cell itself. That way no highlight or current-row marker appears in the sheet
    // view.
    highlightState() = HighlightState{};
    mainGridState().t_ActiveRow = mainGridState().t_ActiveColumn = 0;
    const QString words = QStringLiteral("Куртка зимняя с капюшоном, размер 48 ").repeated(100);
    const QStringList texts{
        QString(),
        QStringLiteral("Чайник"),
        words,
        QString(3000, u'x'),
        words + QStringLiteral("\nвторая строка"),
        QStringLiteral("коротко\n") + words,
        QStringLiteral("строка\n").repeated(10),
        QStringLiteral("\nпосле пустой первой строки"),
        QStringLiteral("один\r\nдва"),
        QStringLiteral("tab\there ") + words,
        QStringLiteral("и\u0306").repeated(2000),         // й with a combining mark
        QStringLiteral("שלום עולם ").repeated(300),     // right to left
        words.repeated(12),                             // beyond the model's display text
        words + u'\n',
        QStringLiteral("\n\n\n\nx") + words,
        QStringLiteral("ab\n").repeated(400),
        QStringLiteral("а") + QChar(QChar::LineSeparator) + words,
    };
    // The plain model holds each text in full, which gives the reference drawing for the same
    // cell.
    QStandardItemModel whole(int(texts.size()), 3);
    // Grid cells are addressed from 1. Text r goes to grid row r+1, columns 1 to 3, which appear
    // as model index (r, 0..2).
    StringGrid grid(4, int(texts.size()) + 1);
    for (int r = 0; r < texts.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            whole.setItem(r, c, new QStandardItem(texts[r]));
            grid.setCell(c + 1, r + 1, texts[r]);
        }
    }
    GridModel model(grid);
    TextLengthStyle plainStyle, sheetStyle;
    QTableView plain, sheet;
    setUpGridView(plain, &whole, &plainStyle);
    setUpGridView(sheet, &model, &sheetStyle);
    // Only the sheet view gets the sheet's delegate. Any pixel difference in a cell comes from how
    // that delegate draws text.
    sheet.setItemDelegate(sheetCellDelegate());

    const QImage expected = plain.viewport()->grab().toImage();
    const QImage drawn = sheet.viewport()->grab().toImage();
    // Equal image sizes are needed before cells cut from both images at the same rectangles can be
    // compared.
    ASSERT_EQ(drawn.size(), expected.size());
    for (int r = 0; r < texts.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRect cell = sheet.visualRect(model.index(r, c));
            EXPECT_EQ(drawn.copy(cell), expected.copy(cell)) << "row " << r << ", column " << c;
        }
    }
    // The texts reach several thousand characters, yet the delegate must never pass more than 3000
    // characters of any cell to the style.
    EXPECT_LE(sheetStyle.longest, 3000) << "the style laid out more than the cells show";

    // A cell of megabytes draws from its start alone.
    grid.setCell(2, 1, QStringLiteral("Описание товара ").repeated(300000));
    // Resets the count so the next grab measures only this redraw with the multi-megabyte cell.
    sheetStyle.longest = 0;
    (void)sheet.viewport()->grab();
    // A count above 0 shows the huge cell was still drawn. The upper bound shows only its start
    // was laid out.
    EXPECT_GT(sheetStyle.longest, 0);
    EXPECT_LE(sheetStyle.longest, 3000);
}

}  // namespace
