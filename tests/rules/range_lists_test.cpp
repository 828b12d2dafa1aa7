/*
 * Checks MakeDiapasonEntries, which expands a separator-split list of numbers and ranges into one
 * joined list. The table varies the minimum, the maximum and whether the maximum applies; the
 * second test tries another separator and an unbounded range.
 */
#include "rules/range_lists.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(RangeLists, MakeDiapasonEntries)
{
    struct Case {
        QString list;
        int min, max;
        bool considerMax;
        QString expected;
    };
    // Entries keep first-seen order and drop repeats by text: "07" and "7" both stay, yet the 7
    // from 5-7 goes. Reversed ranges, malformed parts and ranges starting below the minimum yield
    // nothing.
    const Case cases[] = {
        {u"1, 3, 5-7"_qs, 0, 100, true, u"1,3,5,6,7"_qs},
        {u"7, 3-4, 3"_qs, 0, 100, true, u"7,3,4"_qs},
        {u"5-7, 6"_qs, 0, 100, true, u"5,6,7"_qs},
        {u"7-5"_qs, 0, 100, true, u""_qs},
        {u"0-3, 0"_qs, 1, 100, true, u""_qs},
        {u"0"_qs, 0, 100, true, u"0"_qs},
        {u"8-20, 12"_qs, 0, 10, true, u"8,9,10"_qs},
        {u"07, 7, 5-7"_qs, 0, 100, true, u"07,7,5,6"_qs},
        {u" 2 - 3 ,, abc, 5-, -4, 9"_qs, 0, 100, true, u"2,3,9"_qs},
        {u"12"_qs, 0, 10, false, u"12"_qs},
        {u""_qs, 0, 10, true, u""_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        EXPECT_EQ(MakeDiapasonEntries(c.list, u","_qs, u"-"_qs, c.min, c.max, c.considerMax), c.expected);
    }
}

TEST(RangeLists, OtherSeparatorsAndHugeRanges)
{
    EXPECT_EQ(MakeDiapasonEntries(u"1; 3-4;1"_qs, u";"_qs, u"-"_qs, 0, 9, true), u"1;3;4"_qs);
    // Without a maximum from the caller a range stops after 100,000 numbers instead of exhausting memory.
    const QString huge = MakeDiapasonEntries(u"1-2000000000"_qs, u","_qs, u"-"_qs, 0, 0, false);
    EXPECT_TRUE(huge.endsWith(u",100000"_qs));
}

}  // namespace
