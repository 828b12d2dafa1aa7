#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "modal_steps.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

// Where the program's windows stand among each other once the image viewer has been taken off the
// top and put back with its «^» button (ToolButton4), and dialogs beside the viewer that stays on top.

namespace {

// A dialog the user sees: it has the keyboard and no window of the program covers its buttons.
void expectInSight(QWidget* dialog)
{
    EXPECT_TRUE(waitFor([dialog] { return activeTopLevel() == dialog; }))
        << windowName(dialog) << " has no keyboard; active: " << windowName(activeTopLevel());
    QStringList covering;
    EXPECT_TRUE(waitFor([&] {
        covering = windowsCoveringButtons(dialog);
        return covering.isEmpty();
    })) << "the buttons of " << windowName(dialog) << " are under " << covering.join(u", "_qs).toStdString();
}

class WindowLayers : public MaximisedMainWindowWithDialogs {
protected:
    // The viewer opened by F3, taken off the top and put back by two clicks on «^»; then narrowed by
    // the user at the right edge of the screen, where it covers no control the test clicks.
    QWidget* viewerPutOnTopAgain()
    {
        QWidget* viewer = openByUser(*window, {command("F3_F37")}, "Form37");
        if (!viewer)
            return nullptr;
        for (int click = 0; click < 2; ++click) {
            settledFrame(viewer);
            clickWidget(ownChild<QWidget>(*viewer, u"ToolButton4"_qs));
            settle(300);
            EXPECT_TRUE(waitFor([viewer] { return viewer->isVisible() && shown(viewer); }))
                << "the viewer left the screen after a click on «^»";
        }
        moveByUser(viewer, QPoint(1320, 20), QSize(270, 900));
        return viewer;
    }
};

// The viewer stays one of the program's windows: a tool window opened later stays below it, the main
// window's close question is in sight and leaves the other windows as they were, and the viewer's own
// minimise takes no other window along.
TEST_F(WindowLayers, ViewerPutOnTopAgainStaysOneOfTheProgramsWindows)
{
    startAndChangeACell(*window);
    if (HasFatalFailure())
        return;
    QWidget* viewer = viewerPutOnTopAgain();
    ASSERT_NE(viewer, nullptr);
    QWidget* automator = openByUser(*window, {command("N42")}, "Form14");
    ASSERT_NE(automator, nullptr);
    ASSERT_TRUE(waitFor([automator] { return activeTopLevel() == automator; }));
    EXPECT_TRUE(waitFor([viewer, automator] { return above(viewer, automator); }))
        << "the Automator was raised into the viewer's stay-on-top layer";
    ASSERT_NE(openByUser(*window, {command("ToolButton16"), click("Form12", "Image41")}, "Form16"), nullptr);

    // A click on the main window's title bar, then Alt+F4.
    const QRect frame = settledFrame(window.get());
    clickAt(QPoint(frame.left() + 100, (frame.top() + drawnClient(window.get()).top()) / 2));
    ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
    settle(300);
    const QStringList order = stackingOrder();
    ModalSteps user({{modal<QMessageBox>, [](QWidget* question) {
                          expectInSight(question);
                          typeKeys(u"Escape"_qs);
                      }}});
    typeKeys(u"alt+F4"_qs);
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the close question did not get the keyboard; active: " << windowName(activeTopLevel());
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
    settle(300);
    EXPECT_EQ(stackingOrder(), order) << "the question changed the order of the windows";

    xdotool({u"windowminimize"_qs, windowIdText(viewer)});
    ASSERT_TRUE(waitFor([viewer] { return !shown(viewer); })) << "the viewer was not minimised";
    settle(500);
    EXPECT_TRUE(shown(window.get()) && normalState(window.get())) << "the main window was minimised with the viewer";
    EXPECT_TRUE(shown(automator) && normalState(automator)) << "the Automator was minimised with the viewer";
}

// A window opened from a tool window after the viewer was put on top again, and what it opens from.
struct OpenedFromToolWindow {
    const char* name;
    std::vector<Step> openOpener;
    const char* opener;
    std::vector<Step> open;
    const char* opened;
    const char* questionButton = nullptr;  // a button of the opened window that asks a question
};

void PrintTo(const OpenedFromToolWindow& o, std::ostream* out)
{
    *out << o.name;
}

const OpenedFromToolWindow kOpenedFromToolWindows[] = {
    {"RuleEditor", {command("ToolButton16")}, "Form12", {click("Form12", "Image41")}, "Form16", "ToolButton5"},
    {"ManualMatching", {command("CSV5")}, "Form41", {click("Form41", "Button5")}, "Form49"},
    {"Automator", {command("ToolButton6")}, "Form11", {command("N42")}, "Form14"},
};

class OpensAboveItsOpener : public WindowLayers, public ::testing::WithParamInterface<OpenedFromToolWindow> {};

// The window opens above the tool window it was opened from, with the keyboard, and stays there after
// its own question closes.
TEST_P(OpensAboveItsOpener, AfterTheViewerWasPutOnTopAgain)
{
    const OpenedFromToolWindow& o = GetParam();
    ASSERT_NE(viewerPutOnTopAgain(), nullptr);
    QWidget* opener = openByUser(*window, o.openOpener, o.opener);
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(waitFor([opener] { return activeTopLevel() == opener; }));
    settledFrame(opener);

    QWidget* opened = openByUser(*window, o.open, o.opened);
    ASSERT_NE(opened, nullptr);
    const auto onTopWithTheKeyboard = [opened, opener] {
        return activeTopLevel() == opened && above(opened, opener);
    };
    EXPECT_TRUE(waitFor(onTopWithTheKeyboard)) << o.opened << " is not above " << o.opener << " with the keyboard";
    settle(1000);
    EXPECT_TRUE(onTopWithTheKeyboard()) << o.opened << " went under " << o.opener;
    if (!o.questionButton)
        return;

    ModalSteps user({{modal<QMessageBox>, [](QWidget* question) {
                          expectInSight(question);
                          typeKeys(u"Escape"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*opened, QLatin1String(o.questionButton)));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the question did not get the keyboard; active: " << windowName(activeTopLevel());
    EXPECT_TRUE(waitFor(onTopWithTheKeyboard)) << "after its question " << o.opened << " is not above " << o.opener
                                               << " with the keyboard";
    settle(1000);
    EXPECT_TRUE(onTopWithTheKeyboard()) << "after its question " << o.opened << " went under " << o.opener;
}

INSTANTIATE_TEST_SUITE_P(Windows, OpensAboveItsOpener, ::testing::ValuesIn(kOpenedFromToolWindows),
                         [](const ::testing::TestParamInfo<OpenedFromToolWindow>& info) {
                             return std::string(info.param.name);
                         });

// The viewer moved by the user over the middle of the screen, where the About window opens: the About
// window, modal and a tool window by its look, stands above the viewer with the keyboard.
TEST_F(WindowLayers, AboutWindowStandsAboveTheViewer)
{
    QWidget* viewer = openByUser(*window, {command("F3_F37")}, "Form37");
    ASSERT_NE(viewer, nullptr);
    // The About window opens in the middle of the main window.
    const QRect viewerFrame = settledFrame(viewer);
    moveByUser(viewer, settledFrame(window.get()).center() - QPoint(viewerFrame.width(), viewerFrame.height()) / 2);

    bool shownAbove = false;
    ModalSteps user({{modal<QDialog>, [&](QWidget* about) {
                          EXPECT_EQ(about->objectName(), u"Form8");
                          EXPECT_TRUE(drawnFrame(viewer).contains(settledFrame(about).center()))
                              << "the viewer is not over the About window's place";
                          expectInSight(about);
                          shownAbove = above(about, viewer);
                          EXPECT_TRUE(shownAbove) << "the About window is under the viewer: " << desktopState();
                          // Minimised as a task bar does, it stays in reach with the keyboard.
                          minimiseByUser(about);
                          settle(1000);
                          EXPECT_TRUE(waitFor([about, viewer] {
                              return shown(about) && activeTopLevel() == about && above(about, viewer);
                          })) << "the About window left the screen or went under the viewer: " << desktopState();
                          typeKeys(u"Escape"_qs);
                      }}});
    runCommandByUser(*window, window->commands().action(u"N6"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the About window did not get the keyboard; " << desktopState();
    EXPECT_TRUE(shownAbove);
}

// A dialog of the file manager that opens where the viewer stays on top.
struct FileManagerDialog {
    const char* name;
    const char* button;
    QWidget* (*dialog)();
};

void PrintTo(const FileManagerDialog& d, std::ostream* out)
{
    *out << d.name;
}

const FileManagerDialog kFileManagerDialogs[] = {
    {"ResetMarksQuestion", "Button14", modal<QMessageBox>},
    {"AddPlaceChooser", "Button1", modal<QFileDialog>},
};

class FileManagerDialogOverTheViewer : public WindowLayers,
                                       public ::testing::WithParamInterface<FileManagerDialog> {};

// The viewer moved by the user to the left of the screen and the file manager over its place: the
// dialog, centred on the file manager, stands above the viewer.
TEST_P(FileManagerDialogOverTheViewer, StandsAboveTheViewer)
{
    QWidget* viewer = openByUser(*window, {command("F3_F37")}, "Form37");
    ASSERT_NE(viewer, nullptr);
    moveByUser(viewer, QPoint(300, 20));
    QWidget* manager = openByUser(*window, {command("ToolButton62")}, "Form50");
    ASSERT_NE(manager, nullptr);
    moveByUser(manager, QPoint(0, 150));
    ASSERT_TRUE(waitFor([manager] { return activeTopLevel() == manager; }));
    ASSERT_TRUE(above(viewer, manager));

    ModalSteps user({{GetParam().dialog, [viewer](QWidget* dialog) {
                          expectInSight(dialog);
                          EXPECT_TRUE(above(dialog, viewer)) << windowName(dialog) << " is under the viewer";
                          typeKeys(u"Escape"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*manager, QLatin1String(GetParam().button)));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 20000))
        << "the dialog did not get the keyboard; " << desktopState();
    EXPECT_TRUE(waitFor([manager] { return activeTopLevel() == manager; }))
        << "the keyboard went to " << windowName(activeTopLevel());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileManagerDialogOverTheViewer, ::testing::ValuesIn(kFileManagerDialogs),
                         [](const ::testing::TestParamInfo<FileManagerDialog>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
