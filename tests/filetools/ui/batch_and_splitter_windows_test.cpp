/*
 * Drives the batch, row-filter, big-file splitter and workbook converter windows through their
 * controls, with temporary files and a recording host. The host supplies folders, answers and
 * event-pump callbacks, and it records messages. Each test sets inputs, clicks a run button, then
 * checks the files written, the lists, labels and log, and the sheet opened from a result. The
 * filter window's settings feed the batch run through the "[FILTERROWS]" script, and a project
 * save and load round-trips some of them. The splitter and converter tests use the pump callback
 * to look inside a run while it is in progress.
 */
#include "filetools/ui/batch_window.h"
#include "filetools/ui/big_file_split_window.h"
#include "filetools/ui/filter_rows_settings_window.h"
#include "filetools/ui/workbook_conversion_window.h"
#include "mainwindow/ui/file_tools_commands.h"
#include "mainwindow/ui/main_window.h"
#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "storage/settings_tags.h"
#include "workbook/csv_options.h"
#include "workbook/encoding.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"
#include "../workbook_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace korvel;

namespace {

// Members initialise in declaration order: the temporary config and host exist before the main
// window, and the windows are looked up from the built main window.
struct BatchWindows : ::testing::Test {
    TempConfig dir;
    RecordingHost host;
    MainWindow window;
    FileToolsCommands* commands = window.findChild<FileToolsCommands*>();
    BatchWindow* batch = commands->batchWindow();
    FilterRowsSettingsWindow* filter = window.findChild<FilterRowsSettingsWindow*>(u"Form65"_qs);

    // Finds a control by object name; a miss fails the test with the name but returns null, so the
    // caller must not go on with it.
    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Reads a cell of the active sheet by column, then row.
    QString activeCell(int col, int row) { return window.sheetModel().GETActiveStringGrid()->cell(col, row); }
};

TEST_F(BatchWindows, CommandsAreEnabled)
{
    for (const char* name : {"ToolButton32", "CSV1GB1", "ToolButton11"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    window.show();
    clickToolButton(window, "ToolButton32");
    EXPECT_TRUE(batch->isVisible());
    ASSERT_NE(filter, nullptr);
}

TEST_F(BatchWindows, EveryTagOfTheFileToolsIsBound)
{
    const QStringList prefixes = {u"F2_"_qs,  u"F21_"_qs, u"F50_"_qs, u"F20_"_qs,
                                  u"F9_"_qs,  u"F10_"_qs, u"F35_"_qs, u"F65_"_qs};
    int tags = 0;
    // Only tags in the project save order are counted, and each of them must have an entry in the
    // settings registry.
    for (const QString& tag : projectSaveOrder()) {
        auto startsTag = [&](const QString& prefix) { return tag.startsWith(prefix); };
        const bool ours =
            tag == u"CHECKEDCSVFILESLIST"_qs || std::any_of(prefixes.cbegin(), prefixes.cend(), startsTag);
        if (!ours)
            continue;
        ++tags;
        EXPECT_NE(settingsRegistry().find(tag), nullptr) << tag.toStdString();
    }
    // The expected total is 32; a tag added or dropped under these prefixes changes the count and
    // fails here.
    EXPECT_EQ(tags, 2 + 6 + 6 + 4 + 4 + 3 + 2 + 4 + 1);
}

TEST_F(BatchWindows, RunUsesTheFilterSettingsAndOpensResultsAsWritten)
{
    QDir().mkpath(dir.path() + u"in"_qs);
    dir.writeFile(u"in/a.csv"_qs, "Имя;Цвет\r\nСтол;red\r\nСтул;blue\r\n");
    dir.writeFile(u"in/b.csv"_qs, "Имя;Цвет\r\nШкаф;red\r\n");
    host.folder = dir.path() + u"in"_qs;
    // The folder button takes host.folder as the chosen folder and lists its two CSV files;
    // invoking "click" by name needs no concrete button type.
    QMetaObject::invokeMethod(control<QWidget>(batch, "ToolButton2"), "click");
    auto* files = control<QListWidget>(batch, "ListBox1");
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(control<QPushButton>(batch, "Button1")->text(), u"Обработать файлы (2)"_qs);

    // The filter keeps "RED" in column 2 and the batch script runs it, so rows whose colour is
    // "red" are removed despite the case.
    control<QPlainTextEdit>(filter, "SynEdit1")->setPlainText(u"RED"_qs);
    control<QSpinBox>(filter, "SpinEdit1")->setValue(2);
    control<QPlainTextEdit>(batch, "SynEdit1")->setPlainText(u"[FILTERROWS]"_qs);
    control<QRadioButton>(batch, "RadioButton3")->setChecked(true);  // save as ANSI
    control<QLineEdit>(batch, "Edit3")->setText(u"|"_qs);
    control<QPushButton>(batch, "Button1")->click();
    auto* results = control<QListWidget>(batch, "ListBox2");
    ASSERT_EQ(results->count(), 2);
    // Results go to a Result folder under the input folder. Every cell is quoted, the separator is
    // "|", the text is ANSI, and the last row has no line break.
    EXPECT_EQ(dir.readFile(u"in/Result/a.csv"_qs), encodeAnsi(u"\"Имя\"|\"Цвет\"\r\n\"Стул\"|\"blue\""_qs));
    EXPECT_EQ(control<QStatusBar>(batch, "StatusBar1")->findChildren<QLabel*>().size(), 2);
    EXPECT_TRUE(control<QPlainTextEdit>(batch, "SynEdit2")->toPlainText().contains(u"Удалено строк: 1"_qs));

    results->clearSelection();
    // With no result selected, the first result is opened in the encoding and separator it was
    // saved with; row 1 holds the header, so "Стул" is in row 2.
    control<QPushButton>(batch, "Button4")->click();  // the first result, read as written
    EXPECT_EQ(activeCell(1, 2), u"Стул"_qs);

    control<QPushButton>(batch, "Button6")->click();
    // 3 is the number of data rows in a.csv and b.csv together before filtering.
    EXPECT_TRUE(control<QPlainTextEdit>(batch, "SynEdit2")->toPlainText().endsWith(u"Всего товаров: 3"_qs));

    files->selectAll();
    // The Delete key removes the selected files, so a run on the empty list only shows the
    // message.
    QTest::keyClick(files, Qt::Key_Delete);
    EXPECT_EQ(files->count(), 0);
    control<QPushButton>(batch, "Button1")->click();
    EXPECT_EQ(host.messages, QStringList{u"Добавьте хотя бы 1 файл для обработки"_qs});
}

TEST_F(BatchWindows, FilterStartsWithFullMatchAndRemoveMode)
{
    // The window as built: full match and remove mode, each in its own group.
    EXPECT_TRUE(control<QRadioButton>(filter, "RadioButton1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(filter, "RadioButton2")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(filter, "RadioButton3")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(filter, "RadioButton4")->isChecked());

    // "бел" as a full match removes the row "бел" only, not "белый".
    QDir().mkpath(dir.path() + u"in"_qs);
    dir.writeFile(u"in/a.csv"_qs, u"Имя;Цвет\r\nСтол;бел\r\nСтул;белый\r\nШкаф;чёрный\r\n"_qs.toUtf8());
    host.folder = dir.path() + u"in"_qs;
    QMetaObject::invokeMethod(control<QWidget>(batch, "ToolButton2"), "click");
    control<QPlainTextEdit>(filter, "SynEdit1")->setPlainText(u"бел"_qs);
    control<QSpinBox>(filter, "SpinEdit1")->setValue(2);
    control<QPlainTextEdit>(batch, "SynEdit1")->setPlainText(u"[FILTERROWS]"_qs);
    control<QPushButton>(batch, "Button1")->click();
    EXPECT_TRUE(control<QPlainTextEdit>(batch, "SynEdit2")->toPlainText().contains(u"Удалено строк: 1"_qs));
    // Only "Стол;бел" goes, leaving the header and two rows: with no break after the last row,
    // that is 2 line breaks.
    EXPECT_EQ(QString::fromUtf8(dir.readFile(u"in/Result/a.csv"_qs)).count(u"\r\n"_qs), 2);

    // The project keeps both groups, but not the value list.
    const QString project = dir.path() + u"p.cproj"_qs;
    ASSERT_TRUE(SavePROjectToAFile(project));
    const QHash<QString, QString> items = readSettingsItems(QString::fromUtf8(dir.readFile(u"p.cproj"_qs)));
    EXPECT_EQ(items.value(u"F65_RB1"_qs), u"1");
    EXPECT_EQ(items.value(u"F65_RB3"_qs), u"1");
    // The value list is not written to the project, so after loading, the full-match setting comes
    // back while the typed "x" stays.
    EXPECT_FALSE(dir.readFile(u"p.cproj"_qs).contains("F65_SYNEDIT1"));
    control<QRadioButton>(filter, "RadioButton2")->setChecked(true);
    control<QPlainTextEdit>(filter, "SynEdit1")->setPlainText(u"x"_qs);
    ASSERT_TRUE(LoadPROjectFromAFile(project));
    EXPECT_TRUE(filter->settings().fullMatch);
    EXPECT_EQ(filter->settings().values, u"x"_qs);
}

TEST_F(BatchWindows, SplitterWindowCutsAndListsParts)
{
    BigFileSplitWindow* form = commands->bigFileSplitter();
    control<QLineEdit>(form, "Edit1")->setText(dir.writeFile(u"big.csv"_qs, u"h\r\n1\r\nЖ\r\n3\r\n"_qs.toUtf8()));
    control<QSpinBox>(form, "SpinEdit1")->setValue(2);
    control<QRadioButton>(form, "RadioButton3")->setChecked(true);  // parts in ANSI
    control<QPushButton>(form, "Button3")->click();
    auto* parts = control<QListWidget>(form, "ListBox1");
    ASSERT_EQ(parts->count(), 2);
    // Parts are written beside the source as "_Crafted_" plus a number from 1; with 2 rows per
    // part, rows 1 and Ж form part 1 and row 3 forms part 2.
    EXPECT_EQ(parts->item(1)->text(), dir.path() + u"big_Crafted_2.csv"_qs);
    EXPECT_EQ(control<QLabel>(form, "Label7")->text(), u"Файлов создано: 2"_qs);
    EXPECT_TRUE(control<QPushButton>(form, "Button3")->isEnabled());
    // After a run the start button is enabled again and the stop button disabled.
    EXPECT_FALSE(control<QPushButton>(form, "Button2")->isEnabled());
    control<QPushButton>(form, "Button5")->click();
    EXPECT_EQ(host.messages, QStringList{u"Пожалуйста, выделите нужный файл в списке."_qs});
    parts->setCurrentRow(0);
    control<QPushButton>(form, "Button5")->click();
    // Each part repeats the header "h", so in part 1 the rows are h, 1, Ж, and "Ж" in row 3 reads
    // back from ANSI.
    EXPECT_EQ(activeCell(1, 3), u"Ж"_qs);  // read in the encoding the part was written in
}

// A start refused because the file is missing leaves the last run as it was: its parts listed, its
// counters, and the encoding its parts are opened in.
TEST_F(BatchWindows, SplitterRefusingAMissingFileKeepsTheLastRun)
{
    BigFileSplitWindow* form = commands->bigFileSplitter();
    auto* file = control<QLineEdit>(form, "Edit1");
    file->setText(dir.writeFile(u"big.csv"_qs, u"h\r\n1\r\nЖ\r\n3\r\n"_qs.toUtf8()));
    control<QSpinBox>(form, "SpinEdit1")->setValue(2);
    control<QRadioButton>(form, "RadioButton3")->setChecked(true);  // parts in ANSI
    control<QPushButton>(form, "Button3")->click();
    auto* parts = control<QListWidget>(form, "ListBox1");
    ASSERT_EQ(parts->count(), 2);

    const QString missing = dir.path() + u"gone.csv"_qs;
    file->setText(missing);
    // The encoding is switched before the refused start; the open at the end still reads the part
    // as ANSI, so the refusal kept the earlier run's encoding.
    control<QRadioButton>(form, "RadioButton4")->setChecked(true);
    control<QPushButton>(form, "Button3")->click();
    EXPECT_EQ(host.messages, QStringList{u"Файла "_qs + missing + u" не существует!"_qs});
    EXPECT_EQ(parts->count(), 2);
    EXPECT_EQ(control<QLabel>(form, "Label7")->text(), u"Файлов создано: 2"_qs);
    parts->setCurrentRow(0);
    control<QPushButton>(form, "Button5")->click();
    EXPECT_EQ(activeCell(1, 3), u"Ж"_qs);
}

// "Блоков прочитано" counts blocks of 10,000,000 characters, and the read that finds the end: a file of
// exactly one block of two-byte characters shows 2.
TEST_F(BatchWindows, SplitterCountsBlocksInCharacters)
{
    BigFileSplitWindow* form = commands->bigFileSplitter();
    // "Ж" is two bytes in UTF-8, so the file is 20,000,000 bytes but 10,000,000 characters: one
    // full block, then a read that finds the end.
    control<QLineEdit>(form, "Edit1")->setText(dir.writeFile(u"big.csv"_qs, u"Ж"_qs.toUtf8().repeated(10'000'000)));
    control<QSpinBox>(form, "SpinEdit2")->setValue(0);  // no header: the one row is the one part
    control<QPushButton>(form, "Button3")->click();
    EXPECT_EQ(control<QListWidget>(form, "ListBox1")->count(), 1);
    EXPECT_EQ(control<QLabel>(form, "Label1")->text(), u"Блоков прочитано: 2"_qs);
    EXPECT_EQ(control<QLabel>(form, "Label5")->text(), u"Размер блока чтения: 10kk символов"_qs);
}

// Each part is listed as soon as it is written, and "остановить" clicked then ends the run after that
// part.
TEST_F(BatchWindows, SplitterListsPartsAsWrittenAndStopsAfterThePartInProgress)
{
    BigFileSplitWindow* form = commands->bigFileSplitter();
    QByteArray rows = "h\r\n";
    for (int r = 1; r <= 5000; ++r)
        rows += "row " + QByteArray::number(r) + "\r\n";
    control<QLineEdit>(form, "Edit1")->setText(dir.writeFile(u"big.csv"_qs, rows));
    control<QSpinBox>(form, "SpinEdit1")->setValue(1000);
    auto* parts = control<QListWidget>(form, "ListBox1");
    auto* stop = control<QPushButton>(form, "Button2");
    int listedAtStop = -1;
    // The host calls onPump when it lets events through; the first time a part is listed, stop is
    // clicked, and that happens only once.
    host.onPump = [&] {
        if (listedAtStop < 0 && parts->count() > 0) {
            listedAtStop = parts->count();
            stop->click();
        }
    };
    control<QPushButton>(form, "Button3")->click();
    host.onPump = nullptr;
    EXPECT_EQ(listedAtStop, 1);
    ASSERT_EQ(parts->count(), 1);
    EXPECT_EQ(parts->item(0)->text(), dir.path() + u"big_Crafted_1.csv"_qs);
    // Of the five parts that 5000 rows at 1000 per part would give, only the first is written.
    EXPECT_FALSE(QFile::exists(dir.path() + u"big_Crafted_2.csv"_qs));
    EXPECT_TRUE(control<QPushButton>(form, "Button3")->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
}

}  // namespace

namespace {

TEST_F(BatchWindows, ConverterListsTheCsvFilesItWrote)
{
    auto* form = window.findChild<QWidget*>(u"Form9"_qs);
    ASSERT_NE(form, nullptr);
    const QString book = dir.path() + u"book.xlsx"_qs;
    writeWorkbook(book, "<row r=\"1\">" + cell("A1", u"Имя"_qs) + "</row>");
    auto* list = control<QListWidget>(form, "ListBox1");
    // "bad.xls" holds no workbook, so it yields one message and no CSV file while book.xlsx still
    // converts.
    list->addItems({book, dir.writeFile(u"bad.xls"_qs, "x")});
    control<QRadioButton>(form, "RadioButton1")->setChecked(true);
    control<QPushButton>(form, "Button1")->click();
    auto* results = control<QListWidget>(form, "ListBox2");
    ASSERT_EQ(results->count(), 1);
    // Here the converter's output ends with a line break after the last row.
    EXPECT_EQ(dir.readFile(u"book.csv"_qs), encodeAnsi(u"\"Имя\"\r\n"_qs));
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.path() + u"bad.csv"_qs));
    EXPECT_TRUE(window.findChild<QAction*>(u"N10"_qs)->isEnabled());
}

// Each CSV file is listed as soon as it is saved; a run on an empty list only says so and leaves the
// last run's results listed.
TEST_F(BatchWindows, ConverterListsEachFileAsSavedAndAnEmptyRunKeepsTheList)
{
    auto* form = window.findChild<QWidget*>(u"Form9"_qs);
    ASSERT_NE(form, nullptr);
    auto* list = control<QListWidget>(form, "ListBox1");
    for (const QString& name : {u"a"_qs, u"b"_qs}) {
        writeWorkbook(dir.path() + name + u".xlsx"_qs, "<row r=\"1\">" + cell("A1", name) + "</row>");
        list->addItem(dir.path() + name + u".xlsx"_qs);
    }
    auto* results = control<QListWidget>(form, "ListBox2");
    QList<int> listedAtPumps;
    // Records the result count at every pump during the run; a count of 1 shows the first file was
    // listed before the second finished.
    host.onPump = [&] { listedAtPumps << results->count(); };
    auto* run = control<QPushButton>(form, "Button1");
    run->click();
    host.onPump = nullptr;
    ASSERT_EQ(results->count(), 2);
    EXPECT_EQ(results->item(0)->text(), dir.path() + u"a.csv"_qs);
    EXPECT_TRUE(listedAtPumps.contains(1)) << "the first file was not listed before the second was converted";

    list->clear();
    run->click();
    EXPECT_EQ(host.messages, QStringList{u"Добавьте хотя бы один файл для конвертации!"_qs});
    // The refused run leaves the earlier results listed, the run button enabled and the stop
    // button disabled.
    EXPECT_EQ(results->count(), 2);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(control<QPushButton>(form, "Button2")->isEnabled());
}

// At the window's own size every tool button shows, "удалить выделенный элемент" too, without the
// tool bar's overflow arrow.
TEST_F(BatchWindows, ConverterToolButtonsFitTheWindow)
{
    auto* form = window.findChild<WorkbookConversionWindow*>(u"Form9"_qs);
    ASSERT_NE(form, nullptr);
    form->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form, kSharedWaitMs));
    auto* bar = control<QToolBar>(form, "ToolBar1");
    for (const char* name : {"ToolButton1", "ToolButton5", "ToolButton3", "ToolButton4"})
        EXPECT_TRUE(control<QToolButton>(form, name)->isVisible()) << name;
    // "qt_toolbar_ext_button" is the object name of a Qt tool bar's overflow button; when missing
    // or hidden, no tool button was pushed out.
    auto* overflow = bar->findChild<QToolButton*>(u"qt_toolbar_ext_button"_qs);
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());

    auto* list = control<QListWidget>(form, "ListBox1");
    list->addItems({u"x.xlsx"_qs, u"y.xlsx"_qs});
    list->setCurrentRow(1);
    // ToolButton4 removes the selected item, here row 1, "y.xlsx".
    QTest::mouseClick(control<QToolButton>(form, "ToolButton4"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), u"x.xlsx"_qs);
}

}  // namespace
