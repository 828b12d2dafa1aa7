#pragma once

#include <QString>

#include <functional>

// The table rebuild: product characteristics between a pair layout (name, value, name, value ... in
// the cells of each row) and a column layout (names in the header row 1, values under them).
namespace korvel {

class Sheets;
class StringGrid;

enum class RebuildKind { PairsToColumns, ColumnsToPairs, NamesIntoCells };

struct RebuildSettings {
    RebuildKind kind = RebuildKind::ColumnsToPairs;
    int startColumn = 2;
    QString nameLabel = QStringLiteral("Имя характеристики");       // columns to pairs: name columns
    QString valueLabel = QStringLiteral("Значение характеристики");  // columns to pairs: value columns
    QString separator = QStringLiteral("=");                        // names into cells; "{br}" a line break
};

struct RebuildResult {
    bool completed = false;  // false after a stop
    bool changed = false;    // some cell got another text
};

// Rebuilds data rows 2 .. GETLastRow of `SG`; only cells from the start column to the last non-empty
// header cell are read. A row is rebuilt whole or not at all: `stop` is polled at each row, after
// `gauge` got the progress and events were pumped. The header row is rewritten only by a rebuild that
// reaches its end. Never reports.
RebuildResult rebuildTableOnGrid(StringGrid& SG, const RebuildSettings& settings, const bool& stop,
                                 const std::function<void(int)>& gauge);

// The rebuild of the active sheet of `model` inside the change frame (undo snapshot, editor off and
// reloaded, the sheet marked changed when a cell changed). A result with nothing done when there is
// no active sheet. Never reports.
RebuildResult runTableRebuild(Sheets& model, const RebuildSettings& settings, const bool& stop,
                              const std::function<void(int)>& gauge);

}  // namespace korvel
