#pragma once

#include "tablefuncs/title_compare.h"

#include <QList>
#include <QString>
#include <QStringList>

// Rows whose key repeats: exact removal by a key of one or more columns, removal by product-title
// comparison, and the duplicate groups that the window highlights and lists.
namespace korvel {

class StringGrid;
class TableRun;

// The exact key: the run's column, then the columns of `extraColumns` ("3, 5-7"); each value trimmed
// and lower-cased, then passed through `preReplaceRules` when `preReplace` is on.
struct DuplicateKeySettings {
    QString extraColumns;     // Edit14
    bool preReplace = false;  // CheckBox10
    QString preReplaceRules;  // the rules of the key-rules window
};

// The key columns: `column` first, then the listed ones other than it.
QList<int> duplicateKeyColumns(const StringGrid& SG, int column, const QString& extraColumns);
// The key of `row`: "[DSEP]" before each column's normalised value; "" when every value is empty.
QString duplicateRowKey(const StringGrid& SG, int row, const QList<int>& columns, const DuplicateKeySettings& settings);

// Removes every row of the run's range whose key an earlier row of the range has (the first kept);
// rows without a key stay, rows below the range follow the kept rows. Returns the count removed and
// reports "Удалено: N!". Cannot be stopped.
long long removeDuplicateRows(StringGrid& SG, TableRun& run, const DuplicateKeySettings& settings);

struct TitleDuplicatesResult {
    long long removed = 0;
    bool stopped = false;
    // "[CSVLB]" + earlier title + "[CSVCS]" + removed title for every removed row.
    QString log;
};
// Removes every later row of the range whose title (the run's column) CompareTwoTitles matches with an
// earlier one. A stop removes nothing. Reports the count ("... (смотрите лог)!") or "Прервано
// пользователем!". Loads the comparison rules from `settings`.
TitleDuplicatesResult removeDuplicateTitles(StringGrid& SG, TableRun& run, const TitleCompareSettings& settings);
// The clipboard text of the log: a header row and one row per removed duplicate.
QString duplicateLogClipboardText(const QString& log);

// Groups of rows sharing a key: element 0 the key, then the grid row numbers (as text) in row order.
using DuplicateGroups = QList<QStringList>;
// The groups of the run's range; the grid is not changed.
DuplicateGroups findDuplicateGroups(const StringGrid& SG, TableRun& run, const DuplicateKeySettings& settings);
// Every row number of every group.
QList<int> duplicateGroupRows(const DuplicateGroups& groups);
// "Разных дублей/всего дублей: groups/rows >>>".
QString duplicateGroupsSummary(const DuplicateGroups& groups);
// The group's caption in the list: its key without the leading "[DSEP]".
QString duplicateGroupCaption(const QStringList& group);

// The note of the duplicate viewer: "Дубль с: " and the cell (sourceColumn, selectedRow), written into
// column noteColumn of every other row of `rows`. "" when that cell is empty or a column lies outside
// the grid (then nothing is to be written).
QString duplicateNote(const StringGrid& SG, int selectedRow, int noteColumn, int sourceColumn);
// Writes `note` into (noteColumn, row) of every row of `rows` other than `selectedRow` inside the grid;
// returns how many were written.
int writeDuplicateNote(StringGrid& SG, const QList<int>& rows, int selectedRow, int noteColumn, const QString& note);

}  // namespace korvel
