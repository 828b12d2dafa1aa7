/*
 * Checks user regular expressions: replacement with group references, and the `RegExpBudget` one
 * step shares across its searches, replaces and `checkentrywithregexp` calls. Once the engine
 * gives up or the time runs out, the budget stays exhausted, every later match with it fails, and
 * its reason names the cause.
 */
#include "workbook/regexp.h"

#include "support/printers.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(UserRegExpReplace, SubstitutesGroupReferences)
{
    struct Case {
        QString pattern, text, replacement, expected;
    };
    // With one group, `$11` reads as group 1 then "1"; `$&` and `$0` are the whole match; a
    // missing group is empty; `${x}` and a final `$` stay as written. A backslash escapes `$` or a
    // backslash; before `n` it stays.
    const Case cases[] = {
        {u"(\\w+)@(\\w+)"_qs, u"a@b c@d"_qs, u"$2 at $1"_qs, u"b at a d at c"_qs},
        {u"(x)"_qs, u"x"_qs, u"${1}1|$11|$&$0|$9|${x}|$"_qs, u"x1|x1|xx||${x}|$"_qs},
        {u"x"_qs, u"x"_qs, u"\\$1\\\\\\n"_qs, u"$1\\\\n"_qs},
        {u"q"_qs, u"abc"_qs, u"-"_qs, u"abc"_qs},
        {u""_qs, u"\U0001F600"_qs, u"-"_qs, u"-\U0001F600-"_qs},  // an empty match never splits a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        RegExpBudget budget;
        const std::optional<QString> result =
            userRegExpReplace(makeUserRegExp(c.pattern), c.text, c.replacement, budget);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(UserRegExpReplace, InvalidExpressionFailsWithoutSpendingTheBudget)
{
    RegExpBudget budget;
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"(a"_qs), u"a"_qs, u"b"_qs, budget).has_value());
    EXPECT_FALSE(userRegExpSearch(makeUserRegExp(u"(a"_qs), u"a"_qs, budget));
    // A pattern that does not compile fails before matching, so the budget is untouched.
    EXPECT_FALSE(budget.exhausted());
}

TEST(RegExpBudget, EngineGivingUpExhaustsTheBudgetForEveryLaterMatch)
{
    RegExpBudget budget;
    // The nested quantifier, with no possible match, makes the engine backtrack until it gives up.
    const QString hostile = QString(3000, u'a') + u"b"_qs;
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"(a+)+$"_qs), hostile, u""_qs, budget).has_value());
    ASSERT_TRUE(budget.exhausted());
    EXPECT_TRUE(budget.reason().contains(u"слишком сложно"_qs));
    // The step is over: even a trivial match is refused now.
    EXPECT_FALSE(userRegExpSearch(makeUserRegExp(u"b"_qs), u"b"_qs, budget));
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"b"_qs), u"b"_qs, u"c"_qs, budget).has_value());
    EXPECT_FALSE(checkentrywithregexp(u"b"_qs, u"re:b"_qs, budget));
}

TEST(RegExpBudget, TimeRunsFromTheFirstMatch)
{
    // A zero-millisecond budget: its clock starts only at the first match, which then finds it
    // spent.
    RegExpBudget spent(0);
    EXPECT_FALSE(spent.exhausted());  // nothing matched yet
    EXPECT_FALSE(userRegExpSearch(makeUserRegExp(u"a"_qs), u"a"_qs, spent));
    ASSERT_TRUE(spent.exhausted());
    EXPECT_TRUE(spent.reason().contains(u"0 мс"_qs));

    RegExpBudget budget;
    EXPECT_TRUE(userRegExpSearch(makeUserRegExp(u"a"_qs), u"a"_qs, budget));
    EXPECT_TRUE(checkentrywithregexp(u"x1"_qs, u" re:\\d"_qs, budget));
    EXPECT_FALSE(budget.exhausted());
}

TEST(UserRegExpReplace, OnePassOverALongText)
{
    // Eight times the text, and the matches, cost about eight times the processor time: searching again
    // from the start, or checking the whole text, for each match would cost sixty-four times.
    auto cost = [](int repeats) {
        const QString text = QString(u"ab   c  "_qs).repeated(repeats);
        // 24 hours in milliseconds.
        RegExpBudget budget(24 * 3600 * 1000);  // one that a busy machine cannot use up
        std::optional<QString> result;
        const qint64 ns = leastProcessorNs(
            [&] { result = userRegExpReplace(makeUserRegExp(u"\\s{2,}"_qs), text, u" "_qs, budget); });
        EXPECT_EQ(result, QString(u"ab c "_qs).repeated(repeats)) << budget.reason().toStdString();
        return ns;
    };
    const qint64 small = cost(4'096);
    const qint64 large = cost(32'768);
    // The factor 24 sits between the linear ratio of 8 and the quadratic 64, leaving room for
    // timing noise.
    EXPECT_LT(large, 24 * small) << small << " ns, then " << large << " ns";
}

TEST(UserRegExpReplace, TextThatIsNotUtf16IsRefused)
{
    RegExpBudget budget;
    // A lone high surrogate makes the text invalid UTF-16.
    const QString broken = u"a"_qs + QChar(0xD800) + u"a"_qs;  // a lone surrogate
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"a"_qs), broken, u"b"_qs, budget).has_value());
}

}  // namespace
