#include "workbook/csv_writer.h"

#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>
#include <new>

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

// Encodes and writes text pieces; remembers the first failure.
class ChunkWriter {
public:
    ChunkWriter(QSaveFile& file, bool utf8) : file_(file), utf8_(utf8) {}

    QString& buffer() { return buffer_; }
    bool ok() const { return ok_; }

    void writeIfFull()
    {
        if (buffer_.size() >= kChunk)
            writeOut();
    }

    void writeOut()
    {
        if (buffer_.isEmpty() || !ok_)
            return;
        const QByteArray bytes = utf8_ ? buffer_.toUtf8() : encodeAnsi(buffer_);
        ok_ = file_.write(bytes) == bytes.size();
        buffer_.clear();
    }

private:
    QSaveFile& file_;
    bool utf8_;
    bool ok_ = true;
    QString buffer_;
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
    const QString failure = QStringLiteral("Не удалось сохранить файл ") + name
                            + QStringLiteral("!\r\n(Файл слишком большой / кончилось место на диске / вы открыли "
                                             "файл с таким именем в сторонней программе, что заблокировало "
                                             "запись в него)");
    const QString folder = folderOf(name);
    if (!folder.isEmpty() && !QDir(folder).exists())
        CreatePath(folder);

    Sheets& model = sheets();
    const int index = model.indexOfGrid(&SG);
    const bool tableFile = IsKORVELFile(name);
    const bool utf8 = EncodingIndex == 3;
    const QString doubled = Container + Container;

    bool written = false;
    try {
        QSaveFile file(name);
        if (file.open(QIODevice::WriteOnly)) {
            ChunkWriter out(file, utf8);
            if (utf8 && WriteBOM)
                file.write("\xEF\xBB\xBF");
            QString& line = out.buffer();
            if (tableFile) {
                line += QStringLiteral("[KORVELFILEDATA][COLORARRAY]") + model.ColorArrayToStr(index)
                        + QStringLiteral("[/COLORARRAY][/KORVELFILEDATA]");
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
                const qsizetype lineStart = line.size();
                for (int c = 1; c <= k; ++c) {
                    if (c > 1)
                        line += Separator;
                    const QStringView value = trimmed(SG.cellView(c, r));
                    if ((SelectiveNoContainers && isIntegerIdValue(value)) || Container.isEmpty()) {
                        line += value;
                        continue;
                    }
                    line += Container;
                    if (value.contains(QStringView(Container))) {
                        QString copy = value.toString();
                        copy.replace(Container, doubled);
                        line += copy;
                    } else {
                        line += value;
                    }
                    line += Container;
                }
                if (tableFile) {
                    // In a table file the row's own line breaks become CR LF as well.
                    QString row = line.mid(lineStart);
                    line.truncate(lineStart);
                    normaliseLineBreaks(row);
                    if (row.endsWith(QStringLiteral("\r\n")))
                        row.chop(2);
                    line += row;
                }
                line += QStringLiteral("\r\n");
                out.writeIfFull();
            }
            if (tableFile && R == 0)
                line += QStringLiteral("\r\n");
            out.writeOut();
            const bool stopped = r <= R;
            if (out.ok() && !stopped)
                written = file.commit();
            else
                file.cancelWriting();
        }
    } catch (const std::bad_alloc&) {
        written = false;
    }

    host().closeProgress();
    if (!written) {
        host().message(failure);
        return false;
    }
    model.bindFile(index, name);
    return true;
}

}  // namespace korvel
