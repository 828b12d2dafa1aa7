/*
 * Tests for the workbook's text and number helpers: strict UTF-8 decoding that rejects bad bytes
 * instead of replacing them, byte order mark detection, ANSI and UTF-16 decoding, a UTF-8 encoder
 * checked against Qt, one-to-one letter case, comma-decimal number formatting and parsing,
 * half-to-even rounding, and path rules including a config folder taken from the environment. Each
 * test feeds fixed inputs and compares the result with literal text or with what Qt itself
 * produces.
 */
#include "workbook/encoding.h"
#include "workbook/letter_case.h"
#include "workbook/numbers.h"
#include "workbook/paths.h"

#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

using namespace korvel;

namespace {

TEST(Encoding, InvalidUtf8FailsInsteadOfReplacing)
{
    // Each rejected input gives an empty optional rather than text with replacement characters: a
    // bad byte mid-text, a lead byte with nothing after it, and an overlong form.
    EXPECT_FALSE(decodeUtf8Strict(QByteArray("ab\xFF" "c")).has_value());
    EXPECT_FALSE(decodeUtf8Strict(QByteArray("\xD0")).has_value());          // cut sequence
    EXPECT_FALSE(decodeUtf8Strict(QByteArray("\xC0\xAF")).has_value());      // overlong "/"
    // A well-formed two-byte sequence still decodes.
    EXPECT_EQ(decodeUtf8Strict(QByteArray("\xD0\xAF")).value(), u"Я");
}

TEST(Encoding, ByteOrderMarks)
{
    EXPECT_EQ(detectBom(QByteArray("\xEF\xBB\xBFx")), Bom::Utf8);
    // The length argument is needed because these literals hold zero bytes, where the plain
    // constructor would stop.
    EXPECT_EQ(detectBom(QByteArray("\xFF\xFEx\0", 4)), Bom::Utf16LE);
    EXPECT_EQ(detectBom(QByteArray("\xFE\xFF\0x", 4)), Bom::Utf16BE);
    EXPECT_EQ(detectBom(QByteArray("x")), Bom::None);
    // decodeUtf8Strict drops a leading UTF-8 mark rather than returning it as text.
    EXPECT_EQ(decodeUtf8Strict(QByteArray("\xEF\xBB\xBF\xD0\xAF")).value(), u"Я");  // the mark is skipped
    // decodeAnsiOrBom picks the decoder from the mark: both UTF-16 byte orders and UTF-8 give the
    // same letter, and with no mark the single byte is read in the ANSI code page.
    EXPECT_EQ(decodeAnsiOrBom(QByteArray("\xFF\xFE\x2F\x04", 4)), u"Я");
    EXPECT_EQ(decodeAnsiOrBom(QByteArray("\xFE\xFF\x04\x2F", 4)), u"Я");
    EXPECT_EQ(decodeAnsiOrBom(QByteArray("\xEF\xBB\xBF\xD0\xAF")), u"Я");
    EXPECT_EQ(decodeAnsiOrBom(QByteArray("\xDF")), u"Я");
}

// Reading from a device in blocks gives what decoding the whole bytes gives, wherever a block ends.
TEST(Encoding, Utf8FromDeviceMatchesWholeDecoding)
{
    // The cases append to whole or trimmed copies of this block, so multi-byte sequences, marks
    // and bad bytes land at its end or just past it.
    const QByteArray block(1 << 20, 'a');
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\xEF\xBB"),                                       // shorter than a mark
        QByteArray("\xEF\xBB\xBF\xD0\xAF;x\r\n"),
        block.first(block.size() - 1) + "\xD0\xAF",                   // a sequence across blocks
        block.first(block.size() - 2) + "\xF0\x9F\x98\x80z",           // a four-byte one too
        block + "\xEF\xBB\xBFz",                                     // a mark after the start is text
        block.first(block.size() - 1) + "\xD0",                       // cut at the end
        block.first(10) + "\xFF" + block,                              // invalid in the first block
        block.first(10) + "\xFF" + block + block,                      // and two more blocks behind it
    };
    for (const QByteArray& bytes : cases) {
        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        // Starts true so the check below proves readUtf8Strict clears it when the device reads
        // without error, even when the bytes themselves are invalid.
        bool readFailed = true;
        // The expected value is the whole-buffer decode, so an invalid case must come back empty
        // here too; the size is printed because the arrays are too large to show.
        EXPECT_EQ(readUtf8Strict(device, readFailed), decodeUtf8Strict(bytes)) << bytes.size();
        EXPECT_FALSE(readFailed);
    }
}

// A device that fails after its first bytes.
class FailingDevice : public QIODevice {
protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The second and later calls report a device error.
        if (served_)
            return -1;
        served_ = true;
        // The first call serves at most four bytes, one of them invalid, so the test can tell
        // whether the read error or the bad byte gets reported.
        const qint64 n = std::min<qint64>(maxSize, 4);
        std::memcpy(data, "ab\xFF" "c", std::size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool served_ = false;
};

TEST(Encoding, Utf8FromDeviceReportsReadErrorsBeforeInvalidBytes)
{
    FailingDevice device;
    // Unbuffered lets each read reach readData directly.
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // Starts false so the check below proves the read error is reported, not only the invalid
    // byte.
    bool readFailed = false;
    EXPECT_FALSE(readUtf8Strict(device, readFailed).has_value());
    EXPECT_TRUE(readFailed);
}

TEST(Encoding, Utf16UnpairedSurrogatesBecomeReplacementCharacters)
{
    // Big-endian: a lone high surrogate before "A", a valid pair, a lone low surrogate, a high one last.
    const QByteArray be("\xFE\xFF\xD8\x00\x00\x41\xD8\x3D\xDE\x00\xDC\x00\xD8\x01", 14);
    // A valid pair becomes one code point; each unpaired surrogate, including one cut off at the
    // end, becomes U+FFFD.
    EXPECT_EQ(decodeUtf16(be, Bom::Utf16BE), u"\uFFFDA\U0001F600\uFFFD\uFFFD"_qs);
    const QByteArray le("\xFF\xFE\x00\xDC\x42\x00", 6);
    EXPECT_EQ(decodeAnsiOrBom(le), u"\uFFFDB"_qs);
}

TEST(Encoding, Windows1251RoundTripOfRussianText)
{
    const QString text = u"Ёлка «Зимняя» №5 — цена 1 200 ₽ ёжик"_qs;
    const QByteArray bytes = encodeAnsi(text);
    // One byte per UTF-16 unit, so a character outside the code page, like the ruble sign, takes a
    // single '?'.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(QString(decodeAnsi(bytes)), u"Ёлка «Зимняя» №5 — цена 1 200 ? ёжик");
    EXPECT_EQ(encodeAnsi(u"Я"_qs), QByteArray("\xDF"));
    EXPECT_EQ(encodeAnsi(u"中"_qs), QByteArray("?"));
}

TEST(Encoding, Utf8WithAndWithoutMark)
{
    EXPECT_EQ(encodeUtf8(u"Я"_qs, false), QByteArray("\xD0\xAF"));
    EXPECT_EQ(encodeUtf8(u"Я"_qs, true), QByteArray("\xEF\xBB\xBF\xD0\xAF"));
}

// Russian and Latin text is encoded eight units at a time; any mixture, with three-byte characters,
// pairs and unpaired surrogates anywhere, gives Qt's bytes.
TEST(Encoding, Utf8EncoderMatchesQt)
{
    const std::vector<std::u16string> pieces = {u"Цена", u" ", u"1 234,50", u"ёЁ", u"\"x\";", u"₽", u"𝄞",
                                                u"abcdefghijklmnopq", u"\r\n", u"Ф", u"ß", u"߿", u"\x0800", u"\xD800", u"\xDC00"};
    std::uint32_t seed = 777;
    // A fixed seed makes every run build the same 3000 texts, so a failing round can be reproduced
    // by its number.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        std::u16string units;
        const int count = int(next() % 40);
        // Most texts without surrogates, so that the fast steps run to their end.
        const std::size_t choices = round % 3 == 0 ? pieces.size() : pieces.size() - 2;
        for (int k = 0; k < count; ++k)
            units += pieces[next() % choices];
        const QString text = QString::fromUtf16(units.data(), qsizetype(units.size()));
        // false means no byte order mark, matching toUtf8.
        ASSERT_EQ(encodeUtf8(text, false), text.toUtf8()) << round;
    }
    EXPECT_EQ(encodeUtf8(u"ab"_qs, true), QByteArray("\xEF\xBB\xBF" "ab"));
}

TEST(LetterCase, OneUnitToOne)
{
    const QString s = u"ПРИВЕТ Ёжик ABC ß İ"_qs;
    // Length is kept even for "ß" and "İ", whose full Unicode case mappings would change it.
    EXPECT_EQ(AnsiLowerCase(s).size(), s.size());
    EXPECT_EQ(AnsiLowerCase(u"ПРИВЕТ Ёжик ABC"_qs), u"привет ёжик abc");
    EXPECT_EQ(AnsiUpperCase(u"привет ёжик abc ß"_qs), u"ПРИВЕТ ЁЖИК ABC ß");
}

TEST(Numbers, GeneralFormatWith15Digits)
{
    const std::pair<double, QString> cases[] = {
        {0.1 + 0.2, u"0,3"_qs},     {2.5, u"2,5"_qs},        {-1234.5, u"-1234,5"_qs},
        {100, u"100"_qs},           {0, u"0"_qs},            {0.0001, u"0,0001"_qs},
        {0.00001, u"1E-5"_qs},      {1e15, u"1E15"_qs},      {123456789012345.0, u"123456789012345"_qs},
        {1.5e20, u"1,5E20"_qs},     {1.0 / 3, u"0,333333333333333"_qs},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatNumber(value), text) << value;
    // Whole numbers and hundredths take a quicker path to the same 15-digit text.
    for (qint64 cents : {1LL, 5LL, 10LL, 29LL, 99LL, 100LL, 12345LL, 99999999LL, 123456789012345LL, 999999999999999LL}) {
        for (const double value : {cents / 100.0, -cents / 100.0, double(cents), cents / 100.0 + 0.001}) {
            // The reference is Qt's 15-significant-digit text with a comma for the point; values
            // Qt writes with an exponent are skipped, since formatNumber writes exponents in its
            // own "E" style.
            const QString reference = QString::number(value, 'g', 15).replace(u'.', u',');
            if (!reference.contains(u'e')) {
                EXPECT_EQ(formatNumber(value), reference) << value;
            }
        }
    }
}

TEST(Numbers, ParseWantsCommaDecimals)
{
    EXPECT_EQ(parseNumber(u" 2,5 "_qs).value(), 2.5);
    EXPECT_EQ(parseNumber(u"-3"_qs).value(), -3.0);
    // A point decimal is rejected, not read as 2.5.
    EXPECT_FALSE(parseNumber(u"2.5"_qs).has_value());
    EXPECT_FALSE(parseNumber(u"abc"_qs).has_value());
    EXPECT_FALSE(parseNumber(u""_qs).has_value());
}

TEST(Numbers, RoundHalfToEven)
{
    EXPECT_EQ(roundToInt(2.5), 2);
    EXPECT_EQ(roundToInt(3.5), 4);
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(2.6), 3);
    // Values out of range clamp to the largest int.
    EXPECT_EQ(roundToInt(1e20), 2147483647);
}

TEST(Paths, PlatformRules)
{
    EXPECT_EQ(toPlatformPath(u"C:\\Content\\a.csv"_qs), u"C:/Content/a.csv");
    EXPECT_TRUE(isAbsolutePath(u"/home/x"_qs));
    EXPECT_FALSE(isAbsolutePath(u"rules/a.txt"_qs));
    EXPECT_EQ(folderOf(u"/a/b/c.csv"_qs), u"/a/b/");
    EXPECT_EQ(folderOf(u"c.csv"_qs), u"");
    EXPECT_EQ(fileNameOf(u"/a/b/c.csv"_qs), u"c.csv");
    // A relative path has its backslashes converted and is joined to the base with one slash; an
    // absolute one ignores the base.
    EXPECT_EQ(resolvePath(u"sub\\r.txt"_qs, u"/base"_qs), u"/base/sub/r.txt");
    EXPECT_EQ(resolvePath(u"/abs/r.txt"_qs, u"/base/"_qs), u"/abs/r.txt");
    EXPECT_TRUE(staysInside(u"img/a.jpg"_qs));
    // Any path climbing above its start, with either slash, is rejected, and so is an absolute
    // path.
    EXPECT_FALSE(staysInside(u"../a.jpg"_qs));
    EXPECT_FALSE(staysInside(u"img\\..\\..\\a.jpg"_qs));
    EXPECT_FALSE(staysInside(u"/etc/passwd"_qs));
    EXPECT_TRUE(contentDir().endsWith(u"/Content/"));
}

TEST(Paths, ConfigFolderFollowsTheEnvironment)
{
    // TempConfig points the config folder at a temporary one, as the first check shows.
    TempConfig config;
    EXPECT_EQ(configDir(), config.path());
    // The changed variable takes effect on the next call, so configDir reads the environment each
    // time.
    qputenv("KORVEL_CONFIG_DIR", (config.path() + QStringLiteral("nested")).toUtf8());
    const QString nested = configDir();
    // configDir creates the folder when it does not exist yet.
    EXPECT_TRUE(QDir(nested).exists());
    // The new folder must not be readable by group or others.
    EXPECT_EQ(QFileInfo(nested).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

}  // namespace
