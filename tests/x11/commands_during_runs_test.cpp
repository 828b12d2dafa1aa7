#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "rules/ui/automator_window.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include "support/fixture_server.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <ostream>
#include <tuple>

using namespace korvel;
using namespace korvel::testing;

namespace {

const QString kWaitForTheRun = QStringLiteral("Дождитесь окончания текущей обработки.");

// The main window whose long runs let window events through, as the program's own host does: what the
// user does at the first pump of the next run that `going` sees reaches the program through the X
// server while that run waits for it.
class DuringARun : public MainWindowOnDesktop {
protected:
    void TearDown() override
    {
        rec.onPump = nullptr;
        MainWindowOnDesktop::TearDown();
    }

    StringGrid& grid() { return window->activeSheetView()->grid(); }
    void duringRun(std::function<bool()> going, std::function<void()> action)
    {
        rec.onPump = [this, going = std::move(going), action = std::move(action)] {
            QCoreApplication::processEvents();
            if (acted || !going())
                return;
            acted = true;
            action();
        };
    }
    // A click on the active sheet's tab: the main window takes the keyboard, as after any click on it.
    void clickMainWindow()
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        EXPECT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); })) << "the main window is not active";
    }
    QWidget* openTool(const char* command, const char* name)
    {
        QWidget* w = openByUser(*window, {korvel::testing::command(command)}, name);
        EXPECT_TRUE(w) << name;
        return w;
    }

    bool acted = false;
};

// --- File commands during a run that shows the progress window -------------------------------------

struct ProgressRun {
    const char* name;
    const char* command;  // opens its window
    const char* form;
    const char* start;  // its run button
    // Its settings; the rows 2..5 of column 3 hold what it works on.
    std::function<void(QWidget& form, const FixtureServer&, const TempConfig&)> setUp;
    std::function<QString(const FixtureServer&, int row)> cell;
};

void PrintTo(const ProgressRun& r, std::ostream* out)
{
    *out << r.name;
}

const ProgressRun kProgressRuns[] = {
    {"image download", "ToolButton18", "Form17", "Button39",
     [](QWidget& form, const FixtureServer&, const TempConfig& config) {
         ownChild<QLineEdit>(form, u"Edit27"_qs)->setText(config.path() + u"pics"_qs);
         ownChild<QSpinBox>(form, u"SpinEdit44"_qs)->setValue(1);
     },
     [](const FixtureServer& server, int row) { return server.http(u"/delay/300/file/r%1.jpg"_qs.arg(row)); }},
    {"POST run", "ToolButton23", "Form25", "Button16",
     [](QWidget& form, const FixtureServer& server, const TempConfig&) {
         ownChild<QLineEdit>(form, u"Edit3"_qs)->setText(server.http(u"/delay/300/field/data"_qs));
     },
     [](const FixtureServer&, int row) { return u"v%1"_qs.arg(row); }},
};

// A run with the progress window over the loopback server.
class DuringAProgressRun : public DuringARun {
protected:
    // Opens the run's window with its settings over rows 2..5 of column 3, cell (1, 2) current;
    // returns its run button (null, with a failure, when the window did not open).
    QWidget* prepare(const ProgressRun& run)
    {
        EXPECT_GT(server.port(), 0);
        for (int row = 2; row <= 5; ++row)
            grid().setCell(3, row, run.cell(server, row));
        QWidget* form = openTool(run.command, run.form);
        if (!form)
            return nullptr;
        run.setUp(*form, server, config);
        clickCell(*window, 1, 2);
        return ownChild<QWidget>(*form, QLatin1String(run.start));
    }

    FixtureServer server{u"web_server.py"_qs};
};

class FileCommandsDuringARun : public DuringAProgressRun, public ::testing::WithParamInterface<ProgressRun> {};

// Ctrl+O, Ctrl+S and "Сохранить CSV как..." while the run shows the progress window: each waits with a
// word, asks for no file, and the run ends as it would have.
TEST_P(FileCommandsDuringARun, EachSaysWhyItWaits)
{
    const ProgressRun& run = GetParam();
    QWidget* start = prepare(run);
    ASSERT_TRUE(start);

    int said = 0;
    const auto saidAgain = [&] { return waitFor([&] { return rec.messages.count(kWaitForTheRun) > said; }) && ++said; };
    duringRun([this] { return rec.progressVisible; }, [&] {
        clickMainWindow();
        typeKeys(u"ctrl+o"_qs);
        EXPECT_TRUE(saidAgain()) << "Ctrl+O";
        typeKeys(u"ctrl+s"_qs);
        EXPECT_TRUE(saidAgain()) << "Ctrl+S";
        runCommandByUser(*window, window->commands().action(u"N7"_qs));
        EXPECT_TRUE(saidAgain()) << "save as";
    });
    clickWidget(start);
    ASSERT_TRUE(waitFor([&] { return acted && !rec.progressVisible; }, 30000));

    EXPECT_EQ(rec.messages.count(kWaitForTheRun), 3) << rec.messages.join(u'|').toStdString();
    EXPECT_TRUE(rec.suggestedSaveName.isEmpty()) << "a save chooser was opened";
    EXPECT_EQ(window->sheetModel().count(), 1);
    for (int row = 2; row <= 5; ++row)
        EXPECT_NE(grid().cell(3, row), run.cell(server, row)) << "row " << row << " was not processed";
}

INSTANTIATE_TEST_SUITE_P(Refusals, FileCommandsDuringARun, ::testing::ValuesIn(kProgressRuns));

class CloseDuringAProgressRun : public DuringAProgressRun,
                                public ::testing::WithParamInterface<std::tuple<ProgressRun, bool>> {};

// Alt+F4 while the run shows the progress window asks first, as for every run with a stop: «Нет»
// leaves it going on to its end with the window open and every answer written; «Да» stops it and
// closes the window once it has ended.
TEST_P(CloseDuringAProgressRun, AsksFirst)
{
    const auto& [run, stopIt] = GetParam();
    new ProgramSession(*window, QString());
    QWidget* start = prepare(run);
    ASSERT_TRUE(start);
    rec.answers = {stopIt ? Host::Answer::Yes : Host::Answer::No, Host::Answer::No};  // then the save question

    duringRun([this] { return rec.progressVisible; }, [&] {
        clickMainWindow();
        typeKeys(u"alt+F4"_qs);
        EXPECT_TRUE(waitFor([&] { return !rec.questions.isEmpty(); })) << "the close asked nothing";
    });
    clickWidget(start);
    ASSERT_TRUE(waitFor([&] { return acted && !rec.progressVisible; }, 30000));
    if (stopIt)
        EXPECT_TRUE(waitFor([&] { return !window->isVisible(); })) << "the window did not close after the run";
    else
        settle(300);

    EXPECT_EQ(rec.questions.value(0), kStopSheetRunsToExit);
    EXPECT_EQ(window->isVisible(), !stopIt);
    int processed = 0;
    for (int row = 2; row <= 5; ++row)
        processed += grid().cell(3, row) != run.cell(server, row);
    if (stopIt)
        EXPECT_LT(processed, 4);
    else
        EXPECT_EQ(processed, 4);
}

INSTANTIATE_TEST_SUITE_P(Refusals, CloseDuringAProgressRun,
                         ::testing::Combine(::testing::ValuesIn(kProgressRuns), ::testing::Bool()));

// --- Closing the main window during a run that holds a sheet without the progress window ----------

constexpr int kRows = 600;  // the runs let events through every 100 rows

struct HeldRun {
    const char* name;
    const char* command;
    const char* form;
    const char* start;
    std::function<void(QWidget& form)> setUp;
    // The answer to a question at the close, if one comes.
    Host::Answer answer;
    // What the user is told: the question or the word.
    QString told;
    bool runsToItsEnd;
    bool windowCloses;
};

void PrintTo(const HeldRun& r, std::ostream* out)
{
    *out << r.name;
}

// Column 1 holds "a" in rows 2 and on: the rule set turns it into "b", the row filter deletes it.
const HeldRun kHeldRuns[] = {
    {"rule set, stopped", "ToolButton16", "Form12", "Button14",
     [](QWidget& form) { static_cast<SearchReplaceWindow&>(form).ruleMemo(1)->setPlainText(u"a|b"_qs); },
     Host::Answer::Yes,
     kStopSheetRunsToExit, false, true},
    {"rule set, left to run", "ToolButton16", "Form12", "Button14",
     [](QWidget& form) { static_cast<SearchReplaceWindow&>(form).ruleMemo(1)->setPlainText(u"a|b"_qs); },
     Host::Answer::No,
     kStopSheetRunsToExit, true, false},
    {"row filter", "ToolButton25", "Form26", "Button21",
     [](QWidget& form) { ownChild<QPlainTextEdit>(form, u"Memo3"_qs)->setPlainText(u"a"_qs); },
     Host::Answer::No,
     kWaitForSheetRunToExit, true, false},
};

class CloseDuringARun : public DuringARun, public ::testing::WithParamInterface<HeldRun> {};

// Alt+F4 on the main window while the run goes on: a run with a stop asks, and Yes stops it and closes
// the window once it has ended; No, or a run without a stop (which says why), leaves it going on to its
// end with the window open.
TEST_P(CloseDuringARun, AsksOrSaysWhy)
{
    const HeldRun& run = GetParam();
    new ProgramSession(*window, QString());
    grid().setRowCount(kRows + 2);
    for (int row = 2; row <= kRows + 1; ++row)
        grid().setCell(1, row, u"a"_qs);
    QWidget* form = openTool(run.command, run.form);
    ASSERT_TRUE(form);
    run.setUp(*form);
    rec.answers = {run.answer, Host::Answer::No};  // then the save question of the changed sheet
    const int sheet = window->sheetModel().t_ActiveDataEntryIndex();
    const auto going = [&] { return window->sheetModel().isBusy(sheet); };

    duringRun(going, [&] {
        clickMainWindow();
        typeKeys(u"alt+F4"_qs);
        EXPECT_TRUE(waitFor([&] { return rec.questions.contains(run.told) || rec.messages.contains(run.told); }))
            << "the close said nothing";
    });
    clickWidget(ownChild<QWidget>(*form, QLatin1String(run.start)));
    ASSERT_TRUE(waitFor([&] { return acted && !going(); }, 30000));
    if (run.windowCloses)
        EXPECT_TRUE(waitFor([&] { return !window->isVisible(); })) << "the window did not close after the run";
    else
        settle(300);

    EXPECT_EQ(window->isVisible(), !run.windowCloses);
    const QString last = grid().cell(1, kRows + 1);
    EXPECT_EQ(last == u"a", !run.runsToItsEnd) << "last row: " << last.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Refusals, CloseDuringARun, ::testing::ValuesIn(kHeldRuns));

// --- Closing the main window during a run that reads the sheet in a window of its own -------------

struct ReadingRun {
    const char* name;
    const char* form;  // its window, whose Button2 stops the run
    // Opens the run's window and starts the run on column 1, its current cell (1, 2).
    std::function<void(MainWindow&)> start;
    // The run ended by its stop, without its result.
    std::function<bool(const RecordingHost&)> stopped;
};

void PrintTo(const ReadingRun& r, std::ostream* out)
{
    *out << r.name;
}

const ReadingRun kReadingRuns[] = {
    {"near duplicates", "Form52",
     [](MainWindow& window) {
         QWidget* form = openByUser(window, {command("N116")}, "Form52");
         ASSERT_TRUE(form);
         ownChild<QSpinBox>(*form, u"SpinEdit1"_qs)->setValue(1);
         clickWidget(ownChild<QWidget>(*form, u"Button1"_qs));
     },
     [](const RecordingHost& rec) {
         return !rec.messages.filter(QRegularExpression(u"^Сравнение остановлено"_qs)).isEmpty();
     }},
    {"word count", "Form43",
     [](MainWindow& window) { runCommandByUser(window, window.commands().action(u"N102"_qs)); },
     [](const RecordingHost&) {
         const QWidget* form = topLevel(u"Form43"_qs);
         return form && ownChild<QListWidget>(*form, u"ListBox1"_qs)->count() == 0;
     }},
};

class CloseDuringAReadingRun : public DuringARun, public ::testing::WithParamInterface<ReadingRun> {};

// Alt+F4 while the run goes on asks to stop it; Yes stops it and closes the window once it has ended,
// instead of closing the window at once with the run going on unseen.
TEST_P(CloseDuringAReadingRun, AsksToStopIt)
{
    const ReadingRun& run = GetParam();
    new ProgramSession(*window, QString());
    grid().setRowCount(kRows + 2);
    for (int row = 2; row <= kRows + 1; ++row)
        grid().setCell(1, row, u"a"_qs + QString::number(row));
    clickCell(*window, 1, 2);
    rec.answers = {Host::Answer::Yes};

    // The run goes on while its stop button is on.
    const auto going = [&run] {
        const QWidget* form = topLevel(QLatin1String(run.form));
        return form && ownChild<QPushButton>(*form, u"Button2"_qs)->isEnabled();
    };
    duringRun(going, [&] {
        clickMainWindow();
        typeKeys(u"alt+F4"_qs);
        EXPECT_TRUE(waitFor([&] { return rec.questions.contains(kStopSheetRunsToExit); })) << "the close asked nothing";
    });
    run.start(*window);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return acted && !going(); }, 30000));
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); })) << "the window did not close after the run";
    EXPECT_TRUE(run.stopped(rec)) << rec.messages.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Refusals, CloseDuringAReadingRun, ::testing::ValuesIn(kReadingRuns));

// --- Saving a sheet while a run changes it --------------------------------------------------------

using SaveDuringARun = DuringARun;

// Ctrl+S and "Сохранить CSV как..." while set 1 (a -> b) rewrites the sheet bound to a file: each says
// why it waits, asks for no name, and the file keeps its bytes; once the run has ended, Ctrl+S writes
// the whole result.
TEST_F(SaveDuringARun, WaitsForTheRunThatChangesTheSheet)
{
    grid().setRowCount(kRows + 2);
    for (int row = 2; row <= kRows + 1; ++row)
        grid().setCell(1, row, u"a"_qs);
    const QString path = config.path() + u"table.csv"_qs;
    const auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    }
    const int sheet = window->sheetModel().t_ActiveDataEntryIndex();
    window->sheetModel().bindFile(sheet, path);
    window->sheetModel().markChanged(sheet);
    auto* form12 = static_cast<SearchReplaceWindow*>(openTool("ToolButton16", "Form12"));
    ASSERT_TRUE(form12);
    form12->ruleMemo(1)->setPlainText(u"a|b"_qs);

    QByteArray duringTheRun;
    duringRun([&] { return window->sheetModel().isBusy(sheet); }, [&] {
        clickMainWindow();
        typeKeys(u"ctrl+s"_qs);
        EXPECT_TRUE(waitFor([&] { return rec.messages.count(kSheetHeldText) == 1; })) << "Ctrl+S";
        runCommandByUser(*window, window->commands().action(u"N7"_qs));
        EXPECT_TRUE(waitFor([&] { return rec.messages.count(kSheetHeldText) == 2; })) << "save as";
        duringTheRun = bytes();
    });
    clickWidget(ownChild<QWidget>(*form12, u"Button14"_qs));
    ASSERT_TRUE(waitFor([&] { return acted && !form12->running(); }, 30000));

    EXPECT_EQ(duringTheRun, "old");
    EXPECT_TRUE(rec.suggestedSaveName.isEmpty()) << "a save chooser was opened";
    clickMainWindow();
    typeKeys(u"ctrl+s"_qs);
    EXPECT_TRUE(waitFor([&] { return bytes().count("\"b\"") == kRows; })) << bytes().left(200).toStdString();
    EXPECT_EQ(rec.messages.count(kSheetHeldText), 2) << rec.messages.join(u'|').toStdString();
}

// --- An Automator rule-set step during a run of the search-replace window -------------------------

using AutomatorDuringARun = DuringARun;

// The user runs set 1 (a -> b) and, while it goes on, starts an Automator script that runs set 2
// (b -> c) and saves: the set-2 step waits for the running set, the search-replace window stays open
// on its page meanwhile, and the file holds the table both sets processed.
TEST_F(AutomatorDuringARun, ARuleSetStepWaitsForTheRunningSet)
{
    grid().setRowCount(kRows + 2);
    for (int row = 2; row <= kRows + 1; ++row)
        grid().setCell(1, row, u"a"_qs);
    auto* form12 = static_cast<SearchReplaceWindow*>(openTool("ToolButton16", "Form12"));
    auto* form14 = static_cast<AutomatorWindow*>(openTool("N42", "Form14"));
    ASSERT_TRUE(form12 && form14);
    // Side by side, so that each one's buttons can be clicked.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form12->move(screen.topLeft());
    form14->move(screen.right() - form14->frameGeometry().width(), screen.top());
    settledFrame(form12);
    settledFrame(form14);
    form12->ruleMemo(1)->setPlainText(u"a|b"_qs);
    form12->ruleMemo(2)->setPlainText(u"b|c"_qs);
    const QString out = config.path() + u"out.csv"_qs;
    form14->scriptEditor()->setText(u"[SR_SET2]\r\n[SAVECSV] "_qs + out + u"\r\n"_qs);

    bool shownOnItsPage = false;
    duringRun([&] { return form12->running(); }, [&] {
        clickWidget(ownChild<QWidget>(*form14, u"Button1"_qs));
        EXPECT_TRUE(waitFor([&] { return form14->running(); }));
        settle(500);  // time for the script's steps to come
        shownOnItsPage = form12->isVisible() && form12->activeSet() == 1;
    });
    clickWidget(ownChild<QWidget>(*form12, u"Button14"_qs));
    ASSERT_TRUE(waitFor([&] { return acted && !form12->running() && !form14->running(); }, 30000));

    EXPECT_TRUE(shownOnItsPage) << "the Automator changed the search-replace window during its run";
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("\"c\""), kRows) << text.count("\"b\"") << " rows of b, " << text.count("\"a\"") << " of a";
    EXPECT_FALSE(form12->isVisible());
}

// The user starts «Подсветка дублей» in the table functions window, which holds the sheet while it
// reads it, and at once runs an Automator script that runs set 1 (alpha -> OMEGA) and saves: the set is
// refused, and the script stops at its line with a word instead of saving the table unprocessed. Once
// the highlighting has ended, the same script writes the processed table.
TEST_F(AutomatorDuringARun, ARuleSetStepRefusedByAnotherRunStopsTheScript)
{
    grid().setRowCount(kRows + 2);
    for (int row = 2; row <= kRows + 1; ++row)
        grid().setCell(1, row, u"alpha item "_qs + QString::number(row));
    auto* form12 = static_cast<SearchReplaceWindow*>(openTool("ToolButton16", "Form12"));
    ASSERT_TRUE(form12);
    form12->ruleMemo(1)->setPlainText(u"alpha|OMEGA"_qs);
    form12->close();
    QWidget* form11 = openTool("N50", "Form11");
    auto* form14 = static_cast<AutomatorWindow*>(openTool("N42", "Form14"));
    ASSERT_TRUE(form11 && form14);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form11->move(screen.topLeft());
    form14->move(screen.right() - form14->frameGeometry().width(), screen.bottom() - form14->frameGeometry().height());
    settledFrame(form11);
    settledFrame(form14);
    const QString out = config.path() + u"out1.csv"_qs;
    form14->scriptEditor()->setText(u"[SR_SET1]\r\n[SAVECSV] "_qs + out + u"\r\n"_qs);
    clickWidget(ownChild<QWidget>(*form11, u"RadioButton3"_qs));
    const int sheet = window->sheetModel().t_ActiveDataEntryIndex();

    QStringList saidDuringTheRun;
    bool savedDuringTheRun = true;
    duringRun([&] { return window->sheetModel().isBusy(sheet); }, [&] {
        clickWidget(ownChild<QWidget>(*form14, u"Button1"_qs));
        EXPECT_TRUE(waitFor([&] { return form14->running(); }));
        EXPECT_TRUE(waitFor([&] { return !form14->running(); })) << "the script did not end";
        saidDuringTheRun = rec.messages;
        savedDuringTheRun = QFile::exists(out);
    });
    clickWidget(ownChild<QWidget>(*form11, u"Button1"_qs));
    ASSERT_TRUE(waitFor([&] { return acted && !window->sheetModel().isBusy(sheet); }, 30000));

    EXPECT_FALSE(savedDuringTheRun) << "the script saved the table its set step did not process";
    const QString stopped = u"Автоматор остановлен на строке 1 ([SR_SET1]): поиск-замена не выполнена!"_qs;
    EXPECT_EQ(saidDuringTheRun, (QStringList{kSheetHeldText, stopped}));
    EXPECT_EQ(grid().cell(1, 2), u"alpha item 2");

    clickWidget(ownChild<QWidget>(*form14, u"Button1"_qs));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out) && !form14->running(); }));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("OMEGA item"), kRows);
    EXPECT_FALSE(text.contains("alpha"));
}

}  // namespace
