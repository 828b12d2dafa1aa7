/*
 * Finds the rows of a run's range that repeat, either by an exact key built from one or more
 * columns or by product-title comparison, and then removes or groups them. removeDuplicateRows and
 * findDuplicateGroups first call resetRuleFiles, then build each row's key through duplicateRowKey
 * inside run.inCell, in a single pass that tracks the keys already seen. Rows are removed through
 * keepRowsInRange only after every row has been decided. The group list then feeds the summary,
 * caption and note helpers, which only read it and the grid.
 */
#include "tablefuncs/duplicate_rows.h"

#include "rules/rule_file_cache.h"
#include "rules/rule_interpreter.h"
#include "tablefuncs/table_run.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace korvel {

namespace {

// Placed before every column's value, so «a»+«bc» and «ab»+«c» give different keys, and an empty
// column still keeps its place.
const QString kKeySeparator = QStringLiteral("[DSEP]");

// Once per run, so every key sees the rule files as they were when the run started.
void resetRuleFiles(const DuplicateKeySettings& settings)
{
    // Without active rules the keys use no rule files, so nothing needs resetting.
    if (!settings.preReplace || settings.preReplaceRules.isEmpty())
        return;
    std::lock_guard lock(t_SRSection);
    MakeResetSRFileCACHEPROc();
}

// The key of `row`, with the run's events let through inside its rules; the loops that read the keys
// have no stop.
QString runRowKey(const StringGrid& SG, TableRun& run, int row, const QList<int>& columns,
                  const DuplicateKeySettings& settings)
{
    QString key;
    run.inCell([&] { key = duplicateRowKey(SG, row, columns, settings); }, false);
    return key;
}

}  // namespace

QList<int> duplicateKeyColumns(const StringGrid& SG, int column, const QString& extraColumns)
{
    QList<int> columns{column};
    // The run's column stays first even when extraColumns lists it too: column 2 with extra «2, 4»
    // gives 2, 4.
    for (int c : columnList(extraColumns, GETLastColumn(SG))) {
        if (c != column)
            columns.append(c);
    }
    return columns;
}

QString duplicateRowKey(const StringGrid& SG, int row, const QList<int>& columns, const DuplicateKeySettings& settings)
{
    const bool replace = settings.preReplace && !settings.preReplaceRules.isEmpty();
    QString key;
    bool any = false;
    for (int col : columns) {
        QString value = AnsiLowerCase(ClearStringTails(SG.cell(col, row)));
        if (replace)
            value = extendedreplace(value, settings.preReplaceRules, true, false, false);
        // A key whose values are all empty is "", which callers treat as no key, so blank rows
        // never count as duplicates.
        any = any || !value.isEmpty();
        key += kKeySeparator + value;
    }
    return any ? key : QString();
}

long long removeDuplicateRows(StringGrid& SG, TableRun& run, const DuplicateKeySettings& settings)
{
    const QList<int> columns = duplicateKeyColumns(SG, run.column(), settings.extraColumns);
    // Row 0 is never taken into the range.
    const int first = std::max(1, run.firstRow());
    const int last = run.lastRow();
    resetRuleFiles(settings);
    long long removed = 0;
    if (first <= last) {
        // keep is indexed from first: entry row - first belongs to grid row `row`.
        std::vector<bool> keep(std::size_t(last - first + 1), true);
        QSet<QString> seen;
        seen.reserve(last - first + 1);
        for (int row = first; row <= last; ++row) {
            run.progress(row, last);
            // The set ignores letter case, as the rules may give upper-case letters back.
            const QString key = AnsiLowerCase(runRowKey(SG, run, row, columns, settings));
            if (key.isEmpty())
                continue;
            // Example: keys a, b, a, "" on rows 2 to 5 remove row 4 only; row 5 has no key and
            // stays.
            if (seen.contains(key)) {
                keep[std::size_t(row - first)] = false;
                ++removed;
            } else {
                seen.insert(key);
            }
        }
        // When nothing repeats, the grid is left untouched.
        if (removed > 0)
            keepRowsInRange(SG, first, last, keep);
    }
    host().message(QStringLiteral("Удалено: ") + QString::number(removed) + QStringLiteral("!"));
    return removed;
}

TitleDuplicatesResult removeDuplicateTitles(StringGrid& SG, TableRun& run, const TitleCompareSettings& settings)
{
    TitleDuplicatesResult result;
    LoadCompareTwoTitlesRules(settings);
    const int first = std::max(1, run.firstRow());
    const int last = run.lastRow();
    const int column = run.column();
    // max(0, ...) gives an empty list for an empty range, so the loops below do not run.
    std::vector<bool> keep(std::size_t(std::max(0, last - first + 1)), true);
    for (int i = first; i <= last && !run.stopped(); ++i) {
        run.progress(i, last);
        const QString title1 = SG.cell(column, i);
        const QString a = ClearStringTails(title1);
        // Every pair (i, j) with j after i is compared, so the work grows with the square of the
        // range. A row already marked for removal still acts as the earlier title for the rows
        // after it.
        for (int j = i + 1; j <= last; ++j) {
            // A false result ends only this row's comparisons; the outer loop's condition then
            // checks run.stopped().
            if (!run.pumpEvery(j, 100))
                break;
            // Rows already matched are not compared again, so each removed row is logged once,
            // against the first title that matched it.
            if (a.isEmpty() || !keep[std::size_t(j - first)])
                continue;
            const QString title2 = SG.cell(column, j);
            const QString b = ClearStringTails(title2);
            if (b.isEmpty())
                continue;
            if (CompareTwoTitles(title1, title2, settings.WordsMatchType, settings.SKUMatchType,
                                 settings.MinWordsToMatch)) {
                keep[std::size_t(j - first)] = false;
                ++result.removed;
                // The log holds the trimmed titles, while CompareTwoTitles receives the cell text
                // as it stands.
                result.log += QStringLiteral("[CSVLB]") + a + QStringLiteral("[CSVCS]") + b;
            }
        }
    }
    if (run.stopped()) {
        // The whole result is replaced, so a stop reports 0 removed and an empty log, and the grid
        // keeps every row.
        result = TitleDuplicatesResult{0, true, {}};
        host().message(QStringLiteral("Прервано пользователем!"));
        return result;
    }
    if (result.removed > 0)
        keepRowsInRange(SG, first, last, keep);
    host().message(QStringLiteral("Удалено: ") + QString::number(result.removed) + QStringLiteral(" (смотрите лог)!"));
    return result;
}

QString duplicateLogClipboardText(const QString& log)
{
    return QStringLiteral("Оригинал[CSVCS]Дубль (удален)") + log;
}

DuplicateGroups findDuplicateGroups(const StringGrid& SG, TableRun& run, const DuplicateKeySettings& settings)
{
    const QList<int> columns = duplicateKeyColumns(SG, run.column(), settings.extraColumns);
    const int first = std::max(1, run.firstRow());
    const int last = run.lastRow();
    resetRuleFiles(settings);
    DuplicateGroups groups;
    // Per key (letter case ignored): its first row, and its group once it repeats.
    struct Seen {
        int firstRow = 0;
        qsizetype group = -1;
    };
    QHash<QString, Seen> seen;
    for (int row = first; row <= last; ++row) {
        run.progress(row, last);
        const QString key = runRowKey(SG, run, row, columns, settings);
        if (key.isEmpty())
            continue;
        auto it = seen.find(AnsiLowerCase(key));
        if (it == seen.end()) {
            seen.insert(AnsiLowerCase(key), Seen{row, -1});
            continue;
        }
        // The group is created at the first repeat. It takes that repeating row's key as written
        // (not lower-cased) and the key's first row: a key on rows 3, 7 and 9 gives {key, "3",
        // "7", "9"}.
        if (it->group < 0) {
            it->group = groups.size();
            groups.append(QStringList{key, QString::number(it->firstRow)});
        }
        groups[it->group].append(QString::number(row));
    }
    return groups;
}

QList<int> duplicateGroupRows(const DuplicateGroups& groups)
{
    QList<int> rows;
    for (const QStringList& group : groups) {
        // Starts at 1 to skip the key held in element 0.
        for (qsizetype i = 1; i < group.size(); ++i)
            rows.append(group[i].toInt());
    }
    return rows;
}

QString duplicateGroupsSummary(const DuplicateGroups& groups)
{
    return QStringLiteral("Разных дублей/всего дублей: ") + QString::number(groups.size()) + u'/'
           + QString::number(duplicateGroupRows(groups).size()) + QStringLiteral(" >>>");
}

QString duplicateGroupCaption(const QStringList& group)
{
    // Only the first "[DSEP]" is removed; a key of several columns keeps the later separators
    // between its values.
    return group.isEmpty() ? QString() : group.front().mid(kKeySeparator.size());
}

QString duplicateNote(const StringGrid& SG, int selectedRow, int noteColumn, int sourceColumn)
{
    // Column 0 and row 0 count as outside, so no note is ever read from or written into them.
    const auto inside = [&](int col) { return col >= 1 && col < SG.colCount(); };
    if (!inside(noteColumn) || !inside(sourceColumn) || selectedRow < 1 || selectedRow >= SG.rowCount())
        return {};
    const QString value = SG.cell(sourceColumn, selectedRow);
    return value.isEmpty() ? QString() : QStringLiteral("Дубль с: ") + value;
}

int writeDuplicateNote(StringGrid& SG, const QList<int>& rows, int selectedRow, int noteColumn, const QString& note)
{
    if (noteColumn < 1 || noteColumn >= SG.colCount())
        return 0;
    int written = 0;
    for (int row : rows) {
        // The selected row keeps its own cell; rows outside the grid are skipped and not counted.
        if (row == selectedRow || row < 1 || row >= SG.rowCount())
            continue;
        SG.setCell(noteColumn, row, note);
        ++written;
    }
    return written;
}

}  // namespace korvel
