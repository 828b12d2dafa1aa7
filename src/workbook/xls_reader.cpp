#include "workbook/workbook_reader.h"

#include "workbook/biff_reader.h"
#include "workbook/compound_file.h"
#include "workbook/user_file.h"

#include <algorithm>
#include <optional>

namespace korvel {

namespace {

bool startsWithBof(const QByteArray& stream)
{
    return stream.startsWith(QByteArrayLiteral("\x09\x08"));
}

}  // namespace

WorkbookReadResult readXlsRows(const QString& path, const WorkbookRowSink& sink, const WorkbookReadLimits& limits)
{
    WorkbookReadResult result;
    std::optional<QByteArray> stream;
    {
        const std::optional<QByteArray> file =
            readUserFile(path, result.error, std::min<qint64>(limits.maxUnpackedBytes, userFileReadLimit()));
        if (!file)
            return result;
        // Excel 97 and later write "Workbook", Excel 5 and 95 "Book"; of a file holding both the first
        // that starts as a workbook stream is read.
        stream = compoundFileStream(*file, QStringLiteral("Workbook"));
        if (!stream || !startsWithBof(*stream))
            stream = compoundFileStream(*file, QStringLiteral("Book"));
        if (!stream) {
            // Excel 2 to 4 wrote the workbook stream alone, without the compound file around it.
            const char version = file->size() >= 2 && file->at(0) == 0x09 ? file->at(1) : -1;
            const bool oldBiff = version == 0x00 || version == 0x02 || version == 0x04;
            result.error = oldBiff ? QStringLiteral("книги XLS старше Excel 5 не поддерживаются")
                                   : QStringLiteral("файл не является книгой XLS");
            return result;
        }
    }
    return readBiffWorksheet(*stream, sink, limits.maxTextBytes);
}

}  // namespace korvel
