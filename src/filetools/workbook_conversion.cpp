#include "filetools/workbook_conversion.h"

#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_reader.h"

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

QString convertWorkbookToCsv(const QString& workbook, const WorkbookConversionSettings& s,
                             const std::function<void(int)>& rowsGauge, const bool& stop)
{
    const QString name = GETUnocuppiedCSVFNFromXLSXFN(workbook);
    if (const QString folder = folderOf(name); folder.size() > 4)
        CreatePath(folder);
    SafeFileWriter writer(name);
    bool written = writer.open();
    QString pending;
    // Empty lines wait for a row with text: the rows after the last one with text are left out.
    int emptyLines = 0;
    int lastRow = 0;
    auto flush = [&] {
        written = written && writer.write(s.utf8 ? encodeUtf8(pending, false) : encodeAnsi(pending));
        pending.resize(0);
    };
    if (s.utf8)
        written = written && writer.write("\xEF\xBB\xBF");
    int rows = 0;
    const WorkbookReadResult read = readWorkbookRows(
        toPlatformPath(ClearStringTails(workbook)), [&](int row, const QStringList& cells, int percent) {
            emptyLines += row - lastRow - 1;
            lastRow = row;
            const QString line = workbookCsvLine(cells, s);
            if (line.isEmpty()) {
                ++emptyLines;
            } else {
                for (; emptyLines > 0; --emptyLines)
                    pending += QStringLiteral("\r\n");
                pending += line + QStringLiteral("\r\n");
            }
            if (pending.size() >= kFlushChars)
                flush();
            if (++rows % 300 == 0) {
                rowsGauge(percent);
                host().pump();
            }
            return !stop && written;
        });
    flush();
    if (!read.ok || read.stopped || stop) {
        writer.cancel();
        if (!read.ok)
            host().message(QStringLiteral("Ошибка открытия XLSX файла (") + read.error + QStringLiteral(")!"));
        return {};
    }
    if (!written || !writer.commit()) {
        writer.cancel();
        host().message(QStringLiteral("Не удалось сохранить файл ") + name + QStringLiteral("!\r\n") +
                       QStringLiteral("(Файл слишком большой / кончилось место на диске / вы открыли файл с таким "
                                      "именем в сторонней программе, что заблокировало запись в него)"));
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
    progress.files(0);
    for (qsizetype i = 0; i < items.size() && !stop; ++i) {
        const QString path = ClearStringTails(items[i]);
        const QString lower = path.toLower();
        if (lower.endsWith(QStringLiteral(".xlsx")) || lower.endsWith(QStringLiteral(".xls"))) {
            progress.rows(0);
            const QString csv = convertWorkbookToCsv(path, settings, progress.rows, stop);
            if (!csv.isEmpty())
                written << csv;
        }
        progress.files(int(std::nearbyint(100.0 * double(i + 1) / double(items.size()))));
        host().pump();
    }
    return written;
}

}  // namespace korvel
