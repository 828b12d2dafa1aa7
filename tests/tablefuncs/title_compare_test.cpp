#include "tablefuncs/title_compare.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Every test starts with both process-wide rule lists empty.
class TitleCompare : public testing::Test {
protected:
    void SetUp() override { loadRules(QString(), QString()); }
    void TearDown() override { loadRules(QString(), QString()); }

    static void loadRules(const QString& replace, const QString& remove)
    {
        LoadCompareTwoTitlesReplaceRules(replace);
        LoadCompareTwoTitlesRemoveWordsRules(remove);
    }
};

TEST_F(TitleCompare, RuleListsLoad)
{
    LoadCompareTwoTitlesReplaceRules(u"  A|B{br}c | d \r\n|x\r\n\r\nGB\r\nЁж|Ёлка|2"_qs);
    const auto& rules = compareTitlesRules().t_CompareTitlesReplaceRulesData;
    ASSERT_EQ(rules.size(), 4);
    EXPECT_EQ(rules[0].what, u"a");
    EXPECT_EQ(rules[0].with, u"b");
    EXPECT_EQ(rules[1].what, u"c");
    EXPECT_EQ(rules[1].with, u"d");
    EXPECT_EQ(rules[2].what, u"gb");  // a line without "|" deletes its word
    EXPECT_EQ(rules[2].with, u"");
    EXPECT_EQ(rules[3].what, u"еж");  // capital Ё folds like the titles' words
    EXPECT_EQ(rules[3].with, u"елка|2");

    LoadCompareTwoTitlesRemoveWordsRules(u"GB|гигабайт\nшт\n|x"_qs);
    EXPECT_EQ(compareTitlesRules().t_CompareTitlesRemoveWordsRulesData, (QStringList{u"gb"_qs, u"шт"_qs}));

    LoadCompareTwoTitlesReplaceRules(u" \r\n "_qs);
    LoadCompareTwoTitlesRemoveWordsRules(QString());
    EXPECT_TRUE(compareTitlesRules().t_CompareTitlesReplaceRulesData.isEmpty());
    EXPECT_TRUE(compareTitlesRules().t_CompareTitlesRemoveWordsRulesData.isEmpty());

    EXPECT_EQ(ActuateVerticalLineOnReplaceRules(u"a"_qs), u"a|");
    EXPECT_EQ(ActuateVerticalLineOnReplaceRules(u"a|b"_qs), u"a|b");
    EXPECT_EQ(ActuateVerticalLineOnReplaceRules(QString()), u"");
}

TEST_F(TitleCompare, EmptyOrWordlessTitlesNeverMatch)
{
    for (int words = 0; words <= 2; ++words) {
        for (int sku = 0; sku <= 2; ++sku) {
            EXPECT_FALSE(CompareTwoTitles(QString(), QString(), words, sku, 1));
            EXPECT_FALSE(CompareTwoTitles(u" -- / "_qs, u" -- / "_qs, words, sku, 1));
        }
    }
}

TEST_F(TitleCompare, TitleAgainstItself)
{
    const QString t = u"Смартфон Apple iPhone 12"_qs;
    EXPECT_TRUE(CompareTwoTitles(t, t, 1, 0, 3));
    EXPECT_TRUE(CompareTwoTitles(t, t, 2, 0, 4));
    EXPECT_FALSE(CompareTwoTitles(t, t, 2, 0, 5));
    EXPECT_FALSE(CompareTwoTitles(t, t, 0, 2, 1));
    // The SKU test decides alone when it passes.
    const QString withSku = u"Телефон ABC-1234"_qs;
    EXPECT_TRUE(CompareTwoTitles(withSku, withSku, 0, 1, 1));
}

TEST_F(TitleCompare, SkuModes)
{
    // Defaults of the settings window: SKU+Color, one way, minimum 3.
    EXPECT_TRUE(CompareTwoTitles(u"Телефон ABC-1234"_qs, u"Чехол ABC1234"_qs, 1, 2, 3));
    EXPECT_TRUE(CompareTwoTitles(u"Телефон ABC-1234"_qs, u"Чехол ABC1234"_qs, 0, 1, 3));
    EXPECT_FALSE(CompareTwoTitles(u"Телефон ABC-1234"_qs, u"Чехол ABC1234"_qs, 1, 0, 3));
    // Different colours send the titles on to the word test, where they fail.
    EXPECT_FALSE(CompareTwoTitles(u"Телефон ABC-1234 черный"_qs, u"ABC1234 телефон белый"_qs, 1, 2, 3));
    EXPECT_TRUE(CompareTwoTitles(u"Телефон ABC-1234 черный"_qs, u"ABC1234 телефон белый"_qs, 1, 1, 3));
    // A colour on one side only, or the same colour class, still matches.
    EXPECT_TRUE(CompareTwoTitles(u"ABC-1234 black"_qs, u"ABC1234"_qs, 0, 2, 3));
    EXPECT_TRUE(CompareTwoTitles(u"ABC-1234 черная"_qs, u"ABC1234 black"_qs, 0, 2, 3));
    // Three characters or fewer never pass.
    EXPECT_FALSE(CompareTwoTitles(u"Кабель A1B"_qs, u"Провод A1B"_qs, 0, 1, 1));
    // Only the first title's trust level counts: digits alone (level 1) never pass.
    EXPECT_FALSE(CompareTwoTitles(u"Кабель 123456"_qs, u"Провод 123456"_qs, 0, 1, 1));
}

TEST_F(TitleCompare, OneWayAndTwoWay)
{
    const QString shorter = u"iphone 12 128gb"_qs;
    const QString longer = u"apple iphone 12 128gb black"_qs;
    EXPECT_TRUE(CompareTwoTitles(shorter, longer, 1, 0, 3));
    EXPECT_TRUE(CompareTwoTitles(longer, shorter, 1, 0, 3));
    EXPECT_FALSE(CompareTwoTitles(shorter, longer, 1, 0, 4));
    EXPECT_FALSE(CompareTwoTitles(shorter, longer, 2, 0, 3));
    EXPECT_FALSE(CompareTwoTitles(u"iphone 12"_qs, u"iphone 13"_qs, 1, 0, 1));
    EXPECT_FALSE(CompareTwoTitles(u"iphone"_qs, u"samsung"_qs, 1, 0, 1));
    // Words are paired once: the second "a" of the first title finds no partner.
    EXPECT_FALSE(CompareTwoTitles(u"a a b"_qs, u"a b c"_qs, 1, 0, 1));
    EXPECT_TRUE(CompareTwoTitles(u"b a"_qs, u"a b c"_qs, 1, 0, 1));
}

TEST_F(TitleCompare, LookAlikeLettersAndYo)
{
    // "Сумка" typed with Latin "C", "y" and "a".
    EXPECT_TRUE(CompareTwoTitles(u"Сумка кожаная"_qs, u"Cyмкa кожаная"_qs, 2, 0, 2));
    EXPECT_TRUE(CompareTwoTitles(u"Ёлка новогодняя"_qs, u"елка НОВОГОДНЯЯ"_qs, 2, 0, 2));
}

TEST_F(TitleCompare, ColourWordsPairButDoNotCount)
{
    EXPECT_FALSE(CompareTwoTitles(u"Сумка синяя"_qs, u"Сумка синяя"_qs, 2, 0, 2));
    EXPECT_TRUE(CompareTwoTitles(u"Сумка синяя"_qs, u"Сумка синяя"_qs, 2, 0, 1));
    EXPECT_FALSE(CompareTwoTitles(u"красный"_qs, u"красный"_qs, 1, 0, 0));  // 0 is read as 1
}

TEST_F(TitleCompare, ReplaceRules)
{
    loadRules(u"gb|"_qs, QString());
    EXPECT_TRUE(CompareTwoTitles(u"128 GB"_qs, u"128"_qs, 2, 0, 1));
    EXPECT_FALSE(CompareTwoTitles(u"128 GB"_qs, u"128"_qs, 2, 0, 3));

    // Rules run in order over both titles: a becomes b, then b becomes c.
    loadRules(u"a|b\r\nb|c"_qs, QString());
    EXPECT_TRUE(CompareTwoTitles(u"a"_qs, u"c"_qs, 2, 0, 1));
    loadRules(u"b|c\r\na|b"_qs, QString());
    EXPECT_FALSE(CompareTwoTitles(u"a"_qs, u"c"_qs, 2, 0, 1));

    // A replacement with a space stays one word.
    loadRules(u"тв|телевизор lg"_qs, QString());
    EXPECT_FALSE(CompareTwoTitles(u"тв"_qs, u"телевизор lg"_qs, 2, 0, 1));
    EXPECT_TRUE(CompareTwoTitles(u"тв"_qs, u"тв"_qs, 2, 0, 1));
}

TEST_F(TitleCompare, RemoveWords)
{
    loadRules(QString(), u"GB\r\nшт"_qs);
    // "7GB" loses its letter run "GB" and keeps "7".
    EXPECT_TRUE(CompareTwoTitles(u"Флешка 7GB"_qs, u"флешка 7"_qs, 2, 0, 2));
    EXPECT_TRUE(CompareTwoTitles(u"Флешка 2 шт"_qs, u"ФЛЕШКА 2"_qs, 2, 0, 2));
    // Only letter runs are compared with the list: "7gb" listed leaves "7GB" alone.
    loadRules(QString(), u"7gb"_qs);
    EXPECT_FALSE(CompareTwoTitles(u"Флешка 7GB"_qs, u"флешка 7"_qs, 2, 0, 2));
    EXPECT_FALSE(CompareTwoTitles(u"Флешка 7GB"_qs, u"флешка"_qs, 2, 0, 1));
}

TEST_F(TitleCompare, SettingsTestLoadsBothLists)
{
    TitleCompareSettings settings;
    settings.replaceRules = u"смартфон|телефон"_qs;
    settings.removeWords = u"новый"_qs;
    settings.MinWordsToMatch = 2;
    settings.WordsMatchType = 2;
    EXPECT_TRUE(RunCompareTwoTitlesTest(settings, u"Новый смартфон Nokia"_qs, u"телефон nokia"_qs));
    EXPECT_EQ(compareTitlesRules().t_CompareTitlesReplaceRulesData.size(), 1);  // they stay loaded
    settings.WordsMatchType = 0;
    EXPECT_FALSE(RunCompareTwoTitlesTest(settings, u"Новый смартфон Nokia"_qs, u"телефон nokia"_qs));
}

TEST_F(TitleCompare, FancyTitle)
{
    EXPECT_EQ(MakeFancyTitle(u"  Ёлка, (новогодняя) 1.5м. -- шт. x+y_z "_qs), u"Ёлка новогодняя 1.5м шт x+y_z");
    loadRules(u"шт|\r\nнов|Новинка\r\nелка|елка"_qs, QString());
    EXPECT_EQ(MakeFancyTitle(u"Ёлка НОВ 10 шт."_qs), u"Ёлка новинка 10");  // the identity rule keeps the spelling
    EXPECT_EQ(MakeFancyTitle(u"шт"_qs), u"");
}

}  // namespace
