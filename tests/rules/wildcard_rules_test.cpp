/*
 * Table-driven tests of the wildcard matchers, where {skip} and {get} in a pattern match any
 * stretch of text. Each call returns the replaced text and writes two outputs: the skipped
 * stretches joined by kSkipValueSeparator and the last captured value. The replace part quotes
 * them with {skip}, {skip(n)}, {get} and {multiget}. Later tests cover folding of placeholder
 * runs, picking values from a separated list, and rules run through the interpreter.
 */
#include "rules/wildcard_rules.h"

#include "rule_case_table.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::testing::expectRuleCases;

namespace {

// One row: a description, the matcher's inputs, its four flags in call order and the three
// expected outputs.
struct MatchCase {
    const char* what;
    QString pattern, replace, text;
    bool ignorecase, once, greedy, reverse;
    QString expected, skipped, captured;
};

TEST(WildcardRules, Matchers)
{
    // Building the separator from the constant keeps the expected lists independent of its
    // contents.
    const QString sep = QString::fromUtf16(kSkipValueSeparator);
    // Two rows traced: in a1b2b3c, a{skip}b{skip}c stops each skip at the nearest next literal,
    // giving 1 and 2b3, so {skip(1)}-{skip(2)} yields 1-2b3; with greedy off, a{skip}b over ab ab
    // passes the b touching the first a, so the match covers the whole text, X replaces it and b a
    // is skipped.
    const MatchCase cases[] = {
        {"tag-like stretches removed", u"<{skip}>"_qs, u""_qs, u"a<b>c</b>"_qs, false, false, true, false, u"ac"_qs,
         u"b"_qs + sep + u"/b"_qs, u""_qs},
        {"leading skip replaces from the start, once", u"{skip}c"_qs, u"X"_qs, u"abcabc"_qs, false, false, true, false,
         u"Xabc"_qs, u"ab"_qs, u""_qs},
        {"case ignored, values keep their case", u"A{skip}C"_qs, u"[{skip}]"_qs, u"xaBcx"_qs, true, false, true, false,
         u"x[B]x"_qs, u"B"_qs, u""_qs},
        {"capture between literals", u"[{get}]"_qs, u"({get})"_qs, u"x[1]y[2]"_qs, false, false, true, false,
         u"(1)"_qs, u""_qs, u"1"_qs},
        {"capture without a match empties", u"[{get}]"_qs, u"({get})"_qs, u"none"_qs, false, false, true, false, u""_qs,
         u""_qs, u""_qs},
        {"every capture, one a line", u"[{get}]"_qs, u"{multiget}"_qs, u"x[1]y[]z[2]"_qs, false, false, true, false,
         u"1\r\n2"_qs, u""_qs, u"2"_qs},
        {"multiget inside a replace part", u"[{get}]"_qs, u"<{multiget}>"_qs, u"[a][b]"_qs, false, false, true, false,
         u"<a>\r\n<b>"_qs, u""_qs, u"b"_qs},
        {"greedy off skips touching literals", u"a{skip}b"_qs, u"X"_qs, u"ab ab"_qs, false, false, false, false,
         u"X"_qs, u"b a"_qs, u""_qs},
        {"nearest next literal, no backtracking", u"a{skip}b{skip}c"_qs, u"{skip(1)}-{skip(2)}"_qs, u"a1b2b3c"_qs,
         false, false, true, false, u"1-2b3"_qs, u"1"_qs + sep + u"2b3"_qs, u""_qs},
        {"indexed skips per match", u"<{skip},{skip},{skip}>"_qs, u"{skip(2)}"_qs, u"<a,b,c><d,e,f>"_qs, false, false,
         true, false, u"be"_qs, u"a,b,c,d,e,f"_qs.replace(u","_qs, sep), u""_qs},
        {"get next to skip folds to skip", u"x{get}{skip}y"_qs, u"[{skip}]"_qs, u"x1y"_qs, false, false, true, false,
         u"[1]"_qs, u"1"_qs, u""_qs},
        {"pattern ending in get takes the last tail", u"x={get}"_qs, u"<{get}>"_qs, u"x=1 x=2"_qs, false, false, true,
         false, u"<2>"_qs, u""_qs, u"2"_qs},
        {"ending in get without get in the replace part", u"x={get}"_qs, u"y"_qs, u"x=1"_qs, false, false, true, false,
         u""_qs, u""_qs, u"1"_qs},
        {"ending in get without the literal", u"q={get}"_qs, u"{get}"_qs, u"x=1"_qs, false, false, true, false, u""_qs,
         u""_qs, u""_qs},
        {"ending in skip replaces the tail", u"x={skip}"_qs, u"[{skip}]"_qs, u"a x=1 x=2"_qs, false, false, true, false,
         u"a x=1 [2]"_qs, u"2"_qs, u""_qs},
        {"whole text captured", u"{get}"_qs, u"<{get}{skip}>"_qs, u"ab"_qs, false, false, true, false, u"<ab>"_qs,
         u""_qs, u"ab"_qs},
        {"whole text skipped", u"{skip}"_qs, u"<{skip}{get}>"_qs, u"ab"_qs, false, false, true, false, u"<ab>"_qs,
         u"ab"_qs, u""_qs},
        {"reverse: last A, nearest B before it", u"A{skip}B"_qs, u"[{skip}]"_qs, u"B1A B2A"_qs, false, false, true,
         true, u"[1] [2]"_qs, u"2"_qs + sep + u"1"_qs, u""_qs},
        {"reverse capture takes the last match", u">{get}<"_qs, u"{get}"_qs, u"<a><b>"_qs, false, false, true, true,
         u"b"_qs, u""_qs, u"b"_qs},
        {"reverse leading skip covers to the end", u"{skip}="_qs, u"X"_qs, u"a=b=c"_qs, false, false, true, true,
         u"a=bX"_qs, u"c"_qs, u""_qs},
        {"reverse multiget from the end", u">{get}<"_qs, u"{multiget}"_qs, u"<a><b>"_qs, false, false,
         true, true, u"b\r\na"_qs, u""_qs, u"a"_qs},
        {"leading capture collects piece after piece", u"{get};"_qs, u"{multiget}"_qs, u"a;b;c"_qs, false, false,
         true, false, u"a\r\nb"_qs, u""_qs, u"b"_qs},
        {"reverse leading capture from the end", u"{get};"_qs, u"{multiget}"_qs, u"a;b;c"_qs, false, false, true,
         true, u"c\r\nb"_qs, u""_qs, u"b"_qs},
        {"multiget with once gives the first capture", u"[{get}]"_qs, u"{multiget}"_qs, u"x[1]y[2]"_qs, false, true,
         true, false, u"1"_qs, u""_qs, u"1"_qs},
        {"once", u"<{skip}>"_qs, u"-"_qs, u"<a><b>"_qs, false, true, true, false, u"-<b>"_qs, u"a"_qs, u""_qs},
        {"no match leaves the text", u"<{skip}>"_qs, u"-"_qs, u"<a"_qs, false, false, true, false, u"<a"_qs, u""_qs,
         u""_qs},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded with stale so each row proves both outputs are overwritten, even with an empty
        // value.
        QString skipped = u"stale"_qs, captured = u"stale"_qs;
        // Both matchers share one signature, so the flag only selects which one to call.
        const auto matcher = c.reverse ? StringReplaceWithSkipGETRevMode : StringReplaceWithSkipGET;
        EXPECT_EQ(matcher(c.text, c.pattern, c.replace, c.ignorecase, c.once, c.greedy, skipped, captured), c.expected);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(captured, c.captured);
    }
}

TEST(WildcardRules, FoldingAndValueLists)
{
    // Runs of adjacent placeholders fold to one: a run with a {skip} becomes {skip}, a run of only
    // {get} becomes {get}, and other braces are left alone.
    EXPECT_EQ(DelSkipGETChain(u"a{skip}{skip}{get}b{get}{get}c{get}{skip}"_qs), u"a{skip}b{get}c{skip}"_qs);
    EXPECT_EQ(DelSkipGETChain(u"{a}{b}"_qs), u"{a}{b}"_qs);

    const QString list = u"one[PSVALUESEP]two[PSVALUESEP]three"_qs;
    // Index 1 is the first value and 0 the last; 4 and -1 lie outside the list and give an empty
    // string.
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(list, 1), u"one");
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(list, 0), u"three");
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(list, 4), u"");
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(list, -1), u"");
    // Without a separator the text is the single value for both 0 and 1.
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(u"only"_qs, 0), u"only");
    EXPECT_EQ(GETPrevSkipVALUEFromDATAStr(u"only"_qs, 1), u"only");

    const auto skips = [](const QString& values, const QString& part) {
        return ApplySkipIndexedVALUEToFoEParam(values, part).value_or(u"<none>"_qs);
    };
    // Spaces around the index are allowed, 0 gives the last value, and a non-number or an index
    // past the end gives an empty string.
    EXPECT_EQ(skips(list, u"{skip( 2 )}/{skip(0)}/{skip(x)}/{skip(9)}"_qs), u"two/three//");
    // The inner {skip(1)} becomes one, and the unclosed outer {skip( stays as text.
    EXPECT_EQ(skips(list, u"{skip({skip(1)}"_qs), u"{skip(one");
    // The single value is the text {skip(1)} itself, so replacing both placeholders with it leaves
    // the string looking unchanged.
    EXPECT_EQ(skips(u"{skip(1)}"_qs, u"{skip(1)}{skip(1)}"_qs), u"{skip(1)}{skip(1)}");
}

TEST(WildcardRules, ThroughTheInterpreter)
{
    // Rows give a name, a pattern|replace rule, the input, a flag that rows two and three show
    // makes matching ignore case, and the expected text. The rule splits at its first |, so
    // [{skip(1)}|{skip}] keeps a | of its own and plain {skip} takes the last value 2b3.
    expectRuleCases({
        {"three literals", u"a{skip}b{skip}c|[{skip(1)}|{skip}]"_qs, u"a1b2b3c"_qs, true, u"[1|2b3]"_qs},
        {"extraction", u"price: {get} руб|{get}"_qs, u"Цена PRICE: 100 РУБ."_qs, true, u"100"_qs},
        {"extraction with case", u"price: {get} руб|{get}"_qs, u"PRICE: 100 руб"_qs, false, u""_qs},
    });
}

}  // namespace
