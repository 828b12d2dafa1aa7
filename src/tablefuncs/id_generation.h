#pragma once

#include <QtGlobal>

// ID generation: running numbers written down one column.
namespace korvel {

class Sheets;
class StringGrid;

struct IdGenerationSettings {
    int column = 3;
    int firstRow = 2;
    qint64 firstNumber = 1;
    qint64 step = 1;                 // may be 0 or negative
    bool overwriteFilled = false;    // otherwise a filled cell (blanks count) is skipped and uses no number
};

// Numbers rows firstRow .. GETLastRow of `SG` (the grid's last row when the sheet holds no data),
// widening the grid when the column lies beyond it; returns the number of cells written.
int generateIdsOnGrid(StringGrid& SG, const IdGenerationSettings& settings);

// The numbering of the active sheet of `model` in the change frame (undo snapshot, editor off and
// reloaded, the sheet marked changed when a cell was written); -1 without an active sheet. Never
// reports.
int runIdGeneration(Sheets& model, const IdGenerationSettings& settings);

}  // namespace korvel
