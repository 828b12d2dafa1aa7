#pragma once

#include <QString>

#include <functional>

// The row sort of the sort panel: four sort modes and seven filter modes that gather the matching rows
// at the top of the range.
namespace korvel {

class StringGrid;

// Modes in the order of the panel's radio buttons.
enum SortMode : int {
    SortAZ = 1,
    SortZA,
    Sort19,
    Sort91,
    FilterStartsWith,
    FilterEquals,
    FilterContains,
    FilterEndsWith,
    FilterNotEquals,
    FilterNotContains,
    FilterASC,
};

// The sort panel's controls.
struct SortSettings {
    int column = 0;    // key column
    int firstRow = 2;  // first row of a full run; below 1 is read as 1
    int mode = SortAZ;
    QString value;     // the value of the filter modes
};

// The rows the last run produced, remembered for the re-run on that range. It belongs to the sheet the
// run was made on (`sheet`, a sheet index, which the program never reuses); a start of -1 means no run.
struct SortRange {
    int sheet = -1;
    int t_PrevSGSortDiapasonStartValue = -1;
    int t_PrevSGSortDiapasonEndValue = -1;
};

// "Диапазон номеров строк полученной выборки: " and the range, or "N/A" before the first run.
QString SortRangeCaption(const SortRange& range);

// Shown when the re-run on the remembered range is asked on another sheet than the one it came from.
inline const QString kSortRangeOfOtherSheet =
    QStringLiteral("Диапазон выборки получен в другой таблице! Сначала выполните сортировку в этой таблице.");

// Shown by a command that wrote nothing because its undo copy could not be taken.
inline const QString kUndoCopyFailed = QStringLiteral("Не хватает памяти для копии отмены: таблица не изменена.");

// Shown when memory runs out while a sort reads and orders its keys (nothing written yet), and when it
// runs out while the rows are written (the undo copy holds the table as it was).
inline const QString kSortOutOfMemory = QStringLiteral("Не хватает памяти для сортировки: таблица не изменена.");
inline const QString kSortFailedPartWay = QStringLiteral("Произошла ошибка! Отмените последнее действие!");

// One run on grid SG of sheet `sheet` with `settings`: from settings.firstRow to the last row, or with
// UsePrevDiapason on the remembered range (nothing happens before any run; a range of another sheet is
// refused with a message). The rows of the range are rewritten as: the matching or keyed rows in the
// mode's order, then (filter modes) the other keyed rows in their old order, then the rows whose key is
// blank; column 0 renumbered. A filter mode with an empty value does nothing. `range` is updated.
// `beforeWrite` runs once, just before the first cell is written: the caller takes the undo snapshot
// and disables the cell editor there; when it returns false nothing is written. Returns true when rows
// were written; the caller then marks the sheet changed and reloads the editor. Running out of memory
// is reported (kSortOutOfMemory, or kSortFailedPartWay once writing began); nothing else is.
bool SortSGByColumn(StringGrid& SG, int sheet, bool UsePrevDiapason, const SortSettings& settings,
                    SortRange& range, const std::function<bool()>& beforeWrite);

}  // namespace korvel
