#pragma once

#include <QString>
#include <QStringList>

// The program-wide marked files list of the CSV file manager: full paths in normal form, sorted, each
// once. Paths are compared exactly, since file names differ by letter case here.
namespace korvel {

class CheckedCsvFiles {
public:
    const QStringList& items() const { return items_; }
    bool contains(const QString& normalPath) const;
    void add(const QString& normalPath);
    void remove(const QString& normalPath);
    void clear() { items_.clear(); }

private:
    QStringList items_;
};

// The one list of the running program.
CheckedCsvFiles& t_CheckedCSVFilesList();

// A path in the list's normal form: trimmed, "\" read as "/", doubled "/" made single.
QString PrepareItemToCheckedCSVFilesList(const QString& Str);
// Adds the normal form of FN unless it is empty.
void ADDItemToCheckedCSVFilesList(const QString& FN);
// Removes the normal form of FN when listed.
void RemoveItemFromCheckedCSVFilesList(const QString& FN);
// Replaces the list by the lines of `cache`, trimmed, empty ones left out (as the project file keeps it).
void LoadCSVFilesListFromStr(const QString& cache);

}  // namespace korvel
