#pragma once

#include "tablefuncs/title_compare.h"

#include <QString>

#include <functional>
#include <optional>

// The row filter: deletes the rows of a sheet, or clears their cells, by the text of one column.
namespace korvel {

class Sheets;
class StringGrid;

enum class RowFilterMode { Contains = 1, ContainsNone, Empty, NotEmpty };
enum class RowFilterAction { DeleteRows = 1, ClearCells };

struct RowFilterSettings {
    int column = 1;
    int firstRow = 2;
    RowFilterMode mode = RowFilterMode::Contains;
    RowFilterAction action = RowFilterAction::DeleteRows;
    bool skipEmpty = false;      // "пропускать пустые": contains none keeps rows whose cell is blank
    bool asc = false;            // entries compared with the cell by the title comparison
    bool full = false;           // the trimmed entry equals the trimmed cell
    bool caseSensitive = false;  // "Case"
    QString entries;             // one entry a line; "re:" at the start makes a regular expression
    TitleCompareSettings ascSettings;
};

// The entries of `text`: its lines in order, blank lines left out.
QStringList rowFilterEntries(const QString& text);

// Whether `settings` needs entries and the entry list holds none (the run is refused then).
bool rowFilterLacksEntries(const RowFilterSettings& settings);

// Filters rows firstRow .. GETLastRow of `SG` and returns how many rows were removed (or cells
// cleared). Deleted rows close up: the kept rows move up in order and the freed rows at the bottom
// are emptied; the grid keeps its size. `gauge` gets the progress at every 100th row (and at a row
// after a slow stretch), where events are pumped; there is no stop: the pass goes to the last row. A
// regular expression that gives up on a cell (the engine's limit, or a rule step's time budget per
// cell) ends the pass there, the rows not yet tested stay, and `abandoned` gets why. Never reports.
int filterRowsOnGrid(StringGrid& SG, const RowFilterSettings& settings, const std::function<void(int)>& gauge,
                     QString* abandoned = nullptr);

// The window's progress bar during a run: shown when the rows start, set at every 100th row, hidden
// before the count is reported.
struct RowFilterGauge {
    std::function<void()> show;
    std::function<void(int)> set;
    std::function<void()> hide;
};

// The filter over the active sheet of `model` inside the change frame (undo snapshot, editor off and
// reloaded, the sheet marked changed when a row went). Loads both title-comparison rule lists from
// the settings. Reports "Сначала заполните текстовое поле" when entries are needed and missing, and
// "Удалено - " with the count after a run. std::nullopt when nothing ran (no sheet, an empty sheet,
// missing entries).
std::optional<int> runRowFilter(Sheets& model, const RowFilterSettings& settings, const RowFilterGauge& gauge);

}  // namespace korvel
