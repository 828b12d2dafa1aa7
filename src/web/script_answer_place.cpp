/*
 * Stores the active sheet, its current row and its rows when a script is sent, and later checks
 * whether the script's answer may still be written there.
 */
#include "web/script_answer_place.h"

#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

namespace korvel {

ScriptAnswerPlace::ScriptAnswerPlace(const Sheets& model)
{
    // With no active grid the sheet stays -1, so isCurrent and stillCurrent are false for this
    // place.
    if (const StringGrid* grid = model.GETActiveStringGrid()) {
        sheet_ = model.GETActiveDataIndex();
        row_ = grid->row();
        rows_ = RunRows(*grid);
    }
}

bool ScriptAnswerPlace::isCurrent(const Sheets& model) const
{
    const StringGrid* grid = model.GETActiveStringGrid();
    return grid && sheet_ >= 0 && model.GETActiveDataIndex() == sheet_ && grid->row() == row_;
}

bool ScriptAnswerPlace::stillCurrent(const Sheets& model) const
{
    if (!isCurrent(model)) {
        host().message(kScriptRowLeft);
        return false;
    }
    // After a sort the row number names another product.
    return !rows_.changedSince(*model.GETActiveStringGrid(), kScriptRowsChanged);
}

}  // namespace korvel
