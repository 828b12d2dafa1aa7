/*
 * Tests the sort panel on a sheet the fixture loads: a header row, then column 1 numbering each
 * row by its original position and column 2 holding the keys. run puts 2 in both spin boxes,
 * checks the radio button for a mode, types the value and clicks a button. The checks then read
 * the keys back, along with the range label, the sheet's HasChanges and HasSnapShot flags, and
 * what undo restores. Other tests cover range runs limited to their own sheet, placing the panel
 * at the current cell, Esc and Ctrl+Shift+click, and the title-comparison settings menu item.
 */
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"

#include "support/printers.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QApplication>
#include <QTest>

using namespace korvel;

namespace {

// The main window with a named, unchanged sheet whose column 2 holds the keys (row 1 the header);
// column 1 numbers the rows so that every row can be told apart.
class SortPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        panel = window.findChild<SortPanel*>(QStringLiteral("Panel7"));
        ASSERT_NE(panel, nullptr);
        // Each test starts with the panel opened the way its tool button opens it.
        panel->ToolButton30Click();
    }

    void load(const QStringList& keys)
    {
        StringGrid& SG = grid();
        // Clears both columns of the earlier case, so keys from one loop case of the same test
        // cannot linger below a shorter list.
        for (int r = 1; r < SG.rowCount(); ++r) {
            SG.setCell(1, r, QString());
            SG.setCell(2, r, QString());
        }
        SG.setCell(1, 1, QStringLiteral("id"));
        SG.setCell(2, 1, QStringLiteral("key"));
        for (int i = 0; i < keys.size(); ++i) {
            // Key i goes to row i+2, with that row number as its id; the third key lands in row 4
            // with id "4". After a sort, the id tells which key a row started with.
            SG.setCell(1, i + 2, QString::number(i + 2));
            SG.setCell(2, i + 2, keys[i]);
        }
        // Binding a file path to the active sheet gives it the name the tests assume.
        model().bindFile(model().GETActiveDataIndex(), QStringLiteral("/tmp/keys.csv"));
    }

    void run(int mode, const QString& value = {}, const char* button = "Button10")
    {
        // Both spin boxes are reset to 2 on every run, whatever a placement or an earlier run left
        // there.
        control<QSpinBox>("SpinEdit2")->setValue(2);
        control<QSpinBox>("SpinEdit3")->setValue(2);
        // Mode m checks RadioButton(m+2): mode 1 checks RadioButton3, and mode 11 checks
        // RadioButton13.
        control<QRadioButton>(QStringLiteral("RadioButton%1").arg(mode + 2).toLatin1().constData())->setChecked(true);
        control<QLineEdit>("Edit2")->setText(value);
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    QStringList keys(int rows)
    {
        QStringList out;
        // Reads column 2 from row 2 down, so keys(3) returns rows 2 to 4.
        for (int r = 2; r < rows + 2; ++r)
            out << grid().cell(2, r);
        return out;
    }

    template <typename T>
    T* control(const char* name)
    {
        T* found = panel->findChild<T*>(QString::fromLatin1(name));
        // EXPECT, not ASSERT, because gtest's ASSERT cannot be used in a function that returns a
        // value; a missing control fails the test and yields null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    Sheets& model() { return window.sheetModel(); }
    StringGrid& grid() { return *model().GETActiveStringGrid(); }
    QString label() { return control<QLabel>("Label7")->text(); }

    RecordingHost host;
    MainWindow window;
    SortPanel* panel = nullptr;
};

TEST_F(SortPanelFixture, ElevenModesOnTheExamples)
{
    struct Case {
        int mode;
        QStringList keys;
        QString value;
        QStringList sorted;
        QString range;
    };
    // A key that is only whitespace; in modes 3 and 4 it ends up last.
    const QString blank = QStringLiteral(" \r\n");
    // Each case gives the mode, the keys for rows 2 onward, the typed value, the expected order
    // and the label's row range. For example, mode 7 with " Red " moves the two keys containing
    // red, in any case, to rows 2-3 and keeps the rest after them.
    const Case cases[] = {
        {1, {"b", "B", "a", "A"}, {}, {"a", "A", "b", "B"}, "2-5"},
        {2, {"b", "a", "яблоко", "Арбуз"}, {}, {"яблоко", "Арбуз", "b", "a"}, "2-5"},
        {3, {"10 руб.", "9,5", blank, "1.200", "нет"}, {}, {"1.200", "9,5", "10 руб.", "нет", blank}, "2-6"},
        {4, {"10 руб.", "9,5", blank, "1.200", "нет"}, {}, {"10 руб.", "9,5", "1.200", "нет", blank}, "2-6"},
        {5, {"xab", "Abc", "", "ab"}, " AB ", {"ab", "Abc", "xab", ""}, "2-3"},
        {6, {"xab", "AB", "ab"}, "ab", {"AB", "ab", "xab"}, "2-3"},
        {7, {"blue", "Dark RED", "", "reddish"}, " Red ", {"Dark RED", "reddish", "blue", ""}, "2-3"},
        {8, {"b", "abab", "xab"}, "ab", {"abab", "xab", "b"}, "2-3"},
        {9, {"z", "ab", "c"}, "ab", {"c", "z", "ab"}, "2-3"},
        {10, {"zab", "y", "x"}, "ab", {"x", "y", "zab"}, "2-3"},
        {11, {"чайник синий", "кружка", "Синий чайник"}, "чайник синий", {"Синий чайник", "чайник синий", "кружка"}, "2-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // "b" and "B" compare equal in modes 1 and 2, so only the lower-cased order is checked.
        if (c.mode == 1 || c.mode == 2) {
            // Equal keys in either order: only the letter groups are fixed.
            load(c.keys);
            run(c.mode, c.value);
            const QStringList got = keys(int(c.keys.size()));
            for (int i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i].toLower(), c.sorted[i].toLower());
        } else {
            load(c.keys);
            run(c.mode, c.value);
            EXPECT_EQ(keys(int(c.keys.size())), c.sorted);
        }
        EXPECT_EQ(label(), QStringLiteral("Диапазон номеров строк полученной выборки: ") + c.range);
        // Each row moved whole and column 0 still numbers the rows.
        for (int r = 2; r < c.keys.size() + 2; ++r) {
            EXPECT_EQ(grid().cell(0, r), QString::number(r));
            const int from = grid().cell(1, r).toInt();
            EXPECT_EQ(grid().cell(2, r), c.keys[from - 2]);
        }
    }
}

TEST_F(SortPanelFixture, ASortTakesTheUndoCopyFirstAndMarksTheSheetChanged)
{
    load({"c", "a", "b"});
    grid().setCell(3, 3, QStringLiteral("edited before the sort"));
    // A direct setCell leaves HasChanges at "0"; only the sort sets it.
    EXPECT_EQ(model().data(0).HasChanges, u"0");
    run(1);
    EXPECT_EQ(keys(3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(model().data(0).HasChanges, u"1");
    EXPECT_EQ(model().data(0).HasSnapShot, u"1");
    // ToolButton14 undoes to the snapshot. Because the cell edited before the sort comes back, the
    // snapshot must be taken after that edit and before the rows move.
    clickToolButton(window, "ToolButton14");
    EXPECT_EQ(keys(3), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(grid().cell(3, 3), u"edited before the sort") << "undo gives back the table as it was just before";
}

TEST_F(SortPanelFixture, FilterWithoutValueChangesNothing)
{
    load({"b", "a"});
    // A value of spaces only counts as no value: nothing moves, the label shows N/A, and neither
    // flag is set.
    run(7, QStringLiteral("  "));
    EXPECT_EQ(keys(2), (QStringList{"b", "a"}));
    EXPECT_EQ(label(), u"Диапазон номеров строк полученной выборки: N/A");
    EXPECT_EQ(model().data(0).HasChanges, u"0");
    EXPECT_EQ(model().data(0).HasSnapShot, u"0");
}

TEST_F(SortPanelFixture, RangeRunWorksOnTheGatheredRowsOfItsOwnSheetOnly)
{
    load({"red 30", "blue", "red 10", "green", "red 20"});
    // Button12 before any gathering run leaves the order untouched.
    run(1, {}, "Button12");
    EXPECT_EQ(keys(5), (QStringList{"red 30", "blue", "red 10", "green", "red 20"})) << "no run yet";
    // Filtering on "red" gathers rows 2-4, and the three matching keys come out in ascending
    // order.
    run(7, QStringLiteral("red"));
    EXPECT_EQ(keys(5), (QStringList{"red 10", "red 20", "red 30", "blue", "green"}));
    EXPECT_EQ(label(), u"Диапазон номеров строк полученной выборки: 2-4");
    // Button12 re-sorts only the gathered rows 2-4, here in mode 2, and leaves blue and green in
    // place.
    run(2, {}, "Button12");
    EXPECT_EQ(keys(5), (QStringList{"red 30", "red 20", "red 10", "blue", "green"}));
    EXPECT_EQ(label(), u"Диапазон номеров строк полученной выборки: 2-4");

    // With a new blank sheet active, a range run is refused with kSortRangeOfOtherSheet, and the
    // new sheet keeps its cells and its unchanged flag.
    model().CreateBlankSheet();
    grid().setCell(2, 2, QStringLiteral("b"));
    grid().setCell(2, 3, QStringLiteral("a"));
    run(1, {}, "Button12");
    EXPECT_EQ(host.messages.last(), kSortRangeOfOtherSheet);
    EXPECT_EQ(grid().cell(2, 2), u"b");
    EXPECT_EQ(model().data(1).HasChanges, u"0");
}

TEST_F(SortPanelFixture, ToolButtonPlacesThePanelAtTheCurrentCellAndEscHidesIt)
{
    load({"b", "a"});
    // After the tool button opens the panel, SpinEdit2 takes the 3 of this current cell, while
    // SpinEdit3 stays at 2.
    grid().setCurrentCell(3, 1);
    panel->hide();
    clickToolButton(window, "ToolButton30");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(control<QSpinBox>("SpinEdit2")->value(), 3);
    EXPECT_EQ(control<QSpinBox>("SpinEdit3")->value(), 2) << "the header row stays in place";
    // Esc only reaches the grid once the main window is active and the grid has focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
    window.activeSheetView()->gridView()->setFocus();
    QTest::keyClick(window.activeSheetView()->gridView(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(SortPanelFixture, SettingsMenuShowsTheTitleComparisonSettings)
{
    QAction* item = window.findChild<QAction*>(QStringLiteral("N109"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u"Настройка функции ASC");
    clickMenuBarItem(window, "N109");
    auto* form47 = window.findChild<TitleCompareSettingsWindow*>(QStringLiteral("Form47"));
    ASSERT_NE(form47, nullptr);
    EXPECT_TRUE(form47->isVisible());
}

}  // namespace

namespace {

TEST_F(SortPanelFixture, CtrlShiftClickInTheGridPlacesThePanelAtTheCurrentCell)
{
    panel->hide();
    SheetView* view = window.activeSheetView();
    QTableView* table = view->gridView();
    table->setCurrentIndex(table->model()->index(4, 2));  // grid cell (3, 5)
    const QPoint at = table->visualRect(table->model()->index(4, 2)).center();
    // Ctrl+Shift with a left click on the cell's centre shows the hidden panel, and SpinEdit2
    // takes the cell's 3, as with the tool button.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, at);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(control<QSpinBox>("SpinEdit2")->value(), 3);
}

}  // namespace
