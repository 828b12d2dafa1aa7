#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The program's own dialogs and progress window for the length of a test.
class ProgramHost {
public:
    explicit ProgramHost(QWidget* window) : host_(window) { setHost(&host_); }
    ~ProgramHost() { setHost(&previous_); }

private:
    QtHost host_;
    Host& previous_ = host();
};

// Answers the next file dialog as a user does: types `path` into it and presses Enter. The dialog runs
// a loop of its own, so the answer comes from a timer that fires inside it.
void answerFileDialog(QTimer& timer, const QString& path)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, path] {
        if (!qobject_cast<QFileDialog*>(activeTopLevel()))
            return;
        timer.stop();
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
        typeKeys(QStringLiteral("Return"));
    });
    timer.start(100);
}

using CellEditorAfterLoad = MainWindowOnDesktop;

// The cell editor has the keyboard when Ctrl+O opens a second file: the new sheet's editor follows its
// current cell, and typing into it edits that cell, undoably, instead of overwriting it.
TEST_F(CellEditorAfterLoad, ShowsTheCurrentCellAndEditsItUndoably)
{
    ProgramHost programHost(window.get());
    window->loadFiles({config.writeFile(QStringLiteral("first.csv"), "a1;a2\r\nb1;b2\r\n")});
    const QString second = config.writeFile(QStringLiteral("second.csv"), "q1;b\r\nc;d\r\n");
    clickCell(*window, 1, 2);
    CellEditorWidget* firstEditor = window->activeSheetView()->cellEditor();
    clickWidget(firstEditor);
    ASSERT_TRUE(waitFor([firstEditor] { return QApplication::focusWidget() == firstEditor; }));

    QTimer dialog;
    answerFileDialog(dialog, second);
    typeKeys(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(waitFor([this, &dialog] { return window->pageControl()->count() == 2 && !dialog.isActive(); }, 20000))
        << "the second file did not open";
    ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
    settle();

    SheetView* sheet = window->activeSheetView();
    StringGrid& grid = sheet->grid();
    CellEditorWidget* editor = sheet->cellEditor();
    ASSERT_EQ(grid.cell(1, 1), u"q1");
    // A load leaves no current cell: the editor is then disabled and empty, so a key typed now
    // writes no cell.
    ASSERT_EQ(grid.col(), -1);
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(editor->text(), u"");
    typeKeys(QStringLiteral("Z"));
    settle();
    EXPECT_EQ(grid.cell(1, 1), u"q1");
    EXPECT_EQ(grid.cell(2, 1), u"b");

    clickCell(*window, 1, 1);
    ASSERT_TRUE(waitFor([editor] { return editor->isEnabled() && editor->text() == u"q1"; }))
        << "the editor does not show the clicked cell";
    // Clicked below its one line, the caret goes to the end of the text.
    clickWidget(editor);
    ASSERT_TRUE(waitFor([editor] { return QApplication::focusWidget() == editor; }));
    typeKeys(QStringLiteral("Z"));
    EXPECT_TRUE(waitFor([&grid] { return grid.cell(1, 1) == u"q1Z"; })) << grid.cell(1, 1).toStdString();
    typeKeys(QStringLiteral("ctrl+z"));
    settle();
    typeKeys(QStringLiteral("ctrl+z"));
    settle();
    EXPECT_EQ(grid.cell(1, 1), u"q1") << "the editor's undo did not give the loaded text back";
    EXPECT_EQ(editor->text(), u"q1");
}

// The pixels of the current-cell mark's green on the screen in the number cell of grid row or
// column `number` (the row numbers when `orientation` is vertical).
int markPixels(QTableView* table, Qt::Orientation orientation, int number)
{
    QHeaderView* header = orientation == Qt::Vertical ? table->verticalHeader() : table->horizontalHeader();
    const int at = header->sectionViewportPosition(number - 1), size = header->sectionSize(number - 1);
    const QRect section = orientation == Qt::Vertical ? QRect(0, at, header->viewport()->width(), size)
                                                      : QRect(at, 0, size, header->viewport()->height());
    const QPoint topLeft = header->viewport()->mapToGlobal(section.topLeft());
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, topLeft.x(), topLeft.y(), section.width(), section.height())
                             .toImage();
    int pixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            pixels += shown.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
    return pixels;
}

using CurrentCellAfterLoad = MainWindowOnDesktop;

// A file opened into a blank sheet after a click on one of its cells, with the grid or the cell editor
// holding the keyboard, leaves no current cell: the grid, its view, the marks on the row and column
// numbers and the cell editor agree on it.
TEST_F(CurrentCellAfterLoad, TheReusedBlankSheetKeepsNoMarksOfTheCellClickedBefore)
{
    ProgramHost programHost(window.get());
    const QString file = config.writeFile(QStringLiteral("table.csv"), "a;b;c\r\nd;e;f\r\ng;h;i\r\n");
    for (const bool editorFocused : {false, true}) {
        SCOPED_TRACE(editorFocused ? "the cell editor has the keyboard" : "the grid has the keyboard");
        if (editorFocused) {
            runCommandByUser(*window, window->findChild<QAction*>(QStringLiteral("ToolButton8")));
            ASSERT_TRUE(waitFor([this] { return window->pageControl()->count() == 2; }));
        }
        const int tabs = window->pageControl()->count();
        SheetView* sheet = window->activeSheetView();
        QTableView* table = sheet->gridView();
        CellEditorWidget* editor = sheet->cellEditor();
        clickCell(*window, 2, 3);
        ASSERT_TRUE(waitFor([table] {
            return markPixels(table, Qt::Vertical, 3) > 0 && markPixels(table, Qt::Horizontal, 2) > 0;
        })) << "the clicked cell shows no marks to begin with";
        if (editorFocused) {
            clickWidget(editor);
            ASSERT_TRUE(waitFor([editor] { return QApplication::focusWidget() == editor; }));
        }

        QTimer dialog;
        answerFileDialog(dialog, file);
        typeKeys(QStringLiteral("ctrl+o"));
        const StringGrid& grid = sheet->grid();
        ASSERT_TRUE(waitFor([&grid, &dialog] { return grid.cell(1, 1) == u"a" && !dialog.isActive(); }, 20000))
            << "the file did not open into the blank sheet";
        ASSERT_EQ(window->pageControl()->count(), tabs);
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
        settle();

        EXPECT_LT(grid.row(), 1) << "a load leaves no current cell";
        EXPECT_FALSE(table->currentIndex().isValid()) << "the view keeps the cell clicked before";
        EXPECT_EQ(markPixels(table, Qt::Vertical, 3), 0) << "row 3 is still marked";
        EXPECT_EQ(markPixels(table, Qt::Horizontal, 2), 0) << "column 2 is still marked";
        EXPECT_FALSE(editor->isEnabled());

        // A click makes a cell current again, marks and all.
        clickCell(*window, 3, 2);
        EXPECT_TRUE(waitFor([table] {
            return markPixels(table, Qt::Vertical, 2) > 0 && markPixels(table, Qt::Horizontal, 3) > 0;
        }));
        EXPECT_EQ(editor->text(), u"f");
    }
}

}  // namespace
