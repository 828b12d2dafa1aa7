/*
 * Tests CharacteristicsAutoFill, which reads characteristic name and value pairs from a shop page
 * picked by its address and fills the empty cells of a grid row whose headers are characteristic
 * names. Matching runs in a fixed order: clearLists, then LoadSGRowEmptyCharsList lists the
 * headers of the row's empty cells, then matchCharacteristics links them to page names through
 * synonym groups and ignored words, then fill writes the values and returns a report.
 * linkCharacteristics links one pair by hand and returns the synonym text extended with it.
 * Failures show up as messages recorded by a RecordingHost.
 */
#include "web/characteristics_autofill.h"

#include "tablefuncs/title_compare.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <random>

namespace korvel {
namespace {

// The message recorded each time a page yields no characteristics.
const QString kFailed = QStringLiteral("Не удалось получить характеристики из этой WEB страницы.");

// A product page of the first shop: its characteristics block holds a header block and two lists.
QString firstShopPage()
{
    // The block is found by its id and the header block is skipped. The non-breaking space in a
    // name becomes a plain space, the value's blanks are trimmed, the "&amp;" entity is decoded,
    // and the pair with an empty value is dropped, which leaves 3 pairs.
    return QStringLiteral(
        "<html><body><div class=\"top\">Купить</div>"
        "<div id=\"section-characteristics\" class=\"specs\">"
        "<div data-index=\"0\"><h2>Характеристики</h2></div>"
        "<dl class=\"specs__group\"><dt class=\"n\"><span>Тип&nbsp;питания</span></dt>"
        "<dd class=\"v\"> от сети </dd><dt class=\"n\">Масса</dt><dd class=\"v\">1,2 кг</dd></dl>"
        "<dl class=\"specs__group\"><dt class=\"n\">Мощность</dt><dd class=\"v\">800 Вт &amp; больше</dd>"
        "<dt class=\"n\">Цвет</dt><dd class=\"v\"></dd></dl>"
        "</div><div class=\"footer\">Ещё</div></body></html>");
}

// A page of the shop with two country domains, its block not collapsed.
QString fourthShopPage()
{
    // Here the block is found by its class; names come from the spec-title divs and values from
    // the div after each one.
    return QStringLiteral(
        "<div class=\"product-characteristics\"><div class=\"row\">"
        "<div class=\"product-characteristics__spec-title\"><p>Вес</p></div>"
        "<div id=\"v1\"><p>2 кг</p></div></div>"
        "<div class=\"row\"><div class=\"product-characteristics__spec-title\"><p>Объем</p></div>"
        "<div id=\"v2\"><p>1,7 л</p></div></div>"
        "</div>");
}

TEST(CharacteristicsAutoFill, NameNormalisation)
{
    // The text is lowercased, "ё" becomes "е", the comma, the middle dot and the brackets become
    // separators, and the spaces are collapsed and trimmed.
    EXPECT_EQ(PrepareStrForCharNamesReplace(QStringLiteral("  Ёмкость, мА·ч (2)")), "емкость ма ч 2");
    EXPECT_EQ(PrepareStrForCharNamesReplace(QStringLiteral(" -, ")), "");
}

TEST(CharacteristicsAutoFill, ReadsThePairsOfAKnownShop)
{
    RecordingHost host;
    CharacteristicsAutoFill fill;
    ASSERT_TRUE(fill.LoadWebPageChars(QStringLiteral("https://kaspi.kz/shop/p/1"), firstShopPage()));
    ASSERT_EQ(fill.t_F63CharsData.size(), 3);
    EXPECT_EQ(fill.t_F63CharsData[0].name, QStringLiteral("тип питания"));
    EXPECT_EQ(fill.t_F63CharsData[0].value, QStringLiteral("от сети"));
    EXPECT_EQ(fill.t_F63CharsData[1].name, QStringLiteral("масса"));
    EXPECT_EQ(fill.t_F63CharsData[2].value, QStringLiteral("800 Вт & больше"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(CharacteristicsAutoFill, SecondSelectorFindsAnOpenBlock)
{
    RecordingHost host;
    CharacteristicsAutoFill fill;
    ASSERT_TRUE(fill.LoadWebPageChars(QStringLiteral("https://www.technodom.ru/p/2"), fourthShopPage()));
    ASSERT_EQ(fill.t_F63CharsData.size(), 2);
    EXPECT_EQ(fill.t_F63CharsData[1].name, QStringLiteral("объем"));
    EXPECT_EQ(fill.t_F63CharsData[1].value, QStringLiteral("1,7 л"));
}

TEST(CharacteristicsAutoFill, UnknownShopOrMissingBlockIsReported)
{
    RecordingHost host;
    CharacteristicsAutoFill fill;
    // An unknown address fails even with a good page, and a known address fails on an empty page;
    // each failure records one message and leaves the list empty.
    EXPECT_FALSE(fill.LoadWebPageChars(QStringLiteral("https://example.com/p"), firstShopPage()));
    EXPECT_FALSE(fill.LoadWebPageChars(QStringLiteral("https://kaspi.kz/p"), QString()));
    EXPECT_EQ(host.messages, (QStringList{kFailed, kFailed}));
    EXPECT_TRUE(fill.t_F63CharsData.isEmpty());
}

class MatchingTest : public ::testing::Test {
protected:
    // Row 2 of a grid whose characteristic columns from 2 on carry `headers`; `cells` fill row 2.
    void setTable(const QStringList& headers, const QStringList& cells = {})
    {
        // Headers go in row 1 from column 2 on, with two spare columns after them, and the cells
        // to fill are in row 2.
        grid.setSize(int(headers.size()) + 3, 4);
        for (int i = 0; i < headers.size(); ++i)
            grid.setCell(i + 2, 1, headers[i]);
        for (int i = 0; i < cells.size(); ++i)
            grid.setCell(i + 2, 2, cells[i]);
    }
    // Sets the page pairs directly, without loading a page.
    void setPage(const QList<PageCharacteristic>& pairs) { fill.t_F63CharsData = pairs; }
    QString match()
    {
        // Runs the matching steps in the order they depend on and records each cell that fill
        // writes.
        fill.clearLists();
        fill.LoadSGRowEmptyCharsList(grid, 2, 2);
        fill.matchCharacteristics(defaultCharNamesReplaceRules(), defaultCharNamesIgnoredWords());
        return fill.fill(grid, 2, [this](int col, int row) { written << QPair<int, int>(col, row); });
    }

    RecordingHost host;
    StringGrid grid;
    CharacteristicsAutoFill fill;
    QList<QPair<int, int>> written;
};

TEST_F(MatchingTest, SynonymsAndIgnoredUnitWordsMatch)
{
    // "Масса" matches the page name "вес" through a default synonym group, "Мощность, Вт" matches
    // "мощность" because "вт" is ignored, and "Цвет" has no pair and stays empty.
    setTable({QStringLiteral("Масса"), QStringLiteral("Мощность, Вт"), QStringLiteral("Цвет")});
    setPage({{QStringLiteral("вес"), QStringLiteral("2 кг")}, {QStringLiteral("мощность"), QStringLiteral("800")}});
    const QString report = match();
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("2 кг"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("800"));
    EXPECT_EQ(grid.cell(4, 2), QString());
    // The report gives the number of filled cells, then one "name: value" line for each, separated
    // by "\r\n".
    EXPECT_EQ(report, QStringLiteral("Заполнено ячеек: 2\r\nвес: 2 кг\r\nмощность: 800"));
    EXPECT_EQ(written, (QList<QPair<int, int>>{{2, 2}, {3, 2}}));
    // There is one flag for each page pair, set when the pair was used; the third table entry,
    // "Цвет", stays unlinked.
    EXPECT_EQ(fill.t_F63LB1Data, (QVector<bool>{true, true}));
    EXPECT_FALSE(fill.t_F63LB2Data[2].linked);
}

TEST_F(MatchingTest, LinksAreThoseOfTheComparisonOfEveryPair)
{
    // Names built from a few words, so that many pairs are equal up to order, repeats, letter case,
    // "ё", look-alike Latin letters, ignored unit words, colour words and synonyms.
    const char* words[] = {"вес", "масса", "товара", "мощность", "Вт", "кг", "цвет", "белый", "ёмкость", "емкость",
                           "тип", "питания", "вид", "Cтол", "стол", "2", "-", "черный"};
    // The fixed seed gives the same 300 headers and 200 page names on every run, and a name may
    // have from 0 to 3 words.
    std::mt19937 random(5);
    const auto name = [&] {
        QStringList parts;
        const int n = int(random() % 4);
        for (int i = 0; i < n; ++i)
            parts << QString::fromUtf8(words[random() % std::size(words)]);
        return parts.join(random() % 2 ? u", "_qs : u" "_qs);
    };
    QStringList headers;
    for (int i = 0; i < 300; ++i)
        headers << name();
    QList<PageCharacteristic> page;
    for (int j = 0; j < 200; ++j) {
        const QString pageName = name().toLower();
        // An empty page name is replaced by "-", since a page pair needs a name.
        page.append({pageName.isEmpty() ? u"-"_qs : pageName, QString::number(j)});
    }
    const QString synonyms = defaultCharNamesReplaceRules() + u"\r\nстол|мощность вт|емкость 2\r\nцвет|масса|стол"_qs;
    const QString ignored = defaultCharNamesIgnoredWords() + u"\r\nтовара"_qs;

    setTable(headers);
    setPage(page);
    fill.clearLists();
    fill.LoadSGRowEmptyCharsList(grid, 2, 2);
    fill.matchCharacteristics(synonyms, ignored);

    // Every table name against the page names in order, the first the comparison takes winning.
    QList<QPair<int, int>> expected;
    QVector<bool> pageLinked(page.size(), false);
    // The reference links each listed table name to the first page name whose normalised form
    // CompareTwoTitles finds equal, stored as a pair of column and page index.
    for (const TableCharacteristic& table : fill.t_F63LB2Data) {
        const QString tableName = fill.F63CharNamesReplace(table.name);
        for (int j = 0; j < page.size(); ++j) {
            if (CompareTwoTitles(tableName, fill.F63CharNamesReplace(page[j].name), 2, 0, 1)) {
                expected.append({table.column, j});
                pageLinked[j] = true;
                break;
            }
        }
    }
    // The bounds check that the random names link some table names but not all, so both outcomes
    // are covered.
    EXPECT_GT(expected.size(), 30);
    EXPECT_LT(expected.size(), fill.t_F63LB2Data.size());
    EXPECT_EQ(fill.t_F63LinksData, expected);
    EXPECT_EQ(fill.t_F63LB1Data, pageLinked);

    // Without a synonym group the names go to the comparison as they stand.
    fill.clearLists();
    fill.LoadSGRowEmptyCharsList(grid, 2, 2);
    // "одно" has only one name, so no synonym group loads, and the expected links come from
    // comparing the listed names as they stand.
    fill.matchCharacteristics(u"одно"_qs, ignored);
    expected.clear();
    for (const TableCharacteristic& table : fill.t_F63LB2Data) {
        for (int j = 0; j < page.size(); ++j) {
            if (CompareTwoTitles(table.name, page[j].name, 2, 0, 1)) {
                expected.append({table.column, j});
                break;
            }
        }
    }
    EXPECT_GT(expected.size(), 30);
    EXPECT_EQ(fill.t_F63LinksData, expected);
}

TEST_F(MatchingTest, GroupNameMatchesItsSynonym)
{
    // Both names belong to one default group, so both map to the same name.
    setTable({QStringLiteral("Вес товара")});
    setPage({{QStringLiteral("масса"), QStringLiteral("5 кг")}});
    match();
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("5 кг"));
}

TEST_F(MatchingTest, OnePageNameFillsTwoColumnsAndTheFirstMatchWins)
{
    // Both headers map to "вес", so the first page pair wins for both columns and the second pair
    // is never used.
    setTable({QStringLiteral("Вес"), QStringLiteral("Масса")});
    setPage({{QStringLiteral("вес"), QStringLiteral("1 кг")}, {QStringLiteral("масса"), QStringLiteral("2 кг")}});
    match();
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("1 кг"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("1 кг"));
    EXPECT_EQ(fill.t_F63LB1Data, (QVector<bool>{true, false}));
}

TEST_F(MatchingTest, FilledRowListsNothingAndWritesNothing)
{
    // The only cell holds text, so nothing is listed, the report has no value lines and the cell
    // keeps its blanks.
    setTable({QStringLiteral("Вес")}, {QStringLiteral(" 3 кг ")});
    setPage({{QStringLiteral("вес"), QStringLiteral("1 кг")}});
    EXPECT_EQ(match(), QStringLiteral("Заполнено ячеек: 0"));
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral(" 3 кг "));
    EXPECT_TRUE(fill.t_F63LB2Data.isEmpty());
    // All characteristics of the row are listed for linking by hand; blanks-only cells count as empty.
    fill.LoadSGCharsList(grid, 2, 2);
    EXPECT_EQ(fill.t_F63LB2Data.size(), 1);
}

TEST_F(MatchingTest, HeadersAndBlankCellsAreReadInEveryStoredForm)
{
    // The grid keeps a row in Latin-1, Windows-1251 or UTF-16 after the text it holds: each case
    // writes a row of its form, a blanks-only cell that counts as empty and a filled one.
    struct Case {
        QString header, listed, filled;
    };
    // The header "Ḻ" is in neither Latin-1 nor Windows-1251, which forces the UTF-16 form. Each
    // header is trimmed of tabs and non-breaking spaces and lowercased; only the first column is
    // listed because "Цвет" has a filled cell.
    const Case cases[] = {{u" Weight\t"_qs, u"weight"_qs, u"x"_qs},
                          {u"\u00A0Вес товара "_qs, u"вес товара"_qs, u"ж"_qs},
                          {u" Ḻ Вес "_qs, u"ḻ вес"_qs, u"Ḻ"_qs}};
    for (const Case& c : cases) {
        setTable({c.header, u"Цвет"_qs}, {u" \u00A0\t"_qs, c.filled});
        fill.clearLists();
        fill.LoadSGRowEmptyCharsList(grid, 2, 2);
        ASSERT_EQ(fill.t_F63LB2Data.size(), 1) << c.header.toStdString();
        EXPECT_EQ(fill.t_F63LB2Data[0].name, c.listed);
        EXPECT_EQ(fill.t_F63LB2Data[0].column, 2);
    }
}

TEST_F(MatchingTest, ManualLinkTeachesTheSynonymTable)
{
    setTable({QStringLiteral("Габариты, см"), QStringLiteral("Масса")});
    setPage(
        {{QStringLiteral("размеры упаковки"), QStringLiteral("1x2")}, {QStringLiteral("нетто"), QStringLiteral("1")}});
    fill.LoadSGCharsList(grid, 2, 2);
    const QString rules = defaultCharNamesReplaceRules();
    // A pair whose names are in no group adds a new line holding the page name and the normalised
    // table name.
    EXPECT_EQ(fill.linkCharacteristics(0, 0, rules), rules + QStringLiteral("\r\nразмеры упаковки|габариты см"));
    EXPECT_TRUE(fill.t_F63LB1Data.isEmpty() || fill.t_F63LB1Data[0]);
    EXPECT_TRUE(fill.t_F63LB2Data[0].linked);
    // A table name a group holds takes the page name into that group.
    EXPECT_EQ(fill.linkCharacteristics(1, 1, rules),
              QStringLiteral("тип питания|вид питания\r\nвес|масса|вес товара|нетто"));
    // An index past the end of a list gives an empty string.
    EXPECT_EQ(fill.linkCharacteristics(5, 0, rules), QString());
}

TEST(CharacteristicsAutoFill, SynonymRuleText)
{
    CharacteristicsAutoFill fill;
    // A single name and a line of empty names form no group, so loading fails.
    EXPECT_FALSE(fill.LoadF63CharNamesReplaceRules(QStringLiteral("одно\r\n|  |\r\n")));
    // Names are trimmed and lowercased, empty parts are dropped, and the lone "цвет" is skipped,
    // which leaves one group.
    EXPECT_TRUE(fill.LoadF63CharNamesReplaceRules(QStringLiteral("Вес | Масса||\r\nцвет")));
    EXPECT_EQ(fill.F63CharNamesReplaceDataToStr(), QStringLiteral("вес|масса"));
    // A group member is replaced by the group's first name, while a name outside every group is
    // only normalised.
    EXPECT_EQ(fill.F63CharNamesReplace(QStringLiteral("МАССА")), QStringLiteral("вес"));
    EXPECT_EQ(fill.F63CharNamesReplace(QStringLiteral("Цвет!")), QStringLiteral("цвет"));
}

}  // namespace
}  // namespace korvel
