// Rule steps that build a growing result stop as soon as it passes the text limit: the text stays as it
// was, the run goes on with the next line, and the oversized text is never built. The limit is made
// small and every allocation beyond a ceiling far above it fails and is counted, so a step that builds
// first and checks afterwards shows in the count (even though it survives the failure).
#include "rules/rule_interpreter.h"
#include "rules/text_limit.h"

#include "support/allocation_failures.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvel;

namespace {

constexpr qsizetype kLimit = 100'000;          // characters
constexpr std::size_t kCeiling = 1024 * 1024;  // bytes: 512 K characters, five times the limit

class TextLimit : public ::testing::Test {
protected:
    void SetUp() override { setMaxTextSize(kLimit); }
    void TearDown() override
    {
        failAllocationsOver(0);
        setMaxTextSize(kMaxTextSize);
    }
};

QString filler()
{
    return QString(1000, u'z');
}

QString keyedItems(int count)
{
    return u"<i>k=a;x</i>"_qs.repeated(count);
}

struct GrowingStep {
    const char* what;
    QString rule;  // grows the text far beyond the limit
    QString text;  // below the limit
};

TEST_F(TextLimit, GrowingStepLeavesTheTextAndTheRunGoesOn)
{
    const QString element = u"[ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    const QString create = u"[CREATEARRAY]"_qs + element + u"\r\n"_qs;
    const QString paste = u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    const GrowingStep steps[] = {
        {"an element wrapped by 25 entries of its key, the template holding {ELEMENT} twice",
         create + paste + u"[TEMPLATE]{ELEMENT}{TEXTTOPASTE}{ELEMENT}[/TEMPLATE]"_qs,
         keyedItems(25) + u"<b>k=a;</b>"_qs},
        {"an element wrapped by 2,000 entries of its key, a long template around one {ELEMENT}",
         create + paste + u"[TEMPLATE]{TEXTTOPASTE}"_qs + filler() + u"{ELEMENT}[/TEMPLATE]"_qs,
         keyedItems(2000) + u"<b>k=a;</b>"_qs},
        {"an element table of 40,000 short elements", u"[CREATEARRAY][ELEMENTGRAN]a(*)b[/ELEMENTGRAN]"_qs,
         u"ab"_qs.repeated(40'000)},
        {"a line filter whose template repeats each kept line",
         u"[FILTERSTRINGS]a[STEMPLATE]"_qs + u"{STR}"_qs.repeated(100) + u"[/STEMPLATE]|keep"_qs,
         u"a\r\n"_qs.repeated(10'000)},
        {"a heading's name inserted 50 times before each entry",
         u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]"_qs + u"{SECTORNAME}"_qs.repeated(50),
         u"<h>Name</h>"_qs + u"<li>"_qs.repeated(10'000)},
        {"CSV separators turned into table markers", u"\"{INJECT_CSV}|;"_qs, QString(90'000, u';')},
        {"a word-mode block with a long replacement", u"[WORDMODE]\r\nw|"_qs + filler() + u"\r\n[/WORDMODE]"_qs,
         u"w "_qs.repeated(20'000)},
        {"an avoid block with a long replacement", u"[AVOID_RE]\r\nw|"_qs + filler() + u"\r\n[/AVOID_RE]"_qs,
         QString(40'000, u'w')},
        {"tag groups each replaced by a template holding {AUTO} 100 times",
         u"<li>{AUTO}li|"_qs + u"{AUTO}"_qs.repeated(100) + u"{ALL}"_qs, u"<li>x</li>"_qs.repeated(5000)},
        {"a plain replacement with a longer text everywhere", u"w|"_qs + filler(), QString(40'000, u'w')},
        {"a plain replacement that keeps letter case", u"w[CASE]|"_qs + filler(), QString(40'000, u'w')},
        {"a \"re:\" replacement with a longer text", u"re:w|"_qs + filler(), QString(40'000, u'w')},
        {"a wildcard replacement", u"<{skip}>|"_qs + filler(), u"<>"_qs.repeated(20'000)},
        {"a wildcard replacement from the end", u"[REV]<{skip}>|"_qs + filler(), u"<>"_qs.repeated(20'000)},
        {"wildcard captures collected", u"<{get}>|{multiget}"_qs + filler(), u"<x>"_qs.repeated(20'000)},
        {"a replacement inside segments", u"[SEGMENT]{start}<{/start}{end}>{/end}x|"_qs + filler(),
         u"<x>"_qs.repeated(20'000)},
        {"a replacement line by line", u"[LINEMODE]x|"_qs + filler(), u"x\r\n"_qs.repeated(20'000)},
        {"the whole text repeated by {text}", u"{text}|"_qs + u"{text}"_qs.repeated(100), QString(10'000, u'x')},
        {"JSON elements each wrapped by a template holding {res} 100 times",
         u"[JSON]{container}items{/container}|"_qs + u"{res}"_qs.repeated(100),
         u"{\"items\":["_qs + u"{\"a\":1},"_qs.repeated(5000) + u"{}]}"_qs},
    };
    for (const GrowingStep& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_LT(step.text.size(), kLimit);
        failAllocationsOver(kCeiling);
        const QString result = extendedreplace(step.text, step.rule + u"\r\n{textend}|!"_qs, true, false, false);
        const int refused = refusedLargeAllocations();
        failAllocationsOver(0);
        EXPECT_TRUE(result == step.text + u"!"_qs) << result.size() << " characters";
        EXPECT_EQ(refused, 0) << "the step built a text far beyond the limit before giving it up";
    }
}

TEST_F(TextLimit, StepsBelowTheLimitStillRun)
{
    failAllocationsOver(kCeiling);
    EXPECT_EQ(extendedreplace(QString(90, u'w'), u"w|"_qs + filler(), true, false, false).size(), 90'000);
    const QString rules = u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
                          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"
                          "[TEMPLATE]{ELEMENT}{TEXTTOPASTE}{ELEMENT}[/TEMPLATE]"_qs;
    // Ten entries double the element ten times: 1,024 copies of it, below the limit.
    const QString result = extendedreplace(keyedItems(10) + u"<b>k=a;</b>"_qs, rules, true, false, false);
    EXPECT_EQ(result.count(u"<b>k=a;</b>"_qs), 1024);
    EXPECT_EQ(refusedLargeAllocations(), 0);
}

}  // namespace
