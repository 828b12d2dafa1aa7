// Hostile rule lists and texts: every step ends within the engine's own bounds (the regular-expression
// budget, the nesting limit of "[COPY:" blocks), and a step left out says so in the step log.
#include "rules/copy_macro.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_step_log.h"
#include "workbook/regexp.h"

#include "support/printers.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// The log entry of rule line `row` of the latest logged call.
QStringList logEntry(int row)
{
    return t_ExtendedReplaceLoggingModeDATA.value(row + 1);
}

TEST(RuleBudget, RegExpStepOverItsBudgetIsLeftOutAndLogged)
{
    const QString text = QString(3000, u'a') + u"!"_qs;
    const QString result = extendedreplace(text, u"re:(a+)+$|x\r\n!|?"_qs, true, true, false);
    EXPECT_EQ(result, QString(3000, u'a') + u"?"_qs);  // the next line still runs
    const QStringList entry = logEntry(0);
    ASSERT_EQ(entry.size(), 4);
    EXPECT_EQ(entry[1], text);
    EXPECT_EQ(entry[2], text);
    EXPECT_TRUE(entry[3].contains(u"шаг пропущен"_qs));
    EXPECT_EQ(stepLogRows()[0], u"re:(a+)+$|x   — "_qs + entry[3]);
    EXPECT_EQ(logEntry(1).size(), 3);  // a step that ran has no note
}

TEST(RuleBudget, InvalidExpressionIsStillSilent)
{
    EXPECT_EQ(extendedreplace(u"abc"_qs, u"re:(b|x"_qs, true, true, false), u"abc"_qs);
    EXPECT_EQ(logEntry(0).size(), 3);
}

TEST(RuleBudget, LineFilterSharesOneBudgetOverAllLines)
{
    // 66 KB of lines on which the expression backtracks without end: each line alone stays within the
    // engine's limit, so only a budget for the whole step stops the filter at its first line.
    QStringList lines;
    for (int i = 0; i < 1600; ++i)
        lines << QString(40, u'a') + u"!"_qs;
    const QString text = lines.join(u"\r\n"_qs);
    EXPECT_EQ(extendedreplace(text, u"[FILTERSTRINGS]re:(a+)+$|keep"_qs, true, true, false), text);
    EXPECT_TRUE(logEntry(0).value(3).contains(u"шаг пропущен"_qs));

    // A plain expression over the same lines runs to its end.
    EXPECT_EQ(extendedreplace(text + u"\r\nb1\r\nb2"_qs, u"[FILTERSTRINGS]re:^b\\d$|keep"_qs, true, true, false),
              u"b1\r\nb2"_qs);
    EXPECT_EQ(logEntry(0).size(), 3);
}

TEST(RuleBudget, LineFilterStopsWhenItsTimeRunsOut)
{
    // Each of these lines costs the expression milliseconds of backtracking, within the engine's limit:
    // the 2,000 lines together would take many times the budget, which stops the step instead.
    const QString text = QString(QString(20, u'a') + u"!\r\n"_qs).repeated(2000);
    EXPECT_EQ(extendedreplace(text, u"[FILTERSTRINGS]re:(a+)+$|keep"_qs, true, true, false), text);
    EXPECT_EQ(logEntry(0).value(3), u"регулярное выражение не уложилось в 2000 мс, шаг пропущен"_qs);
}

TEST(RuleBudget, RegExpReplacementScalesWithTheText)
{
    // Eight times the text costs about eight times the processor time; a pass that searched again from
    // the start for each match would cost sixty-four times. The steps get a budget they cannot use up,
    // so that a busy machine leaves none of them out.
    setRegExpStepBudgetMs(24 * 3600 * 1000);
    for (const QString& rules : {u"re:\\s{2,}| "_qs, u"[LINEMODE]re:\\s{2,}| "_qs}) {
        auto cost = [&](int repeats) {
            const QString text = QString(u"ab   c  "_qs).repeated(repeats);
            QString result;
            const qint64 ns = leastProcessorNs([&] { result = extendedreplace(text, rules, true, true, false); });
            EXPECT_EQ(result, QString(u"ab c "_qs).repeated(repeats)) << rules.toStdString();
            EXPECT_EQ(logEntry(0).size(), 3) << rules.toStdString();
            return ns;
        };
        const qint64 small = cost(4'096);
        const qint64 large = cost(32'768);
        EXPECT_LT(large, 24 * small) << rules.toStdString() << ": " << small << " ns, then " << large << " ns";
    }
    setRegExpStepBudgetMs(kRegExpBudgetMs);
}

QString nested(int depth, const QString& inner)
{
    return QString(u"[COPY:1|3]"_qs).repeated(depth) + inner + QString(u"[/COPY]"_qs).repeated(depth);
}

TEST(RuleBudget, CopyBlocksNestUpToTheLimit)
{
    EXPECT_FALSE(copyBlocksNestTooDeep(nested(kMaxCopyNesting, u"abcdef"_qs)));
    EXPECT_EQ(COPY_MACRO(nested(kMaxCopyNesting, u"abcdef"_qs)), u"abc"_qs);
    // Blocks left open do not count, and blocks side by side do not nest.
    const QString open = QString(u"[COPY:"_qs).repeated(kMaxCopyNesting + 5);
    EXPECT_EQ(COPY_MACRO(open + nested(2, u"xyzw"_qs)), open + u"xyz"_qs);
    const QString siblings = QString(u"[COPY:1|1]ab[/COPY]"_qs).repeated(20'000);
    EXPECT_EQ(COPY_MACRO(nested(1, siblings)), u"aaa"_qs);
    EXPECT_EQ(COPY_MACRO(u"[COPY:1|2]"_qs + siblings + u"[/COPY] "_qs + siblings), u"aa "_qs + QString(20'000, u'a'));
}

TEST(RuleBudget, CopyBlocksNestedTooDeepLeaveTheTextAndSaySo)
{
    for (int depth : {kMaxCopyNesting + 1, 20'000}) {
        const QString text = nested(depth, u"abcdef"_qs);
        ASSERT_TRUE(copyBlocksNestTooDeep(text));
        EXPECT_EQ(COPY_MACRO(text), text);
        EXPECT_EQ(extendedreplace(text, u"b|B"_qs, true, true, false), QString(text).replace(u"b"_qs, u"B"_qs));
        ASSERT_EQ(stepLogRows().size(), 2);
        EXPECT_EQ(stepLogRows()[0], u"[COPY:   — блоки [COPY: вложены глубже 64 уровней, текст оставлен как есть"_qs);
        EXPECT_EQ(stepLogRows()[1], u"b|B"_qs);
    }
}

}  // namespace
