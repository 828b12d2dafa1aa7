#pragma once

#include "workbook/run_rows.h"

#include <QList>
#include <QStringList>

#include <functional>

// What the cell drawing paints over every sheet grid besides the colour overlay. Program-wide state
// of the main window, not per sheet: the table functions, the navigation window, the selection
// handling and the fill statistics set it; the drawing only reads it.
namespace korvel {

class StringGrid;

struct HighlightState {
    // Rows to highlight (grid row numbers; a row listed twice is drawn twice) of the sheet
    // `highlightSheet`, named as its rows stood when they were taken (`highlightTaken`).
    bool t_HighlightRows = false;
    QList<int> t_RowsToHighLight;
    int highlightSheet = -1;
    RunRows highlightTaken;
    // The navigation window's column; -1 for none.
    bool t_HighLightColumn = false;
    int t_ColumnToHL = -1;
    // The column fill statistics: entry 0 for the corner, entry c for grid column c.
    bool t_ShowSGHeaderCaptions = false;
    QStringList t_SGHeaderCaptionsArray;
    // Whether row `row` of sheet `sheet` carries a row mark; installed by the row marks, none until then.
    std::function<bool(int sheet, int row)> rowMarkShown;
};

// The one instance.
HighlightState& highlightState();

// t_HighlightRows := false and the rows emptied.
void ResetHighLightedRows(HighlightState& state);
// Highlights `rows` of sheet `sheet`, whose grid is `grid`, as its rows stand now.
void HighlightSheetRows(HighlightState& state, int sheet, const StringGrid& grid, QList<int> rows);
// Whether row `row` of sheet `sheet` (grid `grid`) is drawn highlighted: it is listed, and no row of
// the sheet has moved since the rows were taken (they would name other products now).
bool isRowHighlighted(const HighlightState& state, int sheet, const StringGrid& grid, int row);
// Ends the row highlights and the fill statistics when either is on; true when the grid needs a
// repaint. The column highlight is left alone.
bool ResetSGHighLight(HighlightState& state);

}  // namespace korvel
