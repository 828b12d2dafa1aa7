/*
 * Tests four block-rule helpers. Word mode replaces whole words, with the opening line choosing
 * which characters count as word characters. Avoid mode replaces everything in a single pass.
 * Random-word blocks each expand to one of their choices. If-has picks a then or else rule
 * depending on whether the text contains a needle.
 */
#include "rules/block_rules.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace korvel;

namespace {

TEST(BlockRules, WordMode)
{
    const struct {
        QString opening, rules, input, expected;
    } cases[] = {
        {u"[WORDMODE]"_qs, u"\r\nкот|кошка"_qs, u"Кот и котенок, КОТ."_qs, u"кошка и котенок, кошка."_qs},
        {u"[WORDMODE]{NUMBERS}"_qs, u"\r\n1|one"_qs, u"1 12 a1 1"_qs, u"one 12 aone one"_qs},
        // A blank on the opening line is a word character: a rule can match a phrase.
        {u"[WORDMODE] {LETTERS}"_qs, u"\r\nred car|auto"_qs, u"Red car, red"_qs, u"auto, red"_qs},
        {u"[WORDMODE]{ENGLETTERS}-"_qs, u"\r\ne-mail|email\r\nя|i"_qs, u"E-mail я"_qs, u"email я"_qs},
        {u"[WORDMODE]{RUSLETTERS}"_qs, u"\r\nя|i"_qs, u"Я, яя"_qs, u"i, яя"_qs},
        // The first equal rule wins; lines without "|" or starting with it are ignored.
        {u"[WORDMODE]"_qs, u"\r\nab|1\r\nab|2\r\n|x\r\nnobar"_qs, u"ab x nobar"_qs, u"1 x nobar"_qs},
        {u"[WORDMODE]"_qs, u"\r\n|x"_qs, u"x"_qs, u"x"_qs},
        {u"[WORDMODE]"_qs, u"\r\nend|END"_qs, u"the end"_qs, u"the END"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordModeReplace(c.input, c.opening, c.rules), c.expected) << c.rules.toStdString();
}

TEST(BlockRules, AvoidBlock)
{
    // One pass, no rescanning: "a" and "b" swap without undoing each other, and "aaa" becomes six
    // a's rather than growing without end.
    EXPECT_EQ(AvoidRe_ModeReplace(u"abBA"_qs, u"\r\na|b\r\nb|a"_qs), u"baab");
    // At a position, the first rule that matches wins, so "abc|Y" is never used.
    EXPECT_EQ(AvoidRe_ModeReplace(u"abc"_qs, u"\r\nab|X\r\nabc|Y"_qs), u"Xc");
    EXPECT_EQ(AvoidRe_ModeReplace(u"aaa"_qs, u"\r\na|aa"_qs), u"aaaaaa");
    EXPECT_EQ(AvoidRe_ModeReplace(u"abc"_qs, u"\r\nno rules"_qs), u"abc");
}

TEST(BlockRules, RandomWord)
{
    QSet<QString> seen;
    // 200 draws should see every non-empty choice; the empty choice between "||" is never picked.
    for (int i = 0; i < 200; ++i)
        seen.insert(ElevateRandomWordsMACRO(u"x|[RANDOMWORD]a|b||c[/RANDOMWORD]!"_qs));
    EXPECT_EQ(seen, (QSet<QString>{u"x|a!"_qs, u"x|b!"_qs, u"x|c!"_qs}));
    seen.clear();
    for (int i = 0; i < 200; ++i)
        seen.insert(ElevateRandomWordsMACRO(u"[RANDOMWORD]{DELIMITER};{/DELIMITER}red;green;blue[/RANDOMWORD]"_qs));
    EXPECT_EQ(seen, (QSet<QString>{u"red"_qs, u"green"_qs, u"blue"_qs}));
    EXPECT_EQ(ElevateRandomWordsMACRO(u"[RANDOMWORD]a[/RANDOMWORD][RANDOMWORD] b [/RANDOMWORD]"_qs), u"a b ");
    EXPECT_EQ(ElevateRandomWordsMACRO(u"a[RANDOMWORD]||[/RANDOMWORD]b"_qs), u"ab");
    // A block with no closing marker is left as it is.
    EXPECT_EQ(ElevateRandomWordsMACRO(u"[RANDOMWORD]a|b"_qs), u"[RANDOMWORD]a|b");
    // A choice holding the opening marker is not expanded again.
    EXPECT_EQ(ElevateRandomWordsMACRO(u"[RANDOMWORD][RANDOMWORD[/RANDOMWORD]]x[/RANDOMWORD]"_qs),
              u"[RANDOMWORD]x[/RANDOMWORD]");
}

TEST(BlockRules, IfHas)
{
    const QString rule = u"{ifhas}Sale{then}a|A{else}b|B"_qs;
    // Containment ignores case: "Sale" is found in "SALE today".
    EXPECT_EQ(IfHasProceed(rule, u"SALE today"_qs), u"a|A");
    EXPECT_EQ(IfHasProceed(rule, u"no offer"_qs), u"b|B");
    EXPECT_EQ(IfHasProceed(u"{ifhas}{anytext}{then}A{else}B"_qs, u""_qs), u"B");
    // {anytext} matches any non-empty text, even a single blank.
    EXPECT_EQ(IfHasProceed(u"{ifhas}{anytext}{then}A{else}B"_qs, u" "_qs), u"A");
    // {where} gives the text to search in place of the cell.
    EXPECT_EQ(IfHasProceed(u"{ifhas}x{where}text with X{then}A{else}B"_qs, u""_qs), u"A");
    // {sep} stands for "|" and {br} for a line break inside the needle.
    EXPECT_EQ(IfHasProceed(u"{ifhas}a{sep}b{br}c{then}A"_qs, u"A|B\r\nC"_qs), u"A");
    EXPECT_EQ(IfHasProceed(u"{ifhas}zzz{then}A"_qs, u"abc"_qs), u"");   // missing rule B
    EXPECT_EQ(IfHasProceed(u"{ifhas}{then}A{else}B"_qs, u"abc"_qs), u"B");  // an empty needle is not contained
}

}  // namespace
