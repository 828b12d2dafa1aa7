/*
 * Holds one shared HighlightState. A row highlight records its sheet and a RunRows snapshot of
 * that sheet's grid, and it is shown only while the snapshot still matches the grid.
 */
#include "workbook/highlight_state.h"

namespace korvel {

HighlightState& highlightState()
{
    static HighlightState state;
    return state;
}

void ResetHighLightedRows(HighlightState& state)
{
    state.t_HighlightRows = false;
    state.t_RowsToHighLight.clear();
}

void HighlightSheetRows(HighlightState& state, int sheet, const StringGrid& grid, QList<int> rows)
{
    state.t_HighlightRows = true;
    state.t_RowsToHighLight = std::move(rows);
    state.highlightSheet = sheet;
    state.highlightTaken = RunRows(grid);
}

bool isRowHighlighted(const HighlightState& state, int sheet, const StringGrid& grid, int row)
{
    return state.t_HighlightRows && sheet == state.highlightSheet && state.highlightTaken.unchangedIn(grid)
           && state.t_RowsToHighLight.contains(row);
}

// Returns false when neither was on, so the caller can skip the repaint.
bool ResetSGHighLight(HighlightState& state)
{
    if (!state.t_HighlightRows && !state.t_ShowSGHeaderCaptions)
        return false;
    ResetHighLightedRows(state);
    state.t_ShowSGHeaderCaptions = false;
    return true;
}

}  // namespace korvel
