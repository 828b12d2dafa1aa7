#include "workbook/regexp.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(UserRegExpReplace, SubstitutesGroupReferences)
{
    struct Case {
        QString pattern, text, replacement, expected;
    };
    const Case cases[] = {
        {u"(\\w+)@(\\w+)"_qs, u"a@b c@d"_qs, u"$2 at $1"_qs, u"b at a d at c"_qs},
        {u"(x)"_qs, u"x"_qs, u"${1}1|$11|$&$0|$9|${x}|$"_qs, u"x1|x1|xx||${x}|$"_qs},
        {u"x"_qs, u"x"_qs, u"\\$1\\\\\\n"_qs, u"$1\\\\n"_qs},
        {u"q"_qs, u"abc"_qs, u"-"_qs, u"abc"_qs},
        {u""_qs, u"\U0001F600"_qs, u"-"_qs, u"-\U0001F600-"_qs},  // an empty match never splits a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        const std::optional<QString> result = userRegExpReplace(makeUserRegExp(c.pattern), c.text, c.replacement);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(UserRegExpReplace, FailsInsteadOfHanging)
{
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"(a"_qs), u"a"_qs, u"b"_qs).has_value());
    EXPECT_FALSE(userRegExpReplace(makeUserRegExp(u"(a+)+$"_qs), QString(3000, u'a') + u"b"_qs, u""_qs).has_value());
}

}  // namespace
