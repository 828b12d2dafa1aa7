#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include "support/thread_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <ostream>
#include <tuple>

using namespace korvel;
using namespace korvel::testing;

namespace {

// A run on column 1 whose every cell costs many seconds of processor time.
struct CostlyRun {
    const char* name;
    const char* command;  // opens its window
    const char* form;
    const char* start;  // its run and stop buttons
    const char* stop;
    std::function<void(QWidget& form)> setUp;
    std::function<QString()> cell;
    int rows;  // from row 2
};

void PrintTo(const CostlyRun& r, std::ostream* out)
{
    *out << r.name;
}

// A description of 39.6 million characters.
QString longDescription()
{
    return u"<p class=\"a\">Some <b>bold</b> text, цена 100 руб.<br>\r\n<img src=\"x.jpg\"> line</p>\r\n"_qs.repeated(
        495'000);
}

const CostlyRun kCostlyRuns[] = {
    // Each of the 1,001 lines rewrites the whole cell.
    {"rule set", "ToolButton16", "Form12", "Button14", "Button15",
     [](QWidget& form) {
         auto& rules = *static_cast<SearchReplaceWindow&>(form).ruleMemo(1);
         rules.setPlainText(u"x|y\ny|x\n"_qs.repeated(500) + u"x|z"_qs);
     },
     [] { return QString(2'000'000, u'x'); }, 6},
    {"HTML to text", "N64", "Form11", "Button1", "Button2", [](QWidget&) {}, longDescription, 2},
    {"SKUs", "N104", "Form11", "Button1", "Button2", [](QWidget&) {},
     [] { return u"Дрель XR-2000 ударная 750 Вт "_qs.repeated(1'400'000); }, 2},
    // The colour goes into the titles' own column.
    {"colours", "N115", "Form11", "Button1", "Button2",
     [](QWidget& form) {
         ownChild<QSpinBox>(form, QStringLiteral("SpinEdit16"))->setValue(1);
         ownChild<QPlainTextEdit>(form, QStringLiteral("Memo4"))->setPlainText(u"красный\nсиний"_qs);
     },
     [] { return u"Стул дубовый красный, ножки синие "_qs.repeated(1'200'000); }, 2},
};

class StopInsideACostlyCell : public MainWindowOnDesktop,
                              public ::testing::WithParamInterface<std::tuple<CostlyRun, bool>> {
protected:
    void TearDown() override
    {
        rec.onPump = nullptr;
        MainWindowOnDesktop::TearDown();
    }
    // A click on the active sheet's tab: the main window takes the keyboard, as after any click on it.
    void clickMainWindow()
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        EXPECT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); })) << "the main window is not active";
    }
};

// A second of the run's processor time into its first cell the user clicks «Остановить», or presses
// Alt+F4 on the main window and answers Yes to stopping the run: the run ends (and the window closes)
// within about two seconds of processor time, where it used to finish the cell in hand first, and that
// cell keeps its text.
TEST_P(StopInsideACostlyCell, EndsTheRunWithinSeconds)
{
    const auto& [run, byClose] = GetParam();
    new ProgramSession(*window, QString());
    StringGrid& grid = window->activeSheetView()->grid();
    const QString cell = run.cell();
    grid.setRowCount(run.rows + 3);
    for (int row = 2; row < 2 + run.rows; ++row)
        grid.setCell(1, row, cell);
    QWidget* form = openByUser(*window, {command(run.command)}, run.form);
    ASSERT_TRUE(form);
    run.setUp(*form);
    auto* start = ownChild<QPushButton>(*form, QLatin1String(run.start));
    auto* stop = ownChild<QPushButton>(*form, QLatin1String(run.stop));
    rec.answers = {Host::Answer::Yes, Host::Answer::No};  // stop the run to close; then do not save

    ThreadClock clock;
    qint64 actedAt = -1;  // processor time of the run when the user acted
    rec.onPump = [&] {
        QCoreApplication::processEvents();
        if (actedAt >= 0 || clock.elapsed() < 1000)
            return;
        if (byClose) {
            clickMainWindow();
            actedAt = clock.elapsed();
            typeKeys(u"alt+F4"_qs);
        } else {
            actedAt = clock.elapsed();
            clickWidget(stop);
        }
    };
    clock.start();
    clickWidget(start);
    const auto ended = [&] { return actedAt >= 0 && (byClose ? !window->isVisible() : start->isEnabled()); };
    ASSERT_TRUE(waitFor(ended, 300'000)) << "the run did not end";
    const qint64 spentMs = clock.elapsed() - actedAt;
    rec.onPump = nullptr;

    EXPECT_LT(spentMs, 2000) << "processor time from the user's act to the run's end";
    EXPECT_EQ(rec.questions.value(0), byClose ? kStopSheetRunsToExit : QString());
    EXPECT_TRUE(grid.cell(1, 2) == cell) << "the cell in hand was written";
    EXPECT_TRUE(grid.cell(1, 1 + run.rows) == cell);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopInsideACostlyCell,
                         ::testing::Combine(::testing::ValuesIn(kCostlyRuns), ::testing::Bool()));

}  // namespace
