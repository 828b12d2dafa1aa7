#include "rules/scope_rules.h"

#include "rule_case_table.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::testing::expectRuleCases;

namespace {

// Tag names match in any case, and a tag broken by a newline still counts. alt= outside tags and
// inside <a> stays. {intag+} takes in the brackets, so "<" is replaced. An empty name covers every
// tag, comments included. For {avoidhtmltags} a "<" followed by a space does not open a tag, so "b
// < b" is changed. When [SEGMENT] is present only the bracketed "(b)" changes.
TEST(ScopeRules, ScopesThroughTheInterpreter)
{
    expectRuleCases({
        {"inside img tags of any case", u"img{intag}alt=|title="_qs, u"<IMG alt=1> alt= <a alt=2><img\nalt=3>"_qs, true,
         u"<IMG title=1> alt= <a alt=2><img\ntitle=3>"_qs},
        {"with the brackets", u"b{intag+}<|["_qs, u"<b>x</b><b id=1>"_qs, true, u"[b>x</b>[b id=1>"_qs},
        {"empty tag name: every tag", u"{intag}a|A"_qs, u"<a>a</a><!--a-->"_qs, false, u"<A>a</A><!--A-->"_qs},
        {"outside tags", u"{avoidhtmltags}b|X"_qs, u"<b>b</b><!--b--> b < b"_qs, false, u"<b>X</b><!--b--> X < X"_qs},
        {"segments in any case", u"[SEGMENT]{start}<B>{/start}{end}</b>{/end}x|y"_qs, u"x<b>x</B>x<B>xx</b>x"_qs, true,
         u"x<b>y</B>x<B>yy</b>x"_qs},
        {"segment without an end leaves the text", u"[SEGMENT]{start}[{/start}{end}]{/end}x|y"_qs, u"x[x"_qs, true,
         u"x[x"_qs},
        {"segment wins over the other scopes", u"b{intag}{avoidhtmltags}[SEGMENT]{start}({/start}{end}){/end}b|X"_qs,
         u"<b>b(b)"_qs, false, u"<b>b(X)"_qs},
        {"spans shrink to nothing", u"b{intag+}{skip}|"_qs, u"<b><b>x<b>"_qs, true, u"x"_qs},
        {"empty segments get text", u"[SEGMENT]{start}({/start}{end}){/end}{textstart}|-"_qs, u"()()"_qs, true,
         u"(-)(-)"_qs},
    });
}

TEST(ScopeRules, SpanFinders)
{
    int pos = -1, len = -1;
    bool found = true;
    // Positions are 1-based: in "x<a href>y" the name starts at 3, and "a href" is 6 long. With
    // brackets the span is "<a href>", at 2 with length 8. "<abbr><a" finds nothing, because abbr
    // is another name and "<a" never closes.
    GETReplaceInTagCoords(u"x<a href>y"_qs, u"A"_qs, 1, pos, len, found, false);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(len, 6);
    GETReplaceInTagCoords(u"x<a href>y"_qs, u"a"_qs, 1, pos, len, found, true);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(len, 8);
    GETReplaceInTagCoords(u"<abbr><a"_qs, u"a"_qs, 1, pos, len, found, false);
    EXPECT_FALSE(found);
    GETReplaceInTagCoords(u"<x<a>"_qs, u"a"_qs, 1, pos, len, found, false);  // the later "<" starts the tag
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 4);

    // Text between tags is found: "ab" at 4, length 2. Empty text between tags and a start past
    // the end find nothing. An unclosed "<p" ends the text, so only "x" (length 1) is found.
    GETAvoidHTMLSegmentCoords(u"<p>ab</p>"_qs, 1, pos, len, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(len, 2);
    GETAvoidHTMLSegmentCoords(u"<p></p>"_qs, 1, pos, len, found);
    EXPECT_FALSE(found);
    GETAvoidHTMLSegmentCoords(u"ab"_qs, 5, pos, len, found);
    EXPECT_FALSE(found);
    GETAvoidHTMLSegmentCoords(u"x<p"_qs, 1, pos, len, found);  // an unclosed tag ends the text
    EXPECT_TRUE(found);
    EXPECT_EQ(len, 1);

    // An empty span between markers counts as found, with length 0 at 3. An empty start marker
    // finds nothing.
    GETSegmentReplaceCoords(u"a[]b"_qs, u"["_qs, u"]"_qs, 1, pos, len, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(len, 0);
    GETSegmentReplaceCoords(u"a[]b"_qs, u""_qs, u"]"_qs, 1, pos, len, found);
    EXPECT_FALSE(found);
}

// CheckTag_NEW wants the name alone or followed by space, CR or LF, in any case. A tab, a longer
// name, a closing slash or an empty name fails. CheckTag_NEW_V3 also accepts "/div" and "div/",
// and rejects "/div" when its last argument is true.
TEST(ScopeRules, TagNameTests)
{
    struct Case {
        QString tag, name;
        bool expected;
    };
    for (const Case& c : {Case{u"a"_qs, u"a"_qs, true}, Case{u"A href"_qs, u"a"_qs, true},
                          Case{u"a\r\nhref"_qs, u"a"_qs, true}, Case{u"a\nhref"_qs, u"a"_qs, true},
                          Case{u"abbr"_qs, u"a"_qs, false}, Case{u"/a"_qs, u"a"_qs, false},
                          Case{u"a\thref"_qs, u"a"_qs, false}, Case{u"a"_qs, u""_qs, false}}) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(CheckTag_NEW(c.tag, c.name), c.expected);
    }
    EXPECT_TRUE(CheckTag_NEW_V3(u"div"_qs, u"div"_qs, false));
    EXPECT_TRUE(CheckTag_NEW_V3(u"DIV class=x"_qs, u"div"_qs, false));
    EXPECT_TRUE(CheckTag_NEW_V3(u"/div"_qs, u"div"_qs, false));
    EXPECT_TRUE(CheckTag_NEW_V3(u"div/"_qs, u"div"_qs, false));
    EXPECT_FALSE(CheckTag_NEW_V3(u"/div"_qs, u"div"_qs, true));
    EXPECT_FALSE(CheckTag_NEW_V3(u"divider"_qs, u"div"_qs, false));
    EXPECT_FALSE(CheckTag_NEW_V3(u"div2"_qs, u"div"_qs, false));
    EXPECT_FALSE(CheckTag_NEW_V3(u"//"_qs, u"div"_qs, false));
    EXPECT_FALSE(CheckTag_NEW_V3(u"div"_qs, u"/"_qs, false));
}

// Markers are matched with case, and only the first marked part is taken or cut. An unclosed part
// gives "" and is left in place by the cut. deletelastnullstring drops one CR LF only after a
// blank line; a lone LF stays.
TEST(ScopeRules, MarkedPartsAndTrailingBreak)
{
    EXPECT_EQ(GETBoundariedPartOfTheString(u"x{start}ab{/start}{start}c{/start}"_qs, u"{start}"_qs, u"{/start}"_qs),
              u"ab");
    EXPECT_EQ(GETBoundariedPartOfTheString(u"x{start}ab"_qs, u"{start}"_qs, u"{/start}"_qs), u"");
    EXPECT_EQ(GETBoundariedPartOfTheString(u"x{START}ab{/start}"_qs, u"{start}"_qs, u"{/start}"_qs), u"");
    EXPECT_EQ(GETBoundariedPartOfTheString(u"ab"_qs, u""_qs, u"b"_qs), u"");
    EXPECT_EQ(GETBoundariedPartOfTheString(u"a<b<c"_qs, u"<"_qs, u"<"_qs), u"b");  // the end is sought after the start
    EXPECT_EQ(CutBoundariedPartOfTheString(u"x{start}ab{/start}y{start}c{/start}"_qs, u"{start}"_qs, u"{/start}"_qs),
              u"xy{start}c{/start}");
    EXPECT_EQ(CutBoundariedPartOfTheString(u"x{start}ab"_qs, u"{start}"_qs, u"{/start}"_qs), u"x{start}ab");

    EXPECT_EQ(deletelastnullstring(u"a\r\n\r\n"_qs), u"a\r\n");
    EXPECT_EQ(deletelastnullstring(u"a\n"_qs), u"a\n");
    EXPECT_EQ(deletelastnullstring(u""_qs), u"");
}

}  // namespace
