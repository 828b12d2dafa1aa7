#include "rules/json_extraction.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

struct Case {
    QString find, replace, input, expected;
};

TEST(JsonExtraction, ContainerForm)
{
    const Case cases[] = {
        {u"[JSON]{container}items{/container}"_qs, u""_qs, u"{\"items\":[{\"a\":1},{\"b\":[2]},3]}"_qs,
         u"{\"items\":[[MARKER]{\"a\":1}[/MARKER],[MARKER]{\"b\":[2]}[/MARKER],3]}"_qs},
        // Key in any letter case, blanks around the colon.
        {u"[JSON]{container} ITEMS {/container}"_qs, u"<{res}>"_qs, u"{\"Items\" :\r\n [ {\"a\":1} ]}"_qs,
         u"{\"Items\" :\r\n [ <{\"a\":1}> ]}"_qs},
        // Both keys are processed, the second after the first has grown.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"[{\"items\":[{}]},{\"items\":[[1]]}]"_qs,
         u"[{\"items\":[<{}>]},{\"items\":[<[1]>]}]"_qs},
        // A string value is left alone; so are strings holding brackets and escaped quotes.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs,
         u"{\"items\":\"[x]\",\"n\":\"a\\\"items\\\":[{}]\"}"_qs, u"{\"items\":\"[x]\",\"n\":\"a\\\"items\\\":[{}]\"}"_qs},
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{'items':[{'s':'}'}]}"_qs,
         u"{'items':[<{'s':'}'}>]}"_qs},
        // No container, or a start boundary that does not occur: unchanged.
        {u"[JSON]"_qs, u"<{res}>"_qs, u"{\"items\":[{}]}"_qs, u"{\"items\":[{}]}"_qs},
        {u"[JSON]{container}items{/container}{start}zzz{/start}"_qs, u""_qs, u"{\"items\":[{}]}"_qs,
         u"{\"items\":[{}]}"_qs},
        // The region ends at the "}" closing the first "{" after the start boundary.
        {u"[JSON]{container}items{/container}{start}\"a\":{/start}"_qs, u"<{res}>"_qs,
         u"{\"a\":{\"items\":[{}]},\"b\":{\"items\":[{}]}}"_qs, u"{\"a\":{\"items\":[<{}>]},\"b\":{\"items\":[{}]}}"_qs},
        // Region to the end boundary.
        {u"[JSON]{container}items{/container}{end}\"b\"{/end}"_qs, u"<{res}>"_qs,
         u"{\"a\":{\"items\":[{}]},\"b\":{\"items\":[{}]}}"_qs, u"{\"a\":{\"items\":[<{}>]},\"b\":{\"items\":[{}]}}"_qs},
        // Unclosed JSON runs to the end of the text.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items\":[{\"a\":1},{\"b\":"_qs,
         u"{\"items\":[<{\"a\":1}>,{\"b\":"_qs},
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items\":[{\"a\":\"1"_qs,
         u"{\"items\":[{\"a\":\"1"_qs},
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items"_qs, u"{\"items"_qs},
        // An empty container; groups side by side at the start and the end of a container.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items\":[],\"x\":1,\"items\":[{},[],{}]}"_qs,
         u"{\"items\":[],\"x\":1,\"items\":[<{}>,<[]>,<{}>]}"_qs},
        // An object as the container: its group values are wrapped.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items\":{\"a\":{\"b\":1},\"c\":[2],\"d\":3}}"_qs,
         u"{\"items\":{\"a\":<{\"b\":1}>,\"c\":<[2]>,\"d\":3}}"_qs},
        // A wrapped group is not scanned again for the container inside it.
        {u"[JSON]{container}items{/container}"_qs, u"<{res}>"_qs, u"{\"items\":[{\"items\":[{}]}]}"_qs,
         u"{\"items\":[<{\"items\":[{}]}>]}"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseJSON_V3(c.input, c.find, c.replace), c.expected) << c.input.toStdString();
}

TEST(JsonExtraction, PathForm)
{
    const QString doc = u"{\"data\":{\"items\":[{\"a\":1},{\"b\":2}],\"n\":[3]}}"_qs;
    const Case cases[] = {
        {u"[JSON]{path}data > items > {}{/path}"_qs, u""_qs, doc,
         u"{\"data\":{\"items\":[{[MARKER]\"a\":1[/MARKER]},{\"b\":2}],\"n\":[3]}}"_qs},
        {u"[JSON]{path} DATA>Items {/path}"_qs, u"<{res}>"_qs, doc,
         u"{\"data\":{\"items\":[<{\"a\":1},{\"b\":2}>],\"n\":[3]}}"_qs},
        {u"[JSON]{path}{} > data > n{/path}"_qs, u"<{res}>"_qs, doc,
         u"{\"data\":{\"items\":[{\"a\":1},{\"b\":2}],\"n\":[<3>]}}"_qs},
        // A group whose key differs is passed over whole.
        {u"[JSON]{path}a{/path}"_qs, u"<{res}>"_qs, u"{\"x\":{\"a\":[1]},\"a\":[2]}"_qs,
         u"{\"x\":{\"a\":[1]},\"a\":[<2>]}"_qs},
        {u"[JSON]{path}data > missing{/path}"_qs, u"<{res}>"_qs, doc, doc},
        {u"[JSON]{path} > {/path}"_qs, u"<{res}>"_qs, doc, doc},
        {u"[JSON]{path}data{/path}{start}nowhere{/start}"_qs, u"<{res}>"_qs, doc, doc},
        // An unclosed group leaves the text's last character outside the wrapped part.
        {u"[JSON]{path}a{/path}"_qs, u"<{res}>"_qs, u"{\"a\":[1,2"_qs, u"{\"a\":[<1,>2"_qs},
        {u"[JSON]{path}a{/path}"_qs, u"<{res}>"_qs, u"{\"a\":[\"x\\\"]\"]}"_qs, u"{\"a\":[<\"x\\\"]\">]}"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseJSON_V3_Path(c.input, c.find, c.replace), c.expected) << c.find.toStdString();
}

TEST(JsonExtraction, ScannerFunctions)
{
    int pos = 0;
    EXPECT_EQ(GETNextNonSpacerSymbol(1, u"a \r\n\t\u00A0b"_qs, pos), u"b");
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(GETNextNonSpacerSymbol(1, u"a  \r\n"_qs, pos), u"");
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(GETNextNonSpacerSymbol(0, u"x"_qs, pos), u"x");
    EXPECT_EQ(pos, 1);

    EXPECT_EQ(FindJSONElementGroupEndPos(2, u"[1,{\"a\":\"]\"},[2]]x"_qs), 17);
    EXPECT_EQ(FindJSONElementGroupEndPos(2, u"[1,2"_qs), 4);

    int end = 0;
    EXPECT_EQ(PROceedJSONElementGroup(2, u"[{},[1],2]tail"_qs, u"<{res}>"_qs, end), u"[<{}>,<[1]>,2]tail");
    EXPECT_EQ(end, 14);
    EXPECT_EQ(PROceedJSONElement(2, u"[{},2]"_qs, u"<{res}>"_qs, end), u"[<{},2>]");
    EXPECT_EQ(end, 6);
}

}  // namespace
