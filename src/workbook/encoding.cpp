#include "workbook/encoding.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace korvel {

namespace {

// Windows-1251 bytes 0x80..0xFF; 0x98 is unassigned and read as U+FFFD.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

const std::unordered_map<char16_t, char>& cp1251Reverse()
{
    static const std::unordered_map<char16_t, char> map = [] {
        std::unordered_map<char16_t, char> m;
        for (int i = 0; i < 128; ++i) {
            if (kCp1251High[i] != 0xFFFD)
                m.emplace(kCp1251High[i], char(0x80 + i));
        }
        return m;
    }();
    return map;
}

#if defined(__x86_64__)
// For each mask of 8 bits, the byte shuffle that gathers the 16-bit lanes whose bit is set to the front.
struct LaneGather {
    unsigned char shuffle[256][16];
};

constexpr LaneGather makeLaneGather()
{
    LaneGather g{};
    for (int mask = 0; mask < 256; ++mask) {
        int k = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if (mask & (1 << lane)) {
                g.shuffle[mask][2 * k] = static_cast<unsigned char>(2 * lane);
                g.shuffle[mask][2 * k + 1] = static_cast<unsigned char>(2 * lane + 1);
                ++k;
            }
        }
        for (int byte = 2 * k; byte < 16; ++byte)
            g.shuffle[mask][byte] = 0x80;
    }
    return g;
}

alignas(16) constexpr LaneGather kLaneGather = makeLaneGather();

// The UTF-16 units of the eight bytes in `bytes` (lanes of 16 bits) and of the bytes after each:
// a two-byte lead gives its character, any other byte itself.
__attribute__((target("ssse3,popcnt"))) inline __m128i twoByteUnits(__m128i bytes, __m128i next)
{
    const __m128i lead = _mm_cmpeq_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0xE0)), _mm_set1_epi16(0xC0));
    const __m128i joined = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                                        _mm_and_si128(next, _mm_set1_epi16(0x3F)));
    return _mm_or_si128(_mm_and_si128(lead, joined), _mm_andnot_si128(lead, bytes));
}

// Decodes steps of 16 bytes that hold only ASCII and two-byte sequences (Russian text with spaces,
// digits and punctuation) sixteen bytes at a time. Stops, leaving p and out at the step, at the first
// step that holds anything else or that [out, outEnd) has no room for: the scalar decoder takes it.
__attribute__((target("ssse3,popcnt"))) void decodeTwoByteSteps(const unsigned char*& p, const unsigned char* end,
                                                         char16_t*& out, const char16_t* outEnd)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i mC0 = _mm_set1_epi8(char(0xC0)), mE0 = _mm_set1_epi8(char(0xE0));
    while (end - p >= 16 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            p += 16;
            out += 16;
            continue;
        }
        const unsigned cont = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mC0), _mm_set1_epi8(char(0x80)))));
        const unsigned lead = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mE0), mC0)));
        const unsigned overlong =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xFE))), mC0)));
        // Every continuation byte follows a lead and every lead but a last one has its continuation;
        // a lead in the last place waits for the next step.
        if ((high & ~(cont | lead)) != 0 || overlong != 0 || cont != ((lead & 0x7FFF) << 1))
            return;
        const bool lastIsLead = (lead & 0x8000) != 0;
        const unsigned keep = ~cont & (lastIsLead ? 0x7FFFu : 0xFFFFu);
        const __m128i next = _mm_srli_si128(v, 1);
        const __m128i low = twoByteUnits(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(next, zero));
        const __m128i highUnits = twoByteUnits(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(next, zero));
        const unsigned keepLow = keep & 0xFF, keepHigh = (keep >> 8) & 0xFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneGather.shuffle[keepLow]))));
        out += std::popcount(keepLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(highUnits, _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneGather.shuffle[keepHigh]))));
        out += std::popcount(keepHigh);
        p += lastIsLead ? 15 : 16;
    }
}

// For each mask of 4 bits (units of two bytes among four), the byte shuffle that drops the unused
// second byte of the one-byte units from the eight bytes that four units give.
struct ByteGather {
    unsigned char shuffle[16][16];
};

constexpr ByteGather makeByteGather()
{
    ByteGather g{};
    for (int mask = 0; mask < 16; ++mask) {
        int k = 0;
        for (int lane = 0; lane < 4; ++lane) {
            g.shuffle[mask][k++] = static_cast<unsigned char>(2 * lane);
            if (mask & (1 << lane))
                g.shuffle[mask][k++] = static_cast<unsigned char>(2 * lane + 1);
        }
        while (k < 16)
            g.shuffle[mask][k++] = 0x80;
    }
    return g;
}

alignas(16) constexpr ByteGather kByteGather = makeByteGather();

// Encodes steps of eight units below U+0800 (Russian and Latin text) eight at a time; stops at the
// first step holding a larger one, leaving p and out there.
__attribute__((target("ssse3,popcnt"))) void encodeTwoByteSteps(const char16_t*& p, const char16_t* end, char*& out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i eight = _mm_set1_epi8(8);
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), zero);
        if (_mm_movemask_epi8(ascii) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            p += 8;
            out += 8;
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7FF)), zero)) != 0xFFFF)
            return;
        // Each unit as its two bytes, lead then continuation; a one-byte unit keeps itself as the lead.
        const __m128i lead = _mm_or_si128(_mm_and_si128(ascii, v),
                                          _mm_andnot_si128(ascii, _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0))));
        const __m128i cont = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
        const __m128i pairs = _mm_or_si128(lead, _mm_slli_epi16(cont, 8));
        // Bit 2k of the byte mask stands for unit k.
        const unsigned two = unsigned(~_mm_movemask_epi8(ascii)) & 0x5555u;
        const unsigned lowMask = (two & 1) | ((two >> 1) & 2) | ((two >> 2) & 4) | ((two >> 3) & 8);
        const unsigned highBits = two >> 8;
        const unsigned highMask = (highBits & 1) | ((highBits >> 1) & 2) | ((highBits >> 2) & 4) | ((highBits >> 3) & 8);
        const __m128i lowShuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kByteGather.shuffle[lowMask]));
        const __m128i highShuffle =
            _mm_add_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(kByteGather.shuffle[highMask])), eight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pairs, lowShuffle));
        out += 4 + std::popcount(lowMask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pairs, highShuffle));
        out += 4 + std::popcount(highMask);
        p += 8;
    }
}

// decodeTwoByteSteps 32 bytes at a time where AVX-512 can gather the units in one instruction.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,popcnt"))) void
decodeTwoByteSteps512(const unsigned char*& p, const unsigned char* end, char16_t*& out, const char16_t* outEnd)
{
    const __m256i mC0 = _mm256_set1_epi8(char(0xC0)), mE0 = _mm256_set1_epi8(char(0xE0));
    // The byte after each one is read too, so one more byte must be there.
    while (end - p >= 33 && outEnd - out >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m512i units = _mm512_cvtepu8_epi16(v);
        const unsigned high = unsigned(_mm256_movemask_epi8(v));
        if (high == 0) {
            _mm512_storeu_si512(out, units);
            p += 32;
            out += 32;
            continue;
        }
        const unsigned cont = _mm256_cmpeq_epi8_mask(_mm256_and_si256(v, mC0), _mm256_set1_epi8(char(0x80)));
        const unsigned lead = _mm256_cmpeq_epi8_mask(_mm256_and_si256(v, mE0), mC0);
        const unsigned overlong = _mm256_cmpeq_epi8_mask(_mm256_and_si256(v, _mm256_set1_epi8(char(0xFE))), mC0);
        if ((high & ~(cont | lead)) != 0 || overlong != 0 || cont != ((lead & 0x7FFFFFFFu) << 1))
            return;
        const bool lastIsLead = (lead >> 31) != 0;
        const unsigned keep = ~cont & (lastIsLead ? 0x7FFFFFFFu : 0xFFFFFFFFu);
        const __m512i next = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)));
        const __m512i joined = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(units, _mm512_set1_epi16(0x1F)), 6),
                                               _mm512_and_si512(next, _mm512_set1_epi16(0x3F)));
        const __m512i decoded = _mm512_mask_blend_epi16(lead, units, joined);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(keep, decoded));
        out += std::popcount(keep);
        p += lastIsLead ? 31 : 32;
    }
}

// encodeTwoByteSteps 32 units at a time where AVX-512 can gather the bytes in one instruction.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi2,popcnt"))) void
encodeTwoByteSteps512(const char16_t*& p, const char16_t* end, char*& out)
{
    while (end - p >= 32) {
        const __m512i v = _mm512_loadu_si512(p);
        const __mmask32 ascii = _mm512_cmplt_epu16_mask(v, _mm512_set1_epi16(0x80));
        if (ascii == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_maskz_cvtepi16_epi8(0xFFFFFFFFu, v));
            p += 32;
            out += 32;
            continue;
        }
        if (_mm512_cmpge_epu16_mask(v, _mm512_set1_epi16(0x800)) != 0)
            return;
        // Each unit as its two bytes, lead then continuation; a one-byte unit keeps itself as the lead.
        const __m512i lead =
            _mm512_mask_blend_epi16(ascii, _mm512_or_si512(_mm512_srli_epi16(v, 6), _mm512_set1_epi16(0xC0)), v);
        const __m512i cont = _mm512_or_si512(_mm512_and_si512(v, _mm512_set1_epi16(0x3F)), _mm512_set1_epi16(0x80));
        const __m512i pairs = _mm512_or_si512(lead, _mm512_slli_epi16(cont, 8));
        // Every lead byte stays; a continuation byte where its unit takes two.
        const std::uint64_t keep =
            0x5555555555555555ull | _pdep_u64(std::uint64_t(~ascii & 0xFFFFFFFFu), 0xAAAAAAAAAAAAAAAAull);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, pairs));
        out += std::popcount(keep);
        p += 32;
    }
}

const bool kHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2")
                        && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
const bool kHasSsse3 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
#endif

// Decodes the whole sequences in [p, end) to `out`, both advanced; stops at a sequence that `end` cuts
// off. False at an invalid sequence. [out, outEnd) is the room for the units.
bool decodeUtf8Run(const unsigned char*& p, const unsigned char* end, char16_t*& out, const char16_t* outEnd)
{
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
#if defined(__x86_64__)
        if (kHasAvx512)
            decodeTwoByteSteps512(p, end, out, outEnd);
        if (kHasSsse3) {
            decodeTwoByteSteps(p, end, out, outEnd);
            if (p == end)
                break;
        }
#endif
        // One step of sequences one by one, up to where the fast steps may take over again.
        const unsigned char* const stop = p + std::min<std::ptrdiff_t>(16, end - p);
        while (p < stop) {
            const unsigned char c = *p;
            if (c < 0x80) {
                *out++ = char16_t(c);
                ++p;
            } else if (c < 0xC2) {
                return false;  // a stray continuation byte or an overlong two-byte form
            } else if (c < 0xE0) {
                if (end - p < 2)
                    return true;
                if (!continuation(p[1]))
                    return false;
                *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else if (c < 0xF0) {
                if (end - p < 3)
                    return true;
                if (!continuation(p[1]) || !continuation(p[2]))
                    return false;
                const char32_t cp = char32_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                    return false;
                *out++ = char16_t(cp);
                p += 3;
            } else if (c < 0xF5) {
                if (end - p < 4)
                    return true;
                if (!continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                    return false;
                const char32_t cp = char32_t(((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6)
                                             | (p[3] & 0x3F));
                if (cp < 0x10000 || cp > 0x10FFFF)
                    return false;
                *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
                *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
                p += 4;
            } else {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool decodeUtf8Prefix(const unsigned char*& p, const unsigned char* end, char16_t*& out)
{
    return decodeUtf8Run(p, end, out, out + (end - p));
}

qsizetype encodeUtf8To(const char16_t* p, const char16_t* end, char* out)
{
    char* const first = out;
    while (p < end) {
#if defined(__x86_64__)
        if (kHasAvx512)
            encodeTwoByteSteps512(p, end, out);
        if (kHasSsse3) {
            encodeTwoByteSteps(p, end, out);
            if (p == end)
                break;
        }
#endif
        const char16_t* const stop = p + std::min<std::ptrdiff_t>(8, end - p);
        for (; p < stop; ++p) {
            const char16_t u = *p;
            if (u < 0x80) {
                *out++ = char(u);
            } else if (u < 0x800) {
                *out++ = char(0xC0 | (u >> 6));
                *out++ = char(0x80 | (u & 0x3F));
            } else if (u < 0xD800 || u > 0xDFFF) {
                *out++ = char(0xE0 | (u >> 12));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                // Surrogates are rare: Qt's encoder takes the rest, pairs and unpaired ones alike.
                const QByteArray rest = QStringView(p, end - p).toUtf8();
                std::memcpy(out, rest.constData(), std::size_t(rest.size()));
                return out + rest.size() - first;
            }
        }
    }
    return out - first;
}

void decodeAnsiTo(const unsigned char* p, qsizetype n, char16_t* out)
{
    for (qsizetype i = 0; i < n; ++i)
        out[i] = p[i] < 0x80 ? char16_t(p[i]) : kCp1251High[p[i] - 0x80];
}

Bom detectBom(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Bom::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Bom::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Bom::Utf16BE;
    return Bom::None;
}

int bomLength(Bom bom)
{
    switch (bom) {
    case Bom::Utf8: return 3;
    case Bom::Utf16LE:
    case Bom::Utf16BE: return 2;
    case Bom::None: break;
    }
    return 0;
}

std::optional<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    // Written out rather than through QStringDecoder: big catalogues decode several times faster with
    // the ASCII fast path, and the exact output size is known up front.
    const qsizetype skip = detectBom(bytes) == Bom::Utf8 ? 3 : 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + skip;
    const auto* const end = reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size();

    // Every byte that is no continuation byte starts one UTF-16 unit; a 4-byte sequence gives two.
    // Counted eight bytes at a time: a continuation byte has bits 10, a four-byte lead bits 11110.
    qsizetype units = end - p;
    const unsigned char* q = p;
    constexpr std::uint64_t high = 0x8080808080808080ULL;
    for (; end - q >= 8; q += 8) {
        std::uint64_t w;
        std::memcpy(&w, q, 8);
        const std::uint64_t continuations = w & high & ~(w << 1);
        const std::uint64_t fourByteLeads = w & (w << 1) & (w << 2) & (w << 3) & ~(w << 4) & high;
        units += qsizetype(std::popcount(fourByteLeads)) - qsizetype(std::popcount(continuations));
    }
    for (; q < end; ++q)
        units += ((*q & 0xC0) == 0x80 ? -1 : 0) + (*q >= 0xF0 && *q < 0xF8 ? 1 : 0);
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const outEnd = out + units;

    if (!decodeUtf8Run(p, end, out, outEnd) || p != end || out != outEnd)
        return std::nullopt;  // out != outEnd cannot happen for input that decoded without error
    return text;
}

std::optional<QString> readUtf8Strict(QIODevice& device, bool& readFailed)
{
    readFailed = false;
    constexpr qsizetype kBlock = qsizetype(1) << 20;
    // A block, and up to three bytes of a sequence cut at the end of the one before.
    std::vector<unsigned char> buffer(std::size_t(kBlock) + 4);
    QString text;
    // Units never outnumber bytes; the pages of the part left unused are never touched.
    text.reserve(qsizetype(std::max<qint64>(device.size(), 0)));
    qsizetype kept = 0;
    bool started = false;
    auto decode = [&](qsizetype n, bool last) {
        const unsigned char* p = buffer.data();
        const unsigned char* const end = p + n;
        if (!started) {
            // A byte-order mark counts only at the very start.
            if (n < 3 && !last) {
                kept = n;
                return true;
            }
            started = true;
            if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
                p += 3;
        }
        const qsizetype before = text.size();
        text.resize(before + (end - p));
        char16_t* const first = reinterpret_cast<char16_t*>(text.data());
        char16_t* out = first + before;
        const bool valid = decodeUtf8Run(p, end, out, out + (end - p));
        text.resize(out - first);
        kept = end - p;
        std::memmove(buffer.data(), p, std::size_t(kept));
        return valid && (!last || kept == 0);
    };
    bool valid = true;
    for (;;) {
        const qint64 got = device.read(reinterpret_cast<char*>(buffer.data() + kept), kBlock);
        if (got < 0) {
            readFailed = true;
            return std::nullopt;
        }
        if (got == 0)
            break;
        // Past an invalid sequence the rest is still read: a read error is the one reported.
        if (valid)
            valid = decode(kept + qsizetype(got), false);
        if (!valid)
            kept = 0;  // nothing is carried past an invalid sequence: the next block reads whole into the buffer
    }
    if (!valid || !decode(kept, true))
        return std::nullopt;
    return text;
}

QString decodeUtf16(const QByteArray& bytes, Bom bom)
{
    const auto encoding = bom == Bom::Utf16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const qsizetype skip = bomLength(bom);
    const qsizetype even = (bytes.size() - skip) & ~qsizetype(1);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip, even));
    // The decoder passes unpaired surrogates through; they would turn into "?" on the next save, so
    // they show as U+FFFD from the start, as invalid UTF-8 does.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeAnsi(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeAnsiTo(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                 reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QString decodeAnsiOrBom(const QByteArray& bytes)
{
    switch (const Bom bom = detectBom(bytes)) {
    case Bom::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(3));
    }
    case Bom::Utf16LE:
    case Bom::Utf16BE: return decodeUtf16(bytes, bom);
    case Bom::None: break;
    }
    return decodeAnsi(bytes);
}

QByteArray encodeAnsi(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto& reverse = cp1251Reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out[i] = char(u);
            continue;
        }
        const auto it = reverse.find(u);
        out[i] = it == reverse.end() ? '?' : it->second;
    }
    return bytes;
}

QByteArray encodeUtf8(const QString& text, bool withBom)
{
    const qsizetype mark = withBom ? 3 : 0;
    QByteArray bytes(mark + 3 * text.size() + 16, Qt::Uninitialized);
    std::memcpy(bytes.data(), "\xEF\xBB\xBF", std::size_t(mark));
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    bytes.truncate(mark + encodeUtf8To(units, units + text.size(), bytes.data() + mark));
    return bytes;
}

}  // namespace korvel
