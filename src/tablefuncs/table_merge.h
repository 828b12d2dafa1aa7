#pragma once

#include "tablefuncs/title_compare.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The merge of another table (the added table) into a sheet (the main table): rows are matched by one
// key column in each, exactly or by the title comparison, mapped cells of every matching main row are
// filled from the added row, and unmatched added rows can be appended below the main table.
namespace korvel {

class Sheets;
class StringGrid;

struct TableMergeSettings {
    int addedKeyColumn = 1;   // 0: no key, every added row is appended
    int mainKeyColumn = 1;    // 0: no key, every added row is appended
    int addedHeaderRows = 1;  // first rows of the added table that never take part
    int mainHeaderRows = 1;   // first rows of the main table that never take part
    QString mapping;          // column mapping lines
    bool appendToCells = false;                  // filled main cells take the new text beside theirs
    bool prependToCells = false;                 // with appendToCells: the new text goes in front
    QString separator = QStringLiteral(",");     // between old and new text; "{br}" a line break
    bool appendRows = false;                     // unmatched added rows go below the main table
    bool highlight = true;                       // written cells of matched rows get colour 5
    bool byTitles = false;                       // keys compared by the title comparison, not exactly
    TitleCompareSettings asc;                    // the title comparison's settings and rule lists
};

struct TableMergeResult {
    int processed = 0;  // added rows taken
    int matched = 0;    // pairs of an added row and a main row that matched
    int appended = 0;   // appended rows that received a non-empty cell
    bool stopped = false;
};

// Gauges 0..100 over the added rows and over the main rows of the row in hand.
struct TableMergeProgress {
    std::function<void(int)> addedRows;
    std::function<void(int)> mainRows;
};

// Merges `added` into `SG` and returns the counters. Exact keys are found through an index of the
// lower-cased main keys; title keys are compared only with the main titles that the comparison could
// accept, found through an index of their words and SKUs (the title comparison's rule lists must be
// loaded). Events are pumped through the host at the gauges' steps (and after a slow stretch), where
// `stop` is polled: a stop ends the merge before the added row in hand is appended. `highlight` gets
// every cell (row, column) written in a matched row when highlighting is on. The grid grows by the
// rows and columns the writes need. Never reports.
TableMergeResult mergeTables(StringGrid& SG, const StringGrid& added, const TableMergeSettings& settings,
                             const bool& stop, const TableMergeProgress& progress,
                             const std::function<void(int, int)>& highlight);

// The merge into the active sheet of `model`: the rule lists are loaded, the progress window is shown
// (it clears t_MainGaugeStop, which stops the run), and the merge runs in the change frame on the sheet
// it started on, which is marked changed; with highlighting the sheet's colour overlay is emptied first.
// std::nullopt, nothing changed, without an active sheet or when a run holds it (the sheets' gate says
// so). Reports nothing else (the window shows tableMergeSummary).
std::optional<TableMergeResult> mergeIntoActiveSheet(Sheets& model, const StringGrid& added,
                                                     const TableMergeSettings& settings,
                                                     const TableMergeProgress& progress);

// The names of a table's columns for the header lists: for every column from 1 to the last filled one,
// the trimmed cell of row 1, or "N/A" when it is empty.
QStringList columnHeaderNames(const StringGrid& SG);

// The summary message of a merge.
QString tableMergeSummary(const TableMergeResult& result);

}  // namespace korvel
