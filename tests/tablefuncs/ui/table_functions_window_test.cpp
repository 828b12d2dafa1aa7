/*
 * Tests the table-functions window over a bare Sheets model with one blank sheet, plus the
 * commands that open it from the main window. Each test fills rows from row 1, opens a page by its
 * 1-based function number with showPage, runs it with Button1, and checks the cells, the changed
 * mark, the snapshot twin that undo restores, and what the RecordingHost recorded. Stop tests hook
 * the host's pumps to press Button2 part way through a run. Highlighting writes a shared highlight
 * state, which the fixture resets when each test ends so none carries it into the next.
 */
#include "workbook/grid_hooks.h"
#include "workbook/highlight_state.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/own_child.h"
#include "mainwindow/ui/table_function_commands.h"
#include "storage/settings_registry.h"
#include "tablefuncs/ui/duplicate_key_rules_window.h"
#include "tablefuncs/ui/duplicate_viewer.h"
#include "tablefuncs/ui/duplicate_viewer_options_window.h"
#include "tablefuncs/ui/table_function_pages.h"
#include "tablefuncs/ui/table_functions_window.h"
#include "workbook/run_rows.h"
#include "workbook/sheets.h"

#include "support/item_click.h"
#include "support/user_input.h"
#include "support/printers.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace korvel {
namespace {

// Looks a widget up with ownChild and fails the test, naming the widget, when it is missing; the
// null is still returned to the caller.
template <typename T>
T* child(const QWidget& window, const char* name)
{
    T* w = ownChild<T>(window, QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The window over a model with one sheet holding `rows` from row 1.
class TableFunctionsWindowTest : public ::testing::Test {
protected:
    // The constructor body runs after every member, so the window already exists over the model
    // when the sheet is created; index is the sheet all helpers read.
    TableFunctionsWindowTest()
    {
        model.CreateBlankSheet();
        index = model.t_ActiveDataEntryIndex();
    }
    // highlightState() outlives each test; resetting it stops a highlighting run from leaking into
    // the next one.
    ~TableFunctionsWindowTest() override { ResetHighLightedRows(highlightState()); }

    StringGrid& grid() { return *model.grid(index); }
    // Each list is one row, starting at row 1; entry c goes to column c + 1.
    void fill(std::initializer_list<QStringList> rows)
    {
        int r = 1;
        for (const QStringList& cells : rows) {
            for (int c = 0; c < cells.size(); ++c)
                grid().setCell(c + 1, r, cells[c]);
            ++r;
        }
    }
    QStringList columnCells(int col, int last)
    {
        QStringList cells;
        for (int r = 1; r <= last; ++r)
            cells << grid().cell(col, r);
        return cells;
    }
    // function is 1-based: showPage(3) selects tab index 2.
    void runPage(int function)
    {
        window.showPage(function);
        QTest::mouseClick(child<QPushButton>(window, "Button1"), Qt::LeftButton);
    }

    RecordingHost host;
    Sheets model;
    int index = -1;
    TableFunctionsWindow window{model, nullptr};
};

TEST_F(TableFunctionsWindowTest, PagesHeaderAndDefaults)
{
    EXPECT_EQ(window.objectName(), u"Form11"_qs);
    auto* pages = child<QTabWidget>(window, "PageControl1");
    // Tabs are not named by index: index 8 is TabSheet12 and index 20 is TabSheet21.
    ASSERT_EQ(pages->count(), 21);
    EXPECT_EQ(pages->widget(8)->objectName(), u"TabSheet12"_qs);
    EXPECT_EQ(pages->tabText(8), u"Объединить столбцы с одинаковыми именами"_qs);
    EXPECT_EQ(pages->widget(20)->objectName(), u"TabSheet21"_qs);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(window, "SpinEdit1")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(window, "SpinEdit2")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(window, "SpinEdit9")->maximum(), 888888888);
    EXPECT_FALSE(child<QPushButton>(window, "Button2")->isEnabled());
    EXPECT_TRUE(child<QProgressBar>(window, "Gauge1")->isHidden());
    EXPECT_EQ(child<QLineEdit>(window, "Edit15")->text(), u"[URL]?page={num}"_qs);
    EXPECT_EQ(child<QsciScintilla>(window, "SynEdit1")->text(), u"{CELL(1)}"_qs);
    EXPECT_EQ(defaultColourWords().split(u'\n').size(), 88);
    EXPECT_TRUE(child<QCheckBox>(window, "CheckBox5")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(window, "Edit8")->toolTip().startsWith(u"через запятую"_qs));
    EXPECT_EQ(window.duplicateViewerOptions()->objectName(), u"Form44"_qs);
    EXPECT_EQ(window.duplicateKeyRules()->objectName(), u"Form51"_qs);
}

TEST_F(TableFunctionsWindowTest, SettingsTagsAreRegistered)
{
    const QStringList tags = {
        u"F11_SPIN1"_qs,  u"F11_SPIN2"_qs,  u"F11_SPIN3"_qs,  u"F11_SPIN4"_qs,  u"F11_SPIN5"_qs,  u"F11_SPIN6"_qs,
        u"F11_SPIN7"_qs,  u"F11_SPIN16"_qs, u"F11_EDIT1"_qs,  u"F11_EDIT2"_qs,  u"F11_EDIT3"_qs,  u"F11_EDIT4"_qs,
        u"F11_EDIT5"_qs,  u"F11_EDIT6"_qs,  u"F11_EDIT7"_qs,  u"F11_EDIT8"_qs,  u"F11_EDIT9"_qs,  u"F11_EDIT11"_qs,
        u"F11_EDIT12"_qs, u"F11_EDIT14"_qs, u"F11_CHCK1"_qs,  u"F11_CHCK2"_qs,  u"F11_CHCK3"_qs,  u"F11_CHCK4"_qs,
        u"F11_CHCK5"_qs,  u"F11_CHCK6"_qs,  u"F11_CHCK7"_qs,  u"F11_CB9"_qs,    u"F11_CHCK10"_qs, u"F11_CB11"_qs,
        u"F11_RB2"_qs,    u"F11_M4"_qs,     u"F11_SE1"_qs,    u"F44_SPIN1"_qs,  u"F44_SPIN2"_qs,  u"F44_SPIN3"_qs,
        u"F51_SE1"_qs};
    for (const QString& tag : tags)
        EXPECT_NE(settingsRegistry().find(tag), nullptr) << tag.toStdString();
    // The duplicate mode: 1 simple, 2 highlighting, 3 title comparison.
    const SettingBinding* mode = settingsRegistry().find(u"F11_RB2"_qs);
    child<QRadioButton>(window, "RadioButton4")->setChecked(true);
    EXPECT_EQ(mode->read().value_or(QString()), u"3"_qs);
    mode->apply(u"2"_qs);
    EXPECT_TRUE(child<QRadioButton>(window, "RadioButton3")->isChecked());
}

TEST_F(TableFunctionsWindowTest, RunTakesTheSnapshotAndMarksTheSheet)
{
    fill({{"h"}, {"a"}, {"b"}});
    child<QLineEdit>(window, "Edit1")->setText(u"<"_qs);
    // Page 1 prefixes Edit1's text to column 1 from row 2, leaving the header: "a" becomes "<a".
    runPage(1);
    EXPECT_EQ(columnCells(1, 3), (QStringList{"h", "<a", "<b"}));
    EXPECT_EQ(model.data(index).HasChanges, u"1"_qs);
    // The twin keeps the cell as it was before the run, and ToolButton14Click puts that value
    // back.
    EXPECT_EQ(model.twin(index)->cell(1, 2), u"a"_qs);
    EXPECT_TRUE(child<QPushButton>(window, "Button1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "Button2")->isEnabled());
    EXPECT_TRUE(child<QProgressBar>(window, "Gauge1")->isHidden());
    EXPECT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid().cell(1, 2), u"a"_qs);
}

TEST_F(TableFunctionsWindowTest, StopButtonEndsTheRunPartWay)
{
    grid().setRowCount(501);
    for (int r = 1; r <= 500; ++r)
        grid().setCell(1, r, u"x"_qs);
    child<QLineEdit>(window, "Edit1")->setText(u"+"_qs);
    window.showPage(1);
    RecordingHost stopping;
    // The run pumps before it starts and every 100 rows (and more often should the machine stall it);
    // the stop comes at the third pump, in the middle of the run.
    int doneAtStop = -1;
    stopping.onPump = [&] {
        if (stopping.pumps == 3) {
            // Counted before the click, so the checks below can show the run halted right there.
            doneAtStop = int(columnCells(1, 500).count(u"+x"_qs));
            QTest::mouseClick(ownChild<QPushButton>(window, u"Button2"_qs), Qt::LeftButton);
        }
    };
    QTest::mouseClick(child<QPushButton>(window, "Button1"), Qt::LeftButton);
    ASSERT_GT(doneAtStop, 0);
    // Rows 2 to 1 + doneAtStop were rewritten and the next row was not, so nothing ran after the
    // stop.
    EXPECT_EQ(grid().cell(1, 2), u"+x"_qs);
    EXPECT_EQ(grid().cell(1, 1 + doneAtStop), u"+x"_qs);
    EXPECT_EQ(grid().cell(1, 2 + doneAtStop), u"x"_qs);
    EXPECT_EQ(grid().cell(1, 500), u"x"_qs);
    EXPECT_TRUE(child<QPushButton>(window, "Button1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "Button2")->isEnabled());
    EXPECT_EQ(model.data(index).HasChanges, u"1"_qs);
    // Undo restores the snapshot taken before the partial run.
    EXPECT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid().cell(1, 2), u"x"_qs);
}

// One row whose cell holds a list of 300,000 words takes a good part of a second: a stop pressed
// before it acts right after it, not 100 rows later.
TEST_F(TableFunctionsWindowTest, StopActsRightAfterASlowRow)
{
    constexpr int kLast = 150;
    // Rows 2 to 150 hold "a, a", which page 3 reduces to "a"; row 3 alone is then overwritten with
    // the 300,000-word list.
    grid().setRowCount(kLast + 1);
    for (int r = 2; r <= kLast; ++r)
        grid().setCell(1, r, u"a, a"_qs);
    QStringList words;
    for (int i = 0; i < 300'000; ++i)
        words << u"w"_qs + QString::number(i);
    grid().setCell(1, 3, words.join(u", "_qs));
    window.showPage(3);
    RecordingHost stopping;
    // The stop is pressed at the first pump after row 2 has its result.
    stopping.onPump = [&] {
        // The enabled check keeps the hook from clicking once the run has ended.
        if (grid().cell(1, 2) == u"a" && child<QPushButton>(window, "Button2")->isEnabled())
            QTest::mouseClick(child<QPushButton>(window, "Button2"), Qt::LeftButton);
    };
    QTest::mouseClick(child<QPushButton>(window, "Button1"), Qt::LeftButton);
    EXPECT_EQ(grid().cell(1, 2), u"a"_qs);
    // Row 3 may or may not finish; every row after it must keep its input.
    for (int r = 4; r <= kLast; ++r)
        ASSERT_EQ(grid().cell(1, r), u"a, a"_qs) << "row " << r << " was processed after the stop";
}

TEST_F(TableFunctionsWindowTest, GeneratedNamesUpdateTheEndField)
{
    fill({{"a"}});
    child<QSpinBox>(window, "SpinEdit4")->setValue(5);
    child<QSpinBox>(window, "SpinEdit6")->setValue(1);
    // With SpinEdit4 at 5, column 1 of row 1 gets "5", "a" ends up in column 2, and SpinEdit6 is
    // raised from 1 to 5.
    runPage(11);
    EXPECT_EQ(child<QSpinBox>(window, "SpinEdit6")->value(), 5);
    EXPECT_EQ(grid().cell(1, 1), u"5"_qs);
    EXPECT_EQ(grid().cell(2, 1), u"a"_qs);
}

TEST_F(TableFunctionsWindowTest, DescriptionsListInvalidRows)
{
    // Row 2's kind is empty: it is listed as row 2, counted in Label62, and column 1 stays empty,
    // while row 3 gets "Lamp x"; the header row 1 is untouched.
    fill({{"", "name", "kind"}, {"", "Chair", ""}, {"", "Lamp", "x"}});
    child<QsciScintilla>(window, "SynEdit1")->setText(u"{CELL(2)} {CELL(3)}"_qs);
    runPage(15);
    EXPECT_EQ(child<QLabel>(window, "Label62")->text(), u"1"_qs);
    EXPECT_EQ(child<QListWidget>(window, "ListBox3")->item(0)->text(), u"2"_qs);
    EXPECT_EQ(columnCells(1, 3), (QStringList{"", "", "Lamp x"}));
}

// The rows of the invalid descriptions are listed; a duplicate removal then closes up the rows: a click on
// the listed row says the table changed instead of selecting the row that now holds another product.
TEST_F(TableFunctionsWindowTest, InvalidDescriptionRowsAreNotSelectedAfterTheRowsMove)
{
    // Rows 2 and 3 share key k1; row 4 (Lamp, empty kind) is the one invalid description.
    fill({{"key", "name", "kind"}, {"k1", "Chair", "wood"}, {"k1", "Chair", "wood"}, {"k2", "Lamp", ""},
          {"k3", "Desk", "oak"}});
    child<QsciScintilla>(window, "SynEdit1")->setText(u"{CELL(2)} {CELL(3)}"_qs);
    window.show();
    runPage(15);
    auto* list = child<QListWidget>(window, "ListBox3");
    ASSERT_EQ(list->count(), 1);
    ASSERT_EQ(list->item(0)->text(), u"4"_qs);
    clickItem(list, 0);
    EXPECT_EQ(grid().selection().Top, 4) << "a click on the listed row selects it";

    runPage(7);  // the simple removal: row 3 goes, the lamp moves up to row 3
    ASSERT_EQ(grid().cell(2, 4), u"Desk"_qs);
    window.showPage(15);
    // The selection is set to row 1 first, so a top of 1 afterwards shows the click selected
    // nothing.
    grid().setSelection({1, 1, 1, 1});
    clickItem(list, 0);
    EXPECT_EQ(host.messages.last(), kRowsChangedSinceRun);
    EXPECT_EQ(grid().selection().Top, 1) << "the row now holding another product was selected";
}

TEST_F(TableFunctionsWindowTest, HighlightingListsGroupsWithoutChangingTheSheet)
{
    // "x" and "X" make one group, rows 2 and 4; "y" stands alone.
    fill({{"key", "note"}, {"x", ""}, {"y", ""}, {"X", ""}});
    child<QRadioButton>(window, "RadioButton3")->setChecked(true);
    int repaints = 0;
    // Counts the grid repaint requests: one when highlighting starts and one when it ends.
    window.setRepaintGrid([&repaints] { ++repaints; });
    runPage(7);
    EXPECT_EQ(model.data(index).HasChanges, u"0"_qs);
    EXPECT_EQ(model.data(index).HasSnapShot, u"0"_qs);
    EXPECT_TRUE(highlightState().t_HighlightRows);
    EXPECT_EQ(highlightState().t_RowsToHighLight, (QList<int>{2, 4}));
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(child<QLabel>(window, "Label38")->text(), u"Разных дублей/всего дублей: 1/2 >>>"_qs);
    EXPECT_FALSE(window.duplicateViewer()->isHidden());
    auto* groups = child<QListWidget>(window, "ListBox1");
    ASSERT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->item(0)->text(), u"x"_qs);
    auto* rows = child<QListWidget>(window, "ListBox2");
    ASSERT_EQ(rows->count(), 2);

    // Space writes the note quoting the chosen row into the other rows, with undo and the changed mark.
    window.duplicateViewerOptions()->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(2);
    rows->setCurrentRow(0);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(columnCells(2, 4), (QStringList{"note", "", "", "Дубль с: x"}));
    EXPECT_EQ(model.data(index).HasChanges, u"1"_qs);
    EXPECT_EQ(model.twin(index)->cell(2, 4), QString());

    // Another page ends the highlighting.
    child<QTabWidget>(window, "PageControl1")->setCurrentIndex(0);
    EXPECT_FALSE(highlightState().t_HighlightRows);
    EXPECT_EQ(repaints, 2);
}

TEST_F(TableFunctionsWindowTest, DuplicateNoteOnlyInTheSheetItWasFoundIn)
{
    fill({{"key"}, {"x"}, {"x"}});
    child<QRadioButton>(window, "RadioButton3")->setChecked(true);
    runPage(7);
    // A second sheet is created and the window told of it; highlighting ends, yet Space still
    // writes into the sheet the duplicates came from, which is active again, and not into the new
    // one.
    const int other = model.CreateBlankSheet();
    window.sheetsChanged();
    EXPECT_FALSE(highlightState().t_HighlightRows);
    auto* rows = child<QListWidget>(window, "ListBox2");
    rows->setCurrentRow(0);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), index);
    EXPECT_EQ(grid().cell(2, 3), u"Дубль с: x");
    EXPECT_EQ(model.grid(other)->cell(2, 3), QString());
}

TEST_F(TableFunctionsWindowTest, DuplicateModesAndLog)
{
    window.showPage(7);
    // RadioButton4, the title comparison mode, disables Edit14; RadioButton2, the simple mode,
    // enables it.
    child<QRadioButton>(window, "RadioButton4")->click();
    EXPECT_FALSE(child<QLineEdit>(window, "Edit14")->isEnabled());
    child<QRadioButton>(window, "RadioButton2")->click();
    EXPECT_TRUE(child<QLineEdit>(window, "Edit14")->isEnabled());
    // A stored mode (a loaded project, the reset) sets up the page as a click does.
    settingsRegistry().find(u"F11_RB2"_qs)->apply(u"3"_qs);
    EXPECT_FALSE(child<QLineEdit>(window, "Edit14")->isEnabled());
    settingsRegistry().find(u"F11_RB2"_qs)->apply(u"1"_qs);
    EXPECT_TRUE(child<QLineEdit>(window, "Edit14")->isEnabled());
    window.Label51Click();
    EXPECT_EQ(host.messages.last(), u"Сначала выполните функцию удаления дублей (ASC)"_qs);

    // "a" and "A " match once case and the trailing space are ignored, so one row goes and "b"
    // moves up, leaving row 4 empty.
    fill({{"h"}, {"a"}, {"A "}, {"b"}});
    runPage(7);
    EXPECT_EQ(host.messages.last(), u"Удалено: 1!"_qs);
    EXPECT_EQ(columnCells(1, 4), (QStringList{"h", "a", "b", ""}));
}

TEST_F(TableFunctionsWindowTest, GroupLinksTakeNoSnapshot)
{
    fill({{"name", "url", "count"}, {"Chairs", "http://s/c", "13"}});
    // The links are built from Edit15's pattern with the row's url cell in place of [URL] and go
    // to the clipboard alone, so the sheet gets neither the changed mark nor a snapshot.
    child<QSpinBox>(window, "SpinEdit9")->setValue(0);
    runPage(16);
    EXPECT_EQ(host.clipboard, u"[GROUP]:Chairs\r\nhttp://s/c?page=1\r\nhttp://s/c?page=2"_qs);
    EXPECT_EQ(model.data(index).HasChanges, u"0"_qs);
    EXPECT_EQ(model.data(index).HasSnapShot, u"0"_qs);
}

TEST_F(TableFunctionsWindowTest, DoubleClickColumnOnlyWhileShown)
{
    // takeColumn refuses while the window is hidden; once it is shown the column number goes into
    // SpinEdit1.
    EXPECT_FALSE(window.takeColumn(4));
    window.showPage(3);
    EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 2);
    EXPECT_TRUE(window.takeColumn(4));
    EXPECT_EQ(child<QSpinBox>(window, "SpinEdit1")->value(), 4);
}

TEST(TableFunctionCommands, MenuItemsAndToolButtonOpenThePages)
{
    RecordingHost host;
    MainWindow main;
    auto* commands = main.findChild<TableFunctionCommands*>();
    ASSERT_NE(commands, nullptr);
    TableFunctionsWindow* form11 = commands->tableFunctions();
    for (const char* name : {"CSV3", "N50", "N115", "ToolButton6"})
        EXPECT_TRUE(main.commands().action(QLatin1String(name))->isEnabled()) << name;
    main.show();
    // N50 opens the window on function 7 and ToolButton6 keeps it there; the grid hooks switch the
    // page and pass a column only until the window closes.
    clickToolButtonMenuItem(main, "N50");
    EXPECT_TRUE(form11->isVisible());
    EXPECT_EQ(form11->activeFunction(), 7);
    clickToolButton(main, "ToolButton6");
    EXPECT_EQ(form11->activeFunction(), 7);
    mainGridHooks().showTableFunctionsPage(21);
    EXPECT_EQ(form11->activeFunction(), 21);
    EXPECT_TRUE(mainGridHooks().tableFunctionsTakesColumn(3));
    EXPECT_EQ(ownChild<QSpinBox>(*form11, u"SpinEdit1"_qs)->value(), 3);
    form11->close();
    EXPECT_FALSE(mainGridHooks().tableFunctionsTakesColumn(5));
}

}  // namespace
}  // namespace korvel
