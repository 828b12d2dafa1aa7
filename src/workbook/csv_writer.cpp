#include "workbook/csv_writer.h"

#include "workbook/csv_parser.h"
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QDir>

#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace korvel {

namespace {

// Text is encoded and written in pieces of about this many characters.
constexpr qsizetype kChunk = 1 << 20;

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isIntegerIdValue(QStringView text)
{
    for (const QChar c : text) {
        if (!isDigitChar(c) && c != u'_' && c != u'-' && c != u' ')
            return false;
    }
    return true;
}

// Collects the output text and encodes and writes it in pieces; remembers the first failure.
class ChunkWriter {
public:
    ChunkWriter(SafeFileWriter& file, bool utf8) : file_(file), utf8_(utf8) {}

    bool ok() const { return ok_; }
    qsizetype size() const { return qsizetype(buffer_.size()); }

    ChunkWriter& operator<<(QStringView text)
    {
        buffer_.append(text.utf16(), std::size_t(text.size()));
        return *this;
    }

    // `value` with every `container` in it doubled.
    void appendDoubled(QStringView value, QStringView container)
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
        if (size() >= kChunk)
            writeOut();
    }

    void writeOut()
    {
        if (buffer_.empty() || !ok_)
            return;
        if (utf8_) {
            bytes_.resize(3 * buffer_.size() + 16);
            const qsizetype n = encodeUtf8To(buffer_.data(), buffer_.data() + buffer_.size(), bytes_.data());
            ok_ = file_.write(QByteArrayView(bytes_.data(), n));
        } else {
            ok_ = file_.write(encodeAnsi(QString(reinterpret_cast<const QChar*>(buffer_.data()), size())));
        }
        buffer_.clear();  // keeps the capacity for the next piece
    }

private:
    SafeFileWriter& file_;
    bool utf8_;
    bool ok_ = true;
    std::u16string buffer_;
    std::vector<char> bytes_;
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
    const bool tableFile = IsKORVELFile(name);
    const bool utf8 = EncodingIndex == 3;

    bool written = false;
    QString reason;
    try {
        SafeFileWriter file(name);
        if (file.open()) {
            ChunkWriter out(file, utf8);
            if (utf8 && WriteBOM)
                file.write("\xEF\xBB\xBF");
            if (tableFile) {
                out << QStringLiteral("[KORVELFILEDATA][COLORARRAY]") << model.ColorArrayToStr(index)
                    << QStringLiteral("[/COLORARRAY][/KORVELFILEDATA]");
            }
            t_MainGaugeStop = false;
            int shownPercent = 0;
            int r = 1;
            for (; r <= R && !t_MainGaugeStop; ++r) {
                const int percent = int(std::nearbyint(double(r) / double(R) * 100.0));
                if (percent != shownPercent) {
                    host().setProgress(percent);
                    shownPercent = percent;
                }
                if (r % 1200 == 0)
                    host().pump();
                int k = std::min(L, SG.lastFilledColumn(r));
                while (k >= 1 && trimmed(SG.cellView(k, r)).isEmpty())
                    --k;
                const qsizetype lineStart = out.size();
                for (int c = 1; c <= k; ++c) {
                    if (c > 1)
                        out << Separator;
                    const QStringView value = trimmed(SG.cellView(c, r));
                    if ((SelectiveNoContainers && isIntegerIdValue(value)) || Container.isEmpty()) {
                        out << value;
                        continue;
                    }
                    const bool holdsContainer = Container.size() == 1 ? value.contains(Container[0])
                                                                      : value.contains(QStringView(Container));
                    if (holdsContainer) {
                        out << Container;
                        out.appendDoubled(value, Container);
                        out << Container;
                    } else {
                        out << Container << value << Container;
                    }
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
