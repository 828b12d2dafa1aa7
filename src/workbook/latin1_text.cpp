/*
 * Tests, narrows and widens text between UTF-16 and one-byte Latin-1, and encodes Latin-1 as
 * UTF-8. Each routine has an SSE2 loop over whole blocks, then a plain loop over the rest. The
 * tests decide whether a row may be stored one byte a character, and packLatin1 relies on isLatin1
 * having held.
 */
#include "workbook/latin1_text.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

bool isLatin1(const char16_t* text, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // The units OR'ed together 32 at a time: a row of Cyrillic text is told apart at its first word.
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    // Four 16-byte loads cover 32 units; masking with 0xFF00 and comparing to zero gives 0xFFFF
    // only when none of the 32 has a high byte.
    for (; i + 32 <= n; i += 32) {
        const auto* p = reinterpret_cast<const __m128i*>(text + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                          _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, high), _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#endif
    // The tail is fewer than 32 units, or all of them without SSE2. It is OR'ed together and
    // tested once.
    char16_t any = 0;
    for (; i < n; ++i)
        any |= text[i];
    return any <= 0xFF;
}

bool isAscii(const char* text, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        // movemask gathers the top bit of each byte, so any nonzero result means a byte of 0x80 or
        // more.
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i))) != 0)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

void packLatin1(const char16_t* text, qsizetype n, char* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const auto* p = reinterpret_cast<const __m128i*>(text + i);
        // packus saturates each 16-bit unit to 0..255, which leaves units that already fit
        // unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)));
    }
#endif
    for (; i < n; ++i)
        out[i] = char(text[i]);
}

void widenLatin1(const char* text, qsizetype n, char16_t* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        auto* p = reinterpret_cast<__m128i*>(out + i);
        // Interleaving with zero bytes makes each byte the low half of a unit, so 16 bytes become
        // 32 output bytes in two stores.
        _mm_storeu_si128(p, _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(p + 1, _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < n; ++i)
        out[i] = char16_t(static_cast<unsigned char>(text[i]));
}

qsizetype encodeLatin1Utf8To(const char* text, qsizetype n, char* out)
{
    char* const first = out;
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // ASCII runs are copied as they are, 16 bytes at a time.
        while (i + 16 <= n) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            i += 16;
            out += 16;
        }
#endif
        // After an ASCII run breaks, or for the last short tail, up to 16 bytes are encoded one by
        // one before the fast loop is tried again; 0xE9 gives 0xC3 0xA9.
        const qsizetype stop = std::min<qsizetype>(n, i + 16);
        for (; i < stop; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                *out++ = char(c);
            } else {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
    }
    return out - first;
}

}  // namespace korvel
