/*
 * Checks the text rules for HTML entity decoding, Cyrillic-to-Latin transliteration and letter
 * case, using tables of input and expected output. One helper runs a string function over every
 * row and compares the results. Entity rows cover named, decimal and hex references, malformed
 * references that stay as written, and code points above the basic plane. Letter-case rows cover
 * sentence starts after punctuation and line breaks, and capitalizing the first word or every
 * word.
 */
#include "rules/html_entities.h"
#include "rules/letter_case_rules.h"
#include "rules/transliteration.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

struct TextCase {
    QString input, expected;
};

// Takes a plain function pointer, so a rule with extra parameters has to be wrapped in a
// capture-less lambda, which converts to one. SCOPED_TRACE tags every failure with its input, so
// one bad row does not hide which it was.
void expectAll(QString (*f)(const QString&), std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(f(c.input), c.expected);
    }
}

TEST(HtmlEntities, HTMLDecode3)
{
    expectAll(HTMLDecode3, {
        {u"&lt;b&gt;"_qs, u"<b>"_qs},
        {u"&amp;lt;"_qs, u"&lt;"_qs},
        {u"a&nbsp;b&nbspc"_qs, u"a b c"_qs},
        {u"&#65;&#x41;&#X41;&#$41;&#0x41;&# 65;"_qs, u"AAAAAA"_qs},
        {u"&#;&#12345678;&#65 ;&#6a;"_qs, u"&#;&#12345678;&#65 ;&#6a;"_qs},
        {u"&eth;x&ETH;&szlig;&yuml;"_qs, u"\u00F0x\u00D0\u00DF\u00FF"_qs},
        {u"&mu;&Mu;&micro;"_qs, u"\u03BC\u039C\u00B5"_qs},
        {u"&Amp;&hearts;&copy"_qs, u"&Amp;&hearts;&copy"_qs},
        {u"x&"_qs, u"x&"_qs},
        {u"&prime;&thinsp;&le;&ge;"_qs, u"' \u2266\u2267"_qs},
        {u"&laquo;&mdash;&raquo;&trade;&euro;&hellip;"_qs, u"\u00AB\u2014\u00BB\u2122\u20AC\u2026"_qs},
        {u"&#1046;&#-1;"_qs, u"\u0416\uFFFF"_qs},
    });
}

TEST(HtmlEntities, ReferenceAboveTheBasicPlaneKeepsItsCharacter)
{
    // Keeping only the low 16 bits would give U+869F, another character altogether.
    EXPECT_EQ(HTMLDecode3(u"&#99999;"_qs), QString::fromUcs4(U"\U0001869F"));
    // 65536 is the first code point past the basic plane, so it is stored as a surrogate pair of
    // two UTF-16 units rather than one.
    EXPECT_EQ(HTMLDecode3(u"&#65536;"_qs).size(), 2);
}

TEST(Transliteration, rustotranslit)
{
    expectAll(rustotranslit, {
        {u"Щука"_qs, u"SHCHuka"_qs},
        {u"Объём"_qs, u"Obyom"_qs},
        {u"Їжак"_qs, u"Izhak"_qs},
        {u"ЁЖ ЭХ ЦЮЯ ъь Ґґ Єє Іі"_qs, u"YOZH EHH CYUYA  Gg Ee Ii"_qs},
        {u"ў 12 abc"_qs, u"ў 12 abc"_qs},
    });
}

TEST(LetterCase, SentenceCase)
{
    // FIXRegister2 takes two more arguments; the lambda fixes both to false and, having no
    // captures, still converts to the pointer expectAll needs.
    expectAll([](const QString& s) { return FIXRegister2(s, false, false); }, {
        {u"ПРИВЕТ. КАК ДЕЛА? хорошо"_qs, u"Привет. Как дела? Хорошо"_qs},
        {u"цена 3.5 РУБ"_qs, u"Цена 3.5 руб"_qs},
        {u"a.\nB"_qs, u"A.\nB"_qs},
        {u"a\nb"_qs, u"A\nb"_qs},
        {u"a\r\nb!c"_qs, u"A\r\nB!C"_qs},
        {u"3 яблока"_qs, u"3 Яблока"_qs},
        {u"end."_qs, u"End."_qs},
    });
}

TEST(LetterCase, FirstLetterAndEveryWord)
{
    expectAll(FIXRegister2UpFirst, {
        {u"  тест  "_qs, u"Тест"_qs},
        {u" \r\n"_qs, u""_qs},
        {u"тЕСТ"_qs, u"ТЕСТ"_qs},
    });
    expectAll(FIXRegister2UpAll, {
        {u"iphone 12pro max-size"_qs, u"Iphone 12pro Max-Size"_qs},
        {u"eBay"_qs, u"EBay"_qs},
        {u"привет мир"_qs, u"Привет Мир"_qs},
    });
}

}  // namespace
