/*
 * Keeps the program-wide list of marked CSV paths as a sorted QStringList. Lookups, additions and
 * removals all binary-search it, so it stays sorted with no duplicates. Callers pass raw paths
 * through PrepareItemToCheckedCSVFilesList first. LoadCSVFilesListFromStr adds the trimmed cache
 * lines directly, without that normal form.
 */
#include "filetools/checked_csv_files.h"

#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

bool CheckedCsvFiles::contains(const QString& normalPath) const
{
    // binary_search is valid only because add and remove keep items_ sorted.
    return std::binary_search(items_.cbegin(), items_.cend(), normalPath);
}

void CheckedCsvFiles::add(const QString& normalPath)
{
    const auto at = std::lower_bound(items_.begin(), items_.end(), normalPath);
    // A path already present is not inserted again.
    if (at == items_.end() || *at != normalPath)
        items_.insert(at, normalPath);
}

void CheckedCsvFiles::remove(const QString& normalPath)
{
    const auto at = std::lower_bound(items_.begin(), items_.end(), normalPath);
    if (at != items_.end() && *at == normalPath)
        items_.erase(at);
}

CheckedCsvFiles& t_CheckedCSVFilesList()
{
    // The list is created on first call and shared by every caller.
    static CheckedCsvFiles list;
    return list;
}

QString PrepareItemToCheckedCSVFilesList(const QString& Str)
{
    QString path = toPlatformPath(ClearStringTails(Str));
    // One replace pass turns "///" into "//", so the loop repeats: "a///b" becomes "a//b", then
    // "a/b".
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

void ADDItemToCheckedCSVFilesList(const QString& FN)
{
    const QString path = PrepareItemToCheckedCSVFilesList(FN);
    if (!path.isEmpty())
        t_CheckedCSVFilesList().add(path);
}

void RemoveItemFromCheckedCSVFilesList(const QString& FN)
{
    t_CheckedCSVFilesList().remove(PrepareItemToCheckedCSVFilesList(FN));
}

void LoadCSVFilesListFromStr(const QString& cache)
{
    CheckedCsvFiles& list = t_CheckedCSVFilesList();
    list.clear();
    for (const QString& line : splitLines(cache)) {
        const QString trimmed = ClearStringTails(line);
        if (!trimmed.isEmpty())
            list.add(trimmed);
    }
}

}  // namespace korvel
