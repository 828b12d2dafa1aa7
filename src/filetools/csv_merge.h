#pragma once

#include "filetools/csv_compare.h"
#include "filetools/csv_tables.h"

#include <QString>

// The merge of CSV files into the first one: by column names (with or without key columns) or plainly,
// row after row.
namespace korvel {

struct CsvMergeSettings {
    QString FilePaths;  // one path a line, the main file first
    int LoadEncodingType = 3;
    int SaveEncodingType = 3;
    QString Separator = QStringLiteral(";");  // the files are read with these
    QString Container = QStringLiteral("\"");
    // By column names:
    bool UseKeyColumns = false;
    QString KeyColumnsValues = QStringLiteral("1-1");
    bool ADDNotMatchedRows = false;
    QString ADDingCellsDataSeparator;
    // Plain merge: header rows of each additional file left out.
    int FirstRowsCount = 1;
};

// The main table's key column indexes during a merge, with how far down each column's rows were
// already extended to hold the key cell (as a search from the top leaves them).
class MergeKeyIndexes {
public:
    explicit MergeKeyIndexes(StringMatrix& main) : main_(main), indexes_(main) {}
    // The first main row matching `value` in `column`; rows above it (all rows when none) are
    // extended to hold the column.
    int findAndExtend(int column, QStringView value);
    // Main cell (row, column) was written.
    void noteCell(int row, int column);

private:
    StringMatrix& main_;
    MainColumnIndexes indexes_;
    std::map<int, int> extendedTo_;
};

// True when one of the parts of Str cut at EntriesSeparator equals EntryValue, both trimmed and
// lower-cased; a separator at the very end makes no empty part.
bool IsEntryExistsInEntriesString(const QString& Str, const QString& EntryValue, const QString& EntriesSeparator);

// Merges t_AdditionalCSV into t_MainCSV by column names. False when `progress` was stopped.
class FileRunProgress;
bool MergeMainAndAdditionalCSVs(CsvFileTables& tables, const CsvMergeSettings& settings, MergeKeyIndexes& indexes,
                                FileRunProgress* progress = nullptr, int file = 0);
// Appends the rows of t_AdditionalCSV from FirstRowsCount on to t_MainCSV; nothing when either is empty.
void MergeMainAndAdditionalCSVs2(CsvFileTables& tables, int FirstRowsCount);

// The merge runs, by column names and plain: the merged main table written with ";" and a double
// quote in the save encoding beside the main file (GETUnoccupiedFNForCSVMerging), under the progress
// window. Return the merged file's name, "" when none was written; report a short list, load failures,
// a failed save and a stop.
QString MergeCSVFiles(const CsvMergeSettings& settings);
QString MergeCSVFiles2(const CsvMergeSettings& settings);

}  // namespace korvel
