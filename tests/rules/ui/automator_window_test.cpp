/*
 * Drives the automator window inside a full MainWindow as a user would: a script goes into its
 * editor, the run button is clicked, and host.messages records what the user would be told.
 * runScript blocks on runFinished, so checks after it see the finished run. The cases cover a
 * script that opens, rewrites and saves a CSV file, scripts with nothing to run, the Tab comment
 * toggle, the add-action dialog and storing the script as a project setting.
 */
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/rule_commands.h"
#include "rules/ui/add_action_dialog.h"
#include "rules/ui/automator_window.h"
#include "rules/ui/search_replace_window.h"
#include "storage/settings_registry.h"
#include "workbook/csv_options.h"
#include "workbook/sheets.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

// dir and host are declared before window, so they are built before the MainWindow and destroyed
// after it.
class Automator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The CSV options are process-wide, so each test resets them; with no BOM the saved file
        // holds exactly the bytes the run test compares.
        csvOptions() = CsvOptions();
        csvOptions().writeBom = false;
        form14 = window.findChild<AutomatorWindow*>(QStringLiteral("Form14"));
        ASSERT_NE(form14, nullptr);
        form12 = window.findChild<SearchReplaceWindow*>(QStringLiteral("Form12"));
        form15 = form14->addActionDialog();
        editor = form14->scriptEditor();
    }
    QPushButton* runButton() { return form14->findChild<QPushButton*>(QStringLiteral("Button1")); }
    // Presses "Выполнить" and waits until the run ends.
    void runScript(const QString& script)
    {
        editor->setText(script);
        // The spy must exist before the click. The disabled button right after the click shows the
        // run is still going, and wait gives it up to five seconds to end.
        QSignalSpy finished(form14, &AutomatorWindow::runFinished);
        QTest::mouseClick(runButton(), Qt::LeftButton);
        EXPECT_FALSE(runButton()->isEnabled());
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_TRUE(runButton()->isEnabled());
        EXPECT_FALSE(form14->findChild<QPushButton*>(QStringLiteral("Button2"))->isEnabled());
    }

    TempConfig dir;
    RecordingHost host;
    MainWindow window;
    AutomatorWindow* form14 = nullptr;
    SearchReplaceWindow* form12 = nullptr;
    AddActionDialog* form15 = nullptr;
    QsciScintilla* editor = nullptr;
};

TEST_F(Automator, RunsTheScriptThroughTheSearchReplaceWindowAndLeavesItClosed)
{
    const QString in = dir.writeFile(u"in.csv"_qs, "head\r\nabc\r\n");
    const QString out = dir.path() + u"/out.csv"_qs;
    form12->ruleMemo(2)->setPlainText(u"abc|xyz"_qs);
    form12->show();
    // The script indents [SR_SET2] and writes [sr_set1] in lower case; the checks below find set
    // 2's rule applied and set 2 still active after the run.
    runScript(QStringLiteral("[OPENCSV] %1\r\n    [SR_SET2]\r\n[sr_set1]\r\n[SAVECSV] %2\r\n").arg(in, out));

    // The window starts with one sheet, as the empty-script case confirms, and OPENCSV adds a
    // second.
    EXPECT_EQ(window.sheetModel().count(), 2);
    EXPECT_FALSE(form12->isVisible());
    EXPECT_EQ(form12->activeSet(), 2);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every field is quoted, rows end in CRLF and no BOM precedes them.
    EXPECT_EQ(file.readAll(), QByteArray("\"head\"\r\n\"xyz\"\r\n"));
    EXPECT_TRUE(host.messages.isEmpty());
}

// A script without a line the Automator can run (empty, commented out, unknown tags) says so and
// starts no run.
TEST_F(Automator, AScriptWithNoActionSaysSoAndStartsNothing)
{
    // Three scripts with nothing runnable: an empty one, one whose only action line is commented
    // out by a leading |, and one with a tag that is not accepted followed by plain text.
    for (const QString& script : {QString(), u"|[OPENCSV] /nowhere.csv\r\n"_qs, u"[SR_SET7]\r\nhello\r\n"_qs}) {
        host.messages.clear();
        editor->setText(script);
        QSignalSpy finished(form14, &AutomatorWindow::runFinished);
        QTest::mouseClick(runButton(), Qt::LeftButton);
        EXPECT_EQ(host.messages, QStringList{kNoAutomatorAction}) << script.toStdString();
        EXPECT_TRUE(runButton()->isEnabled());
        // No run starts, so runFinished never fires.
        EXPECT_EQ(finished.count(), 0);
    }
    EXPECT_EQ(window.sheetModel().count(), 1);
}

TEST_F(Automator, TabTogglesTheCommentMarkOfTheCaretLine)
{
    form14->show();
    editor->setText(u"[SR_SET1]\r\n[OPENCSV] /a.csv"_qs);
    editor->setCursorPosition(1, 3);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab puts | at the start of the caret line, not at the caret, and the caret moves from 3 to 4
    // so it stays on the same character.
    EXPECT_EQ(editor->text(), u"[SR_SET1]\r\n|[OPENCSV] /a.csv"_qs);
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 4);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->text(), u"[SR_SET1]\r\n[OPENCSV] /a.csv"_qs);
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 3);
}

TEST_F(Automator, AddActionDialogBuildsAndAppendsLines)
{
    form15->show();
    auto* pages = form15->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* preview = form15->findChild<QLineEdit*>(QStringLiteral("SynEdit1"));
    EXPECT_EQ(preview->text(), u"[OPENCSV] "_qs);
    form15->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(u"  /data/a.csv  "_qs);
    // The path is trimmed before it reaches the preview.
    EXPECT_EQ(preview->text(), u"[OPENCSV] /data/a.csv"_qs);
    auto* add = form15->findChild<QPushButton*>(QStringLiteral("Button2"));
    QTest::mouseClick(add, Qt::LeftButton);

    pages->setCurrentIndex(2);
    // The set page starts on set 1; RadioButton4 switches the tag to set 4.
    EXPECT_EQ(preview->text(), u"[SR_SET1]"_qs);
    form15->findChild<QRadioButton*>(QStringLiteral("RadioButton4"))->click();
    EXPECT_EQ(preview->text(), u"[SR_SET4]"_qs);
    QTest::mouseClick(add, Qt::LeftButton);

    pages->setCurrentIndex(1);
    form15->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(u"/out.csv"_qs);
    QTest::mouseClick(add, Qt::LeftButton);
    // Adding leaves the dialog open, and the script joins the three lines with CRLF, with no break
    // after the last.
    EXPECT_TRUE(form15->isVisible());
    EXPECT_EQ(editor->text(), u"[OPENCSV] /data/a.csv\r\n[SR_SET4]\r\n[SAVECSV] /out.csv"_qs);
}

TEST_F(Automator, ScriptIsASettingOfTheProject)
{
    editor->setText(u"[SR_SET3]"_qs);
    // F14_SE1 is bound to the script text: read returns the editor's text and apply replaces it.
    const SettingBinding* binding = settingsRegistry().find(u"F14_SE1"_qs);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->read(), std::optional<QString>(u"[SR_SET3]"_qs));
    binding->apply(u"[SR_SET5]"_qs);
    EXPECT_EQ(editor->text(), u"[SR_SET5]"_qs);
}

}  // namespace
