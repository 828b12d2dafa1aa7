/*
 * Runs the rule interpreter over tables of cases through expectRuleCases. Each case gives a name,
 * rule lines joined by CR LF, an input text, a flag and the expected output. The groups cover line
 * modifiers in square brackets, [ONERULE] groups, [DONOTHING], variables, recall values, flow
 * tags, post flags and escape macros. Every case runs its whole rule text against its input, so
 * later lines see what earlier lines left.
 */
#include "rules/rule_interpreter.h"

#include "rule_case_table.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::testing::expectRuleCases;

namespace {

// [ONCE] turns only the first match, so "aaa" becomes "baa", not "bbb". [CASE] matches exactly, so
// "abc" is left alone and only "AbC" becomes x. [REV] with [ONCE] takes the last "B…A" span, so
// "B1A B2A" keeps its first part and wraps the skipped 2. By default {skip} may be empty, so "ab"
// and "axb" each become X. With [GREEDY_OFF] at least one character must be skipped, so the one
// match runs from the first a to the last b.
TEST(RuleModifiers, LineModifiers)
{
    // [ADDTEXT] puts a CR LF before its line only when the text is not empty. [SETTEXT] beats
    // [ADDTEXT] on one line. A line that sets a variable leaves the text as it was, even with
    // [SETTEXT].
    expectRuleCases({
        {"[ONCE] turns the first occurrence", u"a|b[ONCE]"_qs, u"aaa"_qs, true, u"baa"_qs},
        {"without [ONCE] all", u"a|b"_qs, u"aaa"_qs, true, u"bbb"_qs},
        {"[CASE] misses another case", u"[CASE]A|b"_qs, u"aA"_qs, true, u"ab"_qs},
        {"[CASE] on a wildcard rule", u"[CASE]A{skip}C|x"_qs, u"abc AbC"_qs, true, u"abc x"_qs},
        {"[CASE] on a text-start form", u"[CASE]{textstart}A|x"_qs, u"abc"_qs, true, u"abc"_qs},
        {"[ONCE] stops the wildcard matcher", u"<{skip}>|[ONCE]"_qs, u"<a><b>"_qs, true, u"<b>"_qs},
        {"[REV] matches from the end", u"[REV][ONCE]A{skip}B|[{skip}]"_qs, u"B1A B2A"_qs, true, u"B1A [2]"_qs},
        {"[GREEDY_OFF] needs one character between", u"[GREEDY_OFF]a{skip}b|X"_qs, u"abaxb"_qs, true, u"X"_qs},
        {"greedy by default", u"a{skip}b|X"_qs, u"abaxb"_qs, true, u"XX"_qs},
        {"[SETTEXT] sets the text", u"[SETTEXT]new"_qs, u"old"_qs, true, u"new"_qs},
        {"[ADDTEXT] adds a line", u"[ADDTEXT]more"_qs, u"old"_qs, true, u"old\r\nmore"_qs},
        {"[ADDTEXT] on an empty text", u"[ADDTEXT]more"_qs, u""_qs, true, u"more"_qs},
        {"[SETTEXT] wins over [ADDTEXT]", u"[ADDTEXT][SETTEXT]x"_qs, u"old"_qs, true, u"x"_qs},
        {"{SETVARIABLE( wins over both", u"[SETTEXT]{SETVARIABLE(v)}:1"_qs, u"old"_qs, true, u"old"_qs},
    });
}

// In the first case x|y changes nothing, a|b turns "a q" into "b q" and ends the group's search,
// so b|c is skipped. The closing [/ONERULE] line still runs q|r, which gives "b r". Inside an open
// group, a second [ONERULE] is plain find text, and so is a [/ONERULE] with no open group.
TEST(RuleModifiers, OneRuleGroupRunsRulesUpToTheFirstChange)
{
    expectRuleCases({
        {"the second rule runs, the third is skipped, the closing line runs",
         u"[ONERULE]x|y\r\na|b\r\nb|c\r\n[/ONERULE]q|r"_qs, u"a q"_qs, true, u"b r"_qs},
        {"a flag on a skipped line is dropped", u"[ONERULE]a|b\r\n{case_up}\r\n[/ONERULE]"_qs, u"a"_qs, true, u"b"_qs},
        {"a second [ONERULE] is text", u"[ONERULE]x|y\r\n[ONERULE]a|b"_qs, u"[ONERULE]a"_qs, true, u"b"_qs},
        {"[/ONERULE] outside a group is text", u"[/ONERULE]a|b"_qs, u"[/ONERULE]a"_qs, true, u"b"_qs},
        {"open and close on one line", u"[ONERULE][/ONERULE]a|b\r\nb|c"_qs, u"a"_qs, true, u"c"_qs},
        {"flow tags act inside a done group", u"[ONERULE]a|\r\n{reset_if_nil}"_qs, u"a"_qs, true, u"a"_qs},
    });
}

// [DONOTHING] keeps "<x>" but still applies {case_up}, which gives "<X>". The capture x stays
// recallable through {prevget}, and v keeps "got", so the last line appends "-got-x".
TEST(RuleModifiers, DoNothingKeepsTheTextButNotTheSideEffects)
{
    expectRuleCases({
        {"variables and recall values survive", u"{SETVARIABLE(v)}:got\r\n<{get}>|{get}[DONOTHING]{case_up}\r\n"
                                                u"{textend}|-{VARIABLE(v)}-{prevget}"_qs,
         u"<x>"_qs, true, u"<X>-got-x"_qs},
    });
}

// {ctext} is read when the variable is set, so old holds "abc" after a| empties the text. Names
// are trimmed and compared without case. A value is put in once and not expanded again, so a
// variable holding "{VARIABLE(a)}" gives that literal text. A blank name sets nothing and reads as
// empty.
TEST(RuleModifiers, Variables)
{
    expectRuleCases({
        {"{ctext} keeps the text of the moment", u"{SETVARIABLE(old)}:{ctext}\r\nabc|\r\n"
                                                 u"{niltext}|was {VARIABLE(old)}"_qs,
         u"abc"_qs, true, u"was abc"_qs},
        {"names ignore case and blanks", u"{SETVARIABLE( Colour )}:red\r\nx|{VARIABLE(colour)}"_qs, u"x"_qs, true,
         u"red"_qs},
        {"a later setting replaces the value", u"{SETVARIABLE(v)}:1\r\n{SETVARIABLE(V)}:2\r\nx|{VARIABLE(v)}"_qs,
         u"x"_qs, true, u"2"_qs},
        {"a value may hold a bar", u"{SETVARIABLE(v)}:a|b\r\nx|{VARIABLE(v)}"_qs, u"x"_qs, true, u"a|b"_qs},
        {"unknown variable is empty", u"x|[{VARIABLE(none)}]"_qs, u"x"_qs, true, u"[]"_qs},
        {"unclosed reference stays", u"x|{VARIABLE(v"_qs, u"x"_qs, true, u"{VARIABLE(v"_qs},
        {"a value is not expanded again", u"{SETVARIABLE(a)}:{ctext}\r\n{text}|{VARIABLE(a)}"_qs,
         u"{VARIABLE(a)}"_qs, true, u"{VARIABLE(a)}"_qs},
        {"no name sets nothing", u"{SETVARIABLE( )}:1\r\nx|[{VARIABLE( )}]"_qs, u"x"_qs, true, u"[]"_qs},
        {"variables in the find part", u"{SETVARIABLE(f)}:abc\r\n{VARIABLE(f)}|z"_qs, u"abc"_qs, true, u"z"_qs},
    });
}

// From "a1b2c3d" the skips are 1, 2 and 3: {prevskip(2)} gives 2, {prevskip(0)} gives 3, and a
// non-number index gives nothing, so the result is "(2,3,)". A later step that matches nothing
// (q{skip}r) keeps the earlier copy "1".
TEST(RuleModifiers, RecallValues)
{
    expectRuleCases({
        {"{prevskip(N)} by index",
         u"a{skip}b{skip}c{skip}d|\r\n{textend}|({prevskip(2)},{prevskip(0)},{prevskip(x)})"_qs,
         u"a1b2c3d"_qs, true, u"(2,3,)"_qs},
        {"{prevskip} is the last skipped value", u"a{skip}b{skip}c|\r\n{textend}|{prevskip}"_qs, u"a1b2c"_qs, true,
         u"2"_qs},
        {"{prevget} is the capture", u"<{get}>|{get}\r\n{textstart}|{prevget}-"_qs, u"<v>"_qs, true, u"v-v"_qs},
        {"a step that skipped nothing keeps the copy", u"a{skip}b|\r\nq{skip}r|\r\n{textend}|{prevskip}"_qs,
         u"a1b"_qs, true, u"1"_qs},
    });
}

// After a| empties the text, {break_if_nil} ends the run before {niltext}|x can refill it.
// {break_if_not_nil} at the top stops before a|b. In the last case a|b gives "b", and the
// [WORDMODE] block still turns it into "c". The run then stops, so c|d never applies.
TEST(RuleModifiers, FlowTags)
{
    expectRuleCases({
        {"{break_if_nil} on a blank text ends the run", u"a|\r\n{break_if_nil}\r\n{niltext}|x"_qs, u"a"_qs, true,
         u""_qs},
        {"{break_if_nil} on a text does nothing", u"{break_if_nil}\r\na|b"_qs, u"a"_qs, true, u"b"_qs},
        {"{break_if_not_nil} stops on a text", u"{break_if_not_nil}\r\na|b"_qs, u"a"_qs, true, u"a"_qs},
        {"{reset_if_nil} brings the starting text back", u"a|\r\n{reset_if_nil}"_qs, u"a"_qs, true, u"a"_qs},
        {"{reset_if_nil} leaves a text", u"a|b\r\n{reset_if_nil}"_qs, u"a"_qs, true, u"b"_qs},
        {"{save_and_exit} lets its own line run", u"a|b{save_and_exit}\r\nb|c"_qs, u"a"_qs, true, u"b"_qs},
        {"after {save_and_exit} a block still runs (blocks come before the stop), then the run stops",
         u"a|b{save_and_exit}\r\n[WORDMODE]\r\nb|c\r\n[/WORDMODE]\r\n{break_if_nil}\r\nc|d"_qs, u"a"_qs, true,
         u"c"_qs},
    });
}

// {case_up}{case_down} on "aB" gives "AB", so the lowering step runs before the raising step
// whatever order they are written in. {case_fix_up} also trims the outer spaces. A flag alone on
// its own line does not reach a|b, so the result is "b", not "B".
TEST(RuleModifiers, PostFlagsApplyInTheirFixedOrder)
{
    expectRuleCases({
        {"{case_up} before {case_down} in the line: lower first", u"{case_up}{case_down}"_qs, u"aB"_qs, true,
         u"AB"_qs},
        {"sentence case", u"{case_fix}"_qs, u"ПРИВЕТ. КАК"_qs, true, u"Привет. Как"_qs},
        {"first letter", u"{case_fix_up}"_qs, u"  тест "_qs, true, u"Тест"_qs},
        {"every word", u"{case_fix_up_all}"_qs, u"a b"_qs, true, u"A B"_qs},
        {"transliteration", u"{totranslit}"_qs, u"Щука"_qs, true, u"SHCHuka"_qs},
        {"entities last", u"{htmldecode}{totranslit}"_qs, u"&lt;ж"_qs, true, u"<zh"_qs},
        {"flags belong to their own line", u"{case_up}\r\na|b"_qs, u"a"_qs, true, u"b"_qs},
    });
}

TEST(RuleModifiers, Escapes)
{
    // U+00A0 is the no-break space that {NBS} matches in the find part.
    const QString nbsp(QChar(0x00A0));
    // Only the exact upper form {CR_13} is an escape, so "{cr_13}" is matched as literal text.
    // {BR} works in any case. {Sep} puts a literal bar into the find part, so "a|b" is matched
    // whole.
    expectRuleCases({
        {"CR and LF", u"{CR_13}{LF_10}|;"_qs, u"a\r\nb"_qs, true, u"a;b"_qs},
        {"exact case of {CR_13}", u"{cr_13}|;"_qs, u"{cr_13}"_qs, true, u";"_qs},
        {"no-break space", u"{NBS}| "_qs, u"a"_qs + nbsp + u"b"_qs, true, u"a b"_qs},
        {"{br} in any case, {br2}", u"x|1{BR}2{br2}3"_qs, u"x"_qs, true, u"1\r\n2\r\n3"_qs},
        {"{originaltext}", u"a|b\r\n{textend}|/{originaltext}"_qs, u"a"_qs, true, u"b/a"_qs},
        {"{sep} writes a bar into the find part", u"a{Sep}b|c"_qs, u"a|b"_qs, true, u"c"_qs},
    });
}

}  // namespace
