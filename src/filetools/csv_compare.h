#pragma once

#include "filetools/csv_tables.h"
#include "filetools/key_columns.h"

#include <QString>

#include <map>
#include <memory>

// The compare of CSV files: the rows of additional files whose key value no data row of the main
// file holds.
namespace korvel {

struct CsvCompareSettings {
    QString FilePaths;  // one path a line, the main file first
    int LoadEncodingType = 3;
    int SaveEncodingType = 3;
    QString LoadSep = QStringLiteral(";");
    QString LoadContainer = QStringLiteral("\"");
    QString SaveSep = QStringLiteral(";");
    QString SaveContainer = QStringLiteral("\"");
    QString KeyColumnsValues = QStringLiteral("1-1");
};

struct CsvCompareResult {
    QString fileName;         // the compare result file; "" when none was written
    int t_WritedCSVRows = 0;  // rows written to the result
};

// Indexes of the main table's columns, made when first asked for; valid while the main data rows
// stay as they are.
class MainColumnIndexes {
public:
    explicit MainColumnIndexes(const StringMatrix& main) : main_(main) {}
    KeyColumnIndex& column(int column);
    // nullptr when no index of that column was asked for yet.
    KeyColumnIndex* existing(int column) const;

private:
    const StringMatrix& main_;
    std::map<int, std::unique_ptr<KeyColumnIndex>> indexes_;
};

// Compares t_AdditionalCSV with t_MainCSV on the key columns (the main header row grows by the
// additional headers it lacks) and appends each unmatched data row to t_ResultCSV. Returns the number
// of rows appended, or -1 when `progress` was stopped. Never reports.
class FileRunProgress;
int CompareMainAndAdditionalCSVs(CsvFileTables& tables, const QString& KeyColumnsValues, MainColumnIndexes& indexes,
                                 FileRunProgress* progress = nullptr, int file = 0);

// One compare run over the file list, under the progress window (stopped from it, no file is
// written). The result is written with the save separator, container and encoding beside the main
// file (GETUnoccupiedFNForCSVResult). Reports a short list, load failures, a failed save and a stop.
CsvCompareResult CompareCSVFiles(const CsvCompareSettings& settings);

}  // namespace korvel
