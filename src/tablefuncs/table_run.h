#pragma once

#include "workbook/run_pump.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The run frame shared by every function of the table-functions window: the header's column and row
// range, the per-row gauge, event pump and stop, and the change frame on the active sheet.
namespace korvel {

class Sheets;
class StringGrid;

// The header of the window: the column to process and the rows (grid numbers).
struct TableRange {
    int column = 1;
    int firstRow = 2;
    int lastRow = 0;  // 0: up to the last filled row; otherwise it can only lower that row
};

// One run over a grid: the range resolved against the grid, the gauge, the pump and the stop request.
class TableRun {
public:
    TableRun(const StringGrid& SG, const TableRange& range, const bool& stop,
             std::function<void(int)> gauge = {});

    int column() const { return column_; }
    int firstRow() const { return firstRow_; }
    // The last row of the range: GETLastRow, lowered by the header's last row when that is set.
    int lastRow() const { return lastRow_; }

    // Rows between two event pumps.
    static constexpr int kPumpRows = 100;

    // The top of every row: the gauge from the rows done, an event pump every kPumpRows rows (and
    // once a short time has passed since the last one), one more row done; false when the stop was
    // requested (the function then ends at once).
    bool nextRow();
    // The gauge at done / total and an event pump at every kPumpRows-th `done` (or by time), without
    // the stop (loops that cannot be stopped).
    void progress(long long done, long long total);
    // An event pump at every `every`-th `index` (or by time); false when the stop was requested.
    bool pumpEvery(long long index, int every);
    // Runs `work`, the work of one cell, with the run's pump in reach of its long loops, and with
    // `stoppable` its stop too: false when the stop ended the work there, and what it built is to be
    // dropped (the cell stays as it was).
    bool inCell(const std::function<void()>& work, bool stoppable = true);
    bool stopped() const { return stop_; }

private:
    void setGauge(long long done, long long total);

    int column_ = 1;
    int firstRow_ = 2;
    int lastRow_ = 0;
    long long rowsDone_ = 0;
    int gaugeValue_ = -1;
    const bool& stop_;
    std::function<void(int)> gauge_;
    RunPump pump_;
};

// Runs `function` on the active sheet of `model` in the change frame: selection cleared, one event
// pump, then with `takesSnapshot` the undo snapshot, the cell editor disabled, `function`, the editor
// reloaded and the sheet marked changed when `function` returns true; without `takesSnapshot` the
// sheet is only read (no snapshot, no mark). The sheet the run started on is the one it works on and
// its tab cannot be closed meanwhile. False when there is no active sheet. Never reports.
bool runTableFunction(Sheets& model, bool takesSnapshot, const std::function<bool(StringGrid&)>& function);

// Column numbers of a list such as "1, 3, 5-7" within 1..lastColumn, ascending and distinct.
QList<int> columnList(const QString& text, int lastColumn);

// Rows first..last keep, in order, the rows whose `keep` entry (indexed from `first`) is set; the
// rows below `last` follow them directly, and the rows freed at the end of the grid come out empty.
// Cell texts move, none is copied; column 0 is renumbered.
void keepRowsInRange(StringGrid& SG, int first, int last, const std::vector<bool>& keep);
// Rows first..last are replaced by `rows` (cells from column 1); the rows below `last` follow them
// directly. The grid gains rows (and columns) when the new rows need them; rows freed at the end come
// out empty. Column 0 is renumbered. The new rows are new to whoever kept rows (renewRowIds).
void replaceRowsInRange(StringGrid& SG, int first, int last, const std::vector<QStringList>& rows);

// "{br}" replaced by CR LF (case-sensitive, every occurrence).
QString withLineBreaks(const QString& text);

}  // namespace korvel
