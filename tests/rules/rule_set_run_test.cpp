#include "rules/rule_file_cache.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_set_run.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/thread_clock.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// A sheet whose data cells (col, row) hold "a" + col + "_" + row, `cols` × `rows` of them.
class RuleSetRun : public ::testing::Test {
protected:
    void fill(int cols, int rows)
    {
        StringGrid& g = grid();
        g.setSize(std::max(g.colCount(), cols + 1), std::max(g.rowCount(), rows + 1));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                g.setCell(c, r, QStringLiteral("a%1_%2").arg(c).arg(r));
    }
    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    bool changed(int col, int row) { return grid().cell(col, row).startsWith(u'X'); }
    int run(const RuleSetSettings& set) { return runRuleSet(model, set, stop, {}).value_or(-1); }
    bool marked() { return model.data(model.t_ActiveDataEntryIndex()).HasChanges == u"1"; }

    RecordingHost host;
    Sheets model;
    bool stop = false;
    int sheet = model.CreateBlankSheet();
};

RuleSetSettings upperA(const QString& range, int start, bool byRows)
{
    RuleSetSettings s;
    s.range = range;
    s.start = start;
    s.rules = QStringLiteral("a|X");
    s.byRows = byRows;
    return s;
}

TEST_F(RuleSetRun, WholeTableInColumnsModeStartsColumnsAtTheStartValue)
{
    fill(3, 4);
    EXPECT_EQ(run(upperA("0", 2, false)), 8);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_FALSE(changed(1, r)) << r;
        EXPECT_TRUE(changed(2, r)) << r;
        EXPECT_TRUE(changed(3, r)) << r;
    }
    EXPECT_TRUE(marked());
}

TEST_F(RuleSetRun, WholeTableInRowsModeStartsRowsAtTheStartValue)
{
    fill(3, 4);
    EXPECT_EQ(run(upperA("0", 2, true)), 9);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_FALSE(changed(c, 1));
        EXPECT_TRUE(changed(c, 2));
        EXPECT_TRUE(changed(c, 4));
    }
}

TEST_F(RuleSetRun, ListedColumnsFromTheStartRow)
{
    fill(6, 10);
    EXPECT_EQ(run(upperA("2, 4-5", 2, false)), 27);
    for (int c = 1; c <= 6; ++c) {
        const bool listed = c == 2 || c == 4 || c == 5;
        EXPECT_FALSE(changed(c, 1)) << c;
        EXPECT_EQ(changed(c, 2), listed) << c;
        EXPECT_EQ(changed(c, 10), listed) << c;
    }
}

TEST_F(RuleSetRun, ListedRowsCoverEveryColumnFromTheStart)
{
    fill(3, 50);
    EXPECT_EQ(run(upperA("10-12", 1, true)), 9);
    EXPECT_FALSE(changed(1, 9));
    EXPECT_TRUE(changed(1, 10));
    EXPECT_TRUE(changed(3, 12));
    EXPECT_FALSE(changed(3, 13));
}

TEST_F(RuleSetRun, ZeroAmongOtherNumbersIsColumnZero)
{
    fill(2, 3);
    EXPECT_EQ(ruleSetNumbers(QStringLiteral("0,2"), 2), (QList<int>{0, 2}));
    EXPECT_EQ(ruleSetNumbers(QStringLiteral("x, 1-2, 9"), 2), (QList<int>{1, 2}));
    EXPECT_TRUE(ruleSetNumbers(QString(), 5).isEmpty());
}

TEST_F(RuleSetRun, CaseBoxMakesMatchingExact)
{
    fill(1, 2);
    grid().setCell(1, 2, QStringLiteral("ABC"));
    RuleSetSettings s = upperA("1", 2, false);
    s.rules = QStringLiteral("abc|x");
    s.caseSensitive = true;
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(grid().cell(1, 2), u"ABC");
    s.caseSensitive = false;
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(grid().cell(1, 2), u"x");
}

TEST_F(RuleSetRun, NothingChangedLeavesTheMarkButTakesTheSnapshot)
{
    fill(2, 3);
    RuleSetSettings s = upperA("1", 1, false);
    s.rules = QStringLiteral("zzz|y");
    EXPECT_EQ(run(s), 0);
    EXPECT_FALSE(marked());
    EXPECT_EQ(model.data(sheet).HasSnapShot, u"1");
    EXPECT_EQ(ruleSetCountText(0), u" Затронуто ячеек: 0");
}

TEST_F(RuleSetRun, NothingAddressedTakesNoSnapshot)
{
    fill(2, 3);
    EXPECT_EQ(run(upperA("x, 7", 1, false)), 0);
    EXPECT_EQ(model.data(sheet).HasSnapShot, u"0");
    EXPECT_FALSE(changed(1, 1));
}

TEST_F(RuleSetRun, StopPartWayKeepsWrittenCellsAndCountsThem)
{
    fill(1, 1000);
    int calls = 0;
    // The stop button is pressed after row 300 (the first call is the gauge's reset to 0).
    const auto gauge = [&](int) {
        if (++calls == 302)
            stop = true;
    };
    const std::optional<int> count = runRuleSet(model, upperA("1", 1, false), stop, gauge);
    EXPECT_EQ(count, 300);
    EXPECT_TRUE(changed(1, 300));
    EXPECT_FALSE(changed(1, 301));
    EXPECT_TRUE(marked());
    EXPECT_GE(host.pumps, 3);
}

// «Остановить» pressed while the rules of one costly cell run: the run ends amid that cell, which keeps
// its text and is not counted, however long its remaining rules or steps would take. Each case makes a
// cell cost many times the interval between two pumps; the stop comes at the first pump once the run
// has had some processor time.
TEST_F(RuleSetRun, StopAmidACostlyCellLeavesThatCellAsItWas)
{
    struct Case {
        const char* name;
        QString rules;
        QString cell;
    };
    const QString manyLines = u"x|y\ny|x\n"_qs.repeated(20) + u"x|z"_qs;
    const QString page = u"<p class=\"a\">Some <b>bold</b> text, x.<br>\r\n</p>\r\n"_qs.repeated(150'000);
    QString wordRules = u"[WORDMODE]"_qs;
    for (int k = 0; k < 300; ++k)
        wordRules += u"\nword%1|w"_qs.arg(k);
    const Case cases[] = {
        {"lines that each rewrite the cell", manyLines, QString(2'000'000, u'x')},
        {"a wildcard with many matches", u"x{skip}x|y"_qs, QString(10'000'000, u'x')},
        {"a line by line step", u"[LINEMODE]{textend}|;"_qs, u"x\r\n"_qs.repeated(1'000'000)},
        {"a step outside the tags", u"{avoidhtmltags}text|word"_qs, page.repeated(2)},
        {"a block of many word rules", wordRules + u"\n[/WORDMODE]"_qs, page},
    };
    for (const Case& c : cases) {
        grid().setSize(2, 4);
        grid().setCell(1, 2, c.cell);
        grid().setCell(1, 3, c.cell);
        stop = false;
        const ThreadClock clock;
        host.onPump = [&] {
            if (clock.elapsed() >= 50)
                stop = true;
        };
        RuleSetSettings s;
        s.rules = c.rules;
        EXPECT_EQ(run(s), 0) << c.name;
        EXPECT_TRUE(stop) << c.name << ": no events came while the run went on";
        EXPECT_TRUE(grid().cell(1, 2) == c.cell) << c.name << ": the cell in hand was written";
        EXPECT_TRUE(grid().cell(1, 3) == c.cell) << c.name;
        host.onPump = nullptr;
    }
}

// Rules that the events run amid a cell (the rule-list editor's run, say) are no part of that cell: they
// give their whole result, though the run's stop is set by then.
TEST_F(RuleSetRun, RulesRunByTheEventsAmidACellAreNoPartOfIt)
{
    grid().setSize(2, 3);
    grid().setCell(1, 2, QString(2'000'000, u'x'));
    QStringList results;
    host.onPump = [&] {
        stop = true;
        results << extendedreplace(u"abc"_qs, u"b|B\nc|C"_qs, true, false, false);
    };
    RuleSetSettings s;
    s.rules = u"x|y\ny|x\n"_qs.repeated(20);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(results, QStringList{u"aBC"_qs});
    host.onPump = nullptr;
}

TEST_F(RuleSetRun, ProgressRunsUpToOneHundred)
{
    fill(1, 200);
    QList<int> seen;
    runRuleSet(model, upperA("1", 1, false), stop, [&](int p) { seen.append(p); });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(seen[100], 50);  // row 100 of 200
}

// Another run holds the sheet: the set is refused with the gate's word and says it did not run, where
// a count of 0 would read as a run that found nothing to change.
TEST_F(RuleSetRun, RefusedWhileAnotherRunHoldsTheSheet)
{
    fill(1, 3);
    {
        const Sheets::Hold hold(model, sheet);
        EXPECT_EQ(runRuleSet(model, upperA("1", 1, false), stop, {}), std::nullopt);
    }
    EXPECT_FALSE(changed(1, 1));
    EXPECT_EQ(host.messages, QStringList{kSheetHeldText});
    EXPECT_EQ(run(upperA("1", 1, false)), 3);
}

TEST_F(RuleSetRun, BusySheetCannotBeClosedWhileTheRunGoesOn)
{
    fill(1, 3);
    bool refused = false;
    runRuleSet(model, upperA("1", 1, false), stop, [&](int) {
        if (!refused)
            refused = !model.ToolButton10Click() && model.isBusy(sheet);
    });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(model.isBusy(sheet));
    EXPECT_EQ(model.data(sheet).IsOpen, u"1");
}

TEST_F(RuleSetRun, RuleFilesAreReadOncePerRun)
{
    TempConfig dir;
    const QString file = dir.writeFile(QStringLiteral("r.txt"), "a|X");
    fill(1, 3);
    RuleSetSettings s = upperA("1", 1, false);
    s.rules = QStringLiteral("[LOADFROMFILE]:") + file;
    // The file changes after the first cell: the run keeps the text it read at its start.
    int calls = 0;
    const std::optional<int> count = runRuleSet(model, s, stop, [&](int) {
        if (++calls == 3)
            dir.writeFile(QStringLiteral("r.txt"), "a|Y");
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(grid().cell(1, 3), u"X1_3");
    std::lock_guard lock(t_SRSection);
    EXPECT_EQ(ruleFileCacheEntries().size(), 1);
}

}  // namespace
