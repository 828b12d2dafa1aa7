#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The file lists of the CSV file manager's panes.
namespace korvel {

struct CsvFileRecord {
    QString name;
    QString dateText;  // local date and time of the last write
    QString fullPath;
    int sizeKb = 0;    // 1 KB = 1000 bytes, rounded up
    qint64 bytes = 0;
    QDateTime modified;
    bool marked = false;
};

// Sort types: 1 name ascending (UTF-16 code units, letter case counts), 2 name descending, 3 newest
// first, 4 oldest first, 5 largest first, 6 smallest first. Equal keys go by name ascending; any
// other number sorts as 1.
void sortCsvFileRecords(QList<CsvFileRecord>& records, int sortType);

// The regular files of folder DirPath whose names end with ".csv" (any letter case), sorted, their
// marks taken from the marked files list. A missing folder gives an empty list. Never reports.
QList<CsvFileRecord> listCsvFiles(const QString& DirPath, int sortType);

// Sets each record's mark from the marked files list.
void refreshMarks(QList<CsvFileRecord>& records);

// Bytes in units of 1000, rounded up.
int sizeInKb(qint64 bytes);

}  // namespace korvel
