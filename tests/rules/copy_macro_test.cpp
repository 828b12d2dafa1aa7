/*
 * Tests COPY_MACRO, which replaces each [COPY:start|count]text[/COPY] block with a part of its
 * text, starting at 1. Start and count may be sums and differences of numbers, {LENGTH}, {POS:x}
 * and the halves. For example, "{LENGTH}-1|2" on "abcdef" starts at 5 and gives "ef". A start
 * below 1 moves to 1 unless {FIXEDSTART} is given; then the count is shortened, so -1 with 3 gives
 * "a".
 */
#include "rules/copy_macro.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(CopyMacro, Blocks)
{
    const struct {
        QString input, expected;
    } cases[] = {
        {u"[COPY:1|3]abcdef[/COPY]"_qs, u"abc"_qs},
        {u"[COPY:{LENGTH}-1|2]abcdef[/COPY]"_qs, u"ef"_qs},
        {u"[COPY:-1|3]abcdef[/COPY]"_qs, u"abc"_qs},
        {u"[COPY:{FIXEDSTART}-1|3]abcdef[/COPY]"_qs, u"a"_qs},
        {u"[COPY:{FIXEDSTART}-5|3]abcdef[/COPY]"_qs, u""_qs},
        {u"[COPY:{POS:c}|{LENGTH}]abcdef[/COPY]"_qs, u"cdef"_qs},
        {u"[COPY:{POS:x}|2]abcdef[/COPY]"_qs, u"ab"_qs},
        {u"[COPY:{FIXEDSTART}{POS:x}|2]abcdef[/COPY]"_qs, u"a"_qs},
        {u"[COPY:{POS:c}+1|{POS:e}-{POS:c}]abcdef[/COPY]"_qs, u"de"_qs},
        {u"[COPY:{HALF1}]abcde[/COPY]"_qs, u"ab"_qs},
        {u"[COPY:{HALF2}]abcde[/COPY]"_qs, u"cde"_qs},
        {u"[COPY: {HALF1} ]abcdefg[/COPY]"_qs, u"abcd"_qs},
        {u"[COPY:1|{LENGTH}/2]abcdefg[/COPY]"_qs, u"abcdefg"_qs},  // 3,5 is no whole number
        {u"[COPY:5--/3|1]abcdefgh[/COPY]"_qs, u"h"_qs},  // 5-/3 is 5+3: "-" with no number gives 3
        {u"[COPY:abc|x]abcdef[/COPY]"_qs, u"abcdef"_qs},
        {u"[COPY:3]abcdef[/COPY]"_qs, u"abc"_qs},  // no "|": the count, from 1
        {u"[COPY:9|2]abc[/COPY]"_qs, u""_qs},
        {u"[COPY:1|2{sep}x]a|bc[/COPY]"_qs, u"a|bc"_qs},  // "{sep}" is a "|": the count is "2|x"
        {u"[COPY:2|2]a{sep}c[/COPY]"_qs, u"|c"_qs},
        {u"[COPY:no bracket[/COPY]"_qs, u"no bracket"_qs},
        {u"x [COPY:1|1]ab[/COPY] y [COPY:2|1]ab[/COPY]"_qs, u"x a y b"_qs},
        {u"[COPY:2|3][COPY:1|4]abcdef[/COPY]xyz[/COPY]"_qs, u"bcd"_qs},  // the inner block first
        {u"[COPY:1|2]abc"_qs, u"[COPY:1|2]abc"_qs},
        {u"[COPY:1|2][COPY:1|1]abc[/COPY]"_qs, u"[COPY:1|2]a"_qs},
        {u"[COPY:1|1][COPY:1|1]x"_qs, u"[COPY:1|1][COPY:1|1]x"_qs},
        {u"[COPY:1|2]a[/COPY]b[/COPY]"_qs, u"ab[/COPY]"_qs},
    };
    // Inner blocks are resolved first, and blocks missing a marker are left unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(COPY_MACRO(c.input), c.expected) << c.input.toStdString();
}

}  // namespace
