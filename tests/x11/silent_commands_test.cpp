/*
 * Runs each command a new user can meet that has nothing to do, and checks that the program
 * answers with exactly one expected message and opens no table. Each SilentCommand pairs the
 * user's steps (`ask`) with a function that builds the expected text (`word`), and the
 * SilentCommands fixture supplies the helpers those steps use. SayWhy skips the cases that need
 * browser tools in a different state, notes the tab count, runs `ask`, waits for a message, then
 * compares every recorded message and the tab count. Helpers that open tables themselves set
 * `tabsBefore` so that those tabs are not counted against the command.
 */
#include "mainwindow/fill_tools.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/grid_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "rules/automator.h"
#include "storage/project_file.h"
#include "workbook/maker_site.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Declared ahead because the std::function members of SilentCommand take the fixture by reference
// before the class is defined.
class SilentCommands;

// A command a new user meets that has nothing to do: the way the user asks for it and the word it
// must say.
struct SilentCommand {
    // Printed by PrintTo and used as the test name by the name generator, so each entry needs a
    // unique name that gtest accepts.
    const char* name;
    // May end early on a failed ASSERT inside a fixture helper, which returns only from that
    // helper; SayWhy checks HasFatalFailure right after the call.
    std::function<void(SilentCommands&)> ask;
    // Called only after `ask` has run. It gets the fixture so that a message can include
    // run-specific text, such as the config path.
    std::function<QString(const SilentCommands&)> word;
    // Only in a run without the browser tools (the test `x11_browser_keys_without_the_browser`).
    bool withoutBrowser = false;
    // Only in a run that offers them.
    bool withBrowser = false;
};

void PrintTo(const SilentCommand& c, std::ostream* out)
{
    *out << c.name;
}

class SilentCommands : public MainWindowOnDesktop, public ::testing::WithParamInterface<SilentCommand> {
public:
    // Looks up the action by its object name in the window's command registry and runs it the way
    // a user would.
    void runByUser(const char* command) { runCommandByUser(*window, window->commands().action(QLatin1String(command))); }
    // Opens a tool window as the user does and clicks its control.
    void clickIn(const char* opens, const char* form, const char* control)
    {
        // Opens the tool window through the `opens` command. A missing window or control fails the
        // ASSERT and returns here without a click.
        QWidget* w = openByUser(*window, {command(opens)}, form);
        ASSERT_TRUE(w);
        QWidget* c = ownChild<QWidget>(*w, QLatin1String(control));
        ASSERT_TRUE(c) << control;
        clickWidget(c);
    }
    // A run started with `table` on the command line, and a project that lists another table.
    void loadProjectInARunStartedWithAFile()
    {
        // The table passed at start-up. Only `listed` appears in the project, and the check at 73
        // ensures the session really is in the started-with-a-file mode.
        const QString table = config.writeFile(u"started.csv"_qs, "a;b\r\n");
        const QString listed = config.writeFile(u"listed.csv"_qs, "c;d\r\n");
        auto* session = new ProgramSession(*window, table);
        session->runStartUp();
        ASSERT_TRUE(session->fileOpenedFromParamStrMode());
        // Taken after start-up has opened `table`, so the expected count includes that tab and
        // only tabs opened by N43 would count as new.
        tabsBefore = window->pageControl()->count();
        rec.openFiles = {config.writeFile(u"p.cproj"_qs, "\xEF\xBB\xBF<F1_FILELIST>" + listed.toUtf8()
                                                             + "</F1_FILELIST>\r\n<F1_ACTIVETAB>0</F1_ACTIVETAB>\r\n")};
        // N43 loads the project set in rec.openFiles just above.
        runByUser("N43");
    }
    // «Выполнить» of the Automator on `script`.
    void runAutomatorScript(const QString& script)
    {
        // N42 opens the Automator (Form14). The script is then put into its editor, SynEdit1,
        // before Button1 runs it.
        QWidget* form14 = openByUser(*window, {command("N42")}, "Form14");
        ASSERT_TRUE(form14);
        auto* editor = ownChild<QsciScintilla>(*form14, u"SynEdit1"_qs);
        ASSERT_TRUE(editor);
        editor->setText(script);
        clickWidget(ownChild<QWidget>(*form14, u"Button1"_qs));
    }
    // «Подсветка меньших значений» on the current cell (col, row) of a sheet whose row 2 holds `left`
    // and `right` in columns 1 and 2.
    void highlightSmallerValues(int col, int row, const QString& left, const QString& right)
    {
        StringGrid& grid = window->activeSheetView()->grid();
        grid.setCell(1, 2, left);
        grid.setCell(2, 2, right);
        clickCell(*window, col, row);
        // Confirms the click landed on the intended column, so N118 runs from that cell. For the
        // case in the table, (1, 2) with 5 and 3 ends in smallerValuesNotFound(1).
        ASSERT_EQ(grid.col(), col);
        runByUser("N118");
    }
    void loadDamagedProject()
    {
        // The project file is written before the tab count is taken, and N43 then tries to load
        // it.
        rec.openFiles = {config.writeFile(u"damaged.cproj"_qs, "\xEF\xBB\xBF<F3_EDIT1>\xFF</F3_EDIT1>\r\n")};
        tabsBefore = window->pageControl()->count();
        runByUser("N43");
    }

    QString configPath() const { return config.path(); }

    // Stays at -1 unless a helper sets it. SayWhy then compares against the count it took just
    // before `ask`.
    int tabsBefore = -1;
};

QString noHelp(const SilentCommands&)
{
    return kNoHelpPages;
}

QString browserOff(const SilentCommands&)
{
    return browserToolsOffWord();
}

// The two trailing bools are positional: withoutBrowser, then withBrowser. Entries that set
// neither run in every configuration.
const SilentCommand kSilentCommands[] = {
    {"HelpMenu", [](SilentCommands& t) { t.runByUser("N61"); }, noHelp},
    {"HelpToolButton", [](SilentCommands& t) { t.runByUser("ToolButton60"); }, noHelp},
    {"IdeasToolButton", [](SilentCommands& t) { t.runByUser("ToolButton5"); }, [](const SilentCommands&) { return kNoMakerSite; }},
    {"SearchReplaceHelp", [](SilentCommands& t) { t.clickIn("ToolButton16", "Form12", "Button1"); }, noHelp},
    {"PriceRecalcHelp", [](SilentCommands& t) { t.clickIn("ToolButton7", "Form23", "Button1"); }, noHelp},
    {"PostProcessingHelp", [](SilentCommands& t) { t.clickIn("ToolButton23", "Form25", "Button17"); }, noHelp},
    {"ImageDownloadHelpLabel", [](SilentCommands& t) { t.clickIn("ToolButton18", "Form17", "Label88"); }, noHelp},
    {"LoadProjectInARunStartedWithAFile", [](SilentCommands& t) { t.loadProjectInARunStartedWithAFile(); },
     [](const SilentCommands&) { return kProjectTablesNotReopened; }},
    {"LoadDamagedProject", [](SilentCommands& t) { t.loadDamagedProject(); },
     [](const SilentCommands& t) {
         // The expected text joins config.path() directly to the file name, with no separator
         // added between them.
         return u"Не удалось загрузить файл проекта "_qs + t.configPath()
                + u"damaged.cproj (файл не в кодировке UTF-8)! Настройки не изменены."_qs;
     }},
    {"F1WithoutBrowser", [](SilentCommands&) { typeKeys(u"F1"_qs); }, browserOff, true},
    {"F2WithoutBrowser", [](SilentCommands&) { typeKeys(u"F2"_qs); }, browserOff, true},
    {"F6WithoutBrowser", [](SilentCommands&) { typeKeys(u"F6"_qs); }, browserOff, true},
    {"F7WithoutBrowser", [](SilentCommands&) { typeKeys(u"F7"_qs); }, browserOff, true},
    {"F2WithThePreviewClosed", [](SilentCommands&) { typeKeys(u"F2"_qs); },
     [](const SilentCommands&) { return kF2NeedsThePreview; }, false, true},
    {"F6WithThePreviewClosed", [](SilentCommands&) { typeKeys(u"F6"_qs); },
     [](const SilentCommands&) { return kF6NeedsThePreview; }, false, true},
    {"F7WithTheHelperClosed", [](SilentCommands&) { typeKeys(u"F7"_qs); },
     [](const SilentCommands&) { return kF7NeedsTheHelper; }, false, true},
    {"PostProcessingTestScript", [](SilentCommands& t) { t.clickIn("ToolButton23", "Form25", "Button18"); },
     [](const SilentCommands&) { return kNoTestScript; }},
    {"AutomatorWithoutAction", [](SilentCommands& t) { t.runAutomatorScript(u"[SR_SET7]\nhello\n"_qs); },
     [](const SilentCommands&) { return kNoAutomatorAction; }},
    {"SmallerValuesNotFound", [](SilentCommands& t) { t.highlightSmallerValues(1, 2, u"5"_qs, u"3"_qs); },
     [](const SilentCommands&) { return smallerValuesNotFound(1); }},
};

// Each says in a word why it does nothing, once, and changes no table.
TEST_P(SilentCommands, SayWhy)
{
    const SilentCommand& c = GetParam();
    // Skips the F-key cases whose expected message depends on whether the browser tools are online
    // in this run.
    if (c.withoutBrowser && t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "the browser tools are offered in this run";
    if (c.withBrowser && !t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "the browser tools are off in this run";
    const int tabs = window->pageControl()->count();
    c.ask(*this);
    // Stops here if `ask` failed an ASSERT inside a helper, since the message checks would mean
    // nothing after that.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "nothing was said";
    // Waits a little longer after the first message, so that a second copy gets recorded and fails
    // the equality with a one-item list.
    settle(100);
    EXPECT_EQ(rec.messages, QStringList{c.word(*this)});
    // Uses the helper's count when one was set, otherwise the count from just before `ask`.
    EXPECT_EQ(window->pageControl()->count(), tabsBefore < 0 ? tabs : tabsBefore) << "a table was opened";
}

// Names each instance after its `name`, for example Words/SilentCommands.SayWhy/HelpMenu.
INSTANTIATE_TEST_SUITE_P(Words, SilentCommands, ::testing::ValuesIn(kSilentCommands),
                         [](const ::testing::TestParamInfo<SilentCommand>& info) { return info.param.name; });

}  // namespace
