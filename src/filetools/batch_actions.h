#pragma once

#include "filetools/string_matrix.h"
#include "workbook/run_pump.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The actions of a batch script; each rewrites one table in place.
namespace korvel {

// The settings of "[FILTERROWS]" (the window "Form65").
struct FilterRowsSettings {
    int keyColumn = 1;    // from 1
    int headerRows = 1;   // leading rows always kept
    bool fullMatch = true;
    bool keepMatching = false;  // false: the matching rows are removed
    QString values;       // one value a line
};

// What the actions share during a run: the keys of "[DELDUP]:" (they outlive one file), the log and
// the gauge of the action in progress (events are pumped where it moves).
struct BatchActionContext {
    QSet<QString> t_DelDupList;
    FilterRowsSettings filter;
    std::function<void(const QString&)> log = [](const QString&) {};
    std::function<void(int)> gauge = [](int) {};
    // Events at each action's count of rows, and by time where rows are slow.
    RunPump pump;
};

// True when Str, trimmed, is one or more of the digits 0-9 and nothing else.
bool IsOnlyDigitStr(const QString& Str);

// "[DELDUP]:" scope "|" column "|" column ...: rows whose key over the columns was seen before (in
// this file, or with the scope "mutually" also in earlier files of the run) are removed, and rows of an
// empty key.
void DoDelDupAction(StringMatrix& table, const QString& ActionString, BatchActionContext& context);
// "[FILTERROWS]": rows whose key cell matches a value are removed (or, in keep mode, all others are).
void DoFilterRowsAction(StringMatrix& table, BatchActionContext& context);
// "[LENGTH_SORT_DESCENDING]": data rows by the length of their text, longest first; equal lengths in
// reverse order.
void DoLengthSort(StringMatrix& table, BatchActionContext& context);
// "[SPLITCOLUMN]:" N "|" separator: column N spread over as many columns as the most parts of a cell;
// a row without tail ends after its last part. More than kMaxSplitColumnParts parts in a cell, or more
// than kMaxSplitColumnCells cells for the spread over all rows, is refused: nothing changes and the
// result says why ("" when the action ran or a malformed line did nothing). Never reports.
constexpr qsizetype kMaxSplitColumnParts = 10000;
constexpr qint64 kMaxSplitColumnCells = 5'000'000;
QString DoSplitColumnAction(StringMatrix& table, const QString& ActionString);
// "[SPECIAL1]": sale and year-of-manufacture columns for three groups of rows.
void DoSpecial1Action(StringMatrix& table);

// Runs the action whose prefix begins `line` (compared case-sensitively); any other line does nothing.
// Returns why the action refused its work, leaving the table as it was; "" when it did its work.
QString runBatchAction(StringMatrix& table, const QString& line, BatchActionContext& context);

}  // namespace korvel
