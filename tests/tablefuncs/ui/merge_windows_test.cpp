/*
 * Drives the table-merge window (Form41) and its two child windows, manual matching (Form49) and
 * header transfer (Form64), through a real MainWindow, plus the title-compare settings window that
 * Form41 reads. Each test gets a fresh RecordingHost, TempConfig and MainWindow, and SetUp opens
 * Form41 through the "CSV5" menu item. Tests fill the active sheet's grid and Form41's added table
 * directly, then act through clicks, key presses, spin boxes and memo text. They check grid cells,
 * list texts, mark vectors and the messages the host recorded. Controls are found by object name,
 * so renaming a control in a form breaks these lookups.
 */
#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/merge_commands.h"
#include "storage/settings_registry.h"
#include "tablefuncs/ui/header_transfer_window.h"
#include "tablefuncs/ui/manual_matching_window.h"
#include "tablefuncs/ui/merge_table_window.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/colour_overlay.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "support/user_input.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <functional>

using namespace korvel;

namespace {

template <typename T>
T* child(const QWidget& window, const char* name)
{
    // Form49 and Form64 are children of Form41 and reuse its control names.
    T* w = ownChild<T>(window, QLatin1String(name));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; on a miss the failure names the control and the caller still gets null.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(const QWidget& window, const char* button)
{
    // Left-clicks the named push button, so the window's handler runs as it would for the user.
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

void pressKey(QListWidget* list, Qt::Key key)
{
    // A key press and release sent to the list itself; Space only acts in these tests after a
    // current row has been set.
    QTest::keyClick(list, key);
}

// Members are built in declaration order, so host and dir exist before the window, and form41 is
// bound only after window is built; destruction runs the other way.
class MergeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        clickMenuBarItem(window, "CSV5");
        // ASSERT aborts the test if Form41 is not exposed within kSharedWaitMs, since every test
        // below works inside it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form41, kSharedWaitMs));
    }
    Sheets& model() { return window.sheetModel(); }
    // The sheet whose tab is current; tests that add a sheet switch back to index 0 so this stays
    // the first sheet.
    StringGrid& grid() { return *model().GETActiveStringGrid(); }
    int sheet() { return model().GETActiveDataIndex(); }
    void setRow(StringGrid& g, int row, const QStringList& cells)
    {
        // Columns start at 1, leaving column 0 alone; {"a","b"} for row 2 sets (1,2)="a" and
        // (2,2)="b".
        for (int c = 0; c < cells.size(); ++c)
            g.setCell(c + 1, row, cells[c]);
    }
    QStringList row(int r, int first, int last)
    {
        QStringList cells;
        // Reads columns first through last inclusive, so row(2, 1, 3) gives three cells.
        for (int c = first; c <= last; ++c)
            cells << grid().cell(c, r);
        return cells;
    }
    QStringList listTexts(const char* name, QWidget& w)
    {
        QStringList texts;
        auto* list = child<QListWidget>(w, name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    // A reference into the window's MergeCommands; it stays valid only as long as window lives.
    MergeTableWindow& form41 = *window.findChild<MergeCommands*>()->mergeTable();
};

TEST_F(MergeWindowsTest, CommandsShowTheWindowAndEscCloses)
{
    EXPECT_EQ(form41.objectName(), u"Form41");
    EXPECT_EQ(form41.windowTitle(), u"Добавить данные из другой таблицы");
    EXPECT_EQ(form41.manualMatching()->objectName(), u"Form49");
    EXPECT_EQ(form41.headerTransfer()->objectName(), u"Form64");
    form41.activateWindow();
    // The Escape key goes to the focus widget, so Form41 must be the active window first; the
    // fallback sends it to Form41 when nothing has focus.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form41; }, kSharedWaitMs));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form41, Qt::Key_Escape);
    EXPECT_FALSE(form41.isVisible());
    clickToolButton(window, "ToolButton61");
    EXPECT_TRUE(form41.isVisible());
    click(form41, "Button5");
    EXPECT_TRUE(form41.manualMatching()->isVisible());
}

TEST_F(MergeWindowsTest, LoadsTheAddedTableWithTheAlternativeOptionsAndMapsByTheLists)
{
    // The comma separator must be set in the alternative CSV options before loading; otherwise
    // "sku,price,stock" would not split into three columns.
    window.findChild<FileCommands*>()->altOptionsDialog()->findChild<QLineEdit*>(u"Edit1"_qs)->setText(u","_qs);
    const QString file = dir.writeFile(u"supplier.csv"_qs, "sku,price,stock\r\nA1,10,5\r\nb2,20,\r\n");
    form41.loadAddedTable(file);
    // Loaded rows and columns start at 1: row 1 holds the headers and column 1 the sku, so "10" is
    // at column 2, row 2.
    EXPECT_EQ(form41.addedTable().cell(2, 2), u"10"_qs);
    setRow(grid(), 1, {u"Артикул"_qs, u"Цена"_qs, u""_qs});
    setRow(grid(), 2, {u"a1"_qs, u"1"_qs});
    setRow(grid(), 3, {u"B2"_qs, u"2"_qs});
    setRow(grid(), 4, {u"c3"_qs, u"3"_qs});
    QTest::mouseClick(child<QToolButton>(form41, "ToolButton1"), Qt::LeftButton);
    // The main sheet's empty third header gives no list entry here.
    EXPECT_EQ(listTexts("ListBox1", form41), (QStringList{u"Артикул"_qs, u"Цена"_qs}));
    EXPECT_EQ(listTexts("ListBox2", form41), (QStringList{u"sku"_qs, u"price"_qs, u"stock"_qs}));

    // Space with an item chosen in each list writes the mapping line and marks both columns.
    auto* mainList = child<QListWidget>(form41, "ListBox1");
    auto* addedList = child<QListWidget>(form41, "ListBox2");
    mainList->setCurrentRow(1);
    addedList->setCurrentRow(1);
    // The second item in each list is column 2 on both sides. In a mapping line the added column
    // comes first and the main column second, as "3-1" and "5-4" show in later tests.
    pressKey(addedList, Qt::Key_Space);
    auto* memo = child<QPlainTextEdit>(form41, "Memo1");
    EXPECT_EQ(memo->toPlainText(), u"2-2"_qs);
    EXPECT_EQ(form41.mainMarks(), (std::vector<int>{0, 1}));
    // The mark vectors are zero-based per list item, so column 2 is index 1.
    EXPECT_EQ(form41.addedMarks(), (std::vector<int>{0, 1, 0}));
    memo->appendPlainText(u"3-3o"_qs);
    // Editing the memo text alone refreshes the marks; "3-3o" marks added column 3 with its suffix
    // as written.
    EXPECT_EQ(form41.addedMarks(), (std::vector<int>{0, 1, 1}));
    emit addedList->itemDoubleClicked(addedList->item(2));
    EXPECT_EQ(child<QSpinBox>(form41, "SpinEdit1")->value(), 3);
    // Double-clicking an added header puts its column number into the added key spin box; the test
    // then sets sku, column 1, as the key.
    child<QSpinBox>(form41, "SpinEdit1")->setValue(1);

    child<QCheckBox>(form41, "CheckBox3")->setChecked(true);
    click(form41, "Button1");
    ASSERT_FALSE(host.messages.isEmpty());
    // Both supplier keys match although their case differs ("A1" against "a1", "b2" against "B2");
    // the unmatched main row "c3" adds nothing.
    EXPECT_EQ(host.messages.last(), u"Всего строк добавляемой таблицы обработано: 2\r\nСовпало по ключевым "
                                    u"столбцам: 2\r\nСтрок добавлено в низ таблицы: 0"_qs);
    // The stock value 5 reaches column 3 through "3-3o"; row 3 stays empty there because the
    // supplier's stock cell was empty.
    EXPECT_EQ(row(2, 1, 3), (QStringList{u"a1"_qs, u"1"_qs, u"5"_qs}));  // "2-2" keeps the filled price
    EXPECT_EQ(row(3, 1, 3), (QStringList{u"B2"_qs, u"2"_qs, u""_qs}));
    EXPECT_EQ(overlayColor(model().colors(sheet()), 2, 3), 5);
    EXPECT_FALSE(child<QWidget>(form41, "Gauge1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(form41, "Button1")->isEnabled());
    // After the run the gauge is hidden and Button1 is enabled again, and the sheet is flagged as
    // changed.
    EXPECT_EQ(model().data(sheet()).HasChanges, u"1"_qs);

    clickToolButton(window, "ToolButton14");  // undo
    // One undo reverts the merge's write to row 2's stock cell.
    EXPECT_EQ(grid().cell(3, 2), u""_qs);
}

TEST_F(MergeWindowsTest, KeyColumnsAndTheMappingLineSelectColumns)
{
    StringGrid& added = form41.addedTable();
    setRow(added, 1, {u"a"_qs, u"b"_qs, u"c"_qs});
    setRow(added, 2, {u"1"_qs, u"2"_qs, u"3"_qs});
    setRow(added, 3, {u"4"_qs, u"5"_qs, u"6"_qs});
    setRow(grid(), 1, {u"x"_qs, u"y"_qs});
    setRow(grid(), 2, {u"1"_qs, u"2"_qs});
    auto* addedKey = child<QSpinBox>(form41, "SpinEdit1");
    addedKey->setValue(2);
    // A key column selects that column from row 2 down to the last row, one column wide: here
    // column 2, rows 2 to 3. A value of 0 clears it.
    EXPECT_EQ(added.selection(), (GridRect{2, 2, 2, 3}));
    addedKey->setValue(0);
    EXPECT_TRUE(added.selection().isEmpty());
    child<QSpinBox>(form41, "SpinEdit2")->setValue(2);
    EXPECT_EQ(grid().selection(), (GridRect{2, 2, 2, 2}));

    auto* memo = child<QPlainTextEdit>(form41, "Memo1");
    memo->setPlainText(u"3-1\n2 - 2"_qs);
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
    // Putting the cursor on the line "3-1" selects added column 3 and main column 1, each from row
    // 1 to its last row.
    EXPECT_EQ(added.selection(), (GridRect{3, 1, 3, added.rowCount() - 1}));
    EXPECT_EQ(grid().selection(), (GridRect{1, 1, 1, grid().rowCount() - 1}));
    cursor.movePosition(QTextCursor::End);
    // The last line is "2 - 2"; spaced that way it counts as a line that is not two numbers.
    memo->setTextCursor(cursor);  // a line that is not two numbers clears both
    EXPECT_TRUE(added.selection().isEmpty());
    EXPECT_TRUE(grid().selection().isEmpty());
}

TEST_F(MergeWindowsTest, ReadsTheAscSettingsWindow)
{
    auto* form47 = window.findChild<TitleCompareSettingsWindow*>();
    child<QSpinBox>(*form47, "SpinEdit1")->setValue(2);
    // Form41 reads the settings window's values when asked, so a change there shows at once with
    // no reopening.
    EXPECT_EQ(form41.settings().asc.MinWordsToMatch, 2);
    QTest::mouseClick(child<QWidget>(form41, "Label5"), Qt::LeftButton);
    // The Label5 click opens the title-compare settings window.
    EXPECT_TRUE(form47->isVisible());
}

TEST_F(MergeWindowsTest, TakesTheActiveSheetAsTheAddedTable)
{
    grid().setRowCount(40);
    setRow(grid(), 39, {u"x"_qs, u"y"_qs});
    click(form41, "Button4");
    // Button4 copies the whole active sheet, all 40 rows, and column 0 of the copy holds each
    // row's number ("39" for row 39).
    EXPECT_EQ(form41.addedTable().rowCount(), 40);
    EXPECT_EQ(form41.addedTable().cell(2, 39), u"y"_qs);
    EXPECT_EQ(form41.addedTable().cell(0, 39), u"39"_qs);
}

TEST_F(MergeWindowsTest, StoredTags)
{
    const std::pair<QString, QString> stored[] = {
        {u"F41_M1"_qs, u"2-3\r\n4-5o"_qs}, {u"F41_E1"_qs, u"{br}"_qs}, {u"F41_RB1"_qs, u"2"_qs},
        {u"F41_SPIN1"_qs, u"3"_qs},        {u"F41_SPIN2"_qs, u"4"_qs},  {u"F41_SPIN3"_qs, u"0"_qs},
        {u"F41_SPIN4"_qs, u"2"_qs},        {u"F41_CB1"_qs, u"1"_qs},    {u"F41_CB2"_qs, u"1"_qs},
        {u"F41_CB3"_qs, u"1"_qs}};
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        b->apply(value);
        // Each tag must read back exactly as it was applied, which shows the control held the
        // value.
        EXPECT_EQ(b->read().value_or(u"<none>"_qs), value) << tag.toStdString();
    }
    const TableMergeSettings s = form41.settings();
    // The stored "\r\n" line breaks come back from the memo as "\n".
    EXPECT_EQ(s.mapping, u"2-3\n4-5o"_qs);
    EXPECT_EQ(s.separator, u"{br}"_qs);
    EXPECT_TRUE(s.byTitles);
    // The four spin tags map in order to the added key column, the main key column, the added
    // header rows and the main header rows.
    EXPECT_EQ(std::tuple(s.addedKeyColumn, s.mainKeyColumn, s.addedHeaderRows, s.mainHeaderRows),
              std::tuple(3, 4, 0, 2));
    EXPECT_TRUE(s.appendToCells && s.prependToCells && s.appendRows && s.highlight);
    EXPECT_EQ(settingsRegistry().find(u"F41_CB5"_qs), nullptr);  // highlighting is not stored
}

TEST_F(MergeWindowsTest, ManualMatchingRanksAndCopies)
{
    StringGrid& added = form41.addedTable();
    setRow(added, 1, {u"Название"_qs, u"Цена"_qs});
    setRow(added, 2, {u"Кружка белая"_qs, u"100"_qs});
    setRow(added, 3, {u"Кружка 300 мл | синяя"_qs, u"300"_qs});
    setRow(added, 4, {u"Тарелка"_qs, u"50"_qs});
    setRow(grid(), 1, {u"Товар"_qs, u"Цена"_qs});
    setRow(grid(), 2, {u"Кружка белая 300 мл"_qs});
    setRow(grid(), 3, {u"Ложка"_qs});
    ManualMatchingWindow& form49 = *form41.manualMatching();
    form49.show();
    click(form49, "Button3");  // nothing chosen yet
    // Button3 with no item chosen in both lists only shows this hint.
    EXPECT_EQ(host.messages.last(), u"Сначала выделите соответствующие элементы в первом и втором списке."_qs);

    click(form49, "Button1");
    click(form49, "Button2");
    auto* mainList = child<QListWidget>(form49, "ListBox2");
    // The main list holds the main sheet's column-1 titles below the header row.
    EXPECT_EQ(listTexts("ListBox2", form49), (QStringList{u"Кружка белая 300 мл"_qs, u"Ложка"_qs}));
    QTest::mouseClick(mainList->viewport(), Qt::LeftButton, {}, mainList->visualItemRect(mainList->item(0)).center());
    EXPECT_EQ(child<QLabel>(form49, "Label6")->text(), u"Кружка белая 300 мл"_qs);
    // Each entry is the added table's row number, a "|" and the title; row 3 ranks before row 2,
    // and "Тарелка", sharing no word with the chosen title, is left out.
    EXPECT_EQ(listTexts("ListBox1", form49), (QStringList{u"3|Кружка 300 мл | синяя"_qs, u"2|Кружка белая"_qs}));

    auto* addedList = child<QListWidget>(form49, "ListBox1");
    addedList->setCurrentRow(0);
    child<QPlainTextEdit>(form49, "Memo1")->setPlainText(u"2-2"_qs);
    pressKey(addedList, Qt::Key_Space);
    // The leading row number, not the title text, locates the added row, so the "|" inside "Кружка
    // 300 мл | синяя" does no harm; "2-2" copied its price 300 into main row 2.
    EXPECT_EQ(grid().cell(2, 2), u"300"_qs);  // the title with "|" found its row
    EXPECT_EQ(child<QLabel>(form49, "Label4")->text(), u"Данные вставлены в строки основной таблицы: 2"_qs);
    EXPECT_EQ(form49.doneMarks(), (std::vector<int>{1, 0}));
    pressKey(mainList, Qt::Key_Space);
    // A Space in the main list clears the done mark the copy set on its item.
    EXPECT_EQ(form49.doneMarks(), (std::vector<int>{0, 0}));
}

TEST_F(MergeWindowsTest, HeaderTransferWritesNamesAndMappingLines)
{
    StringGrid& added = form41.addedTable();
    setRow(added, 1, {u"sku"_qs, u"name"_qs, u"Цвет"_qs, u""_qs, u"Размер"_qs});
    setRow(grid(), 1, {u"id"_qs, u"title"_qs, u"old"_qs, u"old2"_qs});
    setRow(grid(), 2, {u"1"_qs, u"t"_qs, u"x"_qs, u"y"_qs});
    QTest::mouseClick(child<QToolButton>(form41, "ToolButton3"), Qt::LeftButton);
    HeaderTransferWindow& form64 = *form41.headerTransfer();
    ASSERT_TRUE(form64.isVisible());
    auto* top = child<QTableWidget>(form64, "StringGrid1");
    auto* bottom = child<QTableWidget>(form64, "StringGrid2");
    // The top grid shows the main headers at row 1, one grid column per sheet column.
    EXPECT_EQ(top->item(1, 3)->text(), u"old"_qs);
    top->setCurrentCell(1, 2);
    bottom->setCurrentCell(1, 3);
    EXPECT_FALSE(form64.transfer());  // main column 2 is below 3: nothing happens
    top->setCurrentCell(1, 3);
    click(form64, "Button1");
    EXPECT_EQ(host.messages.last(), u"Готово"_qs);
    // From main column 3 on, the added headers from column 3 replace the old ones, and the empty
    // added header is skipped: "Цвет" and then "Размер".
    EXPECT_EQ(row(1, 1, 5), (QStringList{u"id"_qs, u"title"_qs, u"Цвет"_qs, u"Размер"_qs, u""_qs}));
    // The data in the replaced columns is cleared.
    EXPECT_EQ(row(2, 1, 4), (QStringList{u"1"_qs, u"t"_qs, u""_qs, u""_qs}));
    // Mapping lines follow that pairing (added 3 to main 3, added 5 to main 4) and are written to
    // both windows' memos.
    EXPECT_EQ(child<QPlainTextEdit>(form41, "Memo1")->toPlainText(), u"3-3\n5-4"_qs);
    EXPECT_EQ(child<QPlainTextEdit>(*form41.manualMatching(), "Memo1")->toPlainText(), u"3-3\n5-4"_qs);
    EXPECT_EQ(top->item(1, 4)->text(), u"Размер"_qs);  // refilled with the new headers
    EXPECT_EQ(listTexts("ListBox1", form41).value(3), u"Размер"_qs);
}

// With a run going (a merge of another table, its progress window up), every click that would start
// another command on the sheets says why it waits, and the tables stay as they were.
TEST_F(MergeWindowsTest, CommandsRefusedDuringARunSayWhy)
{
    StringGrid& added = form41.addedTable();
    setRow(added, 1, {u"Название"_qs, u"Цена"_qs, u"Цвет"_qs});
    setRow(added, 2, {u"Кружка"_qs, u"100"_qs, u"синий"_qs});
    setRow(grid(), 1, {u"Товар"_qs, u"Цена"_qs, u"Вес"_qs});
    setRow(grid(), 2, {u"Кружка"_qs});
    ManualMatchingWindow& form49 = *form41.manualMatching();
    form49.show();
    click(form49, "Button1");
    click(form49, "Button2");
    auto* mainList = child<QListWidget>(form49, "ListBox2");
    QTest::mouseClick(mainList->viewport(), Qt::LeftButton, {}, mainList->visualItemRect(mainList->item(0)).center());
    auto* addedList = child<QListWidget>(form49, "ListBox1");
    ASSERT_EQ(addedList->count(), 1);
    addedList->setCurrentRow(0);
    // Every command below is first set up so that, without the run, it would have something to do.
    child<QPlainTextEdit>(form49, "Memo1")->setPlainText(u"2-2"_qs);
    QTest::mouseClick(child<QToolButton>(form41, "ToolButton3"), Qt::LeftButton);
    HeaderTransferWindow& form64 = *form41.headerTransfer();
    child<QTableWidget>(form64, "StringGrid1")->setCurrentCell(1, 3);
    child<QTableWidget>(form64, "StringGrid2")->setCurrentCell(1, 3);
    child<QPlainTextEdit>(form41, "Memo1")->setPlainText(u"2-2"_qs);
    // A queued file answers «Загрузить» if it asks for one; the count at the end shows whether it
    // was taken.
    host.openFiles = {dir.writeFile(u"supplier.csv"_qs, "\"Кружка\";\"999\"\r\n")};
    QTabWidget* pages = window.pageControl();
    clickToolButton(window, "ToolButton8");
    // ToolButton8 added a second sheet and made it current; switching back makes sheet 0 the one
    // the commands would act on.
    pages->findChild<QTabBar*>()->setCurrentIndex(0);
    ASSERT_EQ(sheet(), 0);
    auto cells = [](const StringGrid& g) {
        QStringList all;
        for (int r = 0; r < g.rowCount(); ++r)
            all << g.rowCells(r);
        return all;
    };
    // Snapshots of every row of both tables, taken before the run so that any change shows up.
    const QStringList mainBefore = cells(grid());
    const QStringList addedBefore = cells(added);
    const QString wait = u"Дождитесь окончания текущей обработки."_qs;

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"«Добавить данные»", [&] { click(form49, "Button3"); }},
        {"Space in the left list", [&] { pressKey(addedList, Qt::Key_Space); }},
        {"the header transfer's button", [&] { click(form64, "Button1"); }},
        {"«Выполнить слияние»", [&] { click(form41, "Button1"); }},
        {"«Загрузить»", [&] { click(form41, "Button2"); }},
        {"a click on another tab",
         [&] {
             QTabBar* bar = pages->findChild<QTabBar*>();
             // Clicks the centre of the second tab, the sheet made by ToolButton8.
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
         }},
        {"«Создать новый файл»", [&] { clickToolButton(window, "ToolButton8"); }},
        {"«Закрыть файл»", [&] { clickToolButton(window, "ToolButton10"); }},
    };
    // A visible progress window stands for a running command.
    host.progressVisible = true;
    for (const Case& c : cases) {
        host.messages.clear();
        c.act();
        // Each refused action must report exactly one wait message, with no other dialog.
        EXPECT_EQ(host.messages, QStringList{wait}) << c.what;
        EXPECT_EQ(cells(grid()), mainBefore) << c.what;
        EXPECT_EQ(cells(added), addedBefore) << c.what;
        EXPECT_EQ(pages->count(), 2) << c.what;
        EXPECT_EQ(sheet(), 0) << c.what;
        EXPECT_EQ(pages->currentIndex(), 0) << c.what;
    }
    EXPECT_EQ(host.openFiles.size(), 1);  // no file was asked for

    // A sheet held by a run without the progress window is not closed either, and the user is told why.
    host.progressVisible = false;
    host.messages.clear();
    {
        // The hold lives only inside this block, so the sheet is released again before the checks
        // and TearDown.
        const Sheets::Hold hold(model(), sheet());
        clickToolButton(window, "ToolButton10");
    }
    // Closing a held sheet reports kSheetHeldText instead of the wait message.
    EXPECT_EQ(host.messages, QStringList{kSheetHeldText});
    EXPECT_EQ(pages->count(), 2);
}

}  // namespace
