/*
 * Checks that the image download window and the POST processing window refuse to start while the
 * other one is running, using a local fixture HTTP server. SetUp opens both windows through their
 * toolbar commands, puts them at opposite top corners of the screen and fills their fields. Each
 * test fills grid rows 2 to 4 and calls runTheOtherDuring, which hooks rec.onPump so that the
 * second button is clicked exactly once while the first run is active. The tests then compare the
 * recorded messages and the grid against what the first run alone would produce.
 */
#include "images/ui/image_download_window.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "web/ui/post_processing_window.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"
#include "support/fixture_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>

#include <functional>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The image download (Form17, column 3) and the POST run (Form25, column 2) share the progress window
// and its stop: the one started second while the other runs is refused, and the first one runs to
// its end.
class RunsOneAtATime : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        // If the base SetUp failed fatally, there is no main window to open the tools from, so the
        // rest is skipped.
        if (HasFatalFailure())
            return;
        // Every URL the tests build with server.http needs a port above zero.
        ASSERT_GT(server.port(), 0);
        form17 = openTool("ToolButton18", "Form17");
        form25 = openTool("ToolButton23", "Form25");
        ASSERT_TRUE(form17 && form25);
        // Side by side, so that each one's buttons can be clicked.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        form17->move(screen.topLeft());
        // The x position is the right edge minus the frame width, which puts form25 flush right.
        // For example, a right edge at 1919 and a 600-wide frame give x = 1319.
        form25->move(screen.right() - form25->frameGeometry().width(), screen.top());
        settledFrame(form17);
        settledFrame(form25);
        control<QLineEdit>(form17, "Edit27")->setText(config.path() + QStringLiteral("pics/"));
        control<QSpinBox>(form17, "SpinEdit44")->setValue(1);
        control<QSpinBox>(form25, "SpinEdit15")->setValue(2);
        control<QLineEdit>(form25, "Edit4")->setText(QStringLiteral("word="));
    }

    QWidget* openTool(const char* command, const char* name)
    {
        // w may be null. The wait then fails, and the null goes back to SetUp's ASSERT_TRUE.
        runCommandByUser(*window, window->commands().action(QLatin1String(command)));
        QWidget* w = topLevel(QLatin1String(name));
        EXPECT_TRUE(waitFor([w] { return w && w->isVisible(); })) << name << " did not open";
        return w;
    }
    template <typename T>
    static T* control(QWidget* owner, const char* name)
    {
        return owner->findChild<T*>(QLatin1String(name));
    }
    StringGrid& grid() { return window->activeSheetView()->grid(); }

    // Clicks `first`, and `second` once the first run lets events through; waits until the first
    // run ended.
    void runTheOtherDuring(QWidget* first, QWidget* second, const std::function<bool()>& firstRunning)
    {
        bool clicked = false;
        // The lambda captures locals by reference, so the hook must be cleared before this method
        // returns.
        rec.onPump = [&] {
            QCoreApplication::processEvents();
            // The first-run check keeps pumps that come before the run starts from clicking. The
            // clicked flag keeps later pumps from clicking a second time.
            if (clicked || !firstRunning())
                return;
            clicked = true;
            clickWidget(second);
            // The first run waits here until the click has come through the X server and been
            // answered, however busy the machine: it must find that run still going.
            waitFor([this] { return !rec.messages.isEmpty(); });
        };
        clickWidget(first);
        // The wait needs both flags: the click must have happened, and the first run must then
        // have ended, within 30 seconds.
        ASSERT_TRUE(waitFor([&] { return clicked && !firstRunning(); }, 30000)) << "the first run did not end";
        rec.onPump = nullptr;
    }

    FixtureServer server{QStringLiteral("web_server.py")};
    QWidget* form17 = nullptr;
    QWidget* form25 = nullptr;
};

const QString kWaitForTheRun = QStringLiteral("Дождитесь окончания текущей обработки.");

TEST_F(RunsOneAtATime, APostRunWaitsForTheDownload)
{
    for (int row = 2; row <= 4; ++row) {
        // Only the download's URLs use the server's delay path, so the download is the run still
        // going when the POST button is clicked.
        grid().setCell(3, row, server.http(QStringLiteral("/delay/600/file/pic%1.jpg").arg(row)));
        grid().setCell(2, row, QStringLiteral("word%1").arg(row));
    }
    control<QLineEdit>(form25, "Edit3")->setText(server.http(QStringLiteral("/field/word")));
    runTheOtherDuring(control<QWidget>(form17, "Button39"), control<QWidget>(form25, "Button16"),
                      [this] { return static_cast<ImageDownloadWindow*>(form17)->isRunning(); });

    // The POST that was clicked second must have been refused.
    EXPECT_TRUE(rec.messages.contains(kWaitForTheRun)) << rec.messages.join(u'|').toStdString();
    for (int row = 2; row <= 4; ++row) {
        // Each URL was replaced by the downloaded file's path, and column 2 keeps its words, so
        // the POST never changed the grid.
        EXPECT_EQ(grid().cell(3, row), QStringLiteral("images/pic%1.jpg").arg(row)) << "row " << row;
        EXPECT_EQ(grid().cell(2, row), QStringLiteral("word%1").arg(row)) << "row " << row;
    }
}

TEST_F(RunsOneAtATime, ADownloadWaitsForThePostRun)
{
    for (int row = 2; row <= 4; ++row) {
        grid().setCell(3, row, server.http(QStringLiteral("/file/pic%1.jpg").arg(row)));
        grid().setCell(2, row, QStringLiteral("word%1").arg(row));
    }
    // This time only the POST's URL is delayed, so the POST is the long run.
    control<QLineEdit>(form25, "Edit3")->setText(server.http(QStringLiteral("/delay/600/field/word")));
    runTheOtherDuring(control<QWidget>(form25, "Button16"), control<QWidget>(form17, "Button39"),
                      [this] { return static_cast<PostProcessingWindow*>(form25)->isRunning(); });

    // The list must hold exactly two messages in this order: the download's refusal, then the
    // POST's summary.
    EXPECT_EQ(rec.messages,
              (QStringList{kWaitForTheRun, QStringLiteral("Обработано строк: 3, изменено ячеек: 3, ошибок: 0")}));
    for (int row = 2; row <= 4; ++row) {
        // The POST wrote upper-case words into column 2, and column 3 still holds the URLs, so the
        // download never ran.
        EXPECT_EQ(grid().cell(2, row), QStringLiteral("WORD%1").arg(row)) << "row " << row;
        EXPECT_EQ(grid().cell(3, row), server.http(QStringLiteral("/file/pic%1.jpg").arg(row))) << "row " << row;
    }
}

}  // namespace
