/*
 * Checks the step log that extendedreplace keeps when its middle flag is set: the rule rows it
 * ran, the input, and the text before and after each step. Then checks that each long hint's
 * worked examples give what the interpreter gives, and that the hint texts exist.
 */
#include "rules/rule_interpreter.h"
#include "rules/rule_long_hints.h"
#include "rules/rule_step_log.h"
#include "rules/rule_vocabulary.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(StepLog, RowsShowRuleLinesAndStepsTheirTexts)
{
    // The comment line "|comment" is not a row, but "zz|q" is, though it changes nothing. Steps
    // count from 0, so step 1 is b|y, taking "xbc" to "xyc", and index 3 is out of range.
    const QString result =
        extendedreplace(QStringLiteral("abc"), QStringLiteral("a|x\r\n|comment\r\nb|y\r\nzz|q"), true, true, true);
    EXPECT_EQ(result, u"xyc");
    EXPECT_EQ(stepLogRows(), (QStringList{"a|x", "b|y", "zz|q"}));
    EXPECT_EQ(stepLogInput(), std::optional<QString>(QStringLiteral("abc")));
    const auto step1 = stepLogStep(1);
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->before, u"xbc");
    EXPECT_EQ(step1->after, u"xyc");
    EXPECT_FALSE(stepLogStep(3));
    EXPECT_FALSE(stepLogStep(-1));
    clearStepLog();
    EXPECT_TRUE(stepLogRows().isEmpty());
    EXPECT_FALSE(stepLogInput());
}

TEST(StepLog, CallsWithoutLoggingLeaveTheLog)
{
    // Only this first call logs; the second passes false in the middle, so the log still holds
    // "a|b".
    extendedreplace(QStringLiteral("a"), QStringLiteral("a|b"), true, true, true);
    extendedreplace(QStringLiteral("zzz"), QStringLiteral("z|y"), true, false, true);
    EXPECT_EQ(stepLogRows(), QStringList{"a|b"});
    clearStepLog();
}

// Every worked example in the long hints gives what the interpreter gives.
TEST(LongHints, ExamplesAgreeWithTheInterpreter)
{
    // The examples run with the middle flag off, so checking them does not replace the step log.
    for (const QString& button : longHintButtons()) {
        for (const HintExample& e : longHintExamples(button))
            EXPECT_EQ(extendedreplace(e.input, e.rules, true, false, true), e.result) << button.toStdString() << " " << e.rules.toStdString();
    }
}

TEST(LongHints, TwentyThreeButtonsEachWithItsQuotedFirstLine)
{
    // All 23 buttons must have text. ToolButton4 is checked as empty through longHint directly,
    // apart from that list.
    ASSERT_EQ(longHintButtons().size(), 23);
    for (const QString& button : longHintButtons())
        EXPECT_FALSE(longHint(button).isEmpty()) << button.toStdString();
    EXPECT_TRUE(longHint(QStringLiteral("ToolButton1"))
                    .startsWith(u"вставить оператор {skip} на место выделенного текста\r\n\r\n"));
    EXPECT_TRUE(longHint(QStringLiteral("ToolButton1")).endsWith(u"оператор(ы) {skip} можно использовать совместно с оператором {get}!"));
    EXPECT_FALSE(longHint(QStringLiteral("ToolButton3")).contains(u'|'));
    EXPECT_TRUE(longHint(QStringLiteral("ToolButton4")).isEmpty());
}

}  // namespace
