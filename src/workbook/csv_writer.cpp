#include "workbook/csv_writer.h"

#include "workbook/cp1251_text.h"
#include "workbook/csv_parser.h"
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/latin1_text.h"
#include "workbook/paths.h"
#include "workbook/run_pump.h"
#include "workbook/safe_file.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace korvel {

namespace {

// Text is encoded and written in pieces of about this many characters.
constexpr qsizetype kChunk = 1 << 20;

bool isBlankCell(CellText cell)
{
    return cell.visit([](auto text) { return isBlankText(text); });
}

bool isIntegerIdChar(QChar c)
{
    return isDigitChar(c) || c == u'_' || c == u'-' || c == u' ';
}

template <typename Text>
bool isIntegerIdValue(Text text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isIntegerIdChar(text[i]))
            return false;
    }
    return true;
}

// Which values "numbers without containers" writes bare: those of digits, spaces, "-" and "_" that
// read back as they are. A value like that never meets the usual separators and containers; one that
// starts with such a character (" ", "-", "_", a digit) might, so with it a value that holds it, or
// ends in its beginning (the reader would find it there), goes in containers.
class BareValues {
public:
    BareValues(bool on, const QString& separator, const QString& container)
        : on_(on),
          separator_(separator),
          container_(container),
          careful_(startsWithIntegerIdChar(separator) || startsWithIntegerIdChar(container))
    {
    }

    template <typename Text>
    bool operator()(Text value) const
    {
        return on_ && isIntegerIdValue(value) && (!careful_ || readsBack(text(value)));
    }

private:
    static bool startsWithIntegerIdChar(const QString& mark) { return !mark.isEmpty() && isIntegerIdChar(mark[0]); }
    static QString text(QStringView value) { return value.toString(); }
    static QString text(QLatin1StringView value) { return QString(value); }

    // No separator or container starts inside the value, whatever follows it.
    bool readsBack(const QString& value) const
    {
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QStringView rest = QStringView(value).mid(i);
            for (const QString& mark : {separator_, container_}) {
                if (!mark.isEmpty() && (rest.startsWith(mark) || QStringView(mark).startsWith(rest)))
                    return false;
            }
        }
        return true;
    }

    bool on_;
    QString separator_, container_;
    bool careful_;
};

bool holdsMark(QStringView value, QStringView mark)
{
    return mark.size() == 1 ? value.contains(mark[0]) : value.contains(mark);
}

bool holdsMark(QLatin1StringView value, QLatin1StringView mark)
{
    if (mark.size() == 1)
        return std::memchr(value.data(), mark[0].toLatin1(), std::size_t(value.size())) != nullptr;
    return value.contains(mark);
}

bool holdsMark(QLatin1StringView value, QStringView mark)
{
    return value.contains(mark);
}

// Collects the output text and encodes and writes it in pieces; remembers the first failure.
//
// UTF-16 text waits in a buffer and is encoded a piece at a time. When writing UTF-8 and `direct`,
// one-byte text (Latin-1, or Windows-1251 after setCp1251Bytes(true)) waits in a buffer of its own
// and is encoded in bulk, so a row held one byte a character is never widened cell by cell; one buffer
// waits at a time, the other is encoded when text of its form comes. Otherwise Latin-1 text is widened
// into the UTF-16 buffer.
class ChunkWriter {
public:
    ChunkWriter(SafeFileWriter& file, bool utf8, bool direct) : file_(file), utf8_(utf8), direct_(utf8 && direct) {}

    bool ok() const { return ok_; }
    bool direct() const { return direct_; }
    // The UTF-16 text waiting in the buffer.
    qsizetype size() const { return qsizetype(buffer_.size()); }

    ChunkWriter& operator<<(QStringView text)
    {
        if (!latin_.empty())
            encodeWaiting();
        buffer_.append(text.utf16(), std::size_t(text.size()));
        return *this;
    }

    // Whether the one-byte text that follows is Windows-1251 rather than Latin-1 (direct only).
    void setCp1251Bytes(bool cp1251)
    {
        if (cp1251 != cp1251_ && !latin_.empty())
            encodeWaiting();
        cp1251_ = cp1251;
    }

    ChunkWriter& operator<<(QLatin1StringView text)
    {
        const qsizetype n = text.size();
        if (direct_) {
            if (!buffer_.empty())
                encodeWaiting();
            latin_.append(text.data(), std::size_t(n));
        } else {
            const std::size_t at = buffer_.size();
            buffer_.resize(at + std::size_t(n));
            widenLatin1(text.data(), n, buffer_.data() + at);
        }
        return *this;
    }

    // `value` with every `container` in it doubled.
    template <typename Value, typename Mark>
    void appendDoubled(Value value, Mark container)
    {
        qsizetype from = 0;
        for (qsizetype at; (at = value.indexOf(container, from)) >= 0; from = at + container.size())
            *this << value.mid(from, at + container.size() - from) << container;
        *this << value.mid(from);
    }

    // Whether every line break from `from` on is a CR LF and the text does not end in one: a table
    // file's row then needs no mending.
    bool breaksClean(qsizetype from) const
    {
        const char16_t* p = buffer_.data() + from;
        const char16_t* const end = buffer_.data() + buffer_.size();
        while ((p = findAnyOf(p, end, u'\r', u'\n', u'\n')) != end) {
            if (*p == u'\n' || p + 2 >= end || p[1] != u'\n')
                return false;
            p += 2;
        }
        return true;
    }

    // The text from `from` on, taken out of the buffer.
    QString takeFrom(qsizetype from)
    {
        QString tail(reinterpret_cast<const QChar*>(buffer_.data() + from), size() - from);
        buffer_.resize(std::size_t(from));
        return tail;
    }

    void writeIfFull()
    {
        if (buffer_.size() + latin_.size() + used_ >= std::size_t(kChunk))
            writeOut();
    }

    void writeOut()
    {
        if (!ok_)
            return;
        if (utf8_) {
            encodeWaiting();
            if (used_ > 0)
                ok_ = file_.write(QByteArrayView(bytes_.data(), qsizetype(used_)));
        } else if (!buffer_.empty()) {
            ok_ = file_.write(encodeAnsi(QString(reinterpret_cast<const QChar*>(buffer_.data()), size())));
        }
        buffer_.clear();  // the buffers keep their capacity for the next piece
        used_ = 0;
    }

private:
    // Room for `n` more encoded bytes.
    char* room(std::size_t n)
    {
        if (used_ + n > bytes_.size())
            bytes_.resize(std::max(used_ + n, 2 * bytes_.size()));
        return bytes_.data() + used_;
    }

    // The waiting text encoded as UTF-8 after the bytes already encoded.
    void encodeWaiting()
    {
        if (!buffer_.empty()) {
            const char16_t* const text = buffer_.data();
            used_ += std::size_t(encodeUtf8To(text, text + buffer_.size(), room(3 * buffer_.size() + 16)));
            buffer_.clear();
        }
        if (!latin_.empty() && cp1251_) {
            // Widened and encoded a few thousand characters at a time, which stay in the processor's
            // cache between the two steps; both take many characters a step.
            char* out = room(3 * latin_.size() + 16);
            char16_t units[4096];
            for (std::size_t at = 0; at < latin_.size(); at += std::size(units)) {
                const std::size_t n = std::min(std::size(units), latin_.size() - at);
                widenCp1251(latin_.data() + at, qsizetype(n), units);
                out += encodeUtf8To(units, units + n, out);
            }
            used_ = std::size_t(out - bytes_.data());
            latin_.clear();
        } else if (!latin_.empty()) {
            const qsizetype n = qsizetype(latin_.size());
            used_ += std::size_t(encodeLatin1Utf8To(latin_.data(), n, room(2 * latin_.size())));
            latin_.clear();
        }
    }

    SafeFileWriter& file_;
    bool utf8_;
    bool direct_;
    bool cp1251_ = false;
    bool ok_ = true;
    std::u16string buffer_;
    std::string latin_;
    std::vector<char> bytes_;
    std::size_t used_ = 0;  // bytes of bytes_ encoded and not yet written
};

// One trimmed cell value, in its container unless `bare`.
template <typename Value, typename Mark>
void writeValue(ChunkWriter& out, Value value, Mark container, bool bare)
{
    if (bare || container.isEmpty()) {
        out << value;
    } else if (holdsMark(value, container)) {
        out << container;
        out.appendDoubled(value, container);
        out << container;
    } else {
        out << container << value << container;
    }
}

// The separator and the container in Latin-1, when both are: a Latin-1 row is then written without a
// UTF-16 piece between its cells; a Windows-1251 row too when both are ASCII, the same bytes there.
struct LatinMarks {
    LatinMarks(const QString& separator, const QString& container)
        : usable(isLatin1(separator) && isLatin1(container)),
          ascii(usable && isAscii(separator) && isAscii(container)),
          separator(separator.toLatin1()),
          container(container.toLatin1())
    {
    }

    static bool isAscii(const QString& text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    bool usable;
    bool ascii;
    QByteArray separator, container;
};

}  // namespace

bool SaveCSVFileFromStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                               const QString& Container, bool SelectiveNoContainers, const StringGrid& SG,
                               bool WriteBOM)
{
    host().setProgress(0);
    host().showProgress();
    const int R = GETLastRow(SG);
    const int L = GETLastColumn(SG);
    const QString name = ClearStringTails(toPlatformPath(FN));
    const QString folder = folderOf(name);
    if (!folder.isEmpty() && !QDir(folder).exists())
        CreatePath(folder);

    Sheets& model = sheets();
    const int index = model.indexOfGrid(&SG);
    // The file gets the table of one moment, and the sheet is marked saved only when it still holds it:
    // no change gets in while the writer lets events through.
    const Sheets::Hold hold(model, index);
    const bool tableFile = IsKORVELFile(name);
    const bool utf8 = EncodingIndex == 3;

    bool written = false;
    QString reason;
    try {
        SafeFileWriter file(name);
        if (file.open()) {
            // A table file's row may be mended after it is written: its text is kept in UTF-16.
            ChunkWriter out(file, utf8, !tableFile);
            const LatinMarks latin(Separator, Container);
            const BareValues bare(SelectiveNoContainers, Separator, Container);
            if (utf8 && WriteBOM)
                file.write("\xEF\xBB\xBF");
            if (tableFile) {
                out << QStringLiteral("[KORVELFILEDATA][COLORARRAY]") << model.ColorArrayToStr(index)
                    << QStringLiteral("[/COLORARRAY][/KORVELFILEDATA]");
            }
            t_MainGaugeStop = false;
            int shownPercent = 0;
            RunPump pump(1200);
            int r = 1;
            for (; r <= R && !t_MainGaugeStop; ++r) {
                const int percent = int(std::nearbyint(double(r) / double(R) * 100.0));
                if (percent != shownPercent) {
                    host().setProgress(percent);
                    shownPercent = percent;
                }
                if (pump.due(r))
                    pump.pump();
                int k = std::min(L, SG.lastFilledColumn(r));
                while (k >= 1 && isBlankCell(SG.cellView(k, r)))
                    --k;
                const qsizetype lineStart = out.size();
                for (int c = 1; c <= k; ++c) {
                    // A one-byte cell with its separator and container in the same bytes.
                    auto writeBytes = [&](QLatin1StringView text, bool cp1251) {
                        const QLatin1StringView value = trimmedBlanks(text);
                        const QLatin1StringView separator(latin.separator), container(latin.container);
                        out.setCp1251Bytes(cp1251);
                        if (c > 1)
                            out << separator;
                        writeValue(out, value, container, bare(value));
                    };
                    const CellText cell = SG.cellView(c, r);
                    // Trimming, the test for plain numbers and the search for the container read the bytes
                    // of Windows-1251 as those of Latin-1 (blanks, digits and ASCII marks are the same
                    // bytes in both); the bytes are then encoded as Windows-1251.
                    if (cell.isCp1251() && latin.ascii && out.direct()) {
                        writeBytes(cell.bytes(), true);
                        continue;
                    }
                    cell.visit([&](auto text) {
                        if constexpr (std::is_same_v<decltype(text), QLatin1StringView>) {
                            if (latin.usable) {
                                writeBytes(text, false);
                                return;
                            }
                        }
                        const auto value = trimmedBlanks(text);
                        if (c > 1)
                            out << QStringView(Separator);
                        writeValue(out, value, QStringView(Container), bare(value));
                    });
                }
                if (tableFile && !out.breaksClean(lineStart)) {
                    // In a table file the row's own line breaks become CR LF as well.
                    QString row = out.takeFrom(lineStart);
                    normaliseLineBreaks(row);
                    if (row.endsWith(QStringLiteral("\r\n")))
                        row.chop(2);
                    out << row;
                }
                out << u"\r\n";
                out.writeIfFull();
            }
            if (tableFile && R == 0)
                out << u"\r\n";
            out.writeOut();
            const bool stopped = r <= R;
            if (out.ok() && !stopped)
                written = file.commit();
            else
                file.cancel();
            if (stopped)
                reason = QStringLiteral("сохранение остановлено");
        }
        if (!written && reason.isEmpty())
            reason = file.errorString();
    } catch (const std::bad_alloc&) {
        written = false;
        reason = outOfMemoryText();
    }

    host().closeProgress();
    if (!written) {
        host().message(saveFailureMessage(name, reason));
        return false;
    }
    model.bindFile(index, name);
    return true;
}

}  // namespace korvel
