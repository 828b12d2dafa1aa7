#pragma once

#include <QString>

// The search panel: one text in one column or in the whole table, found from the start, then stepped
// to the next or previous hit with one wrap-around.
namespace korvel {

class CellEditor;
class StringGrid;

// The search panel's controls.
struct TableSearchSettings {
    int column = 0;          // 0: the whole table
    int startRow = 1;        // first row of Find
    bool fullMatch = false;  // the cell equals the text; otherwise the cell contains it
    QString text;            // used as typed: not trimmed
};

// The last hit, shared by all sheets: a hit in the whole table sets both, a hit in a column only the row.
struct TableSearchHit {
    int t_SR1_lastfinded_X = 0;
    int t_SR1_lastfinded_Y = 0;
};

enum class TableSearchResult { Found, NotFound, EmptyColumn };

inline const QString kSearchColumnIsEmpty =
    QStringLiteral("Выбранная колонка является пустой. Выберите другую колонку для поиска!");

// True when `cell` matches the lower-cased search text `loweredText`: equal (full) or containing it
// (partial; an empty text never matches partially). The cell is lower-cased one unit to one.
bool cellMatchesSearch(QStringView cell, const QString& loweredText, bool fullMatch);

// Find: whole table (column 0) column by column, each from the start row down to the last row;
// column mode from the start row down the column's last filled row; no wrap-around.
// Next / Previous: from the cell after / before the last hit down / up the column and on through the
// following / preceding columns, wrapping around once.
// Each makes a hit the grid's only selected cell and records it in `hit`; the cell editor is disabled
// during the scan and reloaded after it. A column with no filled cell shows kSearchColumnIsEmpty and
// gives EmptyColumn. They report nothing else and never change a cell.
TableSearchResult FindInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                              TableSearchHit& hit);
TableSearchResult FindNextInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                                  TableSearchHit& hit);
TableSearchResult FindPreviousInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                                      TableSearchHit& hit);

}  // namespace korvel
