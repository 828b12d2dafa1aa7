#include "mainwindow/ui/main_window.h"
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
#include <QStatusBar>

using namespace korvel;
using namespace korvel::testing;

namespace {

using StopDuringSlowRows = MainWindowOnDesktop;

// Each row's cell of 100,000 characters goes through 1,000 rule lines that each replace every one of its
// characters: a second or so of work per row, with a result no larger than the cell. «Остановить»,
// clicked once the first row has its result, ends the run within a row of the click, and the rows
// after it stay as they were.
TEST_F(StopDuringSlowRows, RuleSetEndsAtTheRowInHand)
{
    constexpr int kFirst = 2, kLast = 151;  // 150 rows
    const QString cell(100'000, u'x');
    const QString rules = u"x|y\ny|x\n"_qs.repeated(500) + u"x|z"_qs;
    StringGrid& grid = window->activeSheetView()->grid();
    grid.setRowCount(kLast + 2);
    for (int r = kFirst; r <= kLast; ++r)
        grid.setCell(1, r, cell);
    const auto rowsDone = [&] {
        int done = 0;
        for (int r = kFirst; r <= kLast; ++r)
            done += grid.cell(1, r) != cell;
        return done;
    };

    auto* form = static_cast<SearchReplaceWindow*>(openByUser(*window, {command("ToolButton16")}, "Form12"));
    ASSERT_NE(form, nullptr);
    form->ruleMemo(1)->setPlainText(rules);
    auto* run = ownChild<QPushButton>(*form, u"Button14"_qs);
    auto* stop = ownChild<QPushButton>(*form, u"Button15"_qs);
    int doneAtStop = -1;  // rows done when the program took the click on «Остановить»
    QObject::connect(stop, &QPushButton::clicked, [&] { doneAtStop = rowsDone(); });
    bool clicked = false;
    rec.onPump = [&] {
        QCoreApplication::processEvents();
        if (!clicked && rowsDone() > 0) {
            clicked = true;
            clickWidget(stop);
        }
    };

    const ThreadClock clock;
    clickWidget(run);
    ASSERT_TRUE(waitFor([&] { return clicked && run->isEnabled(); }));
    const qint64 spentMs = clock.elapsed();
    rec.onPump = nullptr;

    EXPECT_GT(doneAtStop, 0) << "the click on «Остановить» was not taken while the run went on";
    EXPECT_EQ(rowsDone(), doneAtStop) << "rows were processed after the stop";
    EXPECT_TRUE(grid.cell(1, kLast) == cell) << "the last row was processed";
    EXPECT_EQ(ownChild<QStatusBar>(*form, u"StatusBar1"_qs)->currentMessage(),
              u" Затронуто ячеек: "_qs + QString::number(rowsDone()));
    // A few rows of work, not the hundred rows up to the next counted pump.
    EXPECT_LT(spentMs, 60'000) << "processor time of the run";
}

}  // namespace
