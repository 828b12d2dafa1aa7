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

bool ResetSGHighLight(HighlightState& state)
{
    if (!state.t_HighlightRows && !state.t_ShowSGHeaderCaptions)
        return false;
    ResetHighLightedRows(state);
    state.t_ShowSGHeaderCaptions = false;
    return true;
}

}  // namespace korvel
