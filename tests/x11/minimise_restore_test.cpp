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
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

// The main window minimised and brought back from the task bar, again and again, with tool windows
// and questions up; and questions beside the image viewer that stays on top.

namespace {

// Minimised: the window manager keeps it off the screen (WM_STATE Iconic).
bool minimisedOnDesktop(const QWidget* w)
{
    return !shown(w) && !normalState(w);
}

bool onDesktop(const QWidget* w)
{
    return shown(w) && normalState(w);
}

class MinimiseRestore : public MaximisedMainWindowWithDialogs {
protected:
    // The minimise button of the window's frame.
    // A click on the window's task bar entry: the window manager is asked to activate it.
    static void restoreFromTaskBar(const QWidget* w) { xdotool({u"windowactivate"_qs, windowIdText(w)}); }

    // A click on the title bar of `w`, where no other window of the program covers it.
    static void clickTitleBar(const QWidget* w)
    {
        const QRect frame = settledFrame(w);
        const int y = (frame.top() + drawnClient(w).top()) / 2;
        const QStringList order = stackingOrder();
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto coversAt = [&](const QPoint& at) {
            return [&, at](const QWidget* other) {
                return other->isVisible() && order.indexOf(windowIdText(other)) > order.indexOf(windowIdText(w)) &&
                       shown(other) && drawnFrame(other).contains(at);
            };
        };
        for (int x = frame.left() + 60; x < frame.right() - 150; x += 20) {
            if (std::none_of(windows.cbegin(), windows.cend(), coversAt(QPoint(x, y))))
                return clickAt(QPoint(x, y));
        }
        ADD_FAILURE() << "the title bar of " << windowName(w) << " is covered: " << desktopState();
    }

    // Minimises the main window and brings it back from the task bar: every window in `along` goes
    // and comes back with it, and every window in `staysDown` stays minimised.
    void minimiseAndRestore(const std::vector<QWidget*>& along, const std::vector<QWidget*>& staysDown = {})
    {
        QWidget* main = window.get();
        minimiseByUser(main);
        EXPECT_TRUE(waitFor([&] {
            return minimisedOnDesktop(main) && std::all_of(along.cbegin(), along.cend(), minimisedOnDesktop);
        })) << "windows stayed on the screen without the main window: " << desktopState();
        restoreFromTaskBar(main);
        EXPECT_TRUE(waitFor([&] { return onDesktop(main) && std::all_of(along.cbegin(), along.cend(), onDesktop); }))
            << "windows did not come back with the main window: " << desktopState();
        EXPECT_TRUE(desktopSteady()) << desktopState();
        for (const QWidget* w : staysDown)
            EXPECT_TRUE(minimisedOnDesktop(w)) << windowName(w) << " came back: " << desktopState();
    }

    // The FTP settings window, opened as the user does, with a server address typed that nobody answers.
    QWidget* openFtpWindowToNoServer()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // no keyring: the connection test asks for the password
        QWidget* ftp = openByUser(*window, {command("ToolButton18"), click("Form17", "Image32")}, "Form18");
        if (!ftp)
            return nullptr;
        auto* server = ownChild<QLineEdit>(*ftp, u"Edit50"_qs);
        clickWidget(server);
        xdotool({u"type"_qs, u"127.0.0.1:9"_qs});
        EXPECT_TRUE(waitFor([server] { return server->text() == u"127.0.0.1:9"; }));
        return server->text() == u"127.0.0.1:9" ? ftp : nullptr;
    }
};

// Tool windows open beside the main window, and the way the user opens them.
struct ToolWindows {
    const char* name;
    std::vector<Step> open;
    std::vector<const char*> windows;
};

void PrintTo(const ToolWindows& t, std::ostream* out)
{
    *out << t.name;
}

const ToolWindows kToolWindows[] = {
    {"SearchReplace", {command("ToolButton16")}, {"Form12"}},
    {"RuleEditor", {command("ToolButton16"), click("Form12", "Image41")}, {"Form12", "Form16"}},
    {"RowFilterAndViewer", {command("ToolButton25"), command("F3_F37")}, {"Form26", "Form37"}},
};

class RestoredMainWindow : public MinimiseRestore, public ::testing::WithParamInterface<ToolWindows> {};

// The main window brought back from the task bar keeps the keyboard, cycle after cycle, with its
// tool windows back above it; Alt+F4 then asks about the program.
TEST_P(RestoredMainWindow, KeepsTheKeyboard)
{
    startAndChangeACell(*window);
    if (HasFatalFailure())
        return;
    const ToolWindows& t = GetParam();
    ASSERT_NE(openByUser(*window, t.open, t.windows.back()), nullptr);
    std::vector<QWidget*> tools;
    for (const char* name : t.windows) {
        tools.push_back(topLevel(QLatin1String(name)));
        ASSERT_TRUE(tools.back()->isVisible()) << name;
    }
    QWidget* main = window.get();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        clickTitleBar(main);
        ASSERT_TRUE(waitFor([main] { return activeTopLevel() == main; })) << desktopState();
        minimiseAndRestore(tools);
        EXPECT_EQ(activeTopLevel(), main) << "the keyboard left the restored main window: " << desktopState();
        for (const QWidget* tool : tools)
            EXPECT_TRUE(above(tool, main)) << windowName(tool) << " is under the main window: " << desktopState();
    }

    const QWidget* askedBy = nullptr;
    ModalSteps user({{modal<QMessageBox>, [&askedBy](QWidget* question) {
                          askedBy = question->parentWidget()->window();
                          typeKeys(u"Escape"_qs);
                      }}});
    typeKeys(u"alt+F4"_qs);
    ASSERT_TRUE(waitFor([&user] { return user.done(); })) << "no question; " << desktopState();
    EXPECT_EQ(askedBy, main) << "Alt+F4 asked about " << windowName(askedBy);
    for (const QWidget* tool : tools)
        EXPECT_TRUE(tool->isVisible()) << "Alt+F4 closed " << windowName(tool);
}

INSTANTIATE_TEST_SUITE_P(Windows, RestoredMainWindow, ::testing::ValuesIn(kToolWindows),
                         [](const ::testing::TestParamInfo<ToolWindows>& info) {
                             return std::string(info.param.name);
                         });

// The tool windows go with the main window and come back with it on every cycle; the viewer that the
// user minimised alone stays minimised.
TEST_F(MinimiseRestore, EveryToolWindowGoesAlongEveryTime)
{
    QWidget* filter = openByUser(*window, {command("ToolButton25")}, "Form26");
    QWidget* searchReplace = openByUser(*window, {command("ToolButton16")}, "Form12");
    QWidget* viewer = openByUser(*window, {command("F3_F37")}, "Form37");
    ASSERT_TRUE(filter && searchReplace && viewer);
    ASSERT_TRUE(waitFor([viewer] { return activeTopLevel() == viewer; })) << desktopState();
    minimiseByUser(viewer);
    ASSERT_TRUE(waitFor([viewer] { return minimisedOnDesktop(viewer); })) << desktopState();

    QWidget* main = window.get();
    for (int cycle = 1; cycle <= 4; ++cycle) {
        SCOPED_TRACE(cycle);
        clickTitleBar(main);
        ASSERT_TRUE(waitFor([main] { return activeTopLevel() == main; })) << desktopState();
        minimiseAndRestore({filter, searchReplace}, {viewer});
        EXPECT_EQ(activeTopLevel(), main) << desktopState();
        EXPECT_TRUE(above(filter, main) && above(searchReplace, main)) << desktopState();
    }
}

// The rule editor's question is up with the search-replace window, the viewer and the row filter: the
// main window minimised and brought back comes back with all of them, the question on top with the
// keyboard, on every cycle.
TEST_F(MinimiseRestore, EverythingComesBackWithAQuestionOfAToolWindowsToolWindow)
{
    QWidget* searchReplace = openByUser(*window, {command("ToolButton16")}, "Form12");
    QWidget* editor = openByUser(*window, {click("Form12", "Image41")}, "Form16");
    QWidget* viewer = openByUser(*window, {command("ToolButton33")}, "Form37");
    QWidget* filter = openByUser(*window, {command("ToolButton25")}, "Form26");
    ASSERT_TRUE(searchReplace && editor && viewer && filter);
    clickWidget(ownChild<QWidget>(*editor, u"Memo1"_qs));
    xdotool({u"type"_qs, u"abc|def"_qs});

    QWidget* main = window.get();
    ModalSteps user({{modal<QMessageBox>, [&](QWidget* question) {
                          for (int cycle = 1; cycle <= 2; ++cycle) {
                              SCOPED_TRACE(cycle);
                              minimiseAndRestore({searchReplace, editor, viewer, filter, question});
                              EXPECT_EQ(stackingOrder().constLast(), windowIdText(question))
                                  << "the question is not on top: " << desktopState();
                              EXPECT_EQ(activeTopLevel(), question) << desktopState();
                          }
                          typeKeys(u"Escape"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*editor, u"ToolButton5"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 60000)) << "no question; " << desktopState();
    EXPECT_TRUE(waitFor([main] { return onDesktop(main); })) << desktopState();
}

// The inside of `w`, as the screen shows it, less `hole` (a window above it).
QImage drawnInside(const QWidget* w, const QRect& hole)
{
    const QRect inside = drawnClient(w);
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0, inside.x(), inside.y(), inside.width(),
                                                                inside.height()).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (hole.contains(inside.topLeft() + QPoint(x, y)))
                image.setPixel(x, y, 0xffffffff);
        }
    }
    return image;
}

// The main window brought back while its own question is up draws itself as it was.
TEST_F(MinimiseRestore, MainWindowPaintsUnderItsQuestion)
{
    startAndChangeACell(*window);
    if (HasFatalFailure())
        return;
    QWidget* main = window.get();
    ModalSteps user({{modal<QMessageBox>, [&](QWidget* question) {
                          const QRect hole = settledFrame(question);
                          const QImage before = drawnInside(main, hole);
                          minimiseAndRestore({question});
                          EXPECT_TRUE(waitFor([&] { return drawnInside(main, hole) == before; }))
                              << "the main window is not drawn as it was";
                          typeKeys(u"Escape"_qs);
                      }}});
    runCommandByUser(*window, window->commands().action(u"ToolButton10"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 60000)) << "no question; " << desktopState();
}

// The image viewer stays on top; the FTP window lies partly under it. A question of the FTP window is
// on top of both, and a click on the viewer's title bar leaves it there, with the keyboard.
TEST_F(MinimiseRestore, AClickOnTheViewerLeavesTheQuestionOnTop)
{
    QWidget* ftp = openFtpWindowToNoServer();
    ASSERT_NE(ftp, nullptr);
    QWidget* viewer = openByUser(*window, {command("ToolButton33")}, "Form37");
    ASSERT_NE(viewer, nullptr);
    // A third of the FTP window under the viewer; the middle of its button in sight.
    const QRect viewerFrame = settledFrame(viewer);
    const QRect ftpFrame = settledFrame(ftp);
    xdotool({u"windowmove"_qs, windowIdText(ftp), QString::number(viewerFrame.left() - ftpFrame.width() * 2 / 3),
             QString::number(viewerFrame.top() + 100)});
    settledFrame(ftp);

    const auto staysOnTop = [&](QWidget* question) {
        EXPECT_TRUE(waitFor([&] { return above(question, viewer) && activeTopLevel() == question; }))
            << "the question is not above the viewer: " << desktopState();
        clickTitleBar(viewer);
        EXPECT_TRUE(desktopSteady()) << desktopState();
        EXPECT_EQ(stackingOrder().constLast(), windowIdText(question))
            << "the question is not on top: " << desktopState();
        EXPECT_TRUE(windowsCoveringButtons(question).isEmpty()) << desktopState();
        EXPECT_EQ(activeTopLevel(), question) << desktopState();
    };
    QString said;
    ModalSteps user({{modal<QInputDialog>,
                      [&](QWidget* prompt) {
                          staysOnTop(prompt);
                          typeKeys(u"Escape"_qs);
                      }},
                     {modal<QMessageBox>, [&](QWidget* message) {
                          said = static_cast<QMessageBox*>(message)->text();
                          staysOnTop(message);
                          typeKeys(u"Return"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*ftp, u"Button64"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 60000))
        << "stopped before step " << user.taken() + 1 << "; " << desktopState();
    EXPECT_EQ(said, u"неверный адрес");
}

// With the image viewer on top, a question of a tool window stays on the screen, on top and with the
// keyboard when the user minimises that tool window or the viewer from the task bar: the viewer,
// moved over the question's place, never covers it, and the program is never left with its windows
// blocked and no question in sight.
class QuestionWithTheViewerUp : public MinimiseRestore {
protected:
    // The viewer opened by F3, put by the user at the right edge of the screen, away from the buttons
    // the test clicks.
    QWidget* viewerOnTop()
    {
        QWidget* viewer = openByUser(*window, {command("F3_F37")}, "Form37");
        if (viewer)
            moveByUser(viewer, QPoint(1320, 20), QSize(270, 600));
        EXPECT_NE(viewer, nullptr);
        return viewer;
    }

    // Whether the question is still in reach at the end: one that is not is closed by the caller, so
    // that the test goes on.
    bool expectStaysInReach(QWidget* question, QWidget* viewer, const std::vector<QWidget*>& minimised)
    {
        const QRect place = settledFrame(question);
        moveByUser(viewer, place.topLeft() - QPoint(40, 40));
        EXPECT_TRUE(drawnFrame(viewer).contains(place.center())) << "the viewer is not over the question";
        for (const QWidget* w : minimised) {
            SCOPED_TRACE(windowName(w));
            minimiseByUser(w);
            EXPECT_TRUE(desktopSteady()) << desktopState();
            EXPECT_TRUE(onDesktop(question)) << "the question went off the screen: " << desktopState();
            EXPECT_EQ(stackingOrder().constLast(), windowIdText(question))
                << "the question is not on top: " << desktopState();
            EXPECT_EQ(activeTopLevel(), question) << desktopState();
        }
        return onDesktop(question) && activeTopLevel() == question;
    }

    static void answer(QWidget* question, bool inReach, const QString& keys)
    {
        if (inReach)
            typeKeys(keys);
        else
            question->close();
    }
};

TEST_F(QuestionWithTheViewerUp, RowFilterMinimisedDuringItsQuestion)
{
    startAndChangeACell(*window);
    if (HasFatalFailure())
        return;
    QWidget* viewer = viewerOnTop();
    QWidget* filter = openByUser(*window, {command("ToolButton25")}, "Form26");
    ASSERT_TRUE(viewer && filter);
    bool asked = false;
    ModalSteps user({{modal<QMessageBox>, [&](QWidget* question) {
                          asked = true;
                          answer(question, expectStaysInReach(question, viewer, {filter, viewer}), u"Escape"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*filter, u"Button21"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 60000)) << "no question; " << desktopState();
    EXPECT_TRUE(asked);
}

TEST_F(QuestionWithTheViewerUp, FtpWindowMinimisedDuringItsPromptAndMessage)
{
    QWidget* ftp = openFtpWindowToNoServer();
    ASSERT_NE(ftp, nullptr);
    QWidget* viewer = viewerOnTop();
    ASSERT_NE(viewer, nullptr);

    QString said;
    ModalSteps user({{modal<QInputDialog>,
                      [&](QWidget* prompt) {
                          answer(prompt, expectStaysInReach(prompt, viewer, {ftp}), u"Escape"_qs);
                      }},
                     {modal<QMessageBox>, [&](QWidget* message) {
                          said = static_cast<QMessageBox*>(message)->text();
                          answer(message, expectStaysInReach(message, viewer, {viewer}), u"Return"_qs);
                      }}});
    clickWidget(ownChild<QWidget>(*ftp, u"Button64"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); }, 60000))
        << "stopped before step " << user.taken() + 1 << "; " << desktopState();
    EXPECT_EQ(said, u"неверный адрес");
}

}  // namespace
