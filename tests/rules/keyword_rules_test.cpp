/*
 * Runs each keyword through extendedreplace, the rule interpreter, with a rule text, an input and
 * the expected output per case. The tests therefore check how a rule is recognized and dispatched,
 * not just what the handler does. Some cases span several rule lines, where an earlier line sets
 * up data that a later one uses; others check that a near-miss of a keyword is treated as an
 * ordinary replacement.
 */
#include "rules/rule_interpreter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// what labels the case in failure output; rules may hold several lines separated by CR LF.
struct KeywordCase {
    const char* what;
    QString rules, input, expected;
};

// The line, list, extraction, macro and codec keywords reached through the interpreter.
TEST(KeywordRules, ThroughExtendedReplace)
{
    // Worked example, copy macro: [COPY:2|2] over abcd takes two characters from the second,
    // giving bc, and then the rule b|B makes Bc, followed by the untouched !. In purge only when
    // exact, [PURGE]x is not the bare keyword, so the line acts as a plain replacement of the text
    // [PURGE]x by y.
    const KeywordCase cases[] = {
        {"filter keep", u"[FILTERSTRINGS]red{fsep}blue|keep"_qs, u"red\r\ngreen\r\nBlue sky\r\n"_qs,
         u"red\r\nBlue sky"_qs},
        {"filter delete", u"[FILTERSTRINGS]re:^g|"_qs, u"red\r\ngreen"_qs, u"red"_qs},
        {"sector name", u"<h>[SECTORNAME]</h>[INSERTTO]*[INSERTTEMPLATE]{SECTORNAME}"_qs, u"<h>A</h>*1<h>B</h>*2"_qs,
         u"<h>A</h>A*1<h>B</h>B*2"_qs},
        {"purge", u"[PURGE]|[NUMBERS]{br}"_qs, u"a1\r\nb2"_qs, u"1\r\n2"_qs},
        {"purge only when exact", u"[PURGE]x|y"_qs, u"[PURGE]x"_qs, u"y"_qs},
        {"elements", u"[ELEMENTS](*)(*),(*)2(*)(*)getuncounted|"_qs, u"a,b,c,d"_qs, u"c,d"_qs},
        {"duplicates", u"[DELSTRDUP]"_qs, u"a\r\nA \r\n\r\nb"_qs, u"a\r\nb"_qs},
        {"empty lines", u"[DELEMPTYSTRINGS]"_qs, u"a\r\n \r\nb"_qs, u"a\r\nb"_qs},
        {"tag group", u"<li>{AUTO}li|{AUTO}{GETMETHOD}{ALL}"_qs, u"<ul><li>1</li><li>2</li></ul>"_qs,
         u"<li>1</li>\r\n<li>2</li>"_qs},
        {"inject csv", u"\"{INJECT_CSV}|;"_qs, u"\"a;b\";c\r\nd"_qs, u"a;b[CSVCS]c[CSVLB]d"_qs},
        {"json decode", u"{JSONDECODE}|"_qs, u"\\u041f\\u0440\\u0438"_qs, u"При"_qs},
        {"base64", u"{BASE64DECODE}|"_qs, u"YWJj"_qs, u"abc"_qs},
        {"base64 failure empties", u"{BASE64DECODE}|"_qs, u"/w=="_qs, u""_qs},
        {"json container", u"[JSON]{container}items{/container}|<{res}>"_qs, u"{\"items\":[{}]}"_qs,
         u"{\"items\":[<{}>]}"_qs},
        {"json path", u"[JSON]{path}items{/path}|"_qs, u"{\"items\":[1]}"_qs, u"{\"items\":[[MARKER]1[/MARKER]]}"_qs},
        {"coder", u"[CODER]|  URLEncode_UTF8 "_qs, u"a b"_qs, u"a%20b"_qs},
        {"coder unknown", u"[CODER]|urlencode"_qs, u"a b"_qs, u"a b"_qs},
        {"element table", u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k(*);[/KEYGRAN]\r\n"
                          "<i>{skip}</i>|\r\n"
                          "x|<b>k1;</b>\r\n"
                          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k(*);[/KEYGRAN]"_qs,
         u"<i>k1; one</i>x"_qs, u"<i>k1; one</i> <b>k1;</b>"_qs},
        {"paste before create", u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN]"_qs, u"<b>k</b>"_qs,
         u"<b>k</b>"_qs},
        {"plain text", u"{plaintext}|"_qs, u" a ,\r\nb . "_qs, u"a, b."_qs},
        {"gethtml", u"[GETHTML]:[0]<div id=1>|||[0][AUTO]div"_qs, u"<div id=1><div>x</div></div>tail"_qs,
         u"<div>x</div>"_qs},
        {"gethtml without |||", u"[GETHTML]:<b>"_qs, u"<b>x</b>"_qs, u""_qs},
        {"copy macro", u"b|B"_qs, u"[COPY:2|2]abcd[/COPY]!"_qs, u"Bc!"_qs},
        {"copy macro result is the original text", u"{textstart}|{originaltext}-"_qs, u"[COPY:2|2]abcd[/COPY]"_qs,
         u"bc-bc"_qs},
        {"word mode", u"[WORDMODE]\r\nкот|кошка\r\n[/WORDMODE]\r\nи|&"_qs, u"Кот и котенок"_qs, u"кошка & котенок"_qs},
        {"avoid block", u"[AVOID_RE]\r\na|b\r\nb|a\r\n[/AVOID_RE]"_qs, u"abba"_qs, u"baab"_qs},
        {"random word", u"[RANDOMWORD]a[/RANDOMWORD]|[RANDOMWORD]x|x[/RANDOMWORD]"_qs, u"banana"_qs, u"bxnxnx"_qs},
        {"ifhas then", u"{ifhas}SALE{then}a|A{else}a|B"_qs, u"sale: a"_qs, u"sAle: A"_qs},
        {"ifhas else", u"{ifhas}SALE{then}a|A{else}a|B"_qs, u"no a"_qs, u"no B"_qs},
    };
    // SCOPED_TRACE attaches the case label, since the rule and input strings alone are hard to
    // tell apart in a failure.
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same three flags, so behavior that depends on them is not varied
        // here.
        EXPECT_EQ(extendedreplace(c.input, c.rules, true, false, true), c.expected);
    }
}

}  // namespace
