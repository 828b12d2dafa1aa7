#pragma once

#include "mainwindow/table_multi_search.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Row marks: any set of rows of a sheet picked by Ctrl+Click or from the selection, walked through and
// deleted in one step. Marks are kept per sheet in the sheet model (Sheets::t_SelectedRowsArray), only
// while the marking panel is open (Sheets::t_DODrawSelectedRows); they belong to rows, not to row
// positions: a mark goes with its row through inserted, deleted, moved and sorted rows and the undo,
// and goes with it when the row goes. They are never saved. Every function works on the active sheet
// of `model` unless it names a sheet.
namespace korvel {

class Sheets;
class StringGrid;

inline const QString kNoRowsMarked =
    QStringLiteral("Сначала отметьте одну или несколько строк для удаления (через Ctrl+Click)!");
inline const QString kMarkedTableEmpty = QStringLiteral("Табилца является пустой!");
inline const QString kRowMarksRenewed =
    QStringLiteral("Отметки со строк, которые команда заменила другими строками (объединение строк, "
                   "транспонирование), сняты: эти строки больше не те, что были отмечены.");

// The number of marked rows of the active sheet.
int countSelectedRows(Sheets& model);
// The counter's caption: "Строк отмечено: ", the count and " (Ctrl+Click по строке)".
QString selectedRowsCaption(int count);
// Drops the marks of every sheet (the caller repaints the grids).
void DisableALLSGOnDrawCell(Sheets& model);

// Marks (or unmarks) every row from the selection's top to its bottom; nothing without a selection.
void markSelectedRows(Sheets& model, bool mark);
// Unmarks every row of the active sheet.
void resetRowMarks(Sheets& model);
// Flips the mark of grid row `row` (1 or more).
void toggleRowMark(Sheets& model, int row);
// The first marked row below (forward) or above the current row; -1 when there is none. Changes nothing.
int nextMarkedRow(Sheets& model, bool forward);
// Whether the cell drawing shows sheet `index`'s row `row` as marked: marks on and the row marked.
bool isRowMarkShown(Sheets& model, int index, int row);
// After a change of sheet `index`'s rows: when a command gave rows new identities (StringGrid::
// renewRowIds), the marks of rows no longer in the grid are dropped; true when any was, so that the
// user is told (kRowMarksRenewed).
bool dropRenewedRowMarks(Sheets& model, int index);

struct MarkedRowsDeletion {
    bool ran = false;     // the table was rewritten (undo copy taken, sheet marked changed)
    bool failed = false;  // the compaction stopped part-way: the undo copy holds the table as it was
    int removed = 0;
};

// "Удалить отмеченные строки": with no marked row reports kNoRowsMarked, with an empty table
// kMarkedTableEmpty, and changes nothing. Otherwise, inside the change frame (undo copy, cell editor
// off and back on, sheet marked changed), clears the selection, closes up the unmarked rows of 1 .. the
// last filled row in their order over the marked ones (the row count stays, the freed rows at the
// bottom are emptied), renumbers column 0, then unmarks every row and reports "Удалено: " and the
// count, or "Произошла ошибка! Отмените последнее действие!" when the compaction failed part-way.
// A marked row below the last filled row passes the first check but is not counted.
// `compact` closes up the rows; the multi-search deletion shares the default one.
using RowCompaction = std::function<std::optional<int>(StringGrid&, const std::vector<bool>&)>;
MarkedRowsDeletion DeleteMarkedRows(Sheets& model, const RowCompaction& compact = CompactGridRows);

}  // namespace korvel
