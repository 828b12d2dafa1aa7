#include "rules/list_rules.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(ListRules, Elements)
{
    const struct {
        QString params, input, expected;
    } cases[] = {
        {u"[ELEMENTS](*)(*),(*)2(*)(*)getuncounted"_qs, u"a,b,c,d"_qs, u"c,d"_qs},
        {u"[ELEMENTS](*)(*),(*)2(*)(*)getcounted"_qs, u"a,b,c,d"_qs, u"a,b"_qs},
        {u"[ELEMENTS](*)(*),(*)0(*)(*)getcounted"_qs, u"a,b,c,d"_qs, u"a"_qs},
        {u"[ELEMENTS](*)(*),(*)9(*)(*)getuncounted"_qs, u"a,b"_qs, u""_qs},
        {u"[ELEMENTS](*)(*),(*)9(*)(*)cutuncounted"_qs, u"a,b"_qs, u"a,b"_qs},
        {u"[ELEMENTS](*)(*),(*)abc(*)(*)getcounted"_qs, u"a,b"_qs, u"a,b"_qs},  // N is no number
        {u"[ELEMENTS](*)(*),(*)1(*)(*)other"_qs, u"a,b"_qs, u"a,b"_qs},
        // Sections: the inner text replaced; "cutcounted" returns the whole text.
        {u"[ELEMENTS]<p>(*)</p>(*),(*)2(*)(*)cutcounted"_qs, u"x<p>a,b,c,d</p><p>e,f,g</p>"_qs,
         u"x<p>c,d</p><p>e,f,g</p>"_qs},
        {u"[ELEMENTS]<p>(*)</p>(*),(*)2(*)multi(*)CUTCOUNTED"_qs, u"x<p>a,b,c,d</p><p>e,f,g</p>"_qs,
         u"x<p>c,d</p><p>g</p>"_qs},
        {u"[ELEMENTS]<p>(*)</p>(*),(*)1(*) multi (*)getuncounted"_qs, u"<p>a, b</p><p>c,d</p>"_qs, u"b,d"_qs},
        // Overlapping separators each count.
        {u"[ELEMENTS](*)(*)aa(*)2(*)(*)getuncounted"_qs, u"xaaay"_qs, u"y"_qs},
        // "multi" with empty results still moves on, and a section end equal to the start opens the next.
        {u"[ELEMENTS]|(*)|(*),(*)5(*)multi(*)cutcounted"_qs, u"|a|b|c|"_qs, u"||||"_qs},
        {u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)cutcounted"_qs, u"<p></p><p>a,b</p><p>"_qs,
         u"<p></p><p>b</p><p>"_qs},
        // "{br}" in the fields is a line break.
        {u"[ELEMENTS](*)(*){br}(*)1(*)(*)getcounted"_qs, u"a\r\nb"_qs, u"a"_qs},
        // No section: the text unchanged, or an empty collection.
        {u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)cutcounted"_qs, u"a,b"_qs, u"a,b"_qs},
        {u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)getuncounted"_qs, u"a,b"_qs, u""_qs},
        // Sections at the start and the end; a result empty after trimming is left out of the collection.
        {u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)getuncounted"_qs, u"<p>a,b</p><p>c</p><p>d, e </p>"_qs,
         u"b,e"_qs},
        // The next start is sought inside the new inner text: here it is formed by the inner text's last
        // character and the end boundary after it.
        {u"[ELEMENTS]a>(*)>(*),(*)1(*)multi(*)cutcounted"_qs, u"a>x,ya>q>"_qs, u"a>ya>>"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PROceedElements(c.input, c.params), c.expected) << c.params.toStdString();
}

TEST(ListRules, InjectCsv)
{
    EXPECT_EQ(InjectCSVDataToPROcessingSource(u"\"a; b\r\nc\" ; d e \r\n\"x\"\"y\";z"_qs, u" \"{INJECT_CSV} "_qs,
                                              u" ; "_qs),
              u"a; b\r\nc[CSVCS]de[CSVLB]x\"y[CSVCS]z"_qs);
    // An unclosed quoted cell ends the conversion; its doubled containers are already reduced.
    EXPECT_EQ(InjectCSVDataToPROcessingSource(u"a;\"b\"\"c ;d"_qs, u"\"{INJECT_CSV}"_qs, u";"_qs),
              u"a[CSVCS]\"b\"c ;d"_qs);
    EXPECT_EQ(InjectCSVDataToPROcessingSource(u"a;b"_qs, u"{INJECT_CSV}"_qs, u";"_qs), u"a;b");
    EXPECT_EQ(InjectCSVDataToPROcessingSource(u"a;b"_qs, u"\"{INJECT_CSV}"_qs, u"  "_qs), u"a;b");
}

TEST(ListRules, ElementTable)
{
    const QString create = u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    // An element text may hold the words a table is written with: it is pasted as it is.
    const QString source = u"<i>k=1; one</i> <i>k=2;  </i> <i>no key</i> <i>k=1;uno</i> <i>k=3;[/ELEMENTTEXT]</i>"_qs;
    const ElementTable table = CreateElementsArrayDATAStrForReplFUNction(source, create);

    const QString paste = u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]#(*)#[/KEYGRAN]"
                          "[TEMPLATE]{ELEMENT}+{TEXTTOPASTE}[/TEMPLATE]"_qs;
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b>,<b>#2#</b>,<b>#9#</b>,<b>#3#</b>"_qs, paste, table, true),
              u"<b>#1#</b>+<i>k=1; one</i>+<i>k=1;uno</i>,<b>#2#</b>+<i>k=2;  </i>,<b>#9#</b>,"
              "<b>#3#</b>+<i>k=3;[/ELEMENTTEXT]</i>"_qs);
    // The default template, and no pasting without PasteMode, table, or boundaries.
    const QString plainPaste = u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]#(*)#[/KEYGRAN]"_qs;
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b> <b>#3#</b>"_qs, plainPaste, table, true),
              u"<i>k=1;uno</i> <i>k=1; one</i> <b>#1#</b> <i>k=3;[/ELEMENTTEXT]</i> <b>#3#</b>"_qs);
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b>"_qs, paste, table, false), u"<b>#1#</b>");
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b>"_qs, paste, ElementTable(), true), u"<b>#1#</b>");
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b>"_qs, u"[PASTEARRAYMATCHINGKEYS]"_qs, table, true),
              u"<b>#1#</b>");
    const ElementTable noBoundaries =
        CreateElementsArrayDATAStrForReplFUNction(source, u"[CREATEARRAY][ELEMENTGRAN]<i>[/ELEMENTGRAN]"_qs);
    EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(u"<b>#1#</b>"_qs, paste, noBoundaries, true), u"<b>#1#</b>");
    // Elements at the start and the end, side by side; keys compared trimmed and in lower case; entries of
    // one key wrap in table order, each around the result of the one before; what is pasted is not
    // scanned for elements again.
    const ElementTable small =
        CreateElementsArrayDATAStrForReplFUNction(u"<i>k=A;1</i><i>k=b;2</i><i>k= a ;3</i>"_qs, create);
    const QString grans = u"[ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]#(*)#[/KEYGRAN]"_qs;
    const struct {
        QString input, pattern, expected;
    } cases[] = {
        {u""_qs, u"{ELEMENT}{TEXTTOPASTE}"_qs, u""_qs},
        {u"no elements"_qs, u"{ELEMENT}{TEXTTOPASTE}"_qs, u"no elements"_qs},
        {u"<b>#a#</b><b># B #</b>"_qs, u"{ELEMENT}{TEXTTOPASTE}"_qs,
         u"<b>#a#</b><i>k=A;1</i><i>k= a ;3</i><b># B #</b><i>k=b;2</i>"_qs},
        {u"<b>#a#</b>"_qs, u"({TEXTTOPASTE}[{ELEMENT}]{TEXTTOPASTE})"_qs,
         u"(<i>k= a ;3</i>[(<i>k=A;1</i>[<b>#a#</b>]<i>k=A;1</i>)]<i>k= a ;3</i>)"_qs},
        {u"<b>#b#</b>"_qs, u"{ELEMENT}|{ELEMENT}{TEXTTOPASTE}"_qs, u"<b>#b#</b>|<b>#b#</b><i>k=b;2</i>"_qs},
        {u"<b>#a#</b>"_qs, u"{TEXTTOPASTE}!"_qs, u"<i>k= a ;3</i>!"_qs},
        {u"<b>#a#</b>x"_qs, u"{ELEMENT}<b>#b#</b>{TEXTTOPASTE}"_qs,
         u"<b>#a#</b><b>#b#</b><i>k=A;1</i><b>#b#</b><i>k= a ;3</i>x"_qs},
        {u"<b>##</b><b>#a</b><b>#a#"_qs, u"{ELEMENT}{TEXTTOPASTE}"_qs, u"<b>##</b><b>#a</b><b>#a#"_qs},
    };
    for (const auto& c : cases) {
        const QString rule = u"[PASTEARRAYMATCHINGKEYS]"_qs + grans + u"[TEMPLATE]"_qs + c.pattern + u"[/TEMPLATE]"_qs;
        EXPECT_EQ(PasteElementsArrayDATAStrForReplFUNction(c.input, rule, small, true), c.expected)
            << c.input.toStdString();
    }
}

}  // namespace
