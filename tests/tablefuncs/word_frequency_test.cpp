/*
 * Tests word counting: the two text extractors, which differ in what splits a word, and
 * countSelectedWords over the selected cells in each WordCountMode, with the Russian-only filter,
 * empty selections and a stop flag. Each result lists item and count pairs from most to least
 * frequent.
 */
#include "tablefuncs/word_frequency.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace korvel {
// Lets gtest print a WordCount as "item (count)" in failure messages.
inline void PrintTo(const WordCount& w, std::ostream* os)
{
    *os << w.item.toStdString() << " (" << w.count << ")";
}
}  // namespace korvel

using namespace korvel;

namespace {

WordListing listing(std::initializer_list<std::pair<const char16_t*, int>> items)
{
    WordListing list;
    for (const auto& [item, count] : items)
        list.push_back({QString::fromUtf16(item), count});
    return list;
}

TEST(WordFrequencyText, WordModes)
{
    // The first extractor splits at '-', '.', '_' and '+' and lowercases, while the second keeps
    // those characters inside a word and drops only the trailing full stop.
    EXPECT_EQ(ExtractF43WordsData(u"A-1. b_2+c."_qs, true, false),
              listing({{u"a", 1}, {u"1", 1}, {u"b", 1}, {u"2", 1}, {u"c", 1}}));
    EXPECT_EQ(ExtractF43WordsData2(u"A-1. b_2+c."_qs, true, false), listing({{u"a-1", 1}, {u"b_2+c", 1}}));
    // Letter case and "ё" are both folded, so the three spellings count as one word three times.
    EXPECT_EQ(ExtractF43WordsData(u"Ёлка елка ЁЛКА"_qs, true, false), listing({{u"елка", 3}}));
    // Russian words only: digits, Latin letters and the joined characters of mode 2 fail.
    EXPECT_EQ(ExtractF43WordsData(u"стол 2 table стол2 стол"_qs, false, true), listing({{u"стол", 2}}));
    // In the second mode the hyphen keeps "кресло-качалка" as one word, which then fails the
    // Russian-only test.
    EXPECT_EQ(ExtractF43WordsData2(u"кресло-качалка кресло."_qs, false, true), listing({{u"кресло", 1}}));
    EXPECT_TRUE(ExtractF43WordsData(u" ,.; "_qs, true, false).empty());
}

TEST(WordFrequencyText, EqualCountsKeepTheOrderOfFirstAppearance)
{
    // "a" and "d" tie at 1 and stay in the order they were first seen.
    EXPECT_EQ(ExtractF43WordsData(u"c b a b c d c"_qs, true, false),
              listing({{u"c", 3}, {u"b", 2}, {u"a", 1}, {u"d", 1}}));
}

class WordFrequency : public ActiveSheetTest {
protected:
    std::optional<WordListing> count(WordCountMode mode, bool onlyRussian)
    {
        return countSelectedWords(model, mode, onlyRussian, stop, {});
    }
};

TEST_F(WordFrequency, SelectedCellsInEachMode)
{
    // The selection covers rows 1 to 6 of column 2, so "вне" in row 7 and the "x" in column 3 are
    // not counted; "белый" appears in rows 1, 2, 5 and 6 for a count of 4.
    setColumn(2, 1, {u"Шкаф белый"_qs, u" шкаф БЕЛЫЙ 2"_qs, u"Ёлка"_qs, u"елка"_qs, u"белый дуб"_qs, u"белый 2"_qs,
                     u"вне"_qs});
    setColumn(3, 1, {u"x"_qs});
    grid().setSelection({2, 1, 2, 6});
    EXPECT_EQ(count(WordCountMode::Words, false),
              listing({{u"белый", 4}, {u"шкаф", 2}, {u"2", 2}, {u"елка", 2}, {u"дуб", 1}}));
    EXPECT_EQ(count(WordCountMode::Words, true), listing({{u"белый", 4}, {u"шкаф", 2}, {u"елка", 2}, {u"дуб", 1}}));
    // Values mode takes each cell whole, trimmed and lowercased, without folding "ё".
    EXPECT_EQ(count(WordCountMode::Values, false),
              listing({{u"шкаф белый", 1}, {u"шкаф белый 2", 1}, {u"ёлка", 1}, {u"елка", 1}, {u"белый дуб", 1},
                       {u"белый 2", 1}}));
    // Only Russian values: "ё" and digits are not Russian letters.
    EXPECT_EQ(count(WordCountMode::Values, true), listing({{u"шкаф белый", 1}, {u"елка", 1}, {u"белый дуб", 1}}));
    EXPECT_FALSE(marked());
}

TEST_F(WordFrequency, CellsAreSeparateTexts)
{
    setColumn(2, 1, {u"ab"_qs});
    setColumn(3, 1, {u"cd"_qs});
    grid().setSelection({2, 1, 3, 1});
    // Two cells side by side are not joined into one word.
    EXPECT_EQ(count(WordCountMode::Words, false), listing({{u"ab", 1}, {u"cd", 1}}));
}

TEST_F(WordFrequency, EmptyCellsListNothing)
{
    grid().setSelection({1, 1, 3, 5});
    // An empty selection gives an empty list, not nullopt, which is kept for a stopped count.
    EXPECT_EQ(count(WordCountMode::Values, false), WordListing{});
    EXPECT_EQ(count(WordCountMode::Words2, false), WordListing{});
}

TEST_F(WordFrequency, AStopListsNothing)
{
    QStringList cells(40, u"слово"_qs);
    setColumn(1, 1, cells);
    grid().setSelection({1, 1, 1, 40});
    std::vector<int> gauge;
    // Row 10 of 40 is 25 percent, so the single progress report is at most 25.
    stop = true;  // seen at row 10 (or earlier should the machine stall the count)
    EXPECT_EQ(countSelectedWords(model, WordCountMode::Words, false, stop, [&](int p) { gauge.push_back(p); }),
              std::nullopt);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_LE(gauge[0], 25);
    EXPECT_EQ(host.pumps, 1);
}

}  // namespace
