/*
 * Tests of the file commands of the main window: Form3 edits the program-wide CSV options read
 * back through csvOptions(), Form39 supplies a one-off separator, container and encoding for a
 * single load or save, and the menu, tool buttons and keys lead to load, save, save-as and XLSX
 * import. Each test gets a fresh temporary directory, a RecordingHost and a shown MainWindow. The
 * host answers the file choosers from rec.openFiles and rec.saveFile and records the messages
 * shown, so each test sets those fields before the command that asks for them.
 */
#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "mainwindow/ui/csv_options_window.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/csv_options.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/wait_for.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace korvel;

namespace {

// Members are built in declaration order, so window exists before form3 and form39 are looked up
// in their initializers.
struct FileCommandsTest : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    MainWindow window;
    QWidget* form3 = window.findChild<QWidget*>(u"Form3"_qs);
    QWidget* form39 = window.findChild<QWidget*>(u"Form39"_qs);

    void SetUp() override
    {
        // An ASSERT failure in SetUp stops the test before any control is used.
        ASSERT_NE(form3, nullptr);
        ASSERT_NE(form39, nullptr);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
    }
    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        // EXPECT rather than ASSERT, so a missing control is reported by name and null is
        // returned.
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Form39 is modal: its "Готово" is pressed as soon as it shows.
    void answerForm39()
    {
        // The answer is registered before the command that opens Form39, because the modal dialog
        // is shown while that command is still running.
        answerModalWhenShown(form39, [this](QWidget* modal) {
            EXPECT_EQ(modal, form39);
            control<QPushButton>(form39, "Button1")->click();
        });
    }
    Sheets& model() { return window.sheetModel(); }
};

TEST_F(FileCommandsTest, Form3ControlsAreTheProgramWideOptions)
{
    EXPECT_EQ(form3->windowTitle(), u" Опции загрузки/сохранения CSV");
    // Defaults: UTF8 both ways, ";" and a double quote, BOM on, numbers in containers.
    EXPECT_TRUE(control<QRadioButton>(form3, "RadioButton3")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(form3, "RadioButton6")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(form3, "RadioButton1")->isHidden());
    EXPECT_TRUE(control<QRadioButton>(form3, "RadioButton4")->isHidden());
    EXPECT_EQ(control<QLineEdit>(form3, "Edit1")->text(), u";");
    EXPECT_EQ(control<QLineEdit>(form3, "Edit4")->text(), u"\"");
    EXPECT_TRUE(control<QCheckBox>(form3, "CheckBox2")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(form3, "CheckBox1")->isChecked());
    // The load encoding follows the number of the checked load radio button: RadioButton3 gives 3
    // here, and RadioButton2 and RadioButton1 give 2 and 1 below.
    EXPECT_EQ(csvOptions().loadEncoding, 3);

    // Typed values are taken as they stand: no trimming.
    control<QLineEdit>(form3, "Edit1")->setText(u" | "_qs);
    control<QLineEdit>(form3, "Edit3")->setText(u"{br}"_qs);
    control<QRadioButton>(form3, "RadioButton2")->setChecked(true);
    control<QRadioButton>(form3, "RadioButton5")->setChecked(true);
    control<QCheckBox>(form3, "CheckBox1")->setChecked(true);
    // Each control writes through to csvOptions() as soon as it changes; no confirm button is
    // pressed.
    EXPECT_EQ(csvOptions().loadSeparator, u" | ");
    EXPECT_EQ(csvOptions().saveSeparator, u"{br}");
    EXPECT_EQ(csvOptions().loadEncoding, 2);
    EXPECT_EQ(csvOptions().saveEncoding, 2);
    EXPECT_TRUE(csvOptions().saveNumbersBare);
    // RadioButton1 is hidden, yet checking it from code still sets loadEncoding.
    control<QRadioButton>(form3, "RadioButton1")->setChecked(true);
    EXPECT_EQ(csvOptions().loadEncoding, 1);
}

TEST_F(FileCommandsTest, ToolButton3AndCsv2ShowForm3AndEscClosesIt)
{
    auto* button = window.findChild<QToolButton*>(u"ToolButton3"_qs);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(form3->isVisible());
    form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form3; }, kSharedWaitMs));
    // The key goes to whichever widget has focus, or to form3 itself when none has.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form3, Qt::Key_Escape);
    EXPECT_FALSE(form3->isVisible());
    clickMenuBarItem(window, "CSV2");
    EXPECT_TRUE(form3->isVisible());
    // ToolButton3 stands right after the load and save buttons.
    const QList<QAction*> actions = window.findChild<QToolBar*>(u"ToolBar1"_qs)->actions();
    // Index 2 means it comes right after the load and save actions at 0 and 1.
    EXPECT_EQ(actions.indexOf(window.findChild<QAction*>(u"ToolButton3"_qs)), 2);
}

TEST_F(FileCommandsTest, FileMenuHoldsTheFileItemsInOrder)
{
    QMenu* menu = window.menuBar()->findChild<QMenu*>(u"N1"_qs);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), u"&Файл");
    QStringList names;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // Separators are skipped, so only the order of the named items is compared.
    EXPECT_EQ(names, (QStringList{u"N3"_qs, u"N90"_qs, u"CSV4"_qs, u"N7"_qs, u"N91"_qs, u"N85"_qs, u"N8"_qs,
                                  u"CSV2"_qs, u"N43"_qs, u"N44"_qs, u"N45"_qs, u"N56"_qs}));
}

TEST_F(FileCommandsTest, LoadWithForm39TakesItsSeparatorContainerAndEncoding)
{
    // With "|" as separator and "'" as container, the quoted first field keeps its "|" and the row
    // splits into two cells: "При|x" and "y".
    const QString file = dir.writeFile(u"alt.csv"_qs, "'\xcf\xf0\xe8|x'|y\r\n");
    control<QLineEdit>(form39, "Edit1")->setText(u"|"_qs);
    control<QLineEdit>(form39, "Edit2")->setText(u"'"_qs);
    control<QRadioButton>(form39, "RadioButton1")->setChecked(true);
    rec.openFiles = {file};
    answerForm39();
    clickMenuBarItem(window, "N90");

    EXPECT_EQ(model().grid(0)->cell(1, 1), u"При|x");
    EXPECT_EQ(model().grid(0)->cell(2, 1), u"y");
    // Form39's values are used for this load only and are not copied into the program-wide
    // options.
    EXPECT_EQ(csvOptions().loadSeparator, u";");  // Form3 is left as it was

    // An empty list stands for a cancelled chooser.
    rec.openFiles.clear();  // a cancelled chooser shows no Form39 and loads nothing
    clickMenuBarItem(window, "N90");
    EXPECT_EQ(model().count(), 1);
}

TEST_F(FileCommandsTest, SaveCommandsAndTheirKeys)
{
    const QString file = dir.writeFile(u"a.csv"_qs, "1;x\r\n");
    rec.openFiles = {file};
    clickToolButton(window, "ToolButton1");
    // ToolButton1 loads the chosen file into sheet 0, which binds that sheet to the file's path.
    ASSERT_EQ(model().data(0).FileName, file);

    model().grid(0)->setCell(2, 1, u"y"_qs);
    model().markChanged(0);
    clickMenuBarItem(window, "CSV4");  // clicks ToolButton2: SaveSG of the active sheet
    // Default options: a BOM, each field in double quotes, and CRLF at the end of the row.
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "\xEF\xBB\xBF\"1\";\"y\"\r\n");
    // After a successful save the first tab shows no icon.
    EXPECT_TRUE(window.pageControl()->tabIcon(0).isNull());

    // Save as: Form3's options, the file part proposed, the sheet bound to the new name.
    control<QCheckBox>(form3, "CheckBox1")->setChecked(true);
    control<QCheckBox>(form3, "CheckBox2")->setChecked(false);
    rec.saveFile = dir.path() + u"b.csv"_qs;
    clickMenuBarItem(window, "N7");
    EXPECT_EQ(rec.suggestedSaveName, u"a.csv");
    // Numbers bare leaves 1 unquoted and BOM off drops the prefix, giving 1;"y".
    EXPECT_EQ(dir.readFile(u"b.csv"_qs), "1;\"y\"\r\n");
    // The tab's text becomes the full path of the new file.
    EXPECT_EQ(window.pageControl()->tabText(0), rec.saveFile);

    // Save as with Form39: its separator, container and encoding; numbers and BOM from Form3.
    control<QLineEdit>(form39, "Edit1")->setText(u"\t"_qs);
    control<QLineEdit>(form39, "Edit2")->setText(u"'"_qs);
    control<QRadioButton>(form39, "RadioButton1")->setChecked(true);
    model().grid(0)->setCell(2, 1, u"Я"_qs);
    rec.saveFile = dir.path() + u"c.csv"_qs;
    answerForm39();
    clickMenuBarItem(window, "N91");
    // The Form39 save-as proposes no name, unlike N7, which proposed a.csv.
    EXPECT_EQ(rec.suggestedSaveName, u"");
    // Tab separator and "'" container from Form39; the bare 1 and the missing BOM come from
    // Form3's check boxes set earlier in this test.
    EXPECT_EQ(dir.readFile(u"c.csv"_qs), "1\t'\xdf'\r\n");
}

TEST_F(FileCommandsTest, CtrlOLoadsAndCtrlSAsksANameForANewSheet)
{
    rec.openFiles = {dir.writeFile(u"a.csv"_qs, "a\r\n"), dir.writeFile(u"b.csv"_qs, "b\r\n")};
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    // Two files give two sheets, not three, because the blank first sheet takes the first file.
    ASSERT_EQ(model().count(), 2);
    EXPECT_EQ(model().data(1).FileName, dir.path() + u"b.csv"_qs);

    // ToolButton8 adds a new, unnamed sheet, which becomes index 2.
    clickToolButton(window, "ToolButton8");
    model().grid(2)->setCell(1, 1, u"n"_qs);
    model().markChanged(2);
    rec.saveFile = dir.path() + u"d.csv"_qs;
    // The new sheet has no file name, so Ctrl+S asks for one through the host and binds the sheet
    // to it.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(model().data(2).FileName, rec.saveFile);
    EXPECT_EQ(dir.readFile(u"d.csv"_qs), "\xEF\xBB\xBF\"n\"\r\n");
}

// File → "Импортировать XLSX" on files that are no workbooks: the sheet keeps its size and cells, and
// the message says why in Russian.
TEST_F(FileCommandsTest, ImportOfAFileThatIsNoWorkbookLeavesTheSheetAsItWas)
{
    // Both a CSV file and a .xlsx file that holds plain text lead to the same reason.
    const std::pair<QString, const char16_t*> cases[] = {
        {dir.writeFile(u"goods.csv"_qs, "a;b\r\n1;2\r\n"), u"файл не является книгой XLSX"},
        {dir.writeFile(u"bad.xlsx"_qs, "not a workbook"), u"файл не является книгой XLSX"},
    };
    StringGrid* grid = model().grid(0);
    const int cols = grid->colCount(), rows = grid->rowCount();
    ASSERT_GT(cols, 2);
    for (const auto& [file, reason] : cases) {
        rec.messages.clear();
        rec.openFiles = {file};
        QMenu* fileMenu = window.menuBar()->findChild<QMenu*>(u"N1"_qs);
        // The File menu is opened by clicking its title, and its item is then clicked inside the
        // popup, so the real mouse path is tested rather than triggering the action directly.
        QTest::mouseClick(window.menuBar(), Qt::LeftButton, {},
                          window.menuBar()->actionGeometry(fileMenu->menuAction()).center());
        // The popup must be on screen before actionGeometry gives a usable point to click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu, kSharedWaitMs));
        QAction* import = window.findChild<QAction*>(u"N8"_qs);
        QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(import).center());
        EXPECT_EQ(rec.messages, QStringList{u"Ошибка открытия XLSX файла ("_qs + QString::fromUtf16(reason) + u")!"_qs});
        EXPECT_EQ(model().count(), 1);  // the blank sheet was reused
        EXPECT_EQ(grid->colCount(), cols);
        EXPECT_EQ(grid->rowCount(), rows);
        // A failed import leaves the sheet unmarked as changed.
        EXPECT_EQ(model().data(0).HasChanges, u"0");
        // Updates of the tab control are enabled again after the failure.
        EXPECT_TRUE(window.pageControl()->updatesEnabled());
    }
}

}  // namespace
