#include "workbook/csv_stream_reader.h"

#include "workbook/csv_parser.h"
#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/huge_pages.h"
#include "workbook/parallel.h"
#include "workbook/string_grid.h"
#include "workbook/user_file.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace korvel {

namespace {

// Leaves the units a resize adds as they are: the decoder writes every unit that is kept, and filling
// a gigabyte of text with zeros first costs a tenth of the load.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using Units = std::vector<char16_t, UninitialisedAllocator<char16_t>>;

void append(Units& out, const char16_t* p, std::size_t n)
{
    out.insert(out.end(), p, p + n);
}

// Appends [p, end) to `out` with every lone CR or LF made CR LF. A CR at the very end stays out
// unless `final`: the next block may start with its LF. Returns the units taken.
qsizetype appendNormalised(Units& out, const char16_t* p, const char16_t* end, bool final)
{
    const char16_t* const begin = p;
    for (;;) {
        const char16_t* q = findAnyOf(p, end, u'\r', u'\n', u'\n');
        append(out, p, std::size_t(q - p));
        if (q == end)
            return end - begin;
        if (*q == u'\r' && q + 1 == end && !final)
            return q - begin;
        append(out, u"\r\n", 2);
        p = q + ((*q == u'\r' && q + 1 < end && q[1] == u'\n') ? 2 : 1);
    }
}

// Makes the units of `text` from `from` on normal, every lone CR or LF a CR LF; most blocks have none
// and stay as they are. A CR at the very end is taken out unless `final`: the next block may start
// with its LF. Returns whether it was taken out.
bool normaliseFrom(Units& text, std::size_t from, bool final)
{
    const char16_t* const t = text.data();
    const char16_t* const end = t + text.size();
    for (const char16_t* q = t + from; (q = findAnyOf(q, end, u'\r', u'\n', u'\n')) != end;) {
        if (*q == u'\r' && q + 1 != end && q[1] == u'\n') {
            q += 2;
            continue;
        }
        // A lone break: the rest is copied out and appended again, normalised.
        const Units rest(q, end);
        text.resize(std::size_t(q - t));
        return appendNormalised(text, rest.data(), rest.data() + rest.size(), final) < qsizetype(rest.size());
    }
    return false;
}

// The parser opens a value at every container outside one and closes it at the next single container,
// a doubled one staying inside; so a byte lies inside a container exactly when an odd number of
// containers stand before it. The row cuts are found by counting them 64 bytes a step, without a
// branch for each: bit k of a step's masks stands for its byte k.

// What a scan of the bytes has seen so far.
struct ScanState {
    bool inside = false;        // in a container after the bytes scanned
    std::size_t cut = 0;        // right after the last LF outside containers; 0 when none
    std::uint64_t rowEnds = 0;  // LF outside containers
    bool loneBreaks = false;    // a CR without its LF or a LF without its CR: the text needs mending
};

// Bit k is the parity of bits 0..k.
std::uint64_t prefixParity(std::uint64_t x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Takes the 64 bytes at `i` into `s`: `parity` is the prefix parity of their containers, `breaks` and
// `returns` their LF and CR; `returnBefore` and `breakAfter` tell the bytes on either side.
inline void takeStep(ScanState& s, std::size_t i, std::uint64_t parity, std::uint64_t breaks, std::uint64_t returns,
                     bool returnBefore, bool breakAfter)
{
    const std::uint64_t insideMask = parity ^ (s.inside ? ~0ULL : 0);
    if (const std::uint64_t outside = breaks & ~insideMask; outside != 0) {
        s.cut = i + std::size_t(64 - std::countl_zero(outside));
        s.rowEnds += std::uint64_t(std::popcount(outside));
    }
    const std::uint64_t returnsWithBreak = (breaks >> 1) | (std::uint64_t(breakAfter) << 63);
    const std::uint64_t breaksWithReturn = (returns << 1) | std::uint64_t(returnBefore);
    s.loneBreaks = s.loneBreaks || (returns & ~returnsWithBreak) != 0 || (breaks & ~breaksWithReturn) != 0;
    s.inside = (insideMask >> 63) != 0;
}

// Scans the 64-byte steps of t[i, n) into `s`, the containers `c` counted only when `containerMask` is
// all ones, and leaves i at the first byte not scanned. t[n] must be readable.
void scanSteps(const unsigned char* t, std::size_t& i, std::size_t n, unsigned char c, std::uint64_t containerMask,
               ScanState& s)
{
    for (; i + 64 <= n; i += 64) {
        std::uint64_t containers = 0, breaks = 0, returns = 0;
#if defined(__SSE2__)
        const __m128i vc = _mm_set1_epi8(char(c)), vn = _mm_set1_epi8('\n'), vr = _mm_set1_epi8('\r');
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 16 * k));
            containers |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vc))) & 0xFFFFU) << (16 * k);
            breaks |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vn))) & 0xFFFFU) << (16 * k);
            returns |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vr))) & 0xFFFFU) << (16 * k);
        }
#else
        for (int k = 0; k < 64; ++k) {
            containers |= std::uint64_t(t[i + k] == c) << k;
            breaks |= std::uint64_t(t[i + k] == '\n') << k;
            returns |= std::uint64_t(t[i + k] == '\r') << k;
        }
#endif
        takeStep(s, i, prefixParity(containers & containerMask), breaks, returns, i > 0 && t[i - 1] == '\r',
                 t[i + 64] == '\n');
    }
}

#if defined(__x86_64__)
const bool kHasAvx2Clmul =
    __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("popcnt");

// Bit k set where byte k of lo then hi is the byte of `v`.
__attribute__((target("avx2"))) inline std::uint64_t bytesEqual64(__m256i lo, __m256i hi, __m256i v)
{
    return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, v))))
           | std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, v)))) << 32;
}

// scanSteps with two loads a step and the parity in one carry-less multiplication.
__attribute__((target("avx2,pclmul,popcnt"))) void scanStepsAvx2(const unsigned char* t, std::size_t& i,
                                                                   std::size_t n, unsigned char c,
                                                                   std::uint64_t containerMask, ScanState& s)
{
    const __m256i vc = _mm256_set1_epi8(char(c)), vn = _mm256_set1_epi8('\n'), vr = _mm256_set1_epi8('\r');
    const __m128i ones = _mm_set1_epi8(-1);
    for (; i + 64 <= n; i += 64) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + 32));
        const std::uint64_t containers = bytesEqual64(lo, hi, vc) & containerMask;
        const __m128i parity = _mm_clmulepi64_si128(_mm_cvtsi64_si128(std::int64_t(containers)), ones, 0);
        takeStep(s, i, std::uint64_t(_mm_cvtsi128_si64(parity)), bytesEqual64(lo, hi, vn), bytesEqual64(lo, hi, vr),
                 i > 0 && t[i - 1] == '\r', t[i + 64] == '\n');
    }
}
#endif

// RowCutFinder on the bytes of the file, for a separator and container of one ASCII character: a cut
// right after a LF outside any container is one in the text too, where that LF ends a CR LF. Counts
// the row ends and notes whether any line break needs mending, on the way.
class ByteCutFinder {
public:
    // Scans from byte `from`, inside a container there when `inside`.
    explicit ByteCutFinder(const QString& container, std::size_t from = 0, bool inside = false)
        : hasC_(!container.isEmpty()),
          c_(hasC_ ? static_cast<unsigned char>(container[0].unicode()) : 0),
          scanned_(from)
    {
        state_.inside = inside;
    }

    // Scans t[0, n) on from where the last call stopped, t[n] being readable; the last cut found so far
    // (0 when none).
    std::size_t scan(const unsigned char* t, std::size_t n)
    {
        std::size_t i = scanned_;
        const std::uint64_t containerMask = hasC_ ? ~0ULL : 0;
#if defined(__x86_64__)
        if (kHasAvx2Clmul)
            scanStepsAvx2(t, i, n, c_, containerMask, state_);
        else
            scanSteps(t, i, n, c_, containerMask, state_);
#else
        scanSteps(t, i, n, c_, containerMask, state_);
#endif
        for (; i < n; ++i) {
            if (hasC_ && t[i] == c_) {
                state_.inside = !state_.inside;
            } else if (t[i] == '\n') {
                if (!state_.inside) {
                    state_.cut = i + 1;
                    ++state_.rowEnds;
                }
                state_.loneBreaks = state_.loneBreaks || i == 0 || t[i - 1] != '\r';
            } else if (t[i] == '\r') {
                state_.loneBreaks = state_.loneBreaks || t[i + 1] != '\n';
            }
        }
        scanned_ = n;
        return state_.cut;
    }

    const ScanState& state() const { return state_; }

private:
    bool hasC_;
    unsigned char c_;
    ScanState state_;
    std::size_t scanned_;
};

// Cuts the bytes into runs of whole rows on all threads: the regions of a batch are scanned side by
// side, each twice, as if it started outside a container and as if inside, and the regions are then joined
// in order, each taking the scan that matches how the region before it ended.
class ParallelCutFinder {
public:
    ParallelCutFinder(const QString& container, std::size_t from) : container_(container), scanned_(from) {}

    struct Cut {
        std::size_t at;
        int rowEnds;  // since the cut before
    };

    // Scans up to `count` regions of `regionBytes` from where the last call stopped, ending at `end`
    // at the latest (t[end] readable); the cuts found, in order, one at most a region.
    std::vector<Cut> scan(const unsigned char* t, std::size_t end, std::size_t count, std::size_t regionBytes)
    {
        std::vector<std::size_t> bounds{scanned_};
        while (bounds.size() <= count && bounds.back() < end)
            bounds.push_back(std::min(end, bounds.back() + regionBytes));
        std::vector<std::array<ScanState, 2>> regions(bounds.size() - 1);
        runInParallel(regions.size(), [&](std::size_t r) {
            for (const bool inside : {false, true}) {
                ByteCutFinder finder(container_, bounds[r], inside);
                finder.scan(t, bounds[r + 1]);
                regions[r][inside ? 1 : 0] = finder.state();
            }
        });
        std::vector<Cut> cuts;
        for (const auto& region : regions) {
            const ScanState& s = region[inside_];
            if (s.cut != 0)
                cuts.push_back({s.cut, int(s.rowEnds)});
            inside_ = s.inside;
            loneBreaks_ = loneBreaks_ || s.loneBreaks;
        }
        scanned_ = bounds.back();
        return cuts;
    }

    std::size_t scanned() const { return scanned_; }
    // Whether any line break scanned so far needs mending.
    bool loneBreaks() const { return loneBreaks_; }

private:
    const QString container_;
    std::size_t scanned_;
    bool inside_ = false;
    bool loneBreaks_ = false;
};

// Line breaks outside containers in normalised text that starts outside any.
int countRowEnds(const Units& text, const QString& container)
{
    const char16_t c = container.isEmpty() ? u'\n' : container[0].unicode();
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    int rows = 0;
    bool inside = false;
    for (; (p = findAnyOf(p, end, u'\n', c, c)) != end; ++p) {
        if (*p == u'\n')
            rows += inside ? 0 : 1;
        else if (inside && p + 1 != end && p[1] == c)
            ++p;
        else
            inside = !inside;
    }
    return rows;
}

// A run of whole rows of the file, decoded and parsed on a thread of its own.
struct FilePiece {
    FilePiece(const unsigned char* first, std::size_t length) : begin(first), size(length) {}

    const unsigned char* begin;
    std::size_t size;
    Units text;
    int rowEnds = 0;
    bool valid = true;
    ParsedRows rows;
};

// The piece's text with every line break made CR LF (`clean`: the bytes hold none to mend); false for
// an invalid sequence.
bool decodePiece(FilePiece& piece, bool utf8, bool clean)
{
    piece.text.resize(piece.size);
    const unsigned char* p = piece.begin;
    const unsigned char* const end = p + piece.size;
    char16_t* out = piece.text.data();
    if (utf8) {
        if (!decodeUtf8Prefix(p, end, out) || p != end)
            return false;
    } else {
        decodeAnsiTo(p, end - p, out);
        out += end - p;
    }
    piece.text.resize(std::size_t(out - piece.text.data()));
    if (!clean)
        normaliseFrom(piece.text, 0, true);
    return true;
}

// Whether the grid is as the loader leaves it before the parse: every row numbered by its index.
bool numberedByIndex(const StringGrid& SG)
{
    for (int r = 1; r < SG.rowCount(); ++r) {
        if (SG.cellView(0, r) != QString::number(r))
            return false;
    }
    return true;
}

QStringView textOf(const Units& text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}

// streamCsvFileToGrid on the file mapped into memory at `bytes` (at least two bytes): it is cut into
// runs of whole rows of about `blockBytes`; on one thread each run is decoded and parsed into the grid
// in turn, on more each run is decoded and parsed on a thread of its own and the rows handed to the
// grid in order. The text after the last cut is parsed here, as the block loader does.
StreamedLoad streamMappedFile(const unsigned char* bytes, std::size_t size, bool utf8, const QString& Separator,
                              const QString& Container, StringGrid& SG, std::size_t blockBytes)
{
    // A file of one block is parsed faster than it is handed to other threads.
    const std::size_t threads = size > blockBytes ? std::size_t(workerThreads()) : 1;
    const bool utf8Mark = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const bool utf16Mark = size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    if (!utf8 && (utf8Mark || utf16Mark))
        return StreamedLoad::NotHandled;

    CsvGridParser parser(SG, Separator, Container);
    std::size_t start = utf8Mark ? 3 : 0;  // the first byte not yet in a piece
    ByteCutFinder cuts(Container, start);
    ParallelCutFinder parallelCuts(Container, start);
    std::vector<FilePiece> batch;
    // Each thread cuts its rows from pages of its own, huge where that pays: fresh memory is what a big
    // load spends most on.
    std::vector<HugePageArena> arenas(threads);
    parser.cutRowsFrom(&arenas[0]);
    host().setProgress(0);
    host().showProgress();
    GridUpdate update(SG);
    auto giveUp = [&] {
        host().closeProgress();
        return StreamedLoad::NotHandled;
    };
    // The text's expected length, for the progress the parser shows, from what the bytes so far gave.
    auto expectedUnits = [&](std::size_t units) {
        return qsizetype(double(parser.parsed() + qsizetype(units)) * double(size) / double(std::max<std::size_t>(start, 1)));
    };

    // The last byte is never scanned: a text ends in the piece parsed here.
    const std::size_t scanEnd = size - 1;
    for (std::size_t limit = start; limit < scanEnd;) {
        if (threads == 1) {
            limit = std::min(scanEnd, limit + blockBytes);
            if (const std::size_t cut = cuts.scan(bytes, limit); cut > start) {
                batch.emplace_back(bytes + start, cut - start);
                start = cut;
            }
        } else {
            for (const ParallelCutFinder::Cut& cut : parallelCuts.scan(bytes, scanEnd, threads, blockBytes)) {
                batch.emplace_back(bytes + start, cut.at - start);
                batch.back().rowEnds = cut.rowEnds;
                start = cut.at;
            }
            limit = parallelCuts.scanned();
        }
        if (batch.empty())
            continue;

        if (threads == 1) {
            FilePiece& piece = batch.front();
            if (!decodePiece(piece, utf8, !cuts.state().loneBreaks))
                return giveUp();
            parser.parse(textOf(piece.text), false, expectedUnits(piece.text.size()));
        } else {
            // Without line breaks to mend, the row ends counted in the bytes are those of the text, and
            // each piece is decoded and parsed in one go; otherwise they are counted in the mended text.
            const bool clean = !parallelCuts.loneBreaks();
            // The text buffers are taken here, from this thread's heap, which has them back for the next
            // batch; taken on the workers, they would stay spread over the heaps of threads gone.
            for (FilePiece& piece : batch)
                piece.text.reserve(piece.size);
            if (!clean) {
                runInParallel(batch.size(), [&](std::size_t k) {
                    FilePiece& piece = batch[k];
                    piece.valid = decodePiece(piece, utf8, false);
                    piece.rowEnds = piece.valid ? countRowEnds(piece.text, Container) : 0;
                });
            }
            std::vector<int> firstRows;
            for (std::size_t k = 0; k < batch.size(); ++k)
                firstRows.push_back(k == 0 ? parser.nextRow() : firstRows.back() + batch[k - 1].rowEnds);
            runInParallel(batch.size(), [&](std::size_t k) {
                FilePiece& piece = batch[k];
                if (clean)
                    piece.valid = decodePiece(piece, utf8, true);
                if (!piece.valid)
                    return;
                CsvGridParser pieceParser(Separator, Container, firstRows[k]);
                pieceParser.cutRowsFrom(&arenas[k]);
                pieceParser.parse(textOf(piece.text), false, 0);
                Units().swap(piece.text);
                piece.rows = pieceParser.takeRows();
            });
            if (!std::all_of(batch.begin(), batch.end(), [](const FilePiece& piece) { return piece.valid; }))
                return giveUp();
            for (FilePiece& piece : batch) {
                parser.apply(std::move(piece.rows));
                if (parser.tooWideRow() != 0)
                    break;  // the rows after a row too wide are not loaded
            }
        }
        batch.clear();
        // The pages read so far leave the process's memory (the system keeps them cached).
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        madvise(const_cast<unsigned char*>(bytes), start / page * page, MADV_DONTNEED);
        host().setProgress(int(std::nearbyint(double(start) / double(size) * 100.0)));
        host().pump();
        if (t_MainGaugeStop || parser.tooWideRow() != 0) {
            parser.finish();
            host().closeProgress();
            if (parser.tooWideRow() != 0)
                reportTooManyColumns(parser.tooWideRow());
            return StreamedLoad::Stopped;
        }
    }

    FilePiece tail(bytes + start, size - start);
    if (!decodePiece(tail, utf8, false) || (tail.text.empty() && parser.parsed() == 0))
        return giveUp();
    if (!tail.text.empty() && tail.text.back() != u'\n')
        append(tail.text, u"\r\n", 2);
    const bool complete = parser.parse(textOf(tail.text), true, parser.parsed() + qsizetype(tail.text.size()));
    parser.finish();
    host().closeProgress();
    if (parser.tooWideRow() != 0)
        reportTooManyColumns(parser.tooWideRow());
#if defined(__GLIBC__)
    // The workers' blocks went back to their threads' malloc arenas, which keep them; the grid is
    // what should stay.
    if (threads > 1)
        malloc_trim(0);
#endif
    return complete ? StreamedLoad::Done : StreamedLoad::Stopped;
}

}  // namespace

StreamedLoad streamCsvFileToGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                                 const QString& Container, StringGrid& SG, std::size_t blockBytes)
{
    // Anything but a regular file goes to the whole-text reader, which refuses it with a message.
    if (!regularFileProblem(FN).isEmpty())
        return StreamedLoad::NotHandled;
    QFile file(FN);
    if (!file.open(QIODevice::ReadOnly))
        return StreamedLoad::NotHandled;
    const bool utf8 = EncodingIndex == 3;
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    // Rows can be cut in the bytes when the separator and the container are ASCII; the file is then
    // read from the system's cache where it lies, without a copy.
    auto ascii = [](const QString& text) { return text.size() <= 1 && (text.isEmpty() || text[0].unicode() < 0x80); };
    if (file.size() >= 2 && RowCutFinder(Separator, Container).works() && ascii(Separator) && ascii(Container)
        && numberedByIndex(SG)) {
        if (const unsigned char* bytes = file.map(0, file.size()))
            return streamMappedFile(bytes, std::size_t(file.size()), utf8, Separator, Container, SG, blockBytes);
    }
    const double fileSize = double(std::max<qint64>(file.size(), 1));

    // Bytes read and not decoded yet (a sequence cut at the end of a block), a CR decoded but held back
    // (its LF may follow), and normalised text not yet parsed.
    std::vector<unsigned char> bytes(blockBytes + 4);
    std::size_t kept = 0;
    bool heldCR = false;
    Units text;
    qint64 bytesRead = 0;
    bool first = true, anyText = false;

    CsvGridParser parser(SG, Separator, Container);
    HugePageArena arena;
    parser.cutRowsFrom(&arena);
    RowCutFinder cuts(Separator, Container);
    host().setProgress(0);
    host().showProgress();
    GridUpdate update(SG);
    auto expectedTotal = [&] {
        return qsizetype(double(parser.parsed() + qsizetype(text.size())) * fileSize / double(std::max<qint64>(bytesRead, 1)));
    };
    auto giveUp = [&] {
        host().closeProgress();
        return StreamedLoad::NotHandled;
    };

    for (;;) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + kept), qint64(blockBytes));
        if (got < 0)
            return giveUp();
        const bool final = got == 0;
        bytesRead += got;
        const unsigned char* p = bytes.data();
        const unsigned char* const end = p + kept + std::size_t(got);
        if (first) {
            // A byte-order mark counts only at the very start.
            if (end - p < 3 && !final) {
                kept = std::size_t(end - p);
                continue;
            }
            first = false;
            const bool utf8Mark = end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
            const bool utf16Mark = end - p >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
            if (!utf8 && (utf8Mark || utf16Mark))
                return giveUp();
            if (utf8Mark)
                p += 3;
        }

        const std::size_t before = text.size();
        text.resize(before + (heldCR ? 1 : 0) + std::size_t(end - p));
        char16_t* out = text.data() + before;
        if (heldCR)
            *out++ = u'\r';
        if (utf8) {
            if (!decodeUtf8Prefix(p, end, out) || (final && p != end))
                return giveUp();
        } else {
            decodeAnsiTo(p, end - p, out);
            out += end - p;
            p = end;
        }
        kept = std::size_t(end - p);
        std::memmove(bytes.data(), p, kept);

        text.resize(std::size_t(out - text.data()));
        heldCR = normaliseFrom(text, before, final);
        anyText = anyText || !text.empty();

        if (final)
            break;
        if (!cuts.works())
            continue;
        if (const qsizetype cut = cuts.scan(textOf(text)); cut > 0) {
            if (!parser.parse(QStringView(text.data(), cut), false, expectedTotal())) {
                parser.finish();
                host().closeProgress();
                if (parser.tooWideRow() != 0)
                    reportTooManyColumns(parser.tooWideRow());
                return StreamedLoad::Stopped;
            }
            text.erase(text.begin(), text.begin() + cut);
            cuts.dropFront(cut);
        }
    }
    if (!anyText)
        return giveUp();
    if (!text.empty() && text.back() != u'\n')
        append(text, u"\r\n", 2);
    const bool complete = parser.parse(textOf(text), true, parser.parsed() + qsizetype(text.size()));
    parser.finish();
    host().closeProgress();
    if (parser.tooWideRow() != 0)
        reportTooManyColumns(parser.tooWideRow());
    return complete ? StreamedLoad::Done : StreamedLoad::Stopped;
}

}  // namespace korvel
