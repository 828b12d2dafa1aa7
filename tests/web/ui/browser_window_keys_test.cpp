/*
 * Checks, for each browser window and each small window it owns, that keys pressed while that
 * window is active run its own action rather than the main window's. Each parameter gives the
 * window's name, the steps that open it and the keys with their expected actions;
 * checkToolWindowKeys does the checking. Every test builds a fresh, shown and active main window,
 * and resets the shared main grid state before and after.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"

#include "browser_test_support.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/tool_window_keys.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The browser windows and the small windows they own, with the keys their descriptions give them.
// The main window's F1, F2, F3, F6, F7 and Esc stay live in its tool windows; the window's own
// action must win.
const ToolWindow kBrowserWindows[] = {
    {"Form30",
     {command("ToolButton31")},
     {{Qt::Key_F2, "Action2", "ActionF2"},
      {Qt::Key_F6, "Action6", "Action3"},
      {Qt::Key_F7, "Action4", "Action2"},
      {Qt::Key_Escape, nullptr, "Esc"}}},
    {"Form61",
     {command("ToolButton31"), click("Form30", "ToolButton3")},
     {{Qt::Key_Escape, nullptr, "Action1", "Form30"}}},
    {"Form59",
     {command("ToolButton31"), click("Form30", "Button1", Qt::RightButton)},
     {{Qt::Key_Escape, nullptr, "Action1", "Form30"}}},
    {"Form58",
     {command("ToolButton31"), click("Form30", "Button12")},
     {{Qt::Key_F7, "Action3", "Action2"}, {Qt::Key_Escape, nullptr, "Esc"}}},
    {"Form28",
     {command("ToolButton29")},
     {{Qt::Key_F1, "GETDOMElementDATA", "F1"},
      {Qt::Key_F2, "SelectNextRow", "ActionF2"},
      {Qt::Key_F3, "F3_F37_28", "F3_F37"},
      {Qt::Key_Escape, nullptr, "Esc"}}},
};

class BrowserWindowKeys : public ::testing::TestWithParam<ToolWindow> {
protected:
    // Sets the engine's environment once, before any main window of the suite can start the
    // engine.
    static void SetUpTestSuite() { prepareBrowserEngine(); }
    void SetUp() override
    {
        if (!t_ChromiumModuleIsOnline())
            GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
        // The main grid state is shared, so a previous test's state would otherwise carry over.
        mainGridState() = MainGridState();
        window = std::make_unique<MainWindow>(nullptr, true);
        window->show();
        window->activateWindow();
        // Keys reach only the active window, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The window goes before the state reset, so nothing it does while closing survives into
        // the next test.
        window.reset();
        mainGridState() = MainGridState();
    }

    // Static, so one config serves the whole suite.
    static inline TempConfig config;
    RecordingHost rec;
    std::unique_ptr<MainWindow> window;
};

TEST_P(BrowserWindowKeys, KeysOfTheActiveWindowAreItsOwn)
{
    checkToolWindowKeys(*window, GetParam());
}

// Each case is named after its window, e.g.
// BrowserWindows/BrowserWindowKeys.KeysOfTheActiveWindowAreItsOwn/Form30; the names must stay
// unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(BrowserWindows, BrowserWindowKeys, ::testing::ValuesIn(kBrowserWindows),
                         [](const ::testing::TestParamInfo<ToolWindow>& info) { return std::string(info.param.name); });

}  // namespace
