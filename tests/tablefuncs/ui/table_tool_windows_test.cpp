/*
 * Exercises the main window's table tool windows through their buttons, tool bar commands and grid
 * hooks: filtering rows, rebuilding columns into pairs, recalculating prices, numbering ids and
 * counting words. The fixture shows the main window over its active sheet, writes test values into
 * a column from row 2 and reads columns back, while marked() reads the sheet's changed flag.
 * Stored settings are checked by round-tripping tags through the settings registry and then
 * reading the window state. A RecordingHost collects messages and clipboard text and lets tests
 * act at each event pump, which drives the message, re-entry and close-during-run cases.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/table_tool_commands.h"
#include "storage/settings_registry.h"
#include "tablefuncs/ui/id_generation_window.h"
#include "tablefuncs/ui/price_recalc_window.h"
#include "tablefuncs/ui/row_filter_window.h"
#include "tablefuncs/ui/table_rebuild_window.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "tablefuncs/ui/word_frequency_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/window_controls.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <utility>

using namespace korvel;

namespace {

void click(const QWidget& window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Every stored tag of a window takes a value and gives it back.
void roundTrip(const std::vector<std::pair<QString, QString>>& stored)
{
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        b->apply(value);
        EXPECT_EQ(b->read().value_or(u"<none>"_qs), value) << tag.toStdString();
    }
}

// The main window with its tool windows over a sheet whose column 2 holds `cells` from row 2.
class TableToolsTest : public ::testing::Test {
protected:
    void SetUp() override { window.show(); }
    StringGrid& grid() { return *window.sheetModel().GETActiveStringGrid(); }
    // Cell i goes to row i + 2, so row 1 stays free for a header.
    void load(int col, const QStringList& cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            grid().setCell(col, i + 2, cells[i]);
    }
    QStringList column(int col, int first, int last)
    {
        QStringList values;
        for (int r = first; r <= last; ++r)
            values << grid().cell(col, r);
        return values;
    }
    // True when the active sheet's HasChanges reads "1".
    bool marked() { return window.sheetModel().data(window.sheetModel().GETActiveDataIndex()).HasChanges == u"1"; }
    void runCommand(const char* command) { runByUser(window, command); }

    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    TableToolCommands* tools = window.findChild<TableToolCommands*>();
};

TEST_F(TableToolsTest, ToolButtonsShowTheirWindows)
{
    const std::pair<const char*, QWidget*> buttons[] = {
        {"ToolButton25", tools->rowFilter()},
        {"ToolButton28", tools->tableRebuild()},
        {"ToolButton7", tools->priceRecalc()},
        {"ToolButton21", tools->idGeneration()},
    };
    for (const auto& [name, form] : buttons) {
        EXPECT_FALSE(form->isVisible()) << name;
        clickToolButton(window, name);
        EXPECT_TRUE(form->isVisible()) << name;
        // Each window must carry an action bound to Escape.
        QAction* esc = form->findChild<QAction*>(form == tools->wordFrequency() ? u"Action1"_qs : u"Esc"_qs);
        ASSERT_NE(esc, nullptr) << name;
        EXPECT_EQ(esc->shortcut(), QKeySequence(Qt::Key_Escape));
        form->activateWindow();
        // A window shortcut only fires in the active window, so the key is sent after activation,
        // to the focused widget when there is one.
        ASSERT_TRUE(QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }, kSharedWaitMs)) << name;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << name;
    }
    EXPECT_EQ(tools->rowFilter()->objectName(), u"Form26");
    EXPECT_EQ(tools->tableRebuild()->objectName(), u"Form22");
    EXPECT_EQ(tools->priceRecalc()->objectName(), u"Form23");
    EXPECT_EQ(tools->idGeneration()->objectName(), u"Form24");
    EXPECT_EQ(tools->wordFrequency()->objectName(), u"Form43");
}

TEST_F(TableToolsTest, RowFilterDeletesRowsAndTakesDoubleClickedColumns)
{
    RowFilterWindow& form26 = *tools->rowFilter();
    EXPECT_EQ(form26.windowTitle(),
              u" Фильтрация строк (делайте двойной клик по ячейкам таблицы для выбора номера столбца)");
    EXPECT_FALSE(mainGridHooks().rowFilterTakesColumn(4));  // hidden: not taken
    runCommand("ToolButton25");
    // Once shown, the hook takes column 2 and both SpinEdit19 and SpinEdit20 read 2.
    EXPECT_TRUE(mainGridHooks().rowFilterTakesColumn(2));
    EXPECT_EQ(child<QSpinBox>(form26, "SpinEdit19")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(form26, "SpinEdit20")->value(), 2);

    load(2, {u"red shoes"_qs, u"blue"_qs, u"RED"_qs, u"green"_qs});
    click(form26, "Button21");  // nothing to look for yet
    EXPECT_EQ(host.messages, QStringList{u"Сначала заполните текстовое поле"_qs});
    child<QPlainTextEdit>(form26, "Memo3")->setPlainText(u"red"_qs);
    QTest::mouseClick(child<QWidget>(form26, "Label1"), Qt::LeftButton);  // adds a "re:" line
    EXPECT_EQ(child<QPlainTextEdit>(form26, "Memo3")->toPlainText(), u"red\nre:");
    // "red" matches "red shoes" and "RED" regardless of case and "re:^gr" is a pattern matching
    // "green", so three rows go and "blue" moves up to row 2.
    child<QPlainTextEdit>(form26, "Memo3")->setPlainText(u"red\nre:^gr"_qs);
    // The count shows with the progress bar gone.
    bool gaugeUnderMessage = true;
    // Records whether the gauge was still visible when the message came up.
    host.onMessage = [&] { gaugeUnderMessage = child<QProgressBar>(form26, "Gauge1")->isVisible(); };
    click(form26, "Button21");
    host.onMessage = nullptr;
    EXPECT_EQ(host.messages.last(), u"Удалено - 3");
    EXPECT_FALSE(gaugeUnderMessage);
    EXPECT_EQ(column(2, 2, 5), (QStringList{u"blue"_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_TRUE(marked());
    EXPECT_TRUE(child<QPushButton>(form26, "Button21")->isEnabled());
    EXPECT_FALSE(child<QProgressBar>(form26, "Gauge1")->isVisible());
}

TEST_F(TableToolsTest, RowFilterReadsTheAscSettingsWindow)
{
    RowFilterWindow& form26 = *tools->rowFilter();
    auto* form47 = window.findChild<TitleCompareSettingsWindow*>();
    // The filter's settings carry form47's minimum word match once CheckBox2 turns asc on.
    child<QSpinBox>(*form47, "SpinEdit1")->setValue(2);
    child<QCheckBox>(form26, "CheckBox2")->setChecked(true);
    const RowFilterSettings s = form26.settings();
    EXPECT_TRUE(s.asc);
    EXPECT_EQ(s.ascSettings.MinWordsToMatch, 2);
    QTest::mouseClick(child<QWidget>(form26, "Label3"), Qt::LeftButton);
    EXPECT_TRUE(form47->isVisible());
}

TEST_F(TableToolsTest, RowFilterTags)
{
    RowFilterWindow& form26 = *tools->rowFilter();
    // F26_RB7 = 4 picks RowFilterMode::NotEmpty and F26_RB21 = 2 picks
    // RowFilterAction::ClearCells, as settings() then shows.
    roundTrip({{u"F26_SPIN19"_qs, u"7"_qs}, {u"F26_SPIN20"_qs, u"3"_qs}, {u"F26_RB7"_qs, u"4"_qs},
               {u"F26_RB21"_qs, u"2"_qs}, {u"F26_CHCK1"_qs, u"1"_qs}, {u"F26_CHCK2"_qs, u"1"_qs},
               {u"F26_CHCK22"_qs, u"1"_qs}, {u"F26_CHCK29"_qs, u"1"_qs}});
    const RowFilterSettings s = form26.settings();
    EXPECT_EQ(s.column, 7);
    EXPECT_EQ(s.firstRow, 3);
    EXPECT_EQ(s.mode, RowFilterMode::NotEmpty);
    EXPECT_EQ(s.action, RowFilterAction::ClearCells);
    EXPECT_TRUE(s.skipEmpty && s.asc && s.full && s.caseSensitive);
}

TEST_F(TableToolsTest, TableRebuildPagesAndRun)
{
    TableRebuildWindow& form22 = *tools->tableRebuild();
    runCommand("ToolButton28");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form22, kSharedWaitMs));
    auto* pages = child<QTabWidget>(form22, "PageControl4");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->widget(0)->objectName(), u"TabSheet20");
    EXPECT_EQ(pages->widget(1)->objectName(), u"TabSheet1");
    EXPECT_EQ(pages->widget(2)->objectName(), u"TabSheet21");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(child<QPushButton>(form22, "Button3")->isEnabled());

    // Row 1 gets the headers id, Color, Size and row 2 the values 1, red, L.
    for (int c = 1; c <= 3; ++c)
        grid().setCell(c, 1, QStringList{u"id"_qs, u"Color"_qs, u"Size"_qs}[c - 1]);
    load(1, {u"1"_qs});
    load(2, {u"red"_qs});
    load(3, {u"L"_qs});
    child<QLineEdit>(form22, "Edit1")->setText(u"N"_qs);
    child<QLineEdit>(form22, "Edit2")->setText(u"V"_qs);
    EXPECT_TRUE(child<QPushButton>(form22, "Button36")->isEnabled());
    // Button36 lays the Color and Size columns out as name/value pairs from column 2, headed by
    // Edit1 and Edit2: Color sits under N in column 2 and L under V in column 5.
    click(form22, "Button36");
    EXPECT_EQ(column(2, 1, 2), (QStringList{u"N"_qs, u"Color"_qs}));
    EXPECT_EQ(column(5, 1, 2), (QStringList{u"V"_qs, u"L"_qs}));
    EXPECT_EQ(child<QProgressBar>(form22, "Gauge1")->value(), 100);
    EXPECT_TRUE(child<QPushButton>(form22, "Button36")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form22, "Button3")->isEnabled());
    EXPECT_TRUE(marked());

    child<QLineEdit>(form22, "Edit45")->setText(u": "_qs);
    child<QSpinBox>(form22, "SpinEdit60")->setValue(3);
    // Button56 joins column 3's header and value with Edit45's separator: "V" and "red" give "V:
    // red".
    click(form22, "Button56");
    EXPECT_EQ(grid().cell(3, 2), u"V: red");

    roundTrip({{u"F22_SPIN36"_qs, u"4"_qs}, {u"F22_EDIT1"_qs, u"Имя"_qs}, {u"F22_EDIT2"_qs, u"Значение"_qs}});
    EXPECT_EQ(form22.settings(RebuildKind::ColumnsToPairs).startColumn, 4);
}

TEST_F(TableToolsTest, PriceRecalcRewritesTheFactorAndTakesSetters)
{
    PriceRecalcWindow& form23 = *tools->priceRecalc();
    EXPECT_EQ(child<QLineEdit>(form23, "Edit5")->text(), u"0,1");
    EXPECT_TRUE(child<QRadioButton>(form23, "RadioButton3")->isChecked());
    EXPECT_EQ(child<QSpinBox>(form23, "SpinEdit40")->value(), -2);
    EXPECT_TRUE(child<QSpinBox>(form23, "SpinEdit40")->toolTip().startsWith(u"Метод округления:\r\n-2 до сотых"));

    load(4, {u"header"_qs, u"100 руб."_qs, u"10"_qs});
    form23.setPriceColumn(4);
    form23.setFirstRow(3);
    // The factor is trimmed and written back with a decimal comma; with RadioButton6 it is added,
    // so 100 becomes 101,5 and 10 becomes 11,5, the currency text dropped and row 2 left alone as
    // the first row is 3.
    child<QLineEdit>(form23, "Edit5")->setText(u" 1.5 "_qs);
    child<QRadioButton>(form23, "RadioButton6")->setChecked(true);
    click(form23, "Button19");
    EXPECT_EQ(child<QLineEdit>(form23, "Edit5")->text(), u"1,5");
    EXPECT_EQ(column(4, 2, 4), (QStringList{u"header"_qs, u"101,5"_qs, u"11,5"_qs}));
    EXPECT_TRUE(marked());

    child<QLineEdit>(form23, "Edit5")->clear();
    // An empty factor stops the run with a single message.
    click(form23, "Button19");
    EXPECT_EQ(host.messages, QStringList{u"Множитель имеет некорректный формат. Работа функции остановлена"_qs});
}

TEST_F(TableToolsTest, IdGenerationNumbersTheColumn)
{
    IdGenerationWindow& form24 = *tools->idGeneration();
    load(1, {u"a"_qs, u"b"_qs, u"c"_qs});
    load(3, {u""_qs, u"x"_qs});
    child<QSpinBox>(form24, "SpinEdit8")->setValue(100);
    child<QSpinBox>(form24, "SpinEdit9")->setValue(10);
    // Without CheckBox2 only empty cells are numbered, 10 apart per number written: row 2 gets
    // 100, "x" stays, row 4 gets 110, though column 3 was filled only in rows 2 and 3.
    click(form24, "Button6");
    EXPECT_EQ(column(3, 2, 4), (QStringList{u"100"_qs, u"x"_qs, u"110"_qs}));
    child<QCheckBox>(form24, "CheckBox2")->setChecked(true);
    // CheckBox2 overwrites filled cells too, giving 100, 110, 120.
    click(form24, "Button6");
    EXPECT_EQ(column(3, 2, 4), (QStringList{u"100"_qs, u"110"_qs, u"120"_qs}));
    EXPECT_TRUE(marked());
}

TEST_F(TableToolsTest, WordFrequencyFromTheGridMenuAndItsPopUp)
{
    WordFrequencyWindow& form43 = *tools->wordFrequency();
    load(2, {u"Шкаф белый"_qs, u"шкаф БЕЛЫЙ 2"_qs, u"стол"_qs});
    grid().setSelection({2, 2, 2, 4});
    EXPECT_FALSE(form43.isVisible());
    // Words are counted lower-cased: "шкаф" and "белый" twice, "2" and "стол" once, four entries
    // with the twice-counted ones first.
    mainGridHooks().UPDateWordsData();
    EXPECT_TRUE(form43.isVisible());
    QListWidget* list = child<QListWidget>(form43, "ListBox1");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), u"шкаф");
    EXPECT_EQ(list->item(1)->text(), u"белый");
    EXPECT_EQ(form43.words()[1].count, 2);
    EXPECT_EQ(form43.words()[3].item, u"стол");
    EXPECT_TRUE(child<QPushButton>(form43, "Button1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form43, "Button2")->isEnabled());
    EXPECT_EQ(child<QProgressBar>(form43, "Gauge1")->value(), 100);

    auto menu = [&](const char* name) { form43.popupMenu()->findChild<QAction*>(QLatin1String(name))->trigger(); };
    menu("N4");  // colours: "белый"
    menu("N1");
    EXPECT_EQ(host.clipboard, u"белый");
    // After N6, N2 copies the three other words, each with a trailing bar, one per CRLF line.
    menu("N6");
    menu("N2");
    EXPECT_EQ(host.clipboard, u"шкаф|\r\n2|\r\nстол|");
    host.clipboard.clear();
    // Cleared first so the text checked is N8's alone: the same words without bars.
    menu("N8");
    EXPECT_EQ(host.clipboard, u"шкаф\r\n2\r\nстол");
    menu("N5");
    EXPECT_EQ(list->selectedItems().size(), 4);

    child<QRadioButton>(form43, "RadioButton4")->setChecked(true);  // Russian words only
    click(form43, "Button1");
    // Dropping "2" leaves three entries; whole values then give two, the first two cells being
    // equal once lower-cased.
    EXPECT_EQ(list->count(), 3);
    child<QRadioButton>(form43, "RadioButton2")->setChecked(true);  // whole values
    click(form43, "Button1");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), u"шкаф белый");
    EXPECT_FALSE(marked());
}

// The word count asked for again from the tool bar while one lets events through waits, and says so.
TEST_F(TableToolsTest, ASecondWordCountWaitsWithAWord)
{
    load(2, {u"Шкаф белый"_qs, u"стол"_qs});
    grid().setSelection({2, 2, 2, 3});
    // This first run completes before the pump hook is set.
    runCommand("N102");
    bool again = false;
    // std::exchange lets only the first pump of the next run start another, which is turned away
    // with the wait message.
    host.onPump = [&] {
        if (!std::exchange(again, true))
            runCommand("N102");
    };
    runCommand("N102");
    host.onPump = nullptr;
    ASSERT_TRUE(again);
    EXPECT_EQ(host.messages, QStringList{u"Дождитесь окончания текущей обработки."_qs});
    // The list holds the three words of the run that went through.
    EXPECT_EQ(child<QListWidget>(*tools->wordFrequency(), "ListBox1")->count(), 3);
}

int darkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

// The ink of `text` drawn in `font` with room all round: how many pixels are dark.
int inkOf(const QString& text, const QFont& font)
{
    // A 400 by 100 image with a 10-pixel margin leaves room round the text, so no ink is cut off.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 10, 380, 80), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return darkPixels(image, image.rect());
}

TEST_F(TableToolsTest, WordFrequencyListDrawsItsItemsWhole)
{
    WordFrequencyWindow& form43 = *tools->wordFrequency();
    // Underscores and descenders put ink at the very bottom of the text, where an item too short
    // would clip it.
    const QStringList values{u"___"_qs, u"gjpqy"_qs, u"___"_qs, u"gjpqy"_qs};
    load(2, values);
    grid().setSelection({2, 2, 2, 5});
    mainGridHooks().UPDateWordsData();
    child<QRadioButton>(form43, "RadioButton2")->setChecked(true);  // whole values
    click(form43, "Button1");
    QListWidget* list = child<QListWidget>(form43, "ListBox1");
    ASSERT_EQ(list->count(), 2);
    list->clearSelection();
    // No selection and no current row, so no highlight adds dark pixels.
    list->setCurrentRow(-1);
    QApplication::processEvents();  // the list lays out its items later
    const QImage shown = list->viewport()->grab().toImage();
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        // The item's text, right of its count, as the list shows it within the item.
        const QRect item = list->visualItemRect(list->item(i)).adjusted(30, 0, 0, 0);
        // Equal counts mean each item shows all the ink its text has when drawn unclipped.
        EXPECT_EQ(darkPixels(shown, item), inkOf(text, list->font())) << text.toStdString();
    }
}

TEST_F(TableToolsTest, WordFrequencyTags)
{
    WordFrequencyWindow& form43 = *tools->wordFrequency();
    // F43_RB1 = 3 checks RadioButton5 and F43_RB3 = 2 checks RadioButton4; F43_RB1 = 2 then checks
    // RadioButton2.
    roundTrip({{u"F43_RB1"_qs, u"3"_qs}, {u"F43_RB3"_qs, u"2"_qs}});
    EXPECT_TRUE(child<QRadioButton>(form43, "RadioButton5")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form43, "RadioButton4")->isChecked());
    roundTrip({{u"F43_RB1"_qs, u"2"_qs}});
    EXPECT_TRUE(child<QRadioButton>(form43, "RadioButton2")->isChecked());
}

}  // namespace

namespace {

TEST(RowFilterWindow, ARunGoesOnToTheLastRowWhenTheWindowCloses)
{
    RecordingHost host;
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setRowCount(402);
    // Rows 2 to 401 hold "x"; row 1 is left empty.
    for (int r = 2; r <= 401; ++r)
        grid.setCell(1, r, u"x"_qs);
    RowFilterWindow form26(model, nullptr);
    form26.show();
    child<QRadioButton>(form26, "RadioButton31")->setChecked(true);  // not empty: every row goes
    // The window is closed at every pump, yet run() goes through all 400 rows, reports them, and
    // leaves no filled row, so GETLastRow gives 0.
    host.onPump = [&] { form26.close(); };  // Esc while the first events of the run are let through
    EXPECT_EQ(form26.run(), 400);
    EXPECT_FALSE(form26.isVisible());
    EXPECT_EQ(host.messages, QStringList{u"Удалено - 400"_qs});
    EXPECT_EQ(GETLastRow(grid), 0);
}

}  // namespace
