#pragma once

#include <QString>

// Merge rows (rows whose key repeats folded into the first) and multiply rows (one row per value of a
// cell). Neither can be stopped; both keep the rows below the run's range after their result.
namespace korvel {

class StringGrid;
class TableRun;

struct MergeRowsSettings {
    int joinColumn = 2;                    // SpinEdit3
    QString extraColumns;                  // Edit3: "5, 7-9"
    QString separator = QStringLiteral(",");  // Edit4; "{br}" and "{b2}" = line break
};
// Folds every row of the range whose key (the run's column, trimmed, letter case ignored) an earlier
// row has into that row, joining the values of the join columns. Returns the rows merged and reports
// "Объединено строк: N".
long long mergeRows(StringGrid& SG, TableRun& run, const MergeRowsSettings& settings);

// Replaces each row of the range by one row per value of its cell in the run's column (values cut at
// `separator`, "{br}" = line break; an empty cell gives one row).
void multiplyRows(StringGrid& SG, TableRun& run, const QString& separator);

}  // namespace korvel
