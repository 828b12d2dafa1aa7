/*
 * Parametrized over kToolWindows. Each entry names a window, the steps that open it, and the keys
 * it owns. The steps are a command, optionally followed by clicks on a control of a window opened
 * earlier, or the program showing the window itself. checkToolWindowKeys opens the window and
 * checks its keys. The test then returns to the main window and checks that F3 fires the main
 * F3_F37 action exactly once, so a key a tool window owned does not stay taken away from the main
 * window.
 */
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"

#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/tool_window_keys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Esc has no command name; the last field is only its label.
const Key kEsc{Qt::Key_Escape, nullptr, "Esc"};

// The tool windows that their descriptions give keys, and the way the user opens each.
const ToolWindow kToolWindows[] = {
    {"Form3", {command("CSV2")}, {kEsc}},
    {"Form2", {command("CSV1")}, {kEsc}},
    {"Form20", {command("ToolButton19")}, {kEsc}},
    {"Form9", {command("N10")}, {kEsc}},
    {"Form35", {command("ToolButton32")}, {kEsc}},
    {"Form50", {command("ToolButton62")}, {kEsc}},
    {"Form10", {command("CSV1GB1")}, {kEsc}},
    {"Form41", {command("CSV5")}, {kEsc}},
    {"Form64", {command("CSV5"), click("Form41", "ToolButton3")}, {kEsc}},
    {"Form26", {command("ToolButton25")}, {kEsc}},
    {"Form11", {command("ToolButton6")}, {kEsc}},
    {"Form51", {command("ToolButton6"), click("Form11", "Label60")}, {kEsc}},
    {"Form22", {command("ToolButton28")}, {kEsc}},
    {"Form23", {command("ToolButton7")}, {kEsc}},
    {"Form24", {command("ToolButton21")}, {kEsc}},
    {"Form52", {command("N116")}, {kEsc}},
    {"Form53", {command("N116"), click("Form52", "Label1")}, {kEsc}},
    {"Form43", {command("N102")}, {kEsc}},
    {"Form47", {command("N109")}, {kEsc}},
    {"Form17", {command("ToolButton18")}, {kEsc}},
    {"Form18", {command("ToolButton18"), click("Form17", "Image32")}, {kEsc}},
    {"Form19", {command("ToolButton18"), click("Form17", "Image24")}, {kEsc}},
    {"Form25", {command("ToolButton23")}, {kEsc}},
    {"Form27", {command("ToolButton24")}, {kEsc}},
    {"Form37", {command("ToolButton33")}, {{Qt::Key_F3, "F3_F37_37", "F3_F37"}, kEsc}},
    {"Form32", {shownByTheProgram("Form32")}, {{Qt::Key_F1, "MakeF1", "F1"}, kEsc}},
    {"Form12", {command("ToolButton16")}, {kEsc}},
    {"Form14", {command("N42")}, {kEsc}},
    {"Form40", {command("ToolButton55")}, {kEsc}},
    {"Form46", {command("ToolButton67")}, {kEsc}},
    {"Form56", {command("ToolButton70")}, {kEsc}},
    {"Form57", {command("ToolButton72")}, {kEsc}},
};

class ToolWindowKeys : public ::testing::TestWithParam<ToolWindow> {
protected:
    // Each test opens its tool window from an active main window, so the wait must succeed before
    // anything runs.
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    RecordingHost rec;
    TempConfig dir;
    MainWindow window;
};

TEST_P(ToolWindowKeys, KeysOfTheActiveToolWindowAreItsOwn)
{
    checkToolWindowKeys(window, GetParam());

    // Back in the main window its own keys work again: F3 runs the main window's viewer command.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The grid needs focus so that F3 goes to the main window's command, not to the tool window
    // tested before.
    window.activeSheetView()->gridView()->setFocus();
    // The spy counts triggered signals, so a second firing or none at all shows up as a count
    // other than 1.
    QSignalSpy f3(window.commands().action(u"F3_F37"_qs), &QAction::triggered);
    pressKey(Qt::Key_F3);
    EXPECT_EQ(f3.count(), 1);
}

// The name generator uses each window's name, so an instance reads
// AllToolWindows/ToolWindowKeys.KeysOfTheActiveToolWindowAreItsOwn/Form37.
INSTANTIATE_TEST_SUITE_P(AllToolWindows, ToolWindowKeys, ::testing::ValuesIn(kToolWindows),
                         [](const ::testing::TestParamInfo<ToolWindow>& info) { return std::string(info.param.name); });

}  // namespace
