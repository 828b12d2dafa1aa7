/*
 * Checks the Latin-1 helpers (`isLatin1`, `packLatin1`, `widenLatin1`, `encodeLatin1Utf8To`)
 * against Qt's own conversions on pseudo-random text. Every length from 0 to 70 is tried, so the
 * 16- and 32-unit steps and the tails after them are all crossed. For each length, one unit at
 * each position is then replaced with a character above 0xFF, which `isLatin1` must notice.
 */
#include "workbook/latin1_text.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

using namespace korvel;

namespace {

// Latin-1 text of `n` characters, a mix of ASCII and 0x80-0xFF runs.
QByteArray latinText(int n, std::uint32_t seed)
{
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        // A linear congruential step mod 2^32, so each length gets the same text on every run.
        seed = seed * 1664525u + 1013904223u;
        // The top four bits are below 3 in 3 of 16 cases; those give 0x80..0xFF, the rest
        // printable ASCII 0x20..0x7E.
        const bool high = (seed >> 28) < 3;
        text += char(high ? 0x80 + (seed >> 8) % 0x80 : 0x20 + (seed >> 8) % 0x5F);
    }
    return text;
}

}  // namespace

// Every length around the 16- and 32-unit steps, any position of the one character that does not fit.
TEST(Latin1Text, TellsPacksWidensAndEncodes)
{
    for (int n = 0; n <= 70; ++n) {
        SCOPED_TRACE(n);
        const QByteArray latin = latinText(n, std::uint32_t(n) + 1);
        const QString wide = QString::fromLatin1(latin);
        const auto* units = reinterpret_cast<const char16_t*>(wide.utf16());
        EXPECT_TRUE(isLatin1(units, n));

        // One spare element past `n` keeps the buffer non-empty at n = 0.
        std::vector<char> packed(std::size_t(n) + 1, '\0');
        packLatin1(units, n, packed.data());
        EXPECT_EQ(QByteArray(packed.data(), n), latin);
        std::vector<char16_t> widened(std::size_t(n) + 1, u'\0');
        widenLatin1(latin.constData(), n, widened.data());
        EXPECT_EQ(QStringView(widened.data(), n), wide);
        // A Latin-1 byte takes at most two UTF-8 bytes, so 2n is enough.
        std::vector<char> utf8(2 * std::size_t(n) + 1);
        const qsizetype length = encodeLatin1Utf8To(latin.constData(), n, utf8.data());
        EXPECT_EQ(QByteArray(utf8.data(), length), wide.toUtf8());

        for (int at = 0; at < n; ++at) {
            for (const char16_t other : {u'\u0100', u'Ж', u'\uFFFF'}) {
                QString mixed = wide;
                mixed[at] = QChar(other);
                EXPECT_FALSE(isLatin1(reinterpret_cast<const char16_t*>(mixed.utf16()), n)) << at;
            }
        }
    }
}
