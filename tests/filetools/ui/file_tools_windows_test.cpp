/*
 * Exercises the compare, merge, category-split and CSV file-manager windows through their controls
 * on real temporary files, with a recording host. The host gives clipboard text, chosen files,
 * answers to questions and event-pump callbacks, and it records messages and questions. The
 * program-wide CSV options and the list of marked files are reset around every test, since the
 * windows read and change them. A FileManager fixture builds on the base fixture, writing two
 * files and pointing the left pane at the temporary folder. Several tests check that a written
 * result is opened again in the encoding and separator it was written with, not the program-wide
 * load options.
 */
#include "filetools/checked_csv_files.h"
#include "filetools/ui/category_split_window.h"
#include "filetools/ui/compare_files_window.h"
#include "filetools/ui/csv_file_manager_window.h"
#include "filetools/ui/merge_files_window.h"
#include "mainwindow/ui/file_tools_commands.h"
#include "mainwindow/ui/main_window.h"
#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "workbook/csv_options.h"
#include "workbook/encoding.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>

using namespace korvel;

namespace {

struct FileToolsWindows : ::testing::Test {
    TempConfig dir;
    RecordingHost host;
    MainWindow window;
    FileToolsCommands* commands = window.findChild<FileToolsCommands*>();

    // csvOptions() and t_CheckedCSVFilesList() are program-wide, so resetting them before and
    // after each test keeps one test's options and marks from reaching the next.
    void SetUp() override
    {
        ASSERT_NE(commands, nullptr);
        csvOptions() = CsvOptions();
        t_CheckedCSVFilesList().clear();
    }
    void TearDown() override
    {
        csvOptions() = CsvOptions();
        t_CheckedCSVFilesList().clear();
    }
    // Finds a control by object name; a miss fails the test with the name but returns null.
    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Writes bytes to a file in the temporary folder and returns its full path.
    QString file(const QString& name, const QByteArray& bytes) { return dir.writeFile(name, bytes); }
    // The data cell (column, row) of the active sheet, both from 1.
    QString activeCell(int col, int row) { return window.sheetModel().GETActiveStringGrid()->cell(col, row); }
};

TEST_F(FileToolsWindows, CommandsShowTheirWindows)
{
    // Each command, run as the user would, must show its window.
    const struct {
        const char* command;
        QWidget* form;
    } cases[] = {{"CSV1", commands->compareWindow()},
                 {"ToolButton20", commands->mergeWindow()},
                 {"ToolButton62", commands->fileManager()},
                 {"ToolButton19", commands->splitWindow()}};
    for (const auto& c : cases) {
        window.show();
        runByUser(window, c.command);
        EXPECT_TRUE(c.form->isVisible()) << c.command;
    }
    EXPECT_EQ(commands->compareWindow()->objectName(), u"Form2"_qs);
    EXPECT_EQ(commands->mergeWindow()->objectName(), u"Form21"_qs);
    EXPECT_EQ(commands->fileManager()->objectName(), u"Form50"_qs);
}

TEST_F(FileToolsWindows, CompareResultIsOpenedInTheEncodingItWasWrittenIn)
{
    CompareFilesWindow* form = commands->compareWindow();
    const QString main = file(u"main.csv"_qs, u"Артикул;Имя\r\nA1;Стол\r\n"_qs.toUtf8());
    const QString add = file(u"add.csv"_qs, u"Артикул;Имя\r\nA1;Стол\r\nB2;Стул\r\n"_qs.toUtf8());
    // The paste button reads paths from the clipboard one per line; the blank middle line is
    // skipped, so two files are listed.
    host.clipboard = main + u"\r\n  \r\n"_qs + add;
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton9"), "click");
    EXPECT_EQ(control<QListWidget>(form, "ListBox1")->count(), 2);
    // Save encoding 2 is ANSI here, as the expected bytes show, and "|" is the separator.
    csvOptions().saveEncoding = 2;
    csvOptions().saveSeparator = u"|"_qs;
    control<QPushButton>(form, "Button1")->click();
    EXPECT_EQ(control<QLineEdit>(form, "Edit2")->text(), dir.path() + u"main_Result1.csv"_qs);
    EXPECT_EQ(control<QLabel>(form, "Label1")->text(), u"Строк записано: 1"_qs);
    // Only the add file's row missing from main is written, with no header, so "Строк записано: 1"
    // and the file is one quoted line.
    EXPECT_EQ(dir.readFile(u"main_Result1.csv"_qs), encodeAnsi(u"\"B2\"|\"Стул\""_qs));
    // The program-wide load options say UTF-8 and ";": the result is still read as written.
    control<QPushButton>(form, "Button2")->click();
    // The result has no header, so "Стул" is column 2 of row 1.
    EXPECT_EQ(activeCell(2, 1), u"Стул"_qs);
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u"|"_qs).toStdString();
}

TEST_F(FileToolsWindows, FileListButtons)
{
    CompareFilesWindow* form = commands->compareWindow();
    auto* list = control<QListWidget>(form, "ListBox1");
    host.openFiles = {u"/a.csv"_qs, u"/b.csv"_qs, u"/c.csv"_qs};
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton1"), "click");
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(2);
    // ToolButton4 moves the selected file up one place and the selection follows it, so "/c.csv"
    // moves from row 2 to row 1.
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton4"), "click");
    EXPECT_EQ(list->item(1)->text(), u"/c.csv"_qs);
    EXPECT_EQ(list->currentRow(), 1);
    // ToolButton6 deletes the selected file, ToolButton3 needs a selection, and ToolButton5 clears
    // the whole list.
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton6"), "click");
    EXPECT_EQ(list->count(), 2);
    list->clearSelection();
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton3"), "click");
    EXPECT_EQ(host.messages, QStringList{u"Пожалуйста, выделите нужный файл в списке."_qs});
    QMetaObject::invokeMethod(control<QWidget>(form, "ToolButton5"), "click");
    EXPECT_EQ(list->count(), 0);
}

TEST_F(FileToolsWindows, MergeWindowRunsTheActivePage)
{
    MergeFilesWindow* form = commands->mergeWindow();
    auto* list = control<QListWidget>(form, "ListBox2");
    list->addItem(file(u"m.csv"_qs, "Код;Цена\r\n1;10\r\n"));
    list->addItem(file(u"a.csv"_qs, "Код;Вес\r\n1;5\r\n2;7\r\n"));
    control<QPushButton>(form, "Button51")->click();
    control<QPushButton>(form, "Button50")->click();
    // Before any merge, Button51 and Button50 only show a message each, in that order.
    EXPECT_EQ(host.messages, (QStringList{u"Сначала выполните объединение!"_qs, u"Файла не существует"_qs}));
    control<QCheckBox>(form, "CheckBox32")->setChecked(true);
    control<QPushButton>(form, "Button49")->click();
    auto* result = control<QLineEdit>(form, "Edit38");
    EXPECT_EQ(result->text(), dir.path() + u"m_Merged1.csv"_qs);
    // On the first page the add file's columns join by the first column: key 1 gains "Вес" 5, and
    // key 2, absent from main, is dropped.
    EXPECT_EQ(dir.readFile(u"m_Merged1.csv"_qs), QByteArray("\"Код\";\"Цена\";\"Вес\"\r\n\"1\";\"10\";\"5\""));
    EXPECT_EQ(control<QPushButton>(form, "Button49")->text(), u"Объединить"_qs);

    control<QTabWidget>(form, "PageControl2")->setCurrentIndex(1);
    control<QSpinBox>(form, "SpinEdit52")->setValue(0);
    control<QPushButton>(form, "Button49")->click();
    // The second page appends each file with its own header; the result gets the next number,
    // Merged2.
    EXPECT_EQ(dir.readFile(u"m_Merged2.csv"_qs),
              QByteArray("\"Код\";\"Цена\"\r\n\"1\";\"10\"\r\n\"Код\";\"Вес\"\r\n\"1\";\"5\"\r\n\"2\";\"7\""));
    control<QPushButton>(form, "Button50")->click();
    // Opened as written, row 3 is the add file's header, after main's header and its one row.
    EXPECT_EQ(activeCell(1, 3), u"Код"_qs);
}

TEST_F(FileToolsWindows, SplitWritesBesideTheSheetFileAndOpensResultsAsWritten)
{
    Sheets& model = window.sheetModel();
    StringGrid& grid = *model.GETActiveStringGrid();
    const QString rows[][2] = {{u"Рубрика"_qs, u"Имя"_qs}, {u"Обувь"_qs, u"Кеды"_qs}, {u"Сумки"_qs, u"Клатч"_qs}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setCell(c + 1, r + 1, rows[r][c]);
    // Binds the sheet to goods.csv without writing it, so results go to its folder.
    model.bindFile(model.GETActiveDataIndex(), dir.path() + u"goods.csv"_qs);
    csvOptions().saveEncoding = 2;
    CategorySplitWindow* form = commands->splitWindow();
    control<QPushButton>(form, "Button52")->click();
    auto* results = control<QListWidget>(form, "ListBox3");
    ASSERT_EQ(results->count(), 2);
    // Each category value names a file with "_1", written beside the sheet's file; the sheet's
    // header goes into each file but is not counted in the rows written.
    EXPECT_EQ(results->item(0)->text(), dir.path() + u"Обувь_1.csv"_qs);
    EXPECT_EQ(control<QLabel>(form, "Label66")->text(),
              u"полученные файлы (2), всего записано строк: 2 (без учета шапок CSV)"_qs);
    EXPECT_TRUE(model.GETActiveStringGrid() == &grid);
    results->setCurrentRow(1);
    form->openSelected();
    // Row 1 is "Сумки", whose file holds the header and "Клатч" in row 2.
    EXPECT_EQ(activeCell(2, 2), u"Клатч"_qs);
    QMetaObject::invokeMethod(control<QWidget>(form, "Image22"), "click");
    // Image22 puts every listed path on the clipboard, joined by CRLF.
    EXPECT_EQ(host.clipboard, results->item(0)->text() + u"\r\n"_qs + results->item(1)->text());
}

struct FileManager : FileToolsWindows {
    CsvFileManagerWindow* form = commands->fileManager();
    QListWidget* places = control<QListWidget>(form, "ListBox3");
    QTreeWidget* files = control<QTreeWidget>(form, "ListBox1");

    void SetUp() override
    {
        FileToolsWindows::SetUp();
        file(u"goods.csv"_qs, "a;b\r\n1;2\r\n");
        // A file of 1500 bytes, so its listing differs from goods.csv's in column 3.
        file(u"Prices.csv"_qs, QByteArray(1500, 'x'));
        places->clear();
        places->addItem(QDir::cleanPath(dir.path()));
        places->setCurrentRow(0);
        form->show();
    }
    QStringList listed() const
    {
        QStringList names;
        for (int r = 0; r < files->topLevelItemCount(); ++r)
            names << files->topLevelItem(r)->text(1);
        return names;
    }
    QColor stripe() { return control<QFrame>(form, "Panel11")->palette().color(QPalette::Window); }
};

TEST_F(FileManager, ListsSortsAndWarnsBeforeReplacing)
{
    // In the first order "Prices.csv" comes before "goods.csv"; header 1 gives sort type 2 with
    // "goods.csv" first, and header 3 gives sort type 5.
    EXPECT_EQ(listed(), (QStringList{u"Prices.csv"_qs, u"goods.csv"_qs}));
    EXPECT_EQ(files->topLevelItem(0)->text(3), u"2"_qs);
    EXPECT_EQ(form->pane(0).currentDir, dir.path());
    files->header()->sectionClicked(1);
    EXPECT_EQ(form->pane(0).sortType, 2);
    EXPECT_EQ(listed(), (QStringList{u"goods.csv"_qs, u"Prices.csv"_qs}));
    files->header()->sectionClicked(3);
    EXPECT_EQ(form->pane(0).sortType, 5);
    EXPECT_EQ(listed().first(), u"Prices.csv"_qs);

    // The save name follows the active sheet; a name of a listed file turns the stripe red.
    EXPECT_EQ(control<QLineEdit>(form, "Edit3")->text(), u"Unnamed.csv"_qs);
    EXPECT_EQ(stripe(), QColor(192, 220, 192));
    // The typed name is trimmed, matched without regard to case and given ".csv", so " GOODS "
    // names goods.csv and the stripe turns red.
    control<QLineEdit>(form, "Edit3")->setText(u" GOODS "_qs);
    EXPECT_EQ(stripe(), QColor(Qt::red));

    control<QLineEdit>(form, "Edit1")->setText(u"CSV"_qs);
    // The search text "CSV" selects both files, without regard to case, and the status bar counts
    // them.
    EXPECT_EQ(files->selectedItems().size(), 2);
    EXPECT_EQ(control<QStatusBar>(form, "StatusBar1")->findChild<QLabel*>()->text(), u"Найдено: 2"_qs);
}

TEST_F(FileManager, SavesTheActiveSheetIntoThePaneFolder)
{
    window.sheetModel().GETActiveStringGrid()->setCell(1, 1, u"новое"_qs);
    auto* name = control<QLineEdit>(form, "Edit3");
    name->setText(u"goods"_qs);
    // The overwrite question is answered No, so goods.csv keeps its bytes.
    host.answers = {Host::Answer::No};
    control<QPushButton>(form, "Button17")->click();
    EXPECT_EQ(host.questions,
              QStringList{u"Файл "_qs + dir.path() + u"goods.csv уже существует. Подтверждаете перезапись?"_qs});
    EXPECT_EQ(dir.readFile(u"goods.csv"_qs), QByteArray("a;b\r\n1;2\r\n"));

    name->setText(u"new.csv.bak"_qs);
    control<QPushButton>(form, "Button17")->click();
    EXPECT_TRUE(QFile::exists(dir.path() + u"new.csv.bak"_qs));
    // A name that already ends in an extension is saved as typed; "new.csv.bak" is not listed,
    // since the pane shows "*.csv" files only.
    EXPECT_EQ(listed().size(), 2);  // "*.csv" only
    // The pane's own box shows the saved file's name, the other pane's the name as typed.
    EXPECT_EQ(name->text(), u"new.csv.bak"_qs);
    EXPECT_EQ(control<QLineEdit>(form, "Edit4")->text(), u"new.csv.bak"_qs);
    EXPECT_EQ(window.sheetModel().data(window.sheetModel().GETActiveDataIndex()).FileName,
              dir.path() + u"new.csv.bak"_qs);

    name->setText(u"abc"_qs);
    control<QPushButton>(form, "Button17")->click();
    EXPECT_TRUE(listed().contains(u"abc.csv"_qs));
    // A name without an extension gets ".csv", and the box is updated to it.
    EXPECT_EQ(name->text(), u"abc.csv"_qs);
    EXPECT_EQ(control<QStatusBar>(form, "StatusBar1")->findChild<QLabel*>()->text(),
              u"Файл "_qs + dir.path() + u"abc.csv успешно сохранен"_qs);
}

// While another run shows the progress window, whose stop a load or save would take over, the file
// manager neither saves nor opens.
TEST_F(FileManager, WaitsForTheRunGoingOn)
{
    // With the progress window reported visible, both the save and the open stop with the same
    // message and write or load nothing.
    host.progressVisible = true;
    control<QLineEdit>(form, "Edit3")->setText(u"new"_qs);
    control<QPushButton>(form, "Button17")->click();
    const int sheetsBefore = window.sheetModel().count();
    files->setCurrentItem(files->topLevelItem(1));  // goods.csv
    form->openFiles(0, true);
    EXPECT_FALSE(QFile::exists(dir.path() + u"new.csv"_qs));
    EXPECT_EQ(window.sheetModel().count(), sheetsBefore);
    EXPECT_EQ(host.messages, QStringList(2, u"Дождитесь окончания текущей обработки."_qs));
    EXPECT_TRUE(host.progressVisible);
}

// A listed file deleted since the listing is named with the load's reason, whether a double click opens
// it alone or «Загрузить файл(ы)» opens it among others, which still load.
TEST_F(FileManager, AFileGoneSinceTheListingIsNamedWhenOpened)
{
    file(u"more.csv"_qs, "c;d\r\n3;4\r\n");
    // Button11 lists the folder again, picking up more.csv.
    QTest::mouseClick(control<QPushButton>(form, "Button11"), Qt::LeftButton);
    ASSERT_EQ(listed(), (QStringList{u"Prices.csv"_qs, u"goods.csv"_qs, u"more.csv"_qs}));
    const QString gone = dir.path() + u"goods.csv"_qs;
    ASSERT_TRUE(QFile::remove(gone));
    const QString said = u"Ошибка открытия файла "_qs + gone + u" (файл не найден)!"_qs;

    struct Case {
        const char* how;
        std::function<void()> open;
        QString firstCell;
    };
    const Case cases[] = {
        {"double click",
         [&] {
             // A double click: the first press and release, then the second press, which the
             // window system sends as the double click.
             const QPoint at = files->visualItemRect(files->topLevelItem(1)).center();
             // A click and then a double click at the item's centre, so the view sees the double
             // click that opens goods.csv.
             QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
         },
         u""_qs},
        {"«Загрузить файл(ы)»",
         [&] {
             files->clearSelection();
             files->topLevelItem(1)->setSelected(true);
             files->topLevelItem(2)->setSelected(true);
             QTest::mouseClick(control<QPushButton>(form, "Button5"), Qt::LeftButton);
         },
         u"c"_qs},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        c.open();
        // The reader's own words on the failed read may come first.
        EXPECT_EQ(host.messages.count(said), 1) << c.how;
        EXPECT_EQ(host.messages.value(host.messages.size() - 1), said) << c.how;
        // The double click loads nothing, so cell 1,1 stays empty; the button still loads
        // more.csv, whose first cell is "c".
        EXPECT_EQ(activeCell(1, 1), c.firstCell) << c.how;
        EXPECT_NE(window.sheetModel().data(window.sheetModel().GETActiveDataIndex()).FileName, gone) << c.how;
    }
}

// A second open while the window's own load lets events through waits, and says so.
TEST_F(FileManager, ASecondOpenDuringItsLoadSaysWhy)
{
    files->setCurrentItem(files->topLevelItem(1));  // goods.csv
    bool again = false;
    host.onPump = [&] {
        // std::exchange returns the old flag and sets it, so only the first pump clicks Button5
        // again, during the running load.
        if (std::exchange(again, true))
            return;
        QTest::mouseClick(control<QPushButton>(form, "Button5"), Qt::LeftButton);
    };
    QTest::mouseClick(control<QPushButton>(form, "Button5"), Qt::LeftButton);
    host.onPump = nullptr;
    ASSERT_TRUE(again);
    EXPECT_EQ(host.messages, QStringList{u"Дождитесь окончания текущей обработки."_qs});
    // The second click only shows the message: one sheet, which holds goods.csv.
    EXPECT_EQ(window.sheetModel().count(), 1);
    EXPECT_EQ(activeCell(1, 2), u"1"_qs);
}

TEST_F(FileManager, MarksOpensAndKeepsItsSettings)
{
    files->setCurrentItem(files->topLevelItem(1));  // goods.csv
    // Space toggles the mark on the current file and shows it in blue.
    QTest::keyClick(files, Qt::Key_Space);
    EXPECT_EQ(t_CheckedCSVFilesList().items(), QStringList{dir.path() + u"goods.csv"_qs});
    EXPECT_EQ(files->topLevelItem(1)->foreground(1).color(), QColor(6, 6, 204));
    files->selectAll();
    control<QPushButton>(form, "Button7")->click();  // the first selected is unmarked: all get marked
    EXPECT_EQ(t_CheckedCSVFilesList().items().size(), 2);
    host.answers = {Host::Answer::Yes};
    // Button14 asks first; the Yes answer clears every mark and the name turns black again.
    control<QPushButton>(form, "Button14")->click();
    EXPECT_TRUE(t_CheckedCSVFilesList().items().isEmpty());
    EXPECT_EQ(files->topLevelItem(1)->foreground(1).color(), QColor(Qt::black));

    files->clearSelection();
    files->topLevelItem(1)->setSelected(true);
    control<QPushButton>(form, "Button5")->click();
    EXPECT_EQ(activeCell(1, 2), u"1"_qs);
    EXPECT_EQ(control<QLineEdit>(form, "Edit4")->text(), u"goods.csv"_qs);

    // An empty places list in a project becomes the content folder; marks and sort orders come back.
    ADDItemToCheckedCSVFilesList(u"/x/Y.csv"_qs);
    const QString project = dir.path() + u"p.cproj"_qs;
    ASSERT_TRUE(SavePROjectToAFile(project));
    QByteArray text = dir.readFile(u"p.cproj"_qs);
    // Deletes the pane folder's entry from the saved places list, leaving it empty, so the load
    // must fall back to the content folder.
    text.replace(QFile::encodeName(QDir::cleanPath(dir.path())) + "\r\n</F50_LB3>", "</F50_LB3>");
    dir.writeFile(u"p.cproj"_qs, text);
    t_CheckedCSVFilesList().clear();
    ASSERT_TRUE(LoadPROjectFromAFile(project));
    // The mark added to the list before the save comes back after the load, though the list was
    // cleared.
    EXPECT_EQ(t_CheckedCSVFilesList().items(), QStringList{u"/x/Y.csv"_qs});
    ASSERT_EQ(places->count(), 1);
    EXPECT_EQ(places->item(0)->text(), QDir::cleanPath(contentDir()));
    EXPECT_EQ(places->currentRow(), 0);
}

}  // namespace
