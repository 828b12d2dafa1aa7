#pragma once

#include <QString>
#include <QStringList>

// The table functions that work on whole columns: joining listed or same-named columns, splitting a
// column, generating column names, deleting empty columns and building an HTML table of
// characteristics. Row 1 is the table's header row for all of them.
namespace korvel {

class StringGrid;
class TableRun;

struct JoinColumnsSettings {
    QString columns;             // Edit8: "1, 2, 5-7"; the lowest is the target
    int firstRow = 2;            // SpinEdit5
    QString separator = QStringLiteral(",");  // Edit7; "{br}" = line break
    bool removeJoined = true;    // CheckBox7
};
enum class JoinColumnsResult { Joined, TooFewColumns, Stopped };
// Joins the listed columns into the lowest one over the whole table; with removeJoined the other
// listed columns go and the columns right of them move left. The table is written only when the join
// completes: a stop leaves it as it was. Reports the message for fewer than two columns.
JoinColumnsResult joinColumns(StringGrid& SG, TableRun& run, const JoinColumnsSettings& settings);

struct JoinSameNamedSettings {
    int firstColumn = 1;                        // SpinEdit8
    QString separator = QStringLiteral(", ");   // Edit10
};
// Joins each column from firstColumn on whose header (trimmed, letter case ignored) an earlier one has
// into that earlier column; the joined columns go. Written only when it completes; false on a stop.
bool joinSameNamedColumns(StringGrid& SG, TableRun& run, const JoinSameNamedSettings& settings);

// Splits the cells of the run's column at `separator` ("{br}" alone = line break): the first part stays,
// the others go into the next empty cells to the right; the grid gains columns when a row has none left.
// A stop amid the parts of one cell leaves its row as it was.
void splitColumn(StringGrid& SG, TableRun& run, const QString& separator);

struct ColumnNamesSettings {
    long long start = 1;  // SpinEdit4
    long long end = 5;    // SpinEdit6
    long long step = 1;   // SpinEdit7 (0 read as 1)
    QString nameTemplate = QStringLiteral("[VALUE]");  // Edit9; "[CSVCS]" separates names per value
    bool insertColumns = true;  // CheckBox6
};
// The most names one run generates: each becomes a column.
constexpr long long kMaxGeneratedNames = 10000;
struct ColumnNamesResult {
    long long end = 0;      // the end value as the run used it (raised or lowered to the start)
    long long names = 0;    // names written
    bool tooMany = false;   // more than kMaxGeneratedNames: nothing written
};
// The names from start to end by step. With insertColumns they go into new columns inserted at the
// run's column, else over row 1 from that column (the grid widened when they pass its last column).
// Reports when there would be more than kMaxGeneratedNames.
ColumnNamesResult generateColumnNames(StringGrid& SG, TableRun& run, const ColumnNamesSettings& settings);
// The names alone (empty when there would be more than kMaxGeneratedNames); `end` gets the used end.
QStringList columnNames(const ColumnNamesSettings& settings, long long& end, bool& tooMany);

// Removes the columns from the run's column on that hold no text from the range's first row to the end
// of the grid (the range's last row does not limit the check, so no text below it is lost); each goes
// from every row, its text above the first row too, and the columns right of it move left.
void deleteEmptyColumns(StringGrid& SG, TableRun& run);

struct CharacteristicsTableSettings {
    int firstColumn = 5;   // SpinEdit13
    int targetColumn = 2;  // SpinEdit15
};
// The characteristics of each row (columns from firstColumn on, named by their headers; a header
// "[GN]name" starts a group) as an HTML table in targetColumn.
void characteristicsToHtmlTable(StringGrid& SG, TableRun& run, const CharacteristicsTableSettings& settings);

}  // namespace korvel
