#include "workbook/csv_parser.h"

#include "workbook/host.h"
#include "workbook/string_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace korvel {

void reportTooManyColumns(int row)
{
    host().message(QStringLiteral("Таблица загружена не полностью: в строке %1 больше %2 столбцов.")
                       .arg(row)
                       .arg(kMaxGridColumns));
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Bytes 2k and 2k + 1 of the mask are set where unit k of the sixteen at `p` is `a`, `b` or `c`.
__attribute__((target("avx2"))) inline unsigned matches16(const char16_t* p, __m256i va, __m256i vb, __m256i vc)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return unsigned(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(v, va), _mm256_cmpeq_epi16(v, vb)), _mm256_cmpeq_epi16(v, vc))));
}

// findAnyOf sixteen units a step, for spans of at least sixteen.
__attribute__((target("avx2"))) const char16_t* findAnyOfAvx2(const char16_t* p, const char16_t* end, char16_t a,
                                                               char16_t b, char16_t c)
{
    const __m256i va = _mm256_set1_epi16(short(a)), vb = _mm256_set1_epi16(short(b)), vc = _mm256_set1_epi16(short(c));
    for (; end - p > 16; p += 16) {
        if (const unsigned mask = matches16(p, va, vb, vc); mask != 0)
            return p + std::countr_zero(mask) / 2;
    }
    // The last step ends at `end`; the units it sees again held no match.
    p = end - 16;
    const unsigned mask = matches16(p, va, vb, vc);
    return mask != 0 ? p + std::countr_zero(mask) / 2 : end;
}

}  // namespace
#endif

const char16_t* findAnyOf(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c)
{
    // Many units at a time where the processor allows: most of a catalogue is plain cell text between
    // these few units.
#if defined(__x86_64__) || defined(__i386__)
    if (kHasAvx2 && end - p >= 16)
        return findAnyOfAvx2(p, end, a, b, c);
#endif
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b)), vc = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)), _mm_cmpeq_epi16(v, vc));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hit)); mask != 0)
            return p + std::countr_zero(mask) / 2;
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b || *p == c)
            return p;
    }
    return end;
}

CsvGridParser::RowWriter::RowWriter(StringGrid* grid, std::vector<ParsedRows::Row>* collected,
                                    const QString& container)
    : grid_(grid), collected_(collected), container_(container), doubled_(container + container)
{
}

void CsvGridParser::RowWriter::store(int X, int Y, QStringView value, bool mayHoldDoubled)
{
    if (Y != row_) {
        flush();
        start(Y);
    }
    // Cells arrive left to right; pad a gap, if any, with empty cells.
    while (ends_.size() < std::size_t(X))
        ends_.push_back(std::uint32_t(text_.size()));
    if (ends_.size() > std::size_t(X))
        return;
    if (mayHoldDoubled && !container_.isEmpty())
        appendUndoubled(value);
    else
        append(value);
    ends_.push_back(std::uint32_t(text_.size()));
}

void CsvGridParser::RowWriter::flush()
{
    if (row_ < 0)
        return;
    lastFlushed_ = std::max(lastFlushed_, row_);
    // An exact-size copy: the reused buffers' spare capacity stays here.
    StringGrid::RowData cells(QStringView(text_.data(), qsizetype(text_.size())), ends_.data(), ends_.size(), arena_);
    if (grid_)
        grid_->setRowData(row_, std::move(cells));
    else
        collected_->push_back({row_, std::move(cells)});
    row_ = -1;
}

void CsvGridParser::RowWriter::start(int Y)
{
    row_ = Y;
    text_.clear();
    ends_.clear();
    // Rows the parse appended are numbered here rather than one cell write each.
    const CellText number = grid_ ? grid_->cellView(0, Y) : CellText();
    if (number.isEmpty())
        appendNumber(Y);
    else
        number.visit([this](auto text) { append(text); });
    ends_.push_back(std::uint32_t(text_.size()));
}

void CsvGridParser::RowWriter::appendNumber(int value)
{
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        text_.push_back(digits[--n]);
}

void CsvGridParser::RowWriter::appendUndoubled(QStringView value)
{
    // Every doubled container becomes one, left to right.
    if (container_.size() == 1) {
        const char16_t c = container_[0].unicode();
        const char16_t* from = value.utf16();
        const char16_t* const end = from + value.size();
        for (const char16_t* p = from; (p = findAnyOf(p, end, c, c, c)) != end; ++p) {
            if (p + 1 != end && p[1] == c) {
                text_.append(from, std::size_t(p + 1 - from));
                ++p;  // the second of the two is dropped
                from = p + 1;
            }
        }
        text_.append(from, std::size_t(end - from));
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = value.indexOf(doubled_, from);
        if (at < 0) {
            append(value.mid(from));
            return;
        }
        append(value.mid(from, at - from));
        append(container_);
        from = at + doubled_.size();
    }
}

CsvGridParser::CsvGridParser(StringGrid& grid, const QString& separator, const QString& container)
    : SG(&grid),
      S(separator.isEmpty() ? QStringLiteral(";") : separator),
      C(container),
      CC(container + container),
      rows_(&grid, nullptr, container),
      initialRows_(grid.rowCount()),
      firstRow_(1)
{
}

CsvGridParser::CsvGridParser(const QString& separator, const QString& container, int firstRow)
    : SG(nullptr),
      S(separator.isEmpty() ? QStringLiteral(";") : separator),
      C(container),
      CC(container + container),
      rows_(nullptr, &collected_, container),
      initialRows_(0),
      firstRow_(firstRow),
      Y(firstRow),
      nextPump_(std::numeric_limits<qsizetype>::max())
{
}

ParsedRows CsvGridParser::takeRows()
{
    rows_.flush();
    ParsedRows piece;
    piece.rows = std::move(collected_);
    piece.firstRow = firstRow_;
    piece.rowEnds = Y - firstRow_;
    piece.widestX = widestX_;
    piece.tooWideRow = tooWideRow_;
    piece.units = base_;
    return piece;
}

void CsvGridParser::apply(ParsedRows&& piece)
{
    // The sizes the grid would have grown to, one row or column at a time, over this piece.
    while (piece.widestX > 0 && piece.widestX >= SG->colCount() - 1) {
        SG->setColCount(SG->colCount() + 1);
        SG->setCell(SG->colCount() - 1, 0, QString::number(SG->colCount() - 1));
    }
    const int endRow = piece.firstRow + piece.rowEnds;
    if (piece.rowEnds > 0 && SG->rowCount() < endRow + 2)
        SG->setRowCount(endRow + 2);
    rows_.flush();
    // A few rows ahead: each row's block was written on another core and is read here first.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < piece.rows.size(); ++k) {
        if (k + kAhead < piece.rows.size())
            piece.rows[k + kAhead].cells.prefetch();
        ParsedRows::Row& row = piece.rows[k];
        SG->setRowData(row.Y, std::move(row.cells));
        rows_.setLastFlushed(row.Y);
    }
    X = 1;
    Y = endRow;
    base_ += piece.units;
    if (piece.tooWideRow != 0 && tooWideRow_ == 0)
        tooWideRow_ = piece.tooWideRow;
}

bool CsvGridParser::parse(QStringView T, bool last, qsizetype total)
{
    const qsizetype N = T.size();
    // The unit where the text ends; a piece cut between rows has none.
    const qsizetype endIndex = last ? N - 1 : N;
    const qsizetype sl = S.size(), cl = C.size();
    const QChar s0 = S[0];
    const bool hasC = cl > 0;
    const QChar c0 = hasC ? C[0] : QChar();
    auto startsAt = [&](qsizetype pos, QStringView what) {
        if (pos + what.size() > N)
            return false;
        for (qsizetype k = 0; k < what.size(); ++k) {
            if (T[pos + k] != what[k])
                return false;
        }
        return true;
    };

    qsizetype i = 0, SS = 0;
    QStringView V;
    auto store = [&](QStringView value) {
        rows_.store(X, Y, value, doubledInValue_ || unclosedSeen_);
        doubledInValue_ = false;
    };
    auto pending = [&] { return V.isEmpty() ? T.mid(SS, std::max<qsizetype>(0, i - SS)) : V; };

    // A collecting parser never stops: it runs while the thread that shows the progress waits.
    while (i < N && !(SG && t_MainGaugeStop)) {
        if (base_ + i >= nextPump_) {
            host().setProgress(
                std::min(100, int(std::nearbyint(double(base_ + i + 1) / double(std::max(total, base_ + N)) * 100.0))));
            host().pump();
            nextPump_ = ((base_ + i + 1) / 1200 + 1) * 1200 - 1;
        }
        const QChar ch = T[i];
        if (ch != s0 && ch != u'\r' && (!hasC || ch != c0) && i != endIndex) {
            // Plain text up to the next unit worth a look, the next progress step or the end.
            const qsizetype limit = std::min(nextPump_ - base_, endIndex);
            const char16_t* const t = T.utf16();
            i = findAnyOf(t + i + 1, t + limit, s0.unicode(), u'\r', hasC ? c0.unicode() : u'\r') - t;
            continue;
        }
        if (T[i] == s0 && (sl == 1 || startsAt(i, S))) {
            if (X >= kMaxGridColumns) {
                tooWideRow_ = Y;
                break;
            }
            if (!SG) {
                widestX_ = std::max(widestX_, X);
            } else if (X >= SG->colCount() - 1) {
                SG->setColCount(SG->colCount() + 1);
                SG->setCell(SG->colCount() - 1, 0, QString::number(SG->colCount() - 1));
            }
            store(pending());
            V = {};
            SS = i + sl;
            i += sl - 1;
            ++X;
        }
        if (T[i] == u'\r' && i + 1 < N && T[i + 1] == u'\n') {
            if (SG && Y > SG->rowCount() - 3) {
                SG->setRowCount(SG->rowCount() + 1);
            }
            store(pending());
            SS = i + 2;
            V = {};
            ++i;
            X = 1;
            ++Y;
        }
        if (hasC && T[i] == c0 && startsAt(i, C)) {
            // The value runs to the next single container; doubled ones belong to it.
            qsizetype j = i + cl;
            bool closed = false, skipped = false;
            while (j < N) {
                j = findAnyOf(T.utf16() + j, T.utf16() + N, c0.unicode(), c0.unicode(), c0.unicode()) - T.utf16();
                if (j >= N)
                    break;
                if (startsAt(j, CC)) {
                    j += 2 * cl;
                    skipped = true;
                } else if (startsAt(j, C)) {
                    V = T.mid(i + cl, j - i - cl);
                    SS = j + cl;
                    i = j + cl - 1;
                    closed = true;
                    break;
                } else {
                    ++j;
                }
            }
            if (closed)
                doubledInValue_ = skipped;
            else
                unclosedSeen_ = true;
        }
        if (i == endIndex) {
            if (V.isEmpty())
                V = T.mid(SS, std::max<qsizetype>(0, N - SS));
            store(V);
        }
        ++i;
    }
    base_ += std::min(i, N);
    return i >= N && tooWideRow_ == 0;
}

void CsvGridParser::finish()
{
    rows_.flush();
    // Appended rows that received no cell still get their number.
    for (int r = std::max(rows_.lastFlushed() + 1, initialRows_); r < SG->rowCount(); ++r)
        SG->setCell(0, r, QString::number(r));
}

RowCutFinder::RowCutFinder(const QString& separator, const QString& container)
{
    const QString S = separator.isEmpty() ? QStringLiteral(";") : separator;
    auto lineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    works_ = S.size() == 1 && !lineBreak(S[0]) && container.size() <= 1
             && (container.isEmpty() || (!lineBreak(container[0]) && container[0] != S[0]));
    hasC_ = !container.isEmpty();
    c_ = hasC_ ? container[0].unicode() : 0;
}

qsizetype RowCutFinder::scan(QStringView text)
{
    // The parser opens a value at every container it meets outside one and closes it at the next single
    // container; a doubled one inside stays in the value.
    // The last unit stays unscanned: a cut always leaves some text for the last piece.
    const char16_t* const t = text.utf16();
    const qsizetype n = text.size() - 1;
    qsizetype cut = 0;
    qsizetype i = scanned_;
    while (i < n) {
        if (inside_) {
            const char16_t* p = findAnyOf(t + i, t + n, c_, c_, c_);
            i = p - t;
            if (i + 1 >= n)
                break;  // the next unit decides between a doubled and a closing container
            if (t[i + 1] == c_) {
                i += 2;
            } else {
                inside_ = false;
                ++i;
            }
            continue;
        }
        const char16_t* p = findAnyOf(t + i, t + n, u'\n', hasC_ ? c_ : u'\n', u'\n');
        i = p - t;
        if (i >= n)
            break;
        if (t[i] == u'\n') {
            if (i > 0 && t[i - 1] == u'\r')
                cut = i + 1;
        } else {
            inside_ = true;
        }
        ++i;
    }
    scanned_ = std::max<qsizetype>(0, std::min(i, n));
    return cut;
}

}  // namespace korvel
