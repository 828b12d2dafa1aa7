#include "workbook/cp1251_text.h"

#include "workbook/encoding.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

// The highest character Windows-1251 holds ("™").
constexpr char16_t kLastCharacter = 0x2122;
// "А" to "я" lie in one run in both: byte 0xC0 + k is U+0410 + k.
constexpr char16_t kCyrillicShift = 0x0410 - 0xC0;

// The byte of each character from U+0080 to kLastCharacter; 0 where there is none.
const std::array<unsigned char, kLastCharacter + 1>& bytesOfCharacters()
{
    static const std::array<unsigned char, kLastCharacter + 1> table = [] {
        std::array<unsigned char, kLastCharacter + 1> bytes{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            char16_t unit = 0;
            decodeAnsiTo(&byte, 1, &unit);
            if (unit >= 0x80 && unit <= kLastCharacter)
                bytes[unit] = byte;
        }
        return bytes;
    }();
    return table;
}

bool packOne(char16_t unit, char* out)
{
    if (unit < 0x80) {
        *out = char(unit);
        return true;
    }
    if (unit > kLastCharacter)
        return false;
    const unsigned char byte = bytesOfCharacters()[unit];
    *out = char(byte);
    return byte != 0;
}

#if defined(__SSE2__)
// "ё" and "Ё", common in Russian text, lie outside the run of "А" to "я" in both.
constexpr char16_t kYo = 0x0451, kCapitalYo = 0x0401;
constexpr char kYoByte = char(0xB8), kCapitalYoByte = char(0xA8);

// Eight units as bytes when each is ASCII, "А" to "я", "ё" or "Ё" (most of Russian text); false
// otherwise.
bool packEight(__m128i units, __m128i& bytes)
{
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i offset = _mm_sub_epi16(units, _mm_set1_epi16(short(0x0410)));
    const __m128i cyrillic = _mm_cmpeq_epi16(_mm_and_si128(offset, _mm_set1_epi16(short(0xFFC0))), _mm_setzero_si128());
    const __m128i yo = _mm_cmpeq_epi16(units, _mm_set1_epi16(short(kYo)));
    const __m128i capitalYo = _mm_cmpeq_epi16(units, _mm_set1_epi16(short(kCapitalYo)));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(ascii, cyrillic), _mm_or_si128(yo, capitalYo))) != 0xFFFF)
        return false;
    const __m128i shifted = _mm_sub_epi16(units, _mm_and_si128(cyrillic, _mm_set1_epi16(short(kCyrillicShift))));
    const __m128i yoBytes = _mm_or_si128(_mm_and_si128(yo, _mm_set1_epi16(kYoByte & 0xFF)),
                                         _mm_and_si128(capitalYo, _mm_set1_epi16(kCapitalYoByte & 0xFF)));
    bytes = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(yo, capitalYo), shifted), yoBytes);
    return true;
}

// Sixteen bytes as units at `out` when each is ASCII, "А" to "я", "ё" or "Ё"; false otherwise.
bool widenSixteen(__m128i bytes, char16_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i cyrillic = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0xC0)));
    const __m128i yo = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kYoByte));
    const __m128i capitalYo = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCapitalYoByte));
    const __m128i known = _mm_or_si128(cyrillic, _mm_or_si128(yo, capitalYo));
    if ((_mm_movemask_epi8(bytes) & ~_mm_movemask_epi8(known)) != 0)
        return false;
    const __m128i shift = _mm_set1_epi16(short(kCyrillicShift));
    auto half = [&](__m128i units, __m128i cyr, __m128i y, __m128i capitalY) {
        const __m128i either = _mm_or_si128(y, capitalY);
        const __m128i yoUnits = _mm_or_si128(_mm_and_si128(y, _mm_set1_epi16(short(kYo))),
                                             _mm_and_si128(capitalY, _mm_set1_epi16(short(kCapitalYo))));
        return _mm_or_si128(_mm_andnot_si128(either, _mm_add_epi16(units, _mm_and_si128(cyr, shift))), yoUnits);
    };
    auto* p = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(p, half(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(cyrillic, cyrillic),
                             _mm_unpacklo_epi8(yo, yo), _mm_unpacklo_epi8(capitalYo, capitalYo)));
    _mm_storeu_si128(p + 1, half(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(cyrillic, cyrillic),
                                 _mm_unpackhi_epi8(yo, yo), _mm_unpackhi_epi8(capitalYo, capitalYo)));
    return true;
}
#endif

}  // namespace

bool packCp1251(const char16_t* text, qsizetype n, char* out)
{
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16) {
            const auto* p = reinterpret_cast<const __m128i*>(text + i);
            __m128i low, high;
            if (!packEight(_mm_loadu_si128(p), low) || !packEight(_mm_loadu_si128(p + 1), high))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
#endif
        // Sixteen units one by one: the step where the fast path stopped, or the last units.
        for (const qsizetype stop = std::min<qsizetype>(n, i + 16); i < stop; ++i) {
            if (!packOne(text[i], out + i))
                return false;
        }
    }
    return true;
}

void widenCp1251(const char* text, qsizetype n, char16_t* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        if (!widenSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), out + i))
            decodeAnsiTo(reinterpret_cast<const unsigned char*>(text + i), 16, out + i);
    }
#endif
    decodeAnsiTo(reinterpret_cast<const unsigned char*>(text + i), n - i, out + i);
}

}  // namespace korvel
