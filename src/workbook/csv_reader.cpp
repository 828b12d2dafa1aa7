#include "workbook/csv_reader.h"

#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/user_file.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <bit>
#include <cmath>
#include <string>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

namespace {

// Reads the whole file in one encoding; false with `error` set when it cannot.
bool readWholeFile(const QString& FN, int EncodingIndex, QString& text, QString& error)
{
    UserFileReader file(FN);
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    if (EncodingIndex == 3) {
        // Decoded block by block: a big catalogue's bytes are never held whole beside its text.
        bool readFailed = false;
        std::optional<QString> decoded = readUtf8Strict(file, readFailed);
        if (!decoded) {
            error = readFailed ? file.errorString() : invalidUtf8Text();
            return false;
        }
        text = std::move(*decoded);
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (file.failed()) {
        error = file.errorString();
        return false;
    }
    text = decodeAnsiOrBom(bytes);
    return true;
}

// The first unit in [p, end) equal to `a`, `b` or `c`; `end` when there is none. Eight units at a time
// where SSE2 is there: most of a catalogue is plain cell text between these few units.
const char16_t* findAnyOf(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c)
{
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

int otherEncoding(int EncodingIndex)
{
    return EncodingIndex == 3 ? 2 : 3;
}

// Collects the cells of one grid row in one buffer and hands the row to the grid in one piece.
class RowWriter {
public:
    RowWriter(StringGrid& grid, const QString& container)
        : grid_(grid), container_(container), doubled_(container + container)
    {
    }

    // `mayHoldDoubled` false: the value is known to hold no doubled container.
    void store(int X, int Y, QStringView value, bool mayHoldDoubled)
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

    // The highest row handed to the grid so far (0 before the first).
    int lastFlushed() const { return lastFlushed_; }

    void flush()
    {
        if (row_ < 0)
            return;
        lastFlushed_ = std::max(lastFlushed_, row_);
        // An exact-size copy: the reused buffer's spare capacity stays here.
        grid_.setRowData(row_, QString(reinterpret_cast<const QChar*>(text_.data()), qsizetype(text_.size())),
                         std::vector<std::uint32_t>(ends_.begin(), ends_.end()));
        row_ = -1;
    }

private:
    void append(QStringView value) { text_.append(value.utf16(), std::size_t(value.size())); }

    void start(int Y)
    {
        row_ = Y;
        text_.clear();
        ends_.clear();
        // Rows the parse appended are numbered here rather than one cell write each.
        const QStringView number = grid_.cellView(0, Y);
        if (number.isEmpty())
            appendNumber(Y);
        else
            append(number);
        ends_.push_back(std::uint32_t(text_.size()));
    }

    void appendNumber(int value)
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

    // Every doubled container becomes one, left to right.
    void appendUndoubled(QStringView value)
    {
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

    StringGrid& grid_;
    const QString container_;
    const QString doubled_;
    std::u16string text_;
    std::vector<std::uint32_t> ends_;
    int row_ = -1;
    int lastFlushed_ = 0;
};

// The shared read and parse of both loaders. `complete` is false when the user stopped the parse.
bool readAndParse(const QString& FN, int EncodingIndex, const QString& Separator, const QString& Container,
                  StringGrid& SG, bool tableFile, QString& colorText, bool& complete)
{
    complete = false;
    ClearGrid(SG, 33, 33);
    QString text, error;
    LoadFileToStrSL(FN, EncodingIndex, text, error);
    if (!error.isEmpty()) {
        host().message(QStringLiteral("Ошибка открытия файла ") + FN + QStringLiteral(" (") + error
                       + QStringLiteral(")!"));
        return false;
    }
    if (tableFile)
        text = GETKORVELFileMetaData(text, colorText);
    complete = LoadCSVStringToStringGridTable(text, Separator, Container, SG);
    return true;
}

// readAndParse, with running out of memory reported as an open error instead of raised.
bool readAndParseGuarded(const QString& FN, int EncodingIndex, const QString& Separator, const QString& Container,
                         StringGrid& SG, bool tableFile, QString& colorText, bool& complete)
{
    try {
        return readAndParse(FN, EncodingIndex, Separator, Container, SG, tableFile, colorText, complete);
    } catch (const std::bad_alloc&) {
        host().closeProgress();
        host().message(QStringLiteral("Ошибка открытия файла ") + FN + QStringLiteral(" (") + outOfMemoryText()
                       + QStringLiteral(")!"));
        return false;
    }
}

}  // namespace

void normaliseLineBreaks(QString& text)
{
    const QStringView view(text);
    const qsizetype n = view.size();
    // A lone break is a LF the search reaches (a CR LF pair is stepped over whole) or a CR with no LF
    // after it.
    const char16_t* p = view.utf16();
    const char16_t* const end = p + n;
    bool lone = false;
    while (!lone && (p = findAnyOf(p, end, u'\r', u'\n', u'\n')) != end) {
        lone = *p == u'\n' || p + 1 == end || p[1] != u'\n';
        if (!lone)
            p += 2;
    }
    const bool clean = !lone;
    if (!clean) {
        QString out;
        out.reserve(n + n / 16 + 2);
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = view[i];
            if (c != u'\r' && c != u'\n')
                continue;
            out.append(view.mid(start, i - start));
            out.append(u"\r\n");
            if (c == u'\r' && i + 1 < n && view[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        out.append(view.mid(start));
        text = std::move(out);
    }
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text.append(u"\r\n");
}

void LoadFileToStrSL(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText)
{
    // A folder, a pipe or a device is none the better in another encoding: no retry, no second word.
    ResStr.clear();
    if (QFileInfo::exists(FN) && !(ErrorText = regularFileProblem(FN)).isEmpty())
        return;
    int encoding = EncodingIndex;
    bool read = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ResStr.clear();
        ErrorText.clear();
        if (readWholeFile(FN, encoding, ResStr, ErrorText)) {
            read = true;
        } else {
            ResStr.clear();
            host().message(QStringLiteral("Ошибка чтения файла: ") + ErrorText
                           + QStringLiteral("\r\nЗапуск повторной попытки загрузки с кодировкой ANSI!"));
        }
        normaliseLineBreaks(ResStr);
        if (!ResStr.isEmpty())
            return;
        encoding = otherEncoding(encoding);
    }
    // A file read as empty text (a byte-order mark alone) is no error, whatever the other encoding said.
    if (read)
        ErrorText.clear();
}

void LoadFileToStr(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText)
{
    int encoding = EncodingIndex;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ResStr.clear();
        ErrorText.clear();
        if (std::optional<QByteArray> read = readUserFile(FN, ErrorText); read) {
            QByteArray& bytes = *read;
            if (encoding == 3 && detectBom(bytes) == Bom::Utf8)
                bytes.remove(0, 3);
            qsizetype start = 0;
            const qsizetype n = bytes.size();
            auto takeLine = [&](qsizetype end) {
                const QByteArray line = bytes.mid(start, end - start);
                QString decoded;
                if (encoding == 3) {
                    std::optional<QString> utf8 = decodeUtf8Strict(line);
                    if (!utf8) {
                        ErrorText = invalidUtf8Text();
                        return;
                    }
                    decoded = std::move(*utf8);
                } else {
                    decoded = decodeAnsi(line);
                }
                if (ResStr.isEmpty())
                    ResStr = decoded;
                else
                    ResStr += QStringLiteral("\r\n") + decoded;
            };
            for (qsizetype i = 0; i < n; ++i) {
                const char c = bytes[i];
                if (c != '\r' && c != '\n')
                    continue;
                takeLine(i);
                if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                    ++i;
                start = i + 1;
            }
            if (start < n)
                takeLine(n);
        }
        if (!ResStr.isEmpty())
            return;
        encoding = otherEncoding(encoding);
    }
}

bool TryReadUTF8(const QString& FN)
{
    UserFileReader file(FN);
    if (!file.open())
        return false;
    // 100 characters take at most 400 bytes; feed them one by one to stop after the 100th character.
    const QByteArray head = file.read(400);
    QStringDecoder decoder(QStringConverter::Utf8);
    qsizetype characters = 0;
    for (qsizetype i = 0; i < head.size() && characters < 100; ++i) {
        const QString part = decoder.decode(QByteArrayView(head).sliced(i, 1));
        characters += part.size();
        if (decoder.hasError())
            return false;
    }
    return true;
}

bool LoadCSVStringToStringGridTable(const QString& Str, const QString& Separator, const QString& Container,
                                    StringGrid& SG)
{
    const QString S = Separator.isEmpty() ? QStringLiteral(";") : Separator;
    const QString& C = Container;
    const QString CC = C + C;
    const QStringView T(Str);
    const qsizetype N = T.size();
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

    host().setProgress(0);
    host().showProgress();
    RowWriter rows(SG, C);
    const int initialRows = SG.rowCount();
    GridUpdate update(SG);

    int X = 1, Y = 1;
    qsizetype i = 0, SS = 0;
    QStringView V;
    qsizetype nextPump = 1199;
    // A doubled container can only stand in a value whose container scan skipped one, or after a
    // container that never closed.
    bool doubledInValue = false, unclosedSeen = false;
    bool tooManyColumns = false;
    auto store = [&](QStringView value) {
        rows.store(X, Y, value, doubledInValue || unclosedSeen);
        doubledInValue = false;
    };
    auto pending = [&] { return V.isEmpty() ? T.mid(SS, std::max<qsizetype>(0, i - SS)) : V; };

    while (i < N && !t_MainGaugeStop) {
        if (i >= nextPump) {
            host().setProgress(int(std::nearbyint(double(i + 1) / double(N) * 100.0)));
            host().pump();
            nextPump = ((i + 1) / 1200 + 1) * 1200 - 1;
        }
        const QChar ch = T[i];
        if (ch != s0 && ch != u'\r' && (!hasC || ch != c0) && i != N - 1) {
            // Plain text up to the next unit worth a look, the next progress step or the last unit.
            const qsizetype limit = std::min(nextPump, N - 1);
            const char16_t* const t = T.utf16();
            i = findAnyOf(t + i + 1, t + limit, s0.unicode(), u'\r', hasC ? c0.unicode() : u'\r') - t;
            continue;
        }
        if (T[i] == s0 && (sl == 1 || startsAt(i, S))) {
            if (X >= kMaxGridColumns) {
                tooManyColumns = true;
                break;
            }
            if (X >= SG.colCount() - 1) {
                SG.setColCount(SG.colCount() + 1);
                SG.setCell(SG.colCount() - 1, 0, QString::number(SG.colCount() - 1));
            }
            store(pending());
            V = {};
            SS = i + sl;
            i += sl - 1;
            ++X;
        }
        if (T[i] == u'\r' && i + 1 < N && T[i + 1] == u'\n') {
            if (Y > SG.rowCount() - 3) {
                SG.setRowCount(SG.rowCount() + 1);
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
                doubledInValue = skipped;
            else
                unclosedSeen = true;
        }
        if (i == N - 1) {
            if (V.isEmpty())
                V = T.mid(SS, std::max<qsizetype>(0, N - SS));
            store(V);
        }
        ++i;
    }
    const bool complete = i >= N && !tooManyColumns;
    rows.flush();
    // Appended rows that received no cell still get their number.
    for (int r = std::max(rows.lastFlushed() + 1, initialRows); r < SG.rowCount(); ++r)
        SG.setCell(0, r, QString::number(r));
    host().closeProgress();
    if (tooManyColumns)
        host().message(QStringLiteral("Таблица загружена не полностью: в строке %1 больше %2 столбцов.")
                           .arg(Y)
                           .arg(kMaxGridColumns));
    return complete;
}

bool LoadCSVFileToStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                             const QString& Container, StringGrid& SG)
{
    Sheets& model = sheets();
    const int index = model.indexOfGrid(&SG);
    QString colorText;
    bool complete = false;
    if (!readAndParseGuarded(FN, EncodingIndex, Separator, Container, SG, IsKORVELFile(FN), colorText, complete))
        return false;
    if (!complete) {
        // A part of the file must never be saved over the whole of it: the sheet stays unnamed.
        model.markChanged(index);
        return false;
    }
    model.bindFile(index, FN);
    model.data(index).IsBlank = QStringLiteral("0");
    if (!colorText.isEmpty())
        model.StrToColorArray(index, colorText);
    return true;
}

bool LoadCSVFileToaStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                              const QString& Container, StringGrid& SG)
{
    QString colorText;
    bool complete = false;
    if (!readAndParseGuarded(FN, EncodingIndex, Separator, Container, SG, false, colorText, complete))
        return false;
    return complete;
}

bool IsKORVELFile(const QString& FN)
{
    return FN.endsWith(QStringLiteral(".korv"));
}

QString GETKORVELFileMetaData(const QString& Str, QString& ColorArrayStr)
{
    ColorArrayStr.clear();
    static const QString open = QStringLiteral("[KORVELFILEDATA]");
    static const QString close = QStringLiteral("[/KORVELFILEDATA]");
    const qsizetype p1 = Str.indexOf(open);
    if (p1 < 0)
        return Str;
    const qsizetype p2 = Str.indexOf(close);
    if (p2 < 0 || p1 >= p2)
        return Str;
    const QString inner = Str.mid(p1 + open.size(), p2 - p1 - open.size());
    QString rest = Str;
    rest.remove(p1, p2 + close.size() - p1);
    const qsizetype c1 = inner.indexOf(QStringLiteral("[COLORARRAY]"));
    const qsizetype c2 = inner.indexOf(QStringLiteral("[/COLORARRAY]"));
    if (c1 >= 0 && c2 >= 0 && c1 < c2)
        ColorArrayStr = inner.mid(c1 + 12, c2 - c1 - 12);
    return rest;
}

}  // namespace korvel
