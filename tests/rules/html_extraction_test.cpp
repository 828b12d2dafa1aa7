#include "rules/html_extraction.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

const QString PAGE = u"<body><div class=\"outer\"><div class=\"props\"><div>a</div><!-- </div> -->"
                     "<DIV>b</DIV><br/></div>tail</div></body>"_qs;

TEST(HtmlExtraction, GetHtmlRules)
{
    const struct {
        QString rule, page, expected;
    } cases[] = {
        // [AUTO]: the matching closing tag, nested elements counted, a closing tag in a comment passed over.
        {u"[GETHTML]:[0]<div class=\"props\">|||[0][AUTO]div"_qs, PAGE,
         u"<div>a</div><!-- </div> --><DIV>b</DIV><br/>"_qs},
        // Count 1: the closing tag of the enclosing element.
        {u"[GETHTML]:[0]<div class=\"props\">|||[1][AUTO]div"_qs, PAGE,
         u"<div>a</div><!-- </div> --><DIV>b</DIV><br/></div>tail"_qs},
        {u"[GETHTML]:[0]<div class=\"props\">|||[5][AUTO]div"_qs, PAGE, u""_qs},
        {u"[GETHTML]:[0]<div class=\"props\">|||[0][AUTO] "_qs, PAGE, u""_qs},
        // Without a count the "[AUTO]" is taken out as the count and "div" is a plain end boundary.
        {u"[GETHTML]:<div class=\"props\">|||[AUTO]div"_qs, PAGE, u"<"_qs},
        // An unclosed comment ends the tag scan.
        {u"[GETHTML]:[0]<p>|||[0][AUTO]p"_qs, u"<p>x<!-- </p>"_qs, u""_qs},
        // Counts of the start boundary and plain end boundaries.
        {u"[GETHTML]:[2]<b>|||</b>"_qs, u"<b>1</b><b>2</b><b>3</b>"_qs, u"3"_qs},
        {u"[GETHTML]:[ 1 ]<b>|||</b>"_qs, u"<b>1</b><b>2</b><b>3</b>"_qs, u"2"_qs},
        {u"[GETHTML]:[x]<b>|||</b>"_qs, u"<b>1</b><b>2</b>"_qs, u"1"_qs},
        {u"[GETHTML]:<i>|||</b>"_qs, u"<b>1</b>"_qs, u""_qs},
        {u"<b>|||</b>"_qs, u"<b>1</b>"_qs, u"1"_qs},  // no "[GETHTML]:" prefix
        // Alternatives: the first that occurs wins; an alternative count stays in force.
        {u"[GETHTML]:[0]<i>[ALTERNATE]<b>|||</b>"_qs, u"<b>1</b>"_qs, u"1"_qs},
        {u"[GETHTML]:[0]<i>[ALTERNATE]1[/ALTERNATECOUNT]<b>|||</b>"_qs, u"<b>1</b><b>2</b>"_qs, u"2"_qs},
        {u"[GETHTML]:[0]1[/ALTERNATECOUNT]<i>[ALTERNATE]<b>|||</b>"_qs, u"<b>1</b><b>2</b>"_qs, u"2"_qs},
        // Without a leading count the "[ALTERNATE]" itself is taken out as the count.
        {u"[GETHTML]:<i>[ALTERNATE]<b>|||</b>"_qs, u"<b>1</b>"_qs, u""_qs},
        // Sub-boundaries: a, then the first b after it; no retry at a later a.
        {u"[GETHTML]:a{skip}b|||;"_qs, u"xa-1-b2;"_qs, u"2"_qs},
        {u"[GETHTML]:a{skip}b|||;"_qs, u"b a-1;"_qs, u""_qs},
        {u"[GETHTML]:x{br}|||;"_qs, u"x\r\n5;"_qs, u"5"_qs},
        // Touching boundaries give an empty fragment.
        {u"[GETHTML]:<b>|||</b>"_qs, u"<b></b>"_qs, u""_qs},
        // Malformed rules.
        {u"[GETHTML]:<b></b>"_qs, u"<b>1</b>"_qs, u""_qs},
        {u"[GETHTML]:|||</b>"_qs, u"<b>1</b>"_qs, u""_qs},
        // [JSONAUTO]: brackets counted, nested arrays included.
        {u"[GETHTML]:[0]\"a\":[|||[0][JSONAUTO]square"_qs, u"{\"a\":[1,[2,3],4],\"b\":[5]}"_qs, u"1,[2,3],4"_qs},
        {u"[GETHTML]:[0]\"a\":{|||[0][JSONAUTO]curly"_qs, u"{\"a\":{\"b\":{}},\"c\":1}"_qs, u"\"b\":{}"_qs},
        {u"[GETHTML]:[0]\"b\":{|||[1][JSONAUTO]}"_qs, u"{\"a\":{\"b\":{}},\"c\":1}"_qs, u"}"_qs},
        {u"[GETHTML]:[0]\"a\":[|||[0][JSONAUTO]]"_qs, u"{\"a\":[1,2"_qs, u""_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GETMainContentForExtendedReplaceFunction(c.rule, c.page), c.expected) << c.rule.toStdString();
}

TEST(HtmlExtraction, TagGroups)
{
    const QString text = u"<ul><li class=\"x\">1<li>n</li></li><li class=\"x\">2</li></ul>"_qs;
    const struct {
        QString find, replace, text, expected;
    } cases[] = {
        {u"<li class=\"x\">{AUTO}li"_qs, u"{AUTO}{GETMETHOD}{ALL}"_qs, text,
         u"<li class=\"x\">1<li>n</li></li>\r\n<li class=\"x\">2</li>"_qs},
        {u"<li class=\"x\">{AUTO}li"_qs, u"{AUTO}"_qs, text, text},
        {u"<li class=\"x\">{AUTO}li"_qs, u""_qs, text, u"<ul><li class=\"x\">2</li></ul>"_qs},
        {u"<li class=\"x\">{AUTO}li"_qs, u"{ALL}"_qs, text, u"<ul></ul>"_qs},
        {u"<li class=\"x\">{AUTO} LI "_qs, u"[{AUTO}]{ALL}"_qs, text,
         u"<ul>[<li class=\"x\">1<li>n</li></li>][<li class=\"x\">2</li>]</ul>"_qs},
        {u"<li class=\"x\">{AUTO}li"_qs, u"<!-- {AUTO} -->{GETMETHOD}"_qs, u"<li class=\"x\"><!-- </li> -->a</li>"_qs,
         u"<!-- <li class=\"x\"><!-- </li> -->a</li> -->"_qs},
        // Missing start text, tag name or closing tag.
        {u"<p>{AUTO}p"_qs, u"{AUTO}{GETMETHOD}"_qs, text, u""_qs},
        {u"<p>{AUTO}p"_qs, u"x"_qs, text, text},
        {u"<li class=\"x\">{AUTO}"_qs, u"x"_qs, text, text},
        {u"<li>{AUTO}li"_qs, u"{ALL}X"_qs, u"<li>a</li><li>b"_qs, u"X<li>b"_qs},
        {u"<li>{AUTO}li"_qs, u"{GETMETHOD}"_qs, u"<li>a"_qs, u""_qs},
        // Groups at the start and the end, side by side; each result trimmed, an empty one left out.
        {u"<li>{AUTO}li"_qs, u"[{AUTO}] {GETMETHOD}{ALL}"_qs, u"<li>a</li><li>b</li>"_qs,
         u"[<li>a</li>]\r\n[<li>b</li>]"_qs},
        {u"<li>{AUTO}li"_qs, u" {GETMETHOD}{ALL}"_qs, u"<li>a</li><li>b</li>"_qs, u""_qs},
        // The search goes on after what replaced a group, which is not scanned again.
        {u"<li>{AUTO}li"_qs, u"<li>{ALL}"_qs, u"<li>a</li><li>b</li>"_qs, u"<li><li>"_qs},
        {u"<li>{AUTO}li"_qs, u"[{AUTO}]{ALL}"_qs, u"<li><li>a</li></li>x<li>b</li>"_qs,
         u"[<li><li>a</li></li>]x[<li>b</li>]"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PROCeedHTMLTagsGroup(c.text, c.find, c.replace), c.expected) << c.find.toStdString();
}

TEST(HtmlExtraction, LowLevelPositions)
{
    QString second;
    int endP = -1, endL = 0;
    GETTheSecondAUTOGran(u"<a><a></a></a>"_qs, 4, 0, u"[AUTO]a"_qs, second, endP, endL);
    EXPECT_EQ(endP, 11);
    EXPECT_EQ(endL, 4);
    EXPECT_EQ(second, u"</a>");
    endP = -1;
    GETTheSecondAUTOGran(u"<a><a></a></a>"_qs, 4, 0, u"[AUTO]b"_qs, second, endP, endL);
    EXPECT_EQ(endP, -1);
    // A "<" that comes before the ">" starts the tag instead.
    GETTheSecondAUTOGran(u"x < </a>"_qs, 1, 0, u"[AUTO]a"_qs, second, endP, endL);
    EXPECT_EQ(endP, 5);
}

}  // namespace
