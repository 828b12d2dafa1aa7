/*
 * These tests pin the text codecs and the name-driven dispatcher with fixed input and output
 * pairs. The JSON, percent and Base64 codecs are each checked in both directions, including how
 * they treat malformed escapes, lone surrogates and invalid UTF-8. Decoders that can fail give a
 * value that tests false, and the dispatcher turns that into unchanged text. The last test maps
 * each coder name, trimmed and matched in any case, to its conversion, and checks that empty input
 * stays empty.
 */
#include "rules/text_codecs.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// The two-character line break that the decoders write and the Base64 encoder puts between lines.
const QString CRLF = QStringLiteral("\r\n");

struct Case {
    QString input, expected;
};

TEST(TextCodecs, JsonDecode)
{
    const Case cases[] = {
        {u"\\u041f\\u0440\\u0438\\u0432\\u0435\\u0442"_qs, u"Привет"_qs},
        {u"\\u041F"_qs, u"П"_qs},                 // upper-case hex: second pass
        {u"\\u2014"_qs, u"—"_qs},                 // outside the table: second pass
        {u"\\u0029"_qs, u")"_qs},
        {u"\\u005cu0041"_qs, u"A"_qs},            // the first pass yields a backslash joined by the second
        {u"a\\nb"_qs, u"a\\nb"_qs},               // the standard "\n" escape stays
        {u"a\\\\nb"_qs, u"a"_qs + CRLF + u"b"_qs},
        {u"a\\r\\nb"_qs, u"a"_qs + CRLF + u"b"_qs},
        {u"\\\\\\\"q"_qs, u"\"q"_qs},
        {u"\\uZZZZ"_qs, u"uZZZZ"_qs},
        {u"x\\u"_qs, u"xu"_qs},
        {u"\\u41"_qs, u"A"_qs},                   // fewer digits only at the end of the text
        {u"\\ud83d\\ude00"_qs, u"\U0001F600"_qs}, // each surrogate escape is one code unit
        {u"\\ud83d"_qs, QString(QChar(0xD83D))},  // an unpaired one is kept as it is
        {u"[leftbracket]b[rightbracket][ampersand]"_qs, u"<b>&"_qs},
        {u"a\\/b"_qs, u"a/b"_qs},
        {u""_qs, u""_qs},
    };
    // The input is streamed after each check so that a failure names the case that broke.
    for (const Case& c : cases)
        EXPECT_EQ(JSONDecodeFUNction(c.input), c.expected) << c.input.toStdString();
}

TEST(TextCodecs, JsonEncode)
{
    EXPECT_EQ(JSONEncodeFUNction(u"Привет"_qs, false), u"\\u041f\\u0440\\u0438\\u0432\\u0435\\u0442");
    // A CR LF pair, a lone CR and a lone LF each become a single \n escape.
    EXPECT_EQ(JSONEncodeFUNction(u"a"_qs + CRLF + u"b\rc\nd"_qs, false), u"a\\nb\\nc\\nd");
    EXPECT_EQ(JSONEncodeFUNction(u"a/b\\\"'"_qs, false), u"a\\/b\\\\\\u0022\\u0027");
    // With the flag false, some non-ASCII letters and the tab pass unchanged even though the
    // Cyrillic word above is escaped.
    EXPECT_EQ(JSONEncodeFUNction(u"ї\t"_qs, false), u"ї\t");
    // With the flag true, letters stay and only the quotes and the slash are escaped.
    EXPECT_EQ(JSONEncodeFUNction(u"Привет \"/\""_qs, true), u"Привет \\u0022\\/\\u0022");
    // The second encoder escapes every UTF-16 code unit, ASCII included, with upper-case hex.
    EXPECT_EQ(JSONEncode2FUNction(u"Aя"_qs), u"\\u0041\\u044F");
    EXPECT_EQ(JSONEncode2FUNction(u"\U0001F600"_qs), u"\\uD83D\\uDE00");
    // The two directions meet again.
    const QString text = u"Цена: \"100\" / шт\r\nёЁ"_qs;
    // Decoding the second encoder's output gives back the text, CR LF included.
    EXPECT_EQ(JSONDecodeFUNction(JSONEncode2FUNction(text)), text);
}

TEST(TextCodecs, AnsiPercentEncoding)
{
    EXPECT_EQ(QueryEncode(u"Цена 100$"_qs, false), u"%D6%E5%ED%E0%20100%24");
    // The flag only changes how the space is written, as + instead of %20.
    EXPECT_EQ(QueryEncode(u"Цена 100$"_qs, true), u"%D6%E5%ED%E0+100%24");
    EXPECT_EQ(QueryEncode(u"ЁёіЄЇ"_qs, false), u"%A8%B8%B3%AA%AF");
    // These characters are written without escapes.
    EXPECT_EQ(QueryEncode(u"ў«»№Ґ<>,;:@!*{}|~"_qs, false), u"ў«»№Ґ<>,;:@!*{}|~");
    EXPECT_EQ(QueryEncode(u"()+&/\\[]=?#\"'%"_qs, false), u"%28%29%2B%26%2F%5C%5B%5D%3D%3F%23%22%27%25");
}

TEST(TextCodecs, Utf8PercentEncoding)
{
    EXPECT_EQ(URLEncodeWide(u"a b&c=d"_qs), u"a%20b&c=d");
    EXPECT_EQ(URLEncodeWidePlus(u"a b&c=d"_qs), u"a+b&c=d");
    // A % that is already followed by two hex digits is kept, while a bare % becomes %25.
    EXPECT_EQ(URLEncodeWide(u"%41 %"_qs), u"%41%20%25");
    EXPECT_EQ(URLEncodeWide(u"я\U0001F600"_qs), u"%D1%8F%F0%9F%98%80");
    // Every character here is escaped except the tilde.
    EXPECT_EQ(URLEncodeWide(u"*<>#\"{}|\\^[]`~"_qs), u"%2A%3C%3E%23%22%7B%7D%7C%5C%5E%5B%5D%60~");
    // An unpaired surrogate has no UTF-8 form: the text stays as it is.
    const QString lone = u"a b"_qs + QChar(0xD800);
    EXPECT_EQ(URLEncodeWide(lone), lone);
    EXPECT_EQ(URLEncodeWidePlus(QString(QChar(0xDC00))), QString(QChar(0xDC00)));
}

TEST(TextCodecs, TablePercentDecoding)
{
    const Case cases[] = {
        {u"%d0%bf%D1%80"_qs, u"пр"_qs},
        {u"a%09b"_qs, u"a  b"_qs},
        {u"%0A+"_qs, u"%0A+"_qs},
        {u"%2541"_qs, u"%41"_qs},  // decoded once
        {u"%41%C2%AB"_qs, u"%41%C2%AB"_qs},
        {u"%E2%84%96%e2%80%94"_qs, u"№—"_qs},
        {u"%0D%0A%0D"_qs, CRLF + u"\r"_qs},
        {u"%C3%BC%D0%81%20%7e"_qs, u"üЁ ~"_qs},
        {u"%"_qs, u"%"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLDecodeToPARSING(c.input), c.expected) << c.input.toStdString();
}

TEST(TextCodecs, FormDataDecoding)
{
    // A + becomes a space and a doubled %% becomes one %.
    EXPECT_EQ(URLDecodeFormData(u"a+b%20c%%"_qs), u"a b c%"_qs);
    EXPECT_EQ(URLDecodeFormData(u"%D1%8Fж"_qs), u"яж"_qs);
    EXPECT_EQ(URLDecodeFormData(u"%2541"_qs), u"%41"_qs);
    // A trailing % with no digits makes the whole decode fail.
    EXPECT_FALSE(URLDecodeFormData(u"100%"_qs));
    EXPECT_FALSE(URLDecodeFormData(u"%E0"_qs));        // not valid UTF-8
    EXPECT_FALSE(URLDecodeFormData(u"%ED%A0%80"_qs));  // an encoded surrogate is no valid UTF-8
    EXPECT_EQ(URLDecodeFormData(u""_qs), u""_qs);
}

TEST(TextCodecs, CanonicalizeDecodes)
{
    // The path and the query are decoded once, and the + in the query is kept.
    EXPECT_EQ(URLCanonicalizeDecode(u"http://x/%D1%8F%20a?q=%2541+b"_qs), u"http://x/я a?q=%41+b");
    EXPECT_EQ(URLCanonicalizeDecode(u"%E0%E1"_qs), u"аб");  // invalid UTF-8 read as Windows-1251
    // A trailing bare % is kept rather than failing.
    EXPECT_EQ(URLCanonicalizeDecode(u"100%"_qs), u"100%");
}

TEST(TextCodecs, Base64)
{
    EXPECT_EQ(Base64EncodeText(u"abc"_qs), u"YWJj");
    EXPECT_EQ(Base64EncodeText(u""_qs), u"");
    const QString encoded57 = Base64EncodeText(QString(57, u'a'));
    // 57 bytes give 76 characters, and CR LF follows even this last full line: 76 + 2 = 78.
    EXPECT_EQ(encoded57.size(), 78);
    EXPECT_TRUE(encoded57.endsWith(CRLF));
    const QString encoded58 = Base64EncodeText(QString(58, u'a'));
    // 58 bytes fill one 76-character line, then the last byte makes one short group with no CR LF
    // after it.
    EXPECT_EQ(encoded58.indexOf(CRLF), 76);
    EXPECT_FALSE(encoded58.endsWith(CRLF));
    EXPECT_EQ(Base64DecodeText(encoded58), QString(58, u'a'));

    // Line breaks inside the encoded text are skipped.
    EXPECT_EQ(Base64DecodeText(u"YW\r\nJj"_qs), u"abc"_qs);
    EXPECT_EQ(Base64DecodeText(Base64EncodeText(u"Привет, мир"_qs)), u"Привет, мир"_qs);
    EXPECT_EQ(Base64DecodeText(u"YWJjZA"_qs), u"abcd"_qs);  // no padding
    // The final Z is a single character, so its six bits cannot form a byte and are dropped.
    EXPECT_EQ(Base64DecodeText(u"YWJjZ"_qs), u"abc"_qs);    // the bits of an incomplete group are dropped
    EXPECT_FALSE(Base64DecodeText(u"/w=="_qs));             // the byte 0xFF is no UTF-8
    EXPECT_EQ(Base64DecodeText(u""_qs), u""_qs);
}

}  // namespace

#include "rules/coder_dispatch.h"

namespace {

TEST(CoderDispatch, NamesSelectConversions)
{
    const struct {
        QString name, input, expected;
    } cases[] = {
        {u"  URLEncode_UTF8  "_qs, u"a b"_qs, u"a%20b"_qs},
        {u"urlencode"_qs, u"a b"_qs, u"a b"_qs},  // no such name
        {u"urlencode_ansi+"_qs, u"я я"_qs, u"%FF+%FF"_qs},
        {u"htmldecode"_qs, u"a&amp;b"_qs, u"a&b"_qs},
        {u"urldecode_1"_qs, u"%2541"_qs, u"%41"_qs},
        {u"urldecode_2"_qs, u"%E0"_qs, u"%E0"_qs},    // failed conversion: unchanged
        {u"urldecode_3"_qs, u"%D1%8F"_qs, u"я"_qs},
        {u"base64encode"_qs, u"abc"_qs, u"YWJj"_qs},
        {u"BASE64DECODE"_qs, u"YWJj"_qs, u"abc"_qs},
        {u"base64decode_utf8"_qs, u"/w=="_qs, u"/w=="_qs},
        {u"jsondecode"_qs, u"\\u0410"_qs, u"А"_qs},
        {u"jsonencode"_qs, u"А/"_qs, u"\\u0410\\/"_qs},
        {u"jsonencode_all"_qs, u"1"_qs, u"\\u0031"_qs},
        {u"jsonencode_escape_only"_qs, u"А/"_qs, u"А\\/"_qs},
        {u"urlencode_utf8+"_qs, u"a b"_qs + QChar(0xD800), u"a b"_qs + QChar(0xD800)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PROCeedSREncodingFUNction(c.input, c.name), c.expected) << c.name.toStdString();
    // Empty input comes back empty under every name, including the unknown one.
    for (const auto& c : cases)
        EXPECT_EQ(PROCeedSREncodingFUNction(QString(), c.name), QString()) << c.name.toStdString();
}

}  // namespace
