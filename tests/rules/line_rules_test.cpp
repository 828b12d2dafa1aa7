#include "rules/line_rules.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString lines(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(CRLF);
}

TEST(LineRules, FilterStrings)
{
    const QString text = lines({u"red and blue"_qs, u"only Red"_qs, u""_qs, u"green"_qs, u"  "_qs}) + CRLF;
    const struct {
        QString filters;
        bool clearMode;
        QString input, expected;
    } cases[] = {
        // Delete mode removes lines holding every entry, and every empty line.
        {u"red{fsep}blue"_qs, true, text, lines({u"only Red"_qs, u"green"_qs, u"  "_qs})},
        // Keep mode keeps lines holding any entry, in any letter case.
        {u"RED\r\nblue"_qs, false, text, lines({u"red and blue"_qs, u"only Red"_qs})},
        // A template rewrites the selected lines; empty lines get empty {STR} and {USEDKEY}.
        {u"[STEMPLATE]<{STR}|{USEDKEY}>[/STEMPLATE]red{fsep}blue"_qs, true, text,
         lines({u"<red and blue|red>"_qs, u"only Red"_qs, u"<|>"_qs, u"green"_qs, u"  "_qs})},
        {u"blue{fsep}red[STEMPLATE]{STR}={USEDKEY}[/STEMPLATE]"_qs, false, text,
         lines({u"red and blue=blue"_qs, u"only Red=red"_qs})},
        // No entry: the text as it came, trailing line break included.
        {u""_qs, true, text, text},
        {u"[STEMPLATE]x[/STEMPLATE]"_qs, false, text, text},
        // "re:" entries test the lower-cased line; capitals in the expression find nothing.
        {u"  re:^only"_qs, false, text, u"only Red"_qs},
        {u"re:Red"_qs, false, text, u""_qs},
        {u"re:(unclosed{fsep}green"_qs, false, text, u"green"_qs},
        {u"re:[ab"_qs, true, text, lines({u"red and blue"_qs, u"only Red"_qs, u"green"_qs, u"  "_qs})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DOFilterStrings(c.input, c.filters, c.clearMode), c.expected) << c.filters.toStdString();
}

TEST(LineRules, SectorNames)
{
    const QString rule = u"<h2>[SECTORNAME]</h2>[INSERTTO]<li>[INSERTTEMPLATE]{SECTORNAME}: "_qs;
    EXPECT_EQ(PasteSectorNameToEntries(rule, u"<li>x<H2> Fruit </H2><li>a<li>b<h2>Veg</h2><li>c"_qs),
              u"<li>x<H2> Fruit </H2>Fruit: <li>aFruit: <li>b<h2>Veg</h2>Veg: <li>c"_qs);
    // The end boundary right after the start boundary is not taken: the next one is.
    EXPECT_EQ(PasteSectorNameToEntries(u"[[SECTORNAME]][INSERTTO];[INSERTTEMPLATE]({SECTORNAME})"_qs,
                                       u"[]a];x;y"_qs),
              u"[]a](]a);x(]a);y"_qs);
    // A template without the placeholder is the name alone; a heading without an end sets no name.
    EXPECT_EQ(PasteSectorNameToEntries(u"<b>[SECTORNAME]</b>[INSERTTO]-[INSERTTEMPLATE]x"_qs, u"<b>N</b>-1 <b>M-2"_qs),
              u"<b>N</b>N-1 <b>M-2"_qs);
    // Missing markers or empty parts: unchanged.
    EXPECT_EQ(PasteSectorNameToEntries(u"<b>[SECTORNAME]</b>[INSERTTO]-"_qs, u"<b>N</b>-1"_qs), u"<b>N</b>-1");
    EXPECT_EQ(PasteSectorNameToEntries(u"[SECTORNAME]</b>[INSERTTO]-[INSERTTEMPLATE]x"_qs, u"<b>N</b>-1"_qs),
              u"<b>N</b>-1");
}

TEST(LineRules, SectorNameInsertions)
{
    const QString rule = u"<h>[SECTORNAME]</h>[INSERTTO]*[INSERTTEMPLATE][{SECTORNAME}]"_qs;
    const struct {
        const char* what;
        QString rule, input, expected;
    } cases[] = {
        {"no heading", rule, u"*a*b"_qs, u"*a*b"_qs},
        {"empty text", rule, u""_qs, u""_qs},
        {"heading at the start, point right after it", rule, u"<h>A</h>*1*2"_qs, u"<h>A</h>[A]*1[A]*2"_qs},
        {"point at the end", rule, u"<h>A</h>x*"_qs, u"<h>A</h>x[A]*"_qs},
        {"heading at the end", rule, u"x*<h>B</h>"_qs, u"x*<h>B</h>"_qs},
        // The character right after an insertion point or an end boundary is passed over.
        {"adjacent points", rule, u"<h>A</h>x**"_qs, u"<h>A</h>x[A]**"_qs},
        {"adjacent headings", rule, u"<h>A</h><h>B</h>*"_qs, u"<h>A</h><h>B</h>[A]*"_qs},
        {"capitals, name trimmed", rule, u"<H> Big </H>*1"_qs, u"<H> Big </H>[Big]*1"_qs},
        {"a heading without an end unsets the name", rule, u"<h>A</h>*1<h>B*2"_qs, u"<h>A</h>[A]*1<h>B*2"_qs},
        {"blank name", rule, u"<h> </h>*1"_qs, u"<h> </h>*1"_qs},
        {"name holding the insertion point", rule, u"<h>A*</h>*"_qs, u"<h>A*</h>[A*]*"_qs},
        // What is inserted is not scanned again, even when it holds the insertion point.
        {"insertion holding the point", u"<h>[SECTORNAME]</h>[INSERTTO]*[INSERTTEMPLATE]*{SECTORNAME}{SECTORNAME}"_qs,
         u"<h>A</h>*1*"_qs, u"<h>A</h>*AA*1*AA*"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasteSectorNameToEntries(c.rule, c.input), c.expected) << c.what;
}

TEST(LineRules, Purge)
{
    const QString prices = lines({u"Цена: 1 200 р."_qs, u"Price 35,5$"_qs});
    EXPECT_EQ(PurgeString(prices, u"[NUMBERS]"_qs), u"1200355");
    EXPECT_EQ(PurgeString(prices, u"[NUMBERS]{br}"_qs), lines({u"1200"_qs, u"355"_qs}));
    EXPECT_EQ(PurgeString(prices, u"[NUMBERS], "_qs), u" 1 200  35,5");
    EXPECT_EQ(PurgeString(u"Ёлка tree 5"_qs, u"[LETTERS]"_qs), u"Ёлкаtree");
    EXPECT_EQ(PurgeString(u"Ёлка tree 5"_qs, u"[RUSLETTERS]"_qs), u"лка");
    EXPECT_EQ(PurgeString(u"Ёлка tree 5"_qs, u"[ENGLETTERS]"_qs), u"tree");
    EXPECT_EQ(PurgeString(prices, u""_qs), u"");
}

TEST(LineRules, DuplicateAndEmptyLines)
{
    EXPECT_EQ(DeleteStringDuplicates(lines({u"Apple"_qs, u"apple "_qs, u"  "_qs, u" pear"_qs, u"APPLE"_qs}) + CRLF),
              lines({u"Apple"_qs, u" pear"_qs}));
    EXPECT_EQ(DeleteEmptyStrings(u"a\r\n \t\r\n\rb \n\u00A0"_qs), lines({u"a"_qs, u"b "_qs}));
    EXPECT_EQ(DeleteEmptyStrings(u""_qs), u"");
}

TEST(LineRules, PlainText)
{
    EXPECT_EQ(MakePlainText(u"a ,\r\nb ."_qs), u"a, b.");
    EXPECT_EQ(MakePlainText(u"  x   y\t\n z  "_qs), u"x y\t\n z");
}

TEST(LineRules, RegExpEntries)
{
    EXPECT_TRUE(IsStrRegExpr(u"  re:a"_qs));
    EXPECT_FALSE(IsStrRegExpr(u"x re:a"_qs));
    EXPECT_FALSE(IsStrRegExpr(u"RE:a"_qs));
    EXPECT_FALSE(IsStrRegExpr(u""_qs));
    EXPECT_TRUE(CheckEntryOnlyWithRegExpr(u"abc123"_qs, u"re:\\d+"_qs));
    EXPECT_TRUE(CheckEntryOnlyWithRegExpr(u"abc123"_qs, u"c1"_qs));
    EXPECT_FALSE(CheckEntryOnlyWithRegExpr(u"abc"_qs, u"re:(a"_qs));
    EXPECT_FALSE(CheckEntryOnlyWithRegExpr(u"abc"_qs, u"re:A"_qs));
}

}  // namespace
