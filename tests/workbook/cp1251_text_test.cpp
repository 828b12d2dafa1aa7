#include "workbook/cp1251_text.h"

#include "workbook/encoding.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <vector>

using namespace korvel;

namespace {

// Every character Windows-1251 holds, from its own decoder.
QString heldCharacters()
{
    QByteArray bytes;
    for (int b = 0; b <= 0xFF; ++b) {
        if (b != 0x98)  // the one byte without a character
            bytes += char(b);
    }
    return decodeAnsi(bytes);
}

}  // namespace

// Every length around the 16-unit steps, mostly ASCII and "А" to "я" (the fast path) with the rest of
// the code page mixed in; then a character it lacks at every place.
TEST(Cp1251Text, PacksAndWidensWhatItHolds)
{
    const QString held = heldCharacters();
    const QString cyrillic = u"АБВабвэюяЁё"_qs;
    std::uint32_t seed = 7;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int n = 0; n <= 70; ++n) {
        SCOPED_TRACE(n);
        QString text;
        for (int i = 0; i < n; ++i) {
            const int kind = next(10);
            text += kind < 4 ? QChar(u'a' + next(26)) : kind < 9 ? cyrillic[next(int(cyrillic.size()))] : held[next(int(held.size()))];
        }
        const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
        std::vector<char> packed(std::size_t(n) + 1);
        ASSERT_TRUE(packCp1251(units, n, packed.data()));
        EXPECT_EQ(QByteArray(packed.data(), n), encodeAnsi(text));
        std::vector<char16_t> widened(std::size_t(n) + 1);
        widenCp1251(packed.data(), n, widened.data());
        EXPECT_EQ(QStringView(widened.data(), n), text);

        for (int at = 0; at < n; ++at) {
            for (const char16_t lacking : {u'\u0100', u'é', u'₽', u'\uFFFD', u'中'}) {
                QString mixed = text;
                mixed[at] = QChar(lacking);
                EXPECT_FALSE(packCp1251(reinterpret_cast<const char16_t*>(mixed.utf16()), n, packed.data())) << at;
            }
        }
    }
    // Every character it holds, each alone and all in one run.
    const auto* units = reinterpret_cast<const char16_t*>(held.utf16());
    std::vector<char> packed(std::size_t(held.size()));
    ASSERT_TRUE(packCp1251(units, held.size(), packed.data()));
    std::vector<char16_t> widened(std::size_t(held.size()));
    widenCp1251(packed.data(), held.size(), widened.data());
    EXPECT_EQ(QStringView(widened.data(), held.size()), held);
}
