#include "mainwindow/row_marks.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/own_child.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/row_mark_commands.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

class RowMarksPanel : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    RowMarkCommands* commands = window.findChild<PeripheryCommands*>()->rowMarks();
    Sheets& model = window.sheetModel();

    void SetUp() override
    {
        window.show();
        StringGrid* g = model.GETActiveStringGrid();
        for (int r = 1; r <= 10; ++r)
            g->setCell(1, r, u"row "_qs + QString::number(r));
    }
    void press(const char* name)
    {
        auto* button = ownChild<QPushButton>(window, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The item `name` of the grid's right-click menu.
    void gridMenuItem(const char* name)
    {
        QWidget* cells = window.activeSheetView()->gridView()->viewport();
        rightClick(cells, QPoint(5, 5));
        clickMenuItem(*window.commands().menu(u"PopupMenu2"_qs), name);
    }
    QString counter() const { return ownChild<QLabel>(window, u"Label3"_qs)->text(); }
    QAction* toolButton53() const { return ownChild<QAction>(window, u"ToolButton53"_qs); }
};

TEST_F(RowMarksPanel, OpenMarkDeleteAndClose)
{
    EXPECT_FALSE(commands->isPanelOpen());
    QTest::mouseClick(ownChild<QToolButton>(window, u"ToolButton53"_qs), Qt::LeftButton);
    ASSERT_TRUE(commands->isPanelOpen());
    EXPECT_TRUE(toolButton53()->isChecked());
    EXPECT_TRUE(model.t_DODrawSelectedRows());
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");

    model.GETActiveStringGrid()->setSelection({1, 3, 2, 5});
    press("Button6");
    EXPECT_EQ(counter(), u"Строк отмечено: 3 (Ctrl+Click по строке)");
    press("Button8");
    EXPECT_EQ(host.messages.last(), u"Удалено: 3");
    EXPECT_EQ(model.GETActiveStringGrid()->cell(1, 3), u"row 6");
    // No current cell is left, and nothing typed in the editor could reach a cell: it is off, as after a load.
    EXPECT_FALSE(window.activeSheetView()->cellEditor()->isEnabled());
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");
    EXPECT_TRUE(ownChild<QPushButton>(window, u"Button8"_qs)->isEnabled());

    commands->toggleRowMark(2);
    gridMenuItem("N59");  // closes: all marks dropped
    EXPECT_FALSE(commands->isPanelOpen());
    EXPECT_FALSE(toolButton53()->isChecked());
    EXPECT_FALSE(isRowMarkShown(model, 0, 2));
    gridMenuItem("N59");
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");
}

TEST_F(RowMarksPanel, CtrlClickOpensThePanelAndMarksFollowTheSheet)
{
    commands->toggleRowMark(4);
    EXPECT_TRUE(commands->isPanelOpen());
    EXPECT_TRUE(isRowMarkShown(model, 0, 4));
    EXPECT_EQ(counter(), u"Строк отмечено: 1 (Ctrl+Click по строке)");

    // A new sheet gets its own marks; back on the first one its count shows again.
    QTest::mouseClick(ownChild<QToolButton>(window, u"ToolButton8"_qs), Qt::LeftButton);
    EXPECT_TRUE(model.t_SelectedRowsArray(1).rows.empty());
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");
    window.pageControl()->setCurrentIndex(0);
    EXPECT_EQ(counter(), u"Строк отмечено: 1 (Ctrl+Click по строке)");

    // ">" and "<" select the marked rows.
    commands->toggleRowMark(8);
    StringGrid* g = model.GETActiveStringGrid();
    g->setCurrentCell(1, 1);
    press("Button14");
    EXPECT_EQ(g->selection(), (GridRect{1, 4, 1, 4}));  // the row up to its last used column
    press("Button14");
    EXPECT_EQ(g->row(), 8);
    press("Button14");
    EXPECT_EQ(g->row(), 8);
    g->setCurrentCell(1, 8);
    press("Button15");
    EXPECT_EQ(g->row(), 4);

    press("Button9");
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");
    press("Button5");
    EXPECT_FALSE(commands->isPanelOpen());
}

// A command that puts other rows where the marked ones stood (the table turned) takes their marks
// away and says so; a deleted marked row only lowers the count, and the undo brings its mark back.
TEST_F(RowMarksPanel, MarksOfReplacedRowsGoWithAWord)
{
    StringGrid* g = model.GETActiveStringGrid();
    commands->toggleRowMark(4);
    commands->toggleRowMark(6);
    g->setCurrentCell(1, 4);
    QTest::mouseClick(ownChild<QToolButton>(window, u"ToolButton50"_qs), Qt::LeftButton);
    ASSERT_EQ(g->cell(1, 4), u"row 5");
    EXPECT_EQ(counter(), u"Строк отмечено: 1 (Ctrl+Click по строке)");
    EXPECT_TRUE(isRowMarkShown(model, 0, 5));
    QTest::mouseClick(ownChild<QToolButton>(window, u"ToolButton14"_qs), Qt::LeftButton);
    EXPECT_EQ(counter(), u"Строк отмечено: 2 (Ctrl+Click по строке)");
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();

    QTest::mouseClick(ownChild<QToolButton>(window, u"ToolButton12"_qs), Qt::LeftButton);
    ASSERT_EQ(g->cell(4, 1), u"row 4") << "the table was not turned";
    EXPECT_EQ(host.messages, QStringList{kRowMarksRenewed});
    EXPECT_EQ(counter(), u"Строк отмечено: 0 (Ctrl+Click по строке)");
}

}  // namespace
