#pragma once

// The checks the XLS and XLSX targets make on a workbook file.
#include "fuzz_support.h"

#include "workbook/workbook_reader.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace korvel::fuzz {

// Reads `path` row by row with `readRows` (readXlsRows or readXlsxRows) and checks: every row handed
// out has a number from 1 to `maxRows`, at most `maxColumns` cells (when given) and a percentage from 0
// to 100; a failed read says why; nothing stops unasked; the texts stay within the read's text budget;
// the read takes less than 2 s; the whole-table reader agrees and gives only cells the rows held.
template <typename ReadRows>
void checkWorkbookReads(const QString& path, ReadRows readRows, const WorkbookReadLimits& limits, int maxRows,
                        std::optional<int> maxColumns)
{
    constexpr double kTimeBoundMs = 2000;
    QHash<int, QStringList> seen;
    qint64 chars = 0;
    WorkbookReadResult result;
    const double ms = fastestMillisecondsOf([&] {
        seen.clear();
        chars = 0;
        result = readRows(path, [&](int row, const QStringList& cells, int percent) {
            check(row >= 1 && row <= maxRows, "row number", QString::number(row));
            if (maxColumns)
                check(cells.size() <= *maxColumns, "cells in a row", QString::number(cells.size()));
            check(percent >= 0 && percent <= 100, "percentage", QString::number(percent));
            QStringList& merged = seen[row];
            for (qsizetype c = 0; c < cells.size(); ++c) {
                chars += cells[c].size();
                if (cells[c].isEmpty())
                    continue;
                while (merged.size() <= c)
                    merged << QString();
                merged[c] = cells[c];
            }
            return true;
        }, limits);
    }, kTimeBoundMs);
    check(ms < kTimeBoundMs, "workbook read too slow", QString::number(ms) + QStringLiteral(" ms"));
    check(result.ok || !result.error.isEmpty(), "failure without a reason");
    check(!result.stopped, "stopped without being asked");
    check(chars * 2 <= limits.maxTextBytes, "texts past the budget", QString::number(chars));

    QString error;
    const QList<QStringList> table = readWorkbookTable(path, &error, limits);
    check(result.ok == error.isEmpty(), "the two readers disagree", error);
    for (int r = 0; r < table.size(); ++r) {
        for (int c = 0; c < table[r].size(); ++c) {
            if (!table[r][c].isEmpty())
                check(seen.value(r + 1).value(c) == table[r][c], "table cell never read",
                      QStringLiteral("(%1, %2)").arg(c + 1).arg(r + 1));
        }
    }
}

}  // namespace korvel::fuzz
