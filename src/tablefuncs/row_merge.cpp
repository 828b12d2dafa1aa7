/*
 * Folds rows that share a key into the first row holding it, or turns one row into several by the
 * values of one cell, both over the row range a TableRun gives. Each pass reads the range once,
 * reporting progress through the run, and only then rewrites it: merging drops the folded rows
 * through keepRowsInRange, multiplying hands its new row list to replaceRowsInRange.
 */
#include "tablefuncs/row_merge.h"

#include "tablefuncs/table_run.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

namespace korvel {

long long mergeRows(StringGrid& SG, TableRun& run, const MergeRowsSettings& settings)
{
    const int keyColumn = run.column();
    QList<int> joinColumns;
    for (int c : columnList(settings.extraColumns, GETLastColumn(SG))) {
        // An extra column equal to the join column is dropped here so it is not joined twice; the
        // join column then goes first unless it is the key column.
        if (c != settings.joinColumn)
            joinColumns.append(c);
    }
    if (settings.joinColumn != keyColumn)
        joinColumns.prepend(settings.joinColumn);
    QString separator = withLineBreaks(settings.separator);
    separator.replace(QStringLiteral("{b2}"), QStringLiteral("\r\n"));

    const int first = std::max(1, run.firstRow());
    const int last = run.lastRow();
    long long merged = 0;
    if (first <= last) {
        std::vector<bool> keep(std::size_t(last - first + 1), true);
        // The first kept row of each key, by its key cell lower-cased as it stands (blanks included).
        QHash<QString, int> outputOf;
        for (int row = first; row <= last; ++row) {
            run.progress(row, last);
            const QString keyCell = SG.cell(keyColumn, row);
            const QString key = AnsiLowerCase(ClearStringTails(keyCell));
            // A blank key skips the lookup, so a row with a blank key is never folded into
            // another.
            const auto it = key.isEmpty() ? outputOf.constEnd() : outputOf.constFind(key);
            if (it == outputOf.constEnd()) {
                if (!keyCell.isEmpty())
                    outputOf.insert(AnsiLowerCase(keyCell), row);
                continue;
            }
            const int target = it.value();
            for (int c : joinColumns) {
                if (c >= SG.colCount())
                    continue;
                const QString value = SG.cell(c, row);
                if (ClearStringTails(value).isEmpty())
                    continue;
                const QString into = SG.cell(c, target);
                // Example: target cell "red", value "blue", separator "," gives "red,blue"; an
                // empty target just takes "blue".
                SG.setCell(c, target, into.isEmpty() ? value : into + separator + value);
            }
            keep[std::size_t(row - first)] = false;
            ++merged;
        }
        // keep has one flag per row of the range at index row - first; the grid is only rewritten
        // when a row was merged.
        if (merged > 0)
            keepRowsInRange(SG, first, last, keep);
    }
    host().message(QStringLiteral("Объединено строк: ") + QString::number(merged));
    return merged;
}

void multiplyRows(StringGrid& SG, TableRun& run, const QString& separator)
{
    const int valueColumn = run.column();
    const QString sep = withLineBreaks(separator);
    const int first = std::max(1, run.firstRow());
    const int last = run.lastRow();
    if (first > last)
        return;
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(last - first + 1));
    for (int row = first; row <= last; ++row) {
        run.progress(row - first, last);
        const int n = GETLastNotEmptyCellInRow(SG, row);
        // Column 0 is left out: the row's cells from column 1 up to its last filled one.
        const QStringList cells = SG.rowCells(row).mid(1, n);
        QStringList values;
        QString text = SG.cell(valueColumn, row);
        // Example: cell "a,b" with separator "," yields the values "a" and "b", and each value
        // gets its own copy of the row.
        while (!text.isEmpty()) {
            QString part;
            text = GETAndCutPartOfTheString_NEW(text, sep, part);
            values << ALLSpacesClear(part);
        }
        if (values.isEmpty())
            values << QString();
        for (const QString& value : values) {
            QStringList out = cells;
            // A row shorter than the value column is padded only for a non-empty value, so an
            // empty cell leaves the row's length as it was.
            if (valueColumn >= 1 && (valueColumn <= out.size() || !value.isEmpty())) {
                while (out.size() < valueColumn)
                    out << QString();
                out[valueColumn - 1] = value;
            }
            rows.push_back(out);
        }
    }
    replaceRowsInRange(SG, first, last, rows);
}

}  // namespace korvel
