#include "filetools/workbook_conversion.h"

#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/run_pump.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_reader.h"

#include <algorithm>
#include <map>
#include <memory>

namespace korvel {

namespace {

constexpr qsizetype kFlushChars = 1 << 19;

}  // namespace

QString workbookCsvLine(const QStringList& cells, const WorkbookConversionSettings& s)
{
    qsizetype last = cells.size() - 1;
    while (last >= 0 && ClearStringTails(cells[last]).isEmpty())
        --last;
    QString line;
    for (qsizetype c = 0; c <= last; ++c) {
        if (c > 0)
            line += s.separator;
        QString cell = ClearStringTails(cells[c]);
        if (!s.container.isEmpty())
            cell = s.container + cell.replace(s.container, s.container + s.container) + s.container;
        line += cell;
    }
    return line;
}

namespace {

bool holdsValue(const QStringList& cells)
{
    return std::any_of(cells.begin(), cells.end(), [](const QString& cell) { return !cell.isEmpty(); });
}

// The CSV text of the rows handed in, in row order, written on as it grows. Empty lines wait for a
// row holding a value: the rows after the last one with a value are left out. A value of blanks counts
// here, though its line comes out empty.
class CsvLines {
public:
    CsvLines(SafeFileWriter& writer, const WorkbookConversionSettings& s) : writer_(writer), s_(s)
    {
        written_ = writer_.open() && (!s_.utf8 || writer_.write("\xEF\xBB\xBF"));
    }

    // Row `row` (from 1), after every row before it.
    void add(int row, const QStringList& cells)
    {
        emptyLines_ += row - lastRow_ - 1;
        lastRow_ = row;
        if (!holdsValue(cells)) {
            ++emptyLines_;
        } else {
            for (; emptyLines_ > 0; --emptyLines_)
                pending_ += QStringLiteral("\r\n");
            pending_ += workbookCsvLine(cells, s_) + QStringLiteral("\r\n");
        }
        if (pending_.size() >= kFlushChars)
            flush();
    }
    void flush()
    {
        written_ = written_ && writer_.write(s_.utf8 ? encodeUtf8(pending_, false) : encodeAnsi(pending_));
        pending_.resize(0);
    }
    int lastRow() const { return lastRow_; }
    bool written() const { return written_; }

private:
    SafeFileWriter& writer_;
    const WorkbookConversionSettings& s_;
    QString pending_;
    int emptyLines_ = 0;
    int lastRow_ = 0;
    bool written_ = false;
};

}  // namespace

QString convertWorkbookToCsv(const QString& workbook, const WorkbookConversionSettings& s,
                             const std::function<void(int)>& rowsGauge, const bool& stop)
{
    const QString name = GETUnocuppiedCSVFNFromXLSXFN(workbook);
    if (const QString folder = folderOf(name); folder.size() > 4)
        CreatePath(folder);
    const QString path = toPlatformPath(ClearStringTails(workbook));
    auto writer = std::make_unique<SafeFileWriter>(name);
    auto out = std::make_unique<CsvLines>(*writer, s);
    int rows = 0;
    RunPump pump(300);
    auto tick = [&](int percent) {
        if (pump.due(++rows)) {
            rowsGauge(percent);
            pump.pump();
        }
    };
    // Rows are written as they come while each comes once and in order, as an XLSX sheet gives them.
    // An XLS sheet may hand a row out in pieces and rows out of order (cells stored column by column):
    // then the rows are merged first, as the import merges them, and written after the read.
    bool inPieces = false;
    WorkbookReadResult read = readWorkbookRows(path, [&](int row, const QStringList& cells, int percent) {
        if (row <= out->lastRow()) {
            inPieces = true;
            return false;
        }
        out->add(row, cells);
        tick(percent);
        return !stop && out->written();
    });
    if (inPieces && !stop) {
        writer->cancel();
        writer = std::make_unique<SafeFileWriter>(name);
        out = std::make_unique<CsvLines>(*writer, s);
        std::map<int, QStringList> merged;
        read = readWorkbookRows(path, [&](int row, const QStringList& cells, int percent) {
            mergeRowPiece(merged[row], cells);
            tick(percent);
            return !stop;
        });
        if (read.ok && !read.stopped) {
            for (const auto& [row, cells] : merged) {
                out->add(row, cells);
                if (!out->written())
                    break;
            }
        }
    }
    out->flush();
    // A failed write ends the read too: it is told first, with its reason.
    if (!out->written()) {
        const QString reason = writer->errorString();
        writer->cancel();
        host().message(saveFailureMessage(name, reason));
        return {};
    }
    if (!read.ok || read.stopped || stop) {
        writer->cancel();
        if (!read.ok)
            host().message(workbookOpenFailureMessage(read.error));
        return {};
    }
    if (!writer->commit()) {
        const QString reason = writer->errorString();
        writer->cancel();
        host().message(saveFailureMessage(name, reason));
        return {};
    }
    rowsGauge(100);
    return name;
}

QStringList convertWorkbooks(const QStringList& items, const WorkbookConversionSettings& settings,
                             const WorkbookConversionProgress& progress, const bool& stop)
{
    QStringList written;
    if (items.isEmpty()) {
        host().message(QStringLiteral("Добавьте хотя бы один файл для конвертации!"));
        return written;
    }
    progress.started();
    progress.files(0);
    for (qsizetype i = 0; i < items.size() && !stop; ++i) {
        const QString path = ClearStringTails(items[i]);
        const QString lower = path.toLower();
        if (lower.endsWith(QStringLiteral(".xlsx")) || lower.endsWith(QStringLiteral(".xls"))) {
            progress.rows(0);
            const QString csv = convertWorkbookToCsv(path, settings, progress.rows, stop);
            if (!csv.isEmpty()) {
                written << csv;
                progress.written(csv);
            }
        }
        progress.files(int(std::nearbyint(100.0 * double(i + 1) / double(items.size()))));
        host().pump();
    }
    return written;
}

}  // namespace korvel
