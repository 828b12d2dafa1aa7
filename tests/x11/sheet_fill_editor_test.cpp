#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTabWidget>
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
    EXPECT_TRUE(waitFor([&grid] { return grid.cell(1, 1) == u"q1Z"; }, 3000)) << grid.cell(1, 1).toStdString();
    typeKeys(QStringLiteral("ctrl+z"));
    settle();
    typeKeys(QStringLiteral("ctrl+z"));
    settle();
    EXPECT_EQ(grid.cell(1, 1), u"q1") << "the editor's undo did not give the loaded text back";
    EXPECT_EQ(editor->text(), u"q1");
}

}  // namespace
