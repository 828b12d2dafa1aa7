#include "tablefuncs/title_colors.h"
#include "tablefuncs/title_compare.h"
#include "tablefuncs/title_sku.h"
#include "tablefuncs/title_words.h"

#include "support/printers.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(TitleWords, RunsOfLettersAndDigitsLowerCasedWithYoFolded)
{
    EXPECT_EQ(titleWords(u"Apple iPhone-12, 128GB"_qs),
              (QStringList{u"apple"_qs, u"iphone"_qs, u"12"_qs, u"128gb"_qs}));
    EXPECT_EQ(titleWords(u"Зелёный ЁЖ_7"_qs), (QStringList{u"зеленый"_qs, u"еж"_qs, u"7"_qs}));
    EXPECT_TRUE(titleWords(u" -_/.,"_qs).isEmpty());
    EXPECT_EQ(letterRuns(u"7GB и 2x"_qs), (QStringList{u"GB"_qs, u"и"_qs, u"x"_qs}));
}

TEST(TitleWords, LookAlikeLettersMapByShape)
{
    EXPECT_EQ(ReplaceRUtoENSimillarChars(u"асеункхвромт АСЕУНКХВРОМТ бд"_qs),
              u"aceyhkxbpomt ACEYHKXBPOMT бд");
}

TEST(TitleWords, SharedWordCounts)
{
    EXPECT_EQ(CountSimilarWords(u"a a b"_qs, u"a b b"_qs), 2);
    // Latin "C", "y" and "a" among Cyrillic letters.
    EXPECT_EQ(CountSimilarWords(u"Сумка"_qs, u"Cyмкa"_qs), 1);
    int total1 = -1, total2 = -1;
    EXPECT_EQ(CountSimilarWords3(u"Red apple, red"_qs, u"red pear"_qs, total1, total2), 1);
    EXPECT_EQ(total1, 3);
    EXPECT_EQ(total2, 2);
}

TEST(TitleWords, OnlyRussianLetters)
{
    EXPECT_TRUE(ISOnlyRUSCharsInString(u"Привет мир\r\n"_qs));
    EXPECT_TRUE(ISOnlyRUSCharsInString(QString()));
    EXPECT_FALSE(ISOnlyRUSCharsInString(u"Привет, мир"_qs));
    EXPECT_FALSE(ISOnlyRUSCharsInString(u"ёлка"_qs));
    EXPECT_FALSE(ISOnlyRUSCharsInString(u"мир1"_qs));
}

struct SkuCase {
    const char16_t* title;
    const char16_t* sku;
    int trust;
};

TEST(TitleSku, FirstVariantChoosesCapitalsAndDigits)
{
    const SkuCase cases[] = {
        {u"Чехол для XR-200/B", u"XR-200/B", 3},
        {u"модель abc123", u"", 0},
        {u"Арт. 12345 и 9", u"12345", 1},    // equal points: the longer token
        {u"ABC DEFG 12", u"DEFG", 2},        // letters outscore digits
        {u"AB1 CD2", u"AB1", 3},             // a full tie keeps the earlier token
        {u"A1 2023.", u"A1", 3},             // the final dot stays: "2023." scores 1
        {u"ДК-15 ---", u"", 0},             // Cyrillic capitals are not eligible; "---" scores nothing
        {u"", u"", 0},
    };
    for (const SkuCase& c : cases) {
        int trust = -1;
        EXPECT_EQ(ExtractSKUFromTitle(q(c.title), trust), q(c.sku)) << q(c.title).toStdString();
        EXPECT_EQ(trust, c.trust) << q(c.title).toStdString();
    }
}

TEST(TitleSku, SecondVariantRules)
{
    struct Case {
        const char16_t* title;
        int minLength;
        const char16_t* sku;
        int trust;
    };
    const Case cases[] = {
        {u"Арт. 12345 и 9", 0, u"12345", 3},   // digits of 3 characters or more score 2 more
        {u"модель abc123", 0, u"", 0},
        {u"ДК-15", 0, u"ДК-15", 3},            // capital Cyrillic letters count
        {u"год 2023.", 0, u"2023", 3},         // one final dot dropped
        {u"--- x", 0, u"---", 2},              // separators of 3 or more characters
        {u"AB-12", 6, u"", 0},                 // shorter than the minimum length
        {u"AB-12 CDEF-123", 6, u"CDEF-123", 3},
        {u"AB 123456", 0, u"123456", 3},       // 1 + 2 points beat the letters' 2
        {u"1234 123456", 0, u"1234", 3},       // a longer token of digits does not displace the choice
        {u"A1 BC12", 0, u"BC12", 3},           // a longer token with letters does
    };
    for (const Case& c : cases) {
        int trust = -1;
        EXPECT_EQ(ExtractSKUFromTitle2(q(c.title), trust, c.minLength), q(c.sku)) << q(c.title).toStdString();
        EXPECT_EQ(trust, c.trust) << q(c.title).toStdString();
    }
}

TEST(TitleSku, NormalisedForCompare)
{
    EXPECT_EQ(PerformSKUForCompare(u"ABC-1234"_qs), u"abc1234");
    EXPECT_EQ(PerformSKUForCompare(u"abc/1234"_qs), u"abc1234");
    EXPECT_EQ(PerformSKUForCompare(u"ДК_15.ё"_qs), u"дк15");
    EXPECT_TRUE(IsSKUAllowedChar(u'/'));
    EXPECT_TRUE(IsSKUAllowedChar(u'ж'));
    EXPECT_FALSE(IsSKUAllowedChar(u'+'));
    EXPECT_FALSE(IsSKUAllowedChar(u' '));
}

TEST(TitleColors, ClassOfTheLastColourWord)
{
    const std::pair<const char16_t*, int> cases[] = {
        {u"черный чехол для белого телефона", 9},  // "белого" is no listed form
        {u"зеленый и красный", 2},
        {u"Зелёный чехол", 1},
        {u"зеленое платье", 0},
        {u"Bag BLUE", 3},
        {u"бежевая 14", 14},
        {u"оливковый", 15},
        {u"", 0},
    };
    for (const auto& [title, code] : cases)
        EXPECT_EQ(GETColorCode(q(title)), code) << q(title).toStdString();
}

// A single title word is looked up as it stands, unless its lower case holds a unit that is no
// letter: the capital Ḻ lower-cases to ḻ, which splits "REDḺ" into "red" and a colour is found.
TEST(TitleColors, ClassOfOneTitleWord)
{
    const std::pair<const char16_t*, int> cases[] = {
        {u"черный", 9}, {u"blue", 3}, {u"чехол", 0}, {u"128", 0}, {u"", 0}, {u"redḻ", 2}, {u"ḻred", 2},
    };
    for (const auto& [word, code] : cases) {
        EXPECT_EQ(titleWordColourCode(q(word)), code) << q(word).toStdString();
        EXPECT_EQ(titleWordColourCode(q(word)), GETColorCode(q(word))) << q(word).toStdString();
    }
    EXPECT_EQ(titleWords(u"REDḺ"_qs), QStringList{u"redḻ"_qs});
    EXPECT_EQ(GETColorCode(u"REDḺ"_qs), 0);  // Ḻ is a letter of the title: one word, no colour
    // The word test counts that word a colour, so it leaves no word to pair.
    LoadCompareTwoTitlesReplaceRules(QString());
    LoadCompareTwoTitlesRemoveWordsRules(QString());
    EXPECT_FALSE(CompareTwoTitles(u"REDḺ"_qs, u"REDḺ"_qs, 2, 0, 1));
    EXPECT_TRUE(CompareTwoTitles(u"REDX"_qs, u"REDX"_qs, 2, 0, 1));
}

TEST(TitleColors, UserColourList)
{
    LoadColorWordsArray(u"синий\r\nтемно синий|Темно-синий\r\n 123|цифры \r\nЖЁЛТЫЙ"_qs);
    ASSERT_EQ(colorWordLists().t_ColorWordsArray.size(), 3);  // the line without letters adds nothing
    EXPECT_EQ(colorWordLists().t_ColorsReplaceToArray[1], u"темно-синий");
    EXPECT_EQ(colorWordLists().t_ColorWordsArray[2], QStringList{u"желтый"_qs});

    EXPECT_EQ(ExtractColorFromATitle(u"Футболка темно синяя"_qs), u"");
    EXPECT_EQ(ExtractColorFromATitle(u"Футболка синий темно"_qs), u"темно-синий");
    EXPECT_EQ(ExtractColorFromATitle(u"Футболка Синий"_qs), u"синий");
    EXPECT_EQ(ExtractColorFromATitle(u"Жёлтый мяч"_qs), u"желтый");

    // Among colours of as many words the one whose first word stands latest wins.
    LoadColorWordsArray(u"red\nblue|Голубой"_qs);
    EXPECT_EQ(ExtractColorFromATitle(u"blue and red"_qs), u"red");
    EXPECT_EQ(ExtractColorFromATitle(u"red and blue"_qs), u"голубой");

    LoadColorWordsArray(QString());
    EXPECT_TRUE(colorWordLists().t_ColorWordsArray.isEmpty());
    EXPECT_EQ(ExtractColorFromATitle(u"red"_qs), u"");
}

TEST(TitleColors, RepeatsOfALongerColoursFirstWordCostLinearTime)
{
    // "белый" starts the two-word colour at every repeat, and "мрамор" is missing or comes last:
    // looking for it through the whole title at each repeat grows with the square of the repeats.
    LoadColorWordsArray(u"белый\nбелый мрамор|Мрамор белый\nчерный стул"_qs);
    auto cost = [](int repeats) {
        const QString title = u"белый стул "_qs.repeated(repeats);
        QString colour;
        const qint64 ns = leastProcessorNs([&] { colour = ExtractColorFromATitle(title); });
        EXPECT_EQ(colour, u"белый");
        EXPECT_EQ(ExtractColorFromATitle(title + u"мрамор"_qs), u"мрамор белый");
        return ns;
    };
    const qint64 small = cost(8'000);
    const qint64 large = cost(16'000);
    EXPECT_LT(large, 3 * small) << small << " ns, then " << large << " ns";
}

}  // namespace
