#pragma once

#include "workbook/run_rows.h"

#include <QString>

// A list of a window that points at rows of one sheet (found rows, pictures, values, groups), or that
// holds its titles or columns: it acts on that sheet only, never on whichever sheet is active.
namespace korvel {

class Sheets;
class StringGrid;

// A click on a list whose sheet was closed since the list was made.
inline const QString kListOfClosedSheet =
    QStringLiteral("Таблица, по которой составлен список, закрыта. Составьте список заново.");

// The sheet a list was made from (an index, which the program never reuses) and its rows then.
class ListRows {
public:
    ListRows() = default;
    ListRows(int sheet, const StringGrid& grid);
    // The rows `rows` that a run took from sheet `sheet`.
    ListRows(int sheet, const RunRows& rows) : sheet_(sheet), rows_(rows) {}

    int sheet() const { return sheet_; }
    // The list's grid while its sheet is open; null otherwise. Says nothing.
    StringGrid* grid(const Sheets& model) const;
    // The same, but a closed sheet is told (kListOfClosedSheet).
    StringGrid* openGrid(const Sheets& model) const;
    // The grid a click on the list acts on: the list's own, made the active sheet when another one is,
    // while its rows have not moved since the list was made. Otherwise null after a word, with the
    // active sheet as it was: kListOfClosedSheet, `rowsChanged`, the wait for a run that shows the
    // progress window, or kSheetHeldText when a run holds the list's sheet.
    StringGrid* goToGrid(Sheets& model, const QString& rowsChanged = kRowsChangedSinceRun) const;
    // The same for a window that finds its rows again by their text (titles) or only shows a place of
    // the sheet: its rows may have moved since.
    StringGrid* goToSheet(Sheets& model) const;
    // Whether the list names the rows of `grid` now: it was made from it and its rows have not moved.
    bool namesRowsOf(const Sheets& model, const StringGrid& grid) const;
    // After the window's own write into the rows the list names: they still name the same rows.
    void renew(const Sheets& model);

private:
    StringGrid* activate(Sheets& model, StringGrid* own) const;

    int sheet_ = -1;
    RunRows rows_;
};

}  // namespace korvel
