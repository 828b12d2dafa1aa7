#pragma once

#include "workbook/run_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The multi-search: a list of terms searched in one column, the rows found for each term, and the
// deletion of every row that holds a found term.
namespace korvel {

class CellEditor;
class StringGrid;

// The multi-search window's controls.
struct MultiSearchSettings {
    int column = 1;
    int headerRows = 1;     // rows after the number row that are skipped
    bool fullMatch = true;  // the cell equals the term; otherwise the cell contains it
    QString terms;          // one term a line
};

// One found term and the grid rows (ascending) whose cell matched it.
struct MultiSearchEntry {
    QString term;
    QList<int> rows;
};

// The results of the last multi-search. They belong to the sheet they were taken on (`sheet`, a sheet
// index, which the program never reuses) and are never applied to another sheet, nor to that sheet
// once its rows changed (`taken`).
struct MultiSearchResults {
    int sheet = -1;
    QList<MultiSearchEntry> t_SRData;
    RunRows taken;
};

inline const QString kMultiSearchColumnOutside =
    QStringLiteral("Указанный номер столбца выходит за размеры таблицы!");
inline const QString kMultiSearchOfOtherSheet =
    QStringLiteral("Результаты поиска получены в другой таблице! Выполните поиск заново.");
inline const QString kRowDeletionFailed = QStringLiteral("Произошла ошибка! Отмените последнее действие!");

// The terms of a term list: its lines trimmed and lower-cased, empty lines and repeats dropped, the
// first occurrence kept in its place.
QStringList MultiSearchTerms(const QString& text);

// Searches every term in column settings.column of rows headerRows + 1 .. the last row (cells trimmed
// and lower-cased) and replaces `results` by the terms found, in term order, with their rows. A column
// at or beyond the column count shows kMultiSearchColumnOutside and gives false; nothing else is reported.
bool MultiSearchInTable(const StringGrid& SG, int sheet, const MultiSearchSettings& settings,
                        MultiSearchResults& results);

// Selects columns 1 .. ColCount - 1 of grid row `row` and reloads the cell editor, when the results
// belong to `sheet` and the row is inside the grid; false (nothing changed, nothing reported) otherwise.
// Results taken before the sheet's rows changed select nothing and say so.
bool SelectMultiSearchRow(StringGrid& SG, CellEditor* SE, int sheet, const MultiSearchResults& results, int row);

// Moves the rows of SG that `drop` does not mark (index = grid row; rows beyond it are kept) up in their
// order over the marked ones, from row 1 to the last row, and empties the rows freed at the bottom; the
// row count stays and column 0 is not renumbered. Returns the number of rows removed, or std::nullopt
// when it failed part-way (the grid then holds a partial result). Runs inside the caller's bulk update.
std::optional<int> CompactGridRows(StringGrid& SG, const std::vector<bool>& drop);

struct RowDeletion {
    bool wrote = false;  // cells were written: the caller marks the sheet changed
    bool failed = false;
    int removed = 0;
};

// Deletes every row of SG that holds a found term of `results`. Results of another sheet are refused
// with kMultiSearchOfOtherSheet, results taken before the sheet's rows changed with
// kRowsChangedSinceRun; with no row to delete "Удалено: 0" is shown and nothing else happens.
// Otherwise: clears the selection, runs `beforeWrite` (the caller takes the undo snapshot and disables
// the cell editor there; false stops here, nothing deleted), closes up the kept rows, renumbers column 0
// and shows "Удалено: " with the count, or kRowDeletionFailed when the compaction failed part-way.
// Results of `sheet` are emptied after the message (the found-term list shows them while it is up),
// unless the snapshot failed.
RowDeletion DeleteMultiSearchRows(StringGrid& SG, int sheet, MultiSearchResults& results,
                                  const std::function<bool()>& beforeWrite);

}  // namespace korvel
