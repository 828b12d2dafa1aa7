/*
 * Exercises the main window's sheet page and two control helpers against real widgets. The first
 * three tests go from the active SheetView to its StringGrid, cell editor and table model and
 * check that they stay in step: the model shows the grid without its numbering row and column, a
 * selection loads the editor, and typing writes the grid and marks the sheet changed. The helper
 * tests drive a QsciScintilla search with a RecordingHost that records the question and answers
 * it, and a list with a line edit.
 */
#include "mainwindow/ui/cell_editor_widget.h"
#include "workbook/ui/grid_model.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"
#include "workbook/ui/control_helpers.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace korvel;

namespace {

TEST(MainWindow, StartsWithOneUnnamedSheet)
{
    MainWindow w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u"KORVEL 2.098");
    auto* pages = w.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), u"Unnamed.csv");
    SheetView* sheet = w.activeSheetView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grid().colCount(), 33);
    EXPECT_EQ(sheet->grid().rowCount(), 33);
    QTableView* view = sheet->gridView();
    // The grid's row and column 0 hold the numbering, so the model shows 32 of 33 rows, numbered
    // from 1.
    EXPECT_EQ(view->model()->rowCount(), 32);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), u"1");
    EXPECT_EQ(view->model()->headerData(31, Qt::Vertical).toString(), u"32");
}

TEST(MainWindow, SelectingShowsTheCellAndTypingWritesIt)
{
    MainWindow w;
    w.show();
    SheetView* sheet = w.activeSheetView();
    sheet->grid().setCell(2, 3, u"Ёлка"_qs);
    QTableView* view = sheet->gridView();
    // Model row 2, column 1 is grid column 2, row 3: both are shifted by the numbering row and
    // column.
    view->setCurrentIndex(view->model()->index(2, 1));  // grid cell (2, 3)
    EXPECT_EQ(sheet->cellEditor()->text(), u"Ёлка");
    EXPECT_TRUE(sheet->cellEditor()->isEnabled());
    EXPECT_EQ(sheet->grid().col(), 2);
    EXPECT_EQ(sheet->grid().row(), 3);

    SheetDataEntry& state = w.sheetModel().data(w.sheetModel().t_ActiveDataEntryIndex());
    sheet->cellEditor()->setFocus();
    // The caret goes to the end so the typed "!" is appended.
    sheet->cellEditor()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(sheet->cellEditor(), QStringLiteral("!"));
    EXPECT_EQ(sheet->grid().cell(2, 3), u"Ёлка!");
    EXPECT_EQ(view->model()->data(view->model()->index(2, 1)).toString(), u"Ёлка!");
    EXPECT_EQ(state.HasChanges, u"1");

    // Text set from code is no edit.
    state.HasChanges = u"0"_qs;
    // Text set from code must neither mark a change nor reach the grid.
    sheet->cellEditor()->setEditorText(u"code"_qs);
    EXPECT_EQ(state.HasChanges, u"0");
    EXPECT_EQ(sheet->grid().cell(2, 3), u"Ёлка!");
}

TEST(MainWindow, ModelFollowsGridGrowth)
{
    MainWindow w;
    SheetView* sheet = w.activeSheetView();
    sheet->grid().setRowCount(1000);
    EXPECT_EQ(sheet->gridView()->model()->rowCount(), 999);
    sheet->grid().setColCount(5);
    EXPECT_EQ(sheet->gridView()->model()->columnCount(), 4);
}

TEST(ControlHelpers, EditorSearchAsksOnceToRestart)
{
    RecordingHost host;
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setText(QStringLiteral("ёж ab ёж"));
    MakeSynEditSearch_NEW(&editor, QStringLiteral("ЁЖ"), false, true);
    EXPECT_EQ(editor.selectedText(), u"ёж");
    MakeSynEditSearch_NEW(&editor, QStringLiteral("ЁЖ"), true, true);
    EXPECT_EQ(editor.selectedText(), u"ёж");
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(index, 8);
    MakeSynEditSearch_NEW(&editor, QStringLiteral("ЁЖ"), true, true);  // after the last: asks, No
    // The host answers No, so the search does not restart and no text stays selected.
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("Произвести поиск от начала текста?")});
    EXPECT_FALSE(editor.hasSelectedText());
}

TEST(ControlHelpers, ListAndEditHelpers)
{
    QListWidget list;
    EXPECT_EQ(GetFirstAndSplitToLB(QStringLiteral("a;\r\n\r\nb"), QStringLiteral("{br}"), &list), u"a");
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.isHidden());
    EXPECT_EQ(list.currentRow(), 0);
    // With an empty separator the list is emptied and hidden and the trimmed text comes back.
    EXPECT_EQ(GetFirstAndSplitToLB(QStringLiteral(" t "), QString(), &list), u"t");
    EXPECT_TRUE(list.isHidden());
    EXPECT_EQ(list.count(), 0);

    QLineEdit edit(QStringLiteral(" 7 "));
    // A number with blanks around it is rewritten trimmed; text that is no number is left as it
    // is.
    IncDecEditIntValue(&edit, 1, 7, true);
    EXPECT_EQ(edit.text(), u"7");
    edit.setText(QStringLiteral("abc"));
    IncDecEditIntValue(&edit, 1, 7, true);
    EXPECT_EQ(edit.text(), u"abc");
}

}  // namespace
