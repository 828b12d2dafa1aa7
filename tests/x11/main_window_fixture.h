#pragma once

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "workbook/host.h"

#include "desktop.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korvel::testing {

// The real main window with a blank sheet, shown on the test's own desktop and made active by the
// window manager (as a newly started program is), never by the test.
class MainWindowOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>(nullptr, true);
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }))
            << "the window manager did not activate the new main window";
        settle(100);
    }
    void TearDown() override
    {
        // A failure leaves a picture of the screen to look at (KORVEL_X11_SHOTS names the folder).
        if (HasFailure() && !qEnvironmentVariableIsEmpty("KORVEL_X11_SHOTS"))
            saveScreenshot(qEnvironmentVariable("KORVEL_X11_SHOTS"));
        window.reset();
    }

    TempConfig config;
    RecordingHost rec;
    std::unique_ptr<MainWindow> window;
};

// The same with the main window maximised, as the program starts.
class MaximisedMainWindowOnDesktop : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        window->showMaximized();
        ASSERT_TRUE(waitFor([this] { return window->isMaximized(); }));
        settle(300);
    }
};

// The same with the program's own dialogs and questions in place of the recording host.
class MaximisedMainWindowWithDialogs : public MaximisedMainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MaximisedMainWindowOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        qtHost.emplace(window.get());
        setHost(&*qtHost);
    }
    void TearDown() override
    {
        setHost(&rec);
        qtHost.reset();
        MaximisedMainWindowOnDesktop::TearDown();
    }

    std::optional<QtHost> qtHost;
};

}  // namespace korvel::testing
