#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "modal_steps.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The real host: dialogs and the progress window of the program.
class KeyboardAfterDialogs : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        qtHost.emplace(window.get());
        setHost(&*qtHost);
    }
    void TearDown() override
    {
        setHost(&rec);
        // Its progress window belongs to the main window.
        qtHost.reset();
        MainWindowOnDesktop::TearDown();
    }

    QStringList mainCells()
    {
        const StringGrid& grid = window->activeSheetView()->grid();
        QStringList cells;
        for (int row = 1; row < grid.rowCount(); ++row) {
            for (int col = 1; col < grid.colCount(); ++col)
                cells << grid.cell(col, row);
        }
        return cells;
    }
    bool mainSheetChanged()
    {
        Sheets& sheets = window->sheetModel();
        return sheets.data(sheets.GETActiveDataIndex()).HasChanges == u"1";
    }

    std::optional<QtHost> qtHost;
};

struct LoadWay {
    const char* name;
    bool ctrl;  // Ctrl held on "Загрузить": the load options dialog comes after the file dialog
};

void PrintTo(const LoadWay& w, std::ostream* out)
{
    *out << w.name;
}

class MergeLoad : public KeyboardAfterDialogs, public ::testing::WithParamInterface<LoadWay> {};

// A table loaded into the merge window through the real file dialog (and the load options dialog),
// under the progress window that belongs to the main window: the keyboard ends in the merge window,
// and the next key changes no cell of the main sheet.
TEST_P(MergeLoad, GivesTheKeyboardBackToTheMergeWindow)
{
    QByteArray csv = "key;title\r\n";
    for (int i = 0; i < 20000; ++i)
        csv += QByteArray::number(i) + ";product " + QByteArray::number(i) + "\r\n";
    const QString file = config.writeFile(u"added.csv"_qs, csv);
    runCommandByUser(*window, window->commands().action(u"CSV5"_qs));
    QWidget* merge = topLevel(u"Form41"_qs);
    ASSERT_TRUE(merge && waitFor([merge] { return activeTopLevel() == merge; }));
    const QStringList before = mainCells();

    bool ctrlDown = GetParam().ctrl;
    std::vector<ModalSteps::Step> steps{{modal<QFileDialog>, [&](QWidget*) {
                                             if (std::exchange(ctrlDown, false))
                                                 xdotool({u"keyup"_qs, u"ctrl"_qs});
                                             xdotool({u"type"_qs, file});
                                             typeKeys(u"Return"_qs);
                                         }}};
    if (GetParam().ctrl)
        steps.push_back({[] { return topLevel(u"Form39"_qs); }, [](QWidget*) { typeKeys(u"Escape"_qs); }});
    ModalSteps user(std::move(steps));
    if (ctrlDown)
        xdotool({u"keydown"_qs, u"ctrl"_qs});
    clickWidget(ownChild<QWidget>(*merge, u"Button2"_qs));
    const bool taken = waitFor([&user] { return user.done(); }, 20000);
    if (ctrlDown)
        xdotool({u"keyup"_qs, u"ctrl"_qs});
    ASSERT_TRUE(taken) << "stopped before step " << user.taken() + 1 << "; active: " << windowName(activeTopLevel());

    EXPECT_TRUE(waitFor([merge] { return activeTopLevel() == merge; }))
        << "the keyboard went to " << windowName(activeTopLevel());
    settle(500);
    typeKeys(u"x"_qs);
    settle(300);
    EXPECT_EQ(activeTopLevel(), merge) << "active: " << windowName(activeTopLevel());
    EXPECT_EQ(mainCells(), before) << "the key changed the main sheet";
    EXPECT_FALSE(mainSheetChanged());
}

const LoadWay kLoadWays[] = {{"Click", false}, {"CtrlClick", true}};

INSTANTIATE_TEST_SUITE_P(Ways, MergeLoad, ::testing::ValuesIn(kLoadWays),
                         [](const ::testing::TestParamInfo<LoadWay>& info) { return std::string(info.param.name); });

// The auto-fill settings opened for a key column of another sheet first say so; after the message
// the settings window has the keyboard, and Esc closes it, not the helper behind.
TEST_F(KeyboardAfterDialogs, AWindowThatOpensWithAMessageHasTheKeyboardAfterIt)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    // Sheet 1 holds the key column; sheet 2 is active when the settings open.
    window->activeSheetView()->grid().setCurrentCell(1, 2);
    QWidget* helper = openByUser(*window, {command("ToolButton31"), click("Form30", "Button12")}, "Form58");
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(waitFor([helper] { return activeTopLevel() == helper; }));
    clickWidget(ownChild<QWidget>(*helper, u"ToolButton3"_qs));
    settle(200);
    runCommandByUser(*window, window->commands().action(u"ToolButton8"_qs));
    ASSERT_EQ(window->sheetModel().activeTab(), 1) << "no second sheet";
    settle(300);

    ModalSteps user({{modal<QMessageBox>, [](QWidget*) { typeKeys(u"Return"_qs); }}});
    clickWidget(ownChild<QWidget>(*helper, u"ToolButton9"_qs), Qt::RightButton);
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the message did not get the keyboard; active: " << windowName(activeTopLevel());

    QWidget* settings = topLevel(u"Form63"_qs);
    ASSERT_TRUE(settings && settings->isVisible());
    EXPECT_TRUE(waitFor([settings] { return activeTopLevel() == settings; }))
        << "the keyboard went to " << windowName(activeTopLevel());
    typeKeys(u"Escape"_qs);
    EXPECT_TRUE(waitFor([settings] { return !settings->isVisible(); }));
    settle(300);
    EXPECT_TRUE(helper->isVisible()) << "Esc closed the helper";
}

struct Answer {
    const char* name;
    QMessageBox::StandardButton button;  // NoButton: Enter, which answers with the default button
};

void PrintTo(const Answer& a, std::ostream* out)
{
    *out << a.name;
}

class RuleEditorCloseQuestion : public KeyboardAfterDialogs, public ::testing::WithParamInterface<Answer> {};

// Esc in the rule-list editor with changed rules asks whether to apply them; whatever the answer,
// the keyboard goes back to the search-replace window that opened the editor, to the set's rules
// after "Да". Enter answers «Да»: the edits are not thrown away.
TEST_P(RuleEditorCloseQuestion, GivesTheKeyboardBackToTheSearchReplaceWindow)
{
    QWidget* form12 = openByUser(*window, {command("ToolButton16")}, "Form12");
    ASSERT_NE(form12, nullptr);
    QWidget* editor = openByUser(*window, {click("Form12", "Image41")}, "Form16");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([editor] { return activeTopLevel() == editor; }));
    typeKeys(u"q"_qs);
    settle(200);

    ModalSteps user({{modal<QMessageBox>, [this](QWidget* box) {
                          if (GetParam().button == QMessageBox::NoButton)
                              typeKeys(u"Return"_qs);
                          else
                              clickWidget(static_cast<QMessageBox*>(box)->button(GetParam().button));
                      }}});
    typeKeys(u"Escape"_qs);
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the question did not get the keyboard; active: " << windowName(activeTopLevel());
    ASSERT_TRUE(waitFor([editor] { return !editor->isVisible(); }));

    EXPECT_TRUE(waitFor([form12] { return activeTopLevel() == form12; }))
        << "the keyboard went to " << windowName(activeTopLevel());
    QPlainTextEdit* rules = static_cast<SearchReplaceWindow*>(form12)->ruleMemo(1);
    const bool applied = GetParam().button != QMessageBox::No;
    EXPECT_EQ(rules->toPlainText().contains(u'q'), applied) << rules->toPlainText().toStdString();
    if (applied) {
        EXPECT_TRUE(waitFor([rules] { return QApplication::focusWidget() == rules; }))
            << "focus on " << windowName(QApplication::focusWidget());
    }
}

const Answer kAnswers[] = {{"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}, {"Enter", QMessageBox::NoButton}};

INSTANTIATE_TEST_SUITE_P(Answers, RuleEditorCloseQuestion, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// With no keyring the FTP window asks for the password when its connection test needs one. The prompt
// and the test's message belong to the FTP window: after them the keyboard is back there, the next
// keys go into its fields, and it stays above the download window it was opened from.
TEST_F(KeyboardAfterDialogs, TheFtpPasswordPromptAndTheTestMessageGiveTheKeyboardBackToTheFtpWindow)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // no keyring answers
    QWidget* ftp = openByUser(*window, {command("ToolButton18"), click("Form17", "Image32")}, "Form18");
    ASSERT_NE(ftp, nullptr);
    QWidget* download = topLevel(u"Form17"_qs);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(waitFor([ftp] { return activeTopLevel() == ftp; }));
    auto* server = ownChild<QLineEdit>(*ftp, u"Edit50"_qs);
    clickWidget(ownChild<QWidget>(*ftp, u"Edit44"_qs));
    typeKeys(u"u"_qs);
    clickWidget(server);
    xdotool({u"type"_qs, u"127.0.0.1:9"_qs});
    ASSERT_TRUE(waitFor([server] { return server->text() == u"127.0.0.1:9"; }));

    QString said;
    ModalSteps steps({{modal<QInputDialog>,
                       [](QWidget*) {
                           xdotool({u"type"_qs, u"pw"_qs});
                           typeKeys(u"Return"_qs);
                       }},
                      {modal<QMessageBox>, [&said](QWidget* box) {
                           said = static_cast<QMessageBox*>(box)->text();
                           typeKeys(u"Return"_qs);
                       }}});
    clickWidget(ownChild<QWidget>(*ftp, u"Button64"_qs));
    ASSERT_TRUE(waitFor([&steps] { return steps.done(); }, 20000))
        << "stopped before step " << steps.taken() + 1 << "; active: " << windowName(activeTopLevel());
    EXPECT_EQ(said, u"неверный адрес");

    EXPECT_TRUE(waitFor([ftp] { return activeTopLevel() == ftp; }))
        << "the keyboard went to " << windowName(activeTopLevel());
    settle(300);
    const QList<qulonglong> order = property(QString(), u"_NET_CLIENT_LIST_STACKING"_qs);
    const auto place = [&order](const QWidget* w) { return order.indexOf(qulonglong(w->internalWinId())); };
    EXPECT_GT(place(ftp), place(download)) << "the FTP window went behind the download window";
    EXPECT_GT(place(ftp), place(window.get())) << "the FTP window went behind the main window";
    typeKeys(u"Escape"_qs);
    EXPECT_TRUE(waitFor([ftp] { return !ftp->isVisible(); })) << "Esc did not close the FTP window";
    EXPECT_TRUE(download->isVisible());
}

// Asked at the start of a download run with the FTP window closed, the prompt belongs to the download
// window: the keyboard is back there when the run has ended.
TEST_F(KeyboardAfterDialogs, TheFtpPasswordPromptOfADownloadRunGivesTheKeyboardBackToTheDownloadWindow)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // no keyring answers
    QWidget* download = openByUser(*window, {command("ToolButton18")}, "Form17");
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(waitFor([download] { return activeTopLevel() == download; }));
    auto* folder = ownChild<QLineEdit>(*download, u"Edit27"_qs);
    clickWidget(folder);
    typeKeys(u"ctrl+a"_qs);
    xdotool({u"type"_qs, config.path() + u"pics/"_qs});
    ASSERT_TRUE(waitFor([&] { return folder->text() == config.path() + u"pics/"_qs; }));
    clickWidget(ownChild<QWidget>(*download, u"CheckBox36"_qs));

    ModalSteps steps({{modal<QInputDialog>, [](QWidget*) {
                           xdotool({u"type"_qs, u"pw"_qs});
                           typeKeys(u"Return"_qs);
                       }}});
    clickWidget(ownChild<QWidget>(*download, u"Button39"_qs));
    ASSERT_TRUE(waitFor([&steps] { return steps.done(); }, 20000))
        << "the prompt did not get the keyboard; active: " << windowName(activeTopLevel());
    EXPECT_TRUE(waitFor([download] { return activeTopLevel() == download; }))
        << "the keyboard went to " << windowName(activeTopLevel());
}

}  // namespace
