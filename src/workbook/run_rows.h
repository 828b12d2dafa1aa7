#pragma once

#include <QString>

#include <cstdint>

// Row numbers that a window keeps from a run (found rows, duplicate groups, a row list) and applies
// later: they name the rows the run read only while the grid's change count stays.
namespace korvel {

class StringGrid;

inline const QString kRowsChangedSinceRun =
    QStringLiteral("Таблица изменилась после поиска! Выполните поиск заново.");

// The grid's change count when a run took its row numbers.
class RunRows {
public:
    RunRows() = default;
    explicit RunRows(const StringGrid& grid);

    // True when `grid`, the grid the run read, changed since; then `message` is shown first.
    bool changedSince(const StringGrid& grid, const QString& message = kRowsChangedSinceRun) const;
    // True while `grid`, the grid the run read, has not changed since; says nothing.
    bool unchangedIn(const StringGrid& grid) const;
    // After the window's own write into the rows it keeps: they still name the same rows.
    void renew(const StringGrid& grid);

private:
    std::uint64_t changes_ = 0;
};

}  // namespace korvel
