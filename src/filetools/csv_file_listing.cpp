/*
 * Builds the record list of a folder's CSV files from each regular file's name, path, size and
 * last-write time. It then sorts the list by the chosen type and sets each record's mark from the
 * marked files list. The sort is stable, and name ascending breaks ties.
 */
#include "filetools/csv_file_listing.h"

#include "filetools/checked_csv_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace korvel {

namespace {

// The last-write time in the two-second steps the sort compares.
qint64 dateKey(const CsvFileRecord& r)
{
    // Times in the same two-second step count as equal and fall back to name order: 10 s and 11 s
    // both give 5.
    return r.modified.toSecsSinceEpoch() / 2;
}

}  // namespace

int sizeInKb(qint64 bytes)
{
    // Rounds up: 1 byte gives 1, 1000 gives 1, 1001 gives 2, 0 gives 0.
    return int((bytes + 999) / 1000);
}

void sortCsvFileRecords(QList<CsvFileRecord>& records, int sortType)
{
    auto byName = [](const CsvFileRecord& a, const CsvFileRecord& b) { return a.name < b.name; };
    auto less = [&](const CsvFileRecord& a, const CsvFileRecord& b) {
        switch (sortType) {
        case 2:
            // Descending name has no tie-breaker; stable_sort keeps equal names in listing order.
            return b.name < a.name;
        case 3:
        case 4: {
            const qint64 ka = dateKey(a);
            const qint64 kb = dateKey(b);
            if (ka != kb)
                return sortType == 3 ? ka > kb : ka < kb;
            return byName(a, b);
        }
        case 5:
        case 6:
            if (a.bytes != b.bytes)
                return sortType == 5 ? a.bytes > b.bytes : a.bytes < b.bytes;
            return byName(a, b);
        default:
            return byName(a, b);
        }
    };
    std::stable_sort(records.begin(), records.end(), less);
}

void refreshMarks(QList<CsvFileRecord>& records)
{
    for (CsvFileRecord& r : records)
        r.marked = t_CheckedCSVFilesList().contains(PrepareItemToCheckedCSVFilesList(r.fullPath));
}

QList<CsvFileRecord> listCsvFiles(const QString& DirPath, int sortType)
{
    QList<CsvFileRecord> records;
    const QDir dir(DirPath);
    // Cleaned folder path plus the name, so fullPath has one form however DirPath was written.
    const QString folder = QDir::cleanPath(DirPath) + QLatin1Char('/');
    const QLocale locale = QLocale::system();
    // Hidden and system files are listed too; no sort here, since sortCsvFileRecords sorts
    // afterwards.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        // Regular files only (a link to one counts): a FIFO or device could block whoever opens it.
        if (!info.isFile())
            continue;
        CsvFileRecord r;
        r.name = info.fileName();
        r.fullPath = folder + r.name;
        r.bytes = info.size();
        r.sizeKb = sizeInKb(r.bytes);
        r.modified = info.lastModified();
        r.dateText = locale.toString(r.modified.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                     r.modified.time().toString(QStringLiteral("HH:mm:ss"));
        records << r;
    }
    sortCsvFileRecords(records, sortType);
    refreshMarks(records);
    return records;
}

}  // namespace korvel
