/*
 * Tests the text helpers used on cell values. They cover choosing among brace alternatives,
 * removing duplicates within a cell, turning HTML into text with a list of kept tags, reading tags
 * and attributes, deleting listed tags, and trimming lines. ScriptedChoice replaces the random
 * source while it lives, so alternative choices are fixed, and gives it back on destruction. The
 * tag-deletion test compares processor times so that its cost stays roughly in proportion to the
 * input.
 */
#include "tablefuncs/html_cleaning.h"
#include "tablefuncs/text_alternatives.h"

#include "support/printers.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>

#include <QString>

namespace korvel {
namespace {

// A scripted choice: the picks come from `picks` in turn; the counts offered are recorded.
struct ScriptedChoice {
    // Each call records the count offered and returns the next pick, cycling through the list;
    // with no picks it returns 0.
    explicit ScriptedChoice(std::vector<int> picks)
    {
        setRandomChoice([this, picks = std::move(picks)](int count) {
            counts.push_back(count);
            return picks.empty() ? 0 : picks[(counts.size() - 1) % picks.size()];
        });
    }
    // An empty function puts back the default source, which the test with the default source
    // relies on.
    ~ScriptedChoice() { setRandomChoice({}); }
    std::vector<int> counts;
};

TEST(RandomAlternatives, ResolvesGroupsInnerFirst)
{
    struct Case {
        const char* text;
        std::vector<int> picks;
        const char* expected;
    };
    // Inner groups are chosen first: for "{x|{a|b}}" the first pick 1 gives b, then "{x|b}" with
    // pick 1 gives b. A brace pair without a bar, like "{outer ...}", stays as text, and an
    // unclosed group is left unchanged.
    const Case cases[] = {
        {"no groups {here}", {0}, "no groups {here}"},
        {"{red|green|blue} car", {2}, "blue car"},
        {"{a|b} and {c|d}", {1, 0}, "b and c"},
        {"{x|{a|b}}", {1, 1}, "b"},
        {"{outer {a|b} text}", {0}, "{outer a text}"},
        {"{word|}", {5}, "word"},
        {"{|a}", {0}, ""},
        {"line\r\n{a|b}\r\nend", {0}, "line\r\na\r\nend"},
        {"{a|b", {0}, "{a|b"},
    };
    for (const Case& c : cases) {
        ScriptedChoice choice(c.picks);
        EXPECT_EQ(elevaterandomwords(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(RandomAlternatives, EmptyLastPartIsNoAlternative)
{
    ScriptedChoice choice({0});
    EXPECT_EQ(elevaterandomwords(u"{word|}"_qs), u"word"_qs);
    elevaterandomwords(u"{a||b}"_qs);
    // The empty middle part of "{a||b}" counts as an alternative, so 3 are offered. Because the
    // log holds only that one count, "{word|}" never called the source at all.
    EXPECT_EQ(choice.counts, (std::vector<int>{3}));
}

TEST(RandomAlternatives, DefaultSourceGivesEveryAlternative)
{
    setRandomChoice({});
    bool sawA = false, sawB = false;
    for (int i = 0; i < 200 && !(sawA && sawB); ++i) {
        const QString r = elevaterandomwords(u"{A|B}"_qs);
        // A result other than A or B ends the test at once.
        ASSERT_TRUE(r == u"A"_qs || r == u"B"_qs) << r.toStdString();
        (r == u"A"_qs ? sawA : sawB) = true;
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST(InCellDuplicates, Table)
{
    struct Case {
        const char* text;
        const char* in;
        const char* out;
        const char* expected;
    };
    // Parts compare ignoring case and outer blanks, and the first spelling is kept. Empty parts
    // are dropped, and "{br}" stands for CRLF on either side.
    const Case cases[] = {
        {"XXL,XXL,L", ",", ",", "XXL,L"},
        {"XXL,XXL,L", ",", "{br}", "XXL\r\nL"},
        {"Red, red ,BLUE,,blue", ",", "; ", "Red; BLUE"},
        {"a\r\nb\r\na", "{br}", ",", "a,b"},
        {"  one  ", "", ",", "one"},
        {"", ",", ",", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deletedublicatewordsintext(QString::fromUtf8(c.text), QString::fromUtf8(c.in), QString::fromUtf8(c.out)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(HtmlToText, KeepsListedTagsAndDropsTheRest)
{
    const QString keep = u"img\r\nbr\r\np"_qs;
    struct Case {
        const char* html;
        const char* expected;
    };
    // Kept tags lose some attributes and keep others: p keeps id but not style, and img keeps src
    // but not class. Script and style blocks go with their content, and &amp; is decoded.
    const Case cases[] = {
        {"<p>Hello <span>big</span> world<br></p>", "<p>Hello big world<br></p>"},
        {"<div class=\"x\"><p style=\"color:red\" id=\"a\">Text</p></div>", "<p id=\"a\">Text</p>"},
        {"<script>var a='<b>';</script><style>p{}</style>Plain &amp; simple", "Plain & simple"},
        {"<img src='a.jpg' class=big>", "<img src='a.jpg'>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smartdelhtmltags(QString::fromUtf8(c.html), keep, true, false, true, true), QString::fromUtf8(c.expected))
            << c.html;
}

TEST(HtmlToText, LineBreaksBlankLinesAndUnclosedBracket)
{
    // Block tags become single line breaks, and blank lines and blanks around text are dropped.
    EXPECT_EQ(smartdelhtmltags(u"<p> one </p>\r\n\r\n<p>two</p><ul><li>x</li></ul>"_qs, {}, true, false, true, true),
              u"one\r\ntwo\r\nx"_qs);
    EXPECT_EQ(smartdelhtmltags(u"a<br/>b"_qs, {}, true, false, true, true), u"a\r\nb"_qs);
    const QString longText = u"1 < 2 "_qs + QString(6000, u'x');
    // A lone "<" with no closing bracket leaves the text unchanged, even over 6000 characters.
    EXPECT_EQ(smartdelhtmltags(longText, {}, true, false, false, false), longText);
    EXPECT_EQ(smartdelhtmltags(u"<[CELL(2)]> and <b>bold</b>"_qs, {}, true, false, false, false),
              u"<[CELL(2)]> and bold"_qs);
}

// Angle brackets written as references are text: they are decoded and stay, and a real tag holding
// one in an attribute still goes whole.
TEST(HtmlToText, BracketsWrittenAsReferencesStay)
{
    struct Case {
        const char* html;
        const char* keep;
        bool lineFeedsToBlanks;
        const char* expected;
    };
    const Case cases[] = {
        {"Скидка &lt;10%&gt; сегодня", "", false, "Скидка <10%> сегодня"},
        {"<p>Размер &lt;b&gt; и 5 &lt; 6, 7 &gt; 3</p>", "", false, "Размер <b> и 5 < 6, 7 > 3"},
        {"&#60;br&#62;x&#x3C;/p&#x3e;<br>y", "", false, "<br>x</p>\r\ny"},
        {"<a title=\"5 &gt; 3\">ссылка</a> конец", "", false, "ссылка конец"},
        {"<span title=\"&lt;\">x</span>", "", false, "x"},
        {"<p class=\"c\" title=\"a &gt; b\">t</p>", "p", false, "<p title=\"a > b\">t</p>"},
        {"a\r\n&lt;b&gt;\r\n<b>c</b>&lt;", "", true, "a <b> c<"},
        {"&amp;lt;b&amp;gt; <b>x</b>", "", false, "&lt;b&gt; x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(smartdelhtmltags(QString::fromUtf8(c.html), QString::fromUtf8(c.keep), true, c.lineFeedsToBlanks,
                                   true, true),
                  QString::fromUtf8(c.expected))
            << c.html;
    }
}

TEST(HtmlToText, NeverLeavesScriptsOrStyles)
{
    const QString html = u"<SCRIPT type=x>alert(1)</Script>a<style>.c{}</STYLE>b<script>x</script>"_qs;
    EXPECT_EQ(delstyle(delscripts(html)), u"ab"_qs);
    // Tag names match in any case, and an unclosed script block is left unchanged.
    EXPECT_EQ(delscripts(u"<script>unclosed"_qs), u"<script>unclosed"_qs);
}

TEST(TagHelpers, CheckTagMatchesWholeWordsOutsideQuotes)
{
    // The tag name matches as a whole word, ignoring case and a slash before or after it. A word
    // inside a quoted attribute does not count.
    EXPECT_TRUE(CheckTag(u"br"_qs, u"br"_qs));
    EXPECT_TRUE(CheckTag(u"/br"_qs, u"BR"_qs));
    EXPECT_TRUE(CheckTag(u"br /"_qs, u"br"_qs));
    EXPECT_FALSE(CheckTag(u"bride"_qs, u"br"_qs));
    EXPECT_FALSE(CheckTag(u"img alt=\"p\""_qs, u"p"_qs));
    EXPECT_TRUE(CheckTagVithSlash(u"/p"_qs, u"/p"_qs));
    EXPECT_FALSE(CheckTagVithSlash(u"p"_qs, u"/p"_qs));
}

TEST(TagHelpers, AttributesAndClosingTags)
{
    // Attribute names match in any case; an "=" inside a quoted value does not end it, and an
    // attribute with no value gives a null string.
    EXPECT_EQ(GETTagAttr(u"div ID=\"Main\" class='x'"_qs, u"id"_qs), u"Main"_qs);
    EXPECT_EQ(GETTagAttr(u"a title=\"x=y\" href=link"_qs, u"href"_qs), u"link"_qs);
    EXPECT_EQ(GETTagAttr(u"a href"_qs, u"href"_qs), QString());
    // Positions count from 1: 8 is the "=" in "data-x = 1", and 2 is the "=" in "a='unclosed".
    EXPECT_EQ(GETBeforeEqualSignTagParamName(u"data-x = 1"_qs, 8), u"data-x"_qs);
    EXPECT_EQ(GETAfterEqualSignTagParamValue(u"a='unclosed"_qs, 2), QString());
    const QString html = u"<div><b>x</b></div>"_qs;
    // The string is 19 characters long, so 19 is the 1-based position of the final ">" of the
    // matching "</div>"; 0 means no closing tag was found.
    EXPECT_EQ(GETClosingTagEndPosInStr(html, u"div"_qs, 1), 19);
    EXPECT_EQ(GETClosingTagEndPosInStr(html, u"p"_qs, 1), 0);
}

TEST(DeleteListedTags, Table)
{
    struct Case {
        const char* html;
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"<p>one</p><P class=x>two</P>", "p", "onetwo"},
        {"<pre>x</pre><p>y</p>", "p", "<pre>x</pre>y"},
        {"<div id=\"keep\"><div>in</div></div><div id=other>out</div>", "div(id=keep/)",
         "<div id=\"keep\"><div>in</div>out"},
        {"<span class=\"a b\">x</span><span>y</span>", "span(class=b)", "<span class=\"a b\">xy"},
        {"<br><br/>", "br", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delrandomtag_new(QString::fromUtf8(c.html), QString::fromUtf8(c.tag)), QString::fromUtf8(c.expected))
            << c.html;
}

TEST(DeleteListedTags, ManyTagsInOnePass)
{
    // Eight times the tags cost about eight times the processor time: cutting each tag out of the text
    // in place would cost sixty-four times.
    auto cost = [](int repeats) {
        const QString html = u"<b>x</b><i>y</i>"_qs.repeated(repeats);
        QString result;
        const qint64 ns = leastProcessorNs([&] { result = delrandomtag_new(html, u"b"_qs); });
        EXPECT_TRUE(result == u"x<i>y</i>"_qs.repeated(repeats));
        return ns;
    };
    const qint64 small = cost(4'096);
    const qint64 large = cost(32'768);
    // Allowing up to 24 times for 8 times the input leaves room for timing noise, but still fails
    // a cost that grows with the square, which would be 64 times.
    EXPECT_LT(large, 24 * small) << small << " ns, then " << large << " ns";
}

TEST(LineHelpers, TrimAndDropBlankLines)
{
    // Line ends of any kind come out as CRLF, and the last line gets one too.
    EXPECT_EQ(delprobelsonstartstrings(u"  a\r\n\tb\n"_qs), u"a\r\nb\r\n"_qs);
    EXPECT_EQ(delprobelsonendstrings(u"a  \rb\t"_qs), u"a\r\nb\r\n"_qs);
    EXPECT_EQ(delstrall(u"a\r\n \t\r\n\r\nb"_qs), u"a\r\nb\r\n"_qs);
    // delstrall drops lines made only of spaces and tabs, but a line holding only a non-breaking
    // space (U+00A0) is kept.
    EXPECT_EQ(delstrall(u"a\n"_qs + QChar(0xA0)), u"a\r\n"_qs + QChar(0xA0) + u"\r\n"_qs);
}

}  // namespace
}  // namespace korvel
