#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The run of one rule set of the search-replace window over the cells of a sheet.
namespace korvel {

class Sheets;
class StringGrid;

// What one rule set holds: its range list of columns or rows ("0" alone: the whole table), the
// column or row to start from, its rule list, columns or rows, and whether letter case counts.
struct RuleSetSettings {
    QString range = QStringLiteral("1");
    int start = 2;
    QString rules;
    bool byRows = false;
    bool caseSensitive = false;
};

// The column (or row) numbers a range text addresses: `MakeDiapasonEntries` within 0..upperBound, in
// the order first met. Never reports.
QList<int> ruleSetNumbers(const QString& range, int upperBound);

// Runs the set over `SG` cell by cell and returns how many cells it changed. `stop` is polled before
// each cell of a list run and each row of a whole-table run; `gauge` gets the progress 0..100 there.
// Events are pumped through the host at every 100th row or column, and also once a short time has
// passed since the last pump (then between the cells of a whole-table row too, with the stop polled,
// and between the rule lines of a cell and inside its long steps: a stop there leaves that cell as it
// was). The rule-file cache is emptied once at the start, not for every cell. Never reports.
int runRuleSetOnGrid(StringGrid& SG, const RuleSetSettings& set, const bool& stop,
                     const std::function<void(int)>& gauge);

// Runs the set over the active sheet of `model` inside the change frame: undo snapshot (only when
// the range addresses anything), cell editor disabled and reloaded, the sheet marked changed only
// when a cell changed. The sheet the run started on stays the one it writes, and its tab cannot be
// closed meanwhile. Returns the changed-cell count; nothing when the run was refused: no active sheet,
// or another run holds it (the sheet gate says so), or when it ended short of memory (the frame says
// so and keeps the cells done). `changedSoFar`, when given, gets the cells changed in every case.
// Reports nothing else.
std::optional<int> runRuleSet(Sheets& model, const RuleSetSettings& set, const bool& stop,
                              const std::function<void(int)>& gauge, int* changedSoFar = nullptr);

// The status text after a run: " Затронуто ячеек: " and the count.
QString ruleSetCountText(int count);

}  // namespace korvel
