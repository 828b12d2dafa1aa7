/*
 * Rearranges the columns of a StringGrid, with row 1 read as the header row. It joins listed or
 * same-named columns, splits one column's cells at a separator, writes generated names into the
 * header row, deletes empty columns, and turns rows of characteristics into HTML tables. The two
 * joins build a copy of the grid row by row and swap it in through takeTable only at the end, so a
 * stop part-way leaves the grid unchanged. The other operations write into the grid itself, so
 * rows already done stay done. Progress reporting and stop polling go through the TableRun passed
 * in.
 */
#include "tablefuncs/column_functions.h"

#include "tablefuncs/table_run.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// This marker stands in for a line break inside a cell while the cell is split at another
// separator. Each part gets its line breaks back afterwards.
const QString kCellBreak = QStringLiteral("[CSVBR]");

// `target` with `value` joined on: `value` alone when `target` is blank.
QString joined(const QString& target, const QString& separator, const QString& value)
{
    // Blank means empty after ClearStringTails, so a target of "  " is replaced by the value, not
    // joined to it.
    return ClearStringTails(target).isEmpty() ? value : target + separator + value;
}

// Puts `work` into `SG` as the whole table, keeping the grid's selection.
void takeTable(StringGrid& SG, const StringGrid& work)
{
    // Assigning the copy would bring in the selection the copy was made with, so the grid's
    // current selection is put back afterwards.
    const GridRect selection = SG.selection();
    SG = work;
    SG.setSelection(selection);
}

// Widens the grid to `count` columns and numbers the new ones.
void widen(StringGrid& SG, int count)
{
    // This never narrows the grid, and ReNumerateColumns runs only when columns were added.
    if (count <= SG.colCount())
        return;
    SG.setColCount(count);
    ReNumerateColumns(SG);
}

// The cells of a row (from column 0) with the parts of its cell at `column` spread: the first stays
// there, each other goes into the next empty cell to the right, past the row's end where none is left.
// Built apart and written at once, so that a cell of many parts costs one write of its row.
QStringList splitRowCells(QStringList cells, int column, const QStringList& parts)
{
    const auto value = [](QString part) { return ALLSpacesClear(part.replace(kCellBreak, kLineBreak)); };
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = value(parts.front());
    qsizetype col = column + 1;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        pumpInsideCell();
        // Take cells "", "a;b;c", "", "x" and column 1. "a" stays in column 1, "b" fills column 2,
        // "x" in column 3 is skipped, and "c" goes to a new column 4. Each part also has its
        // masked line breaks restored and goes through ALLSpacesClear.
        while (col < cells.size() && !cells[col].isEmpty())
            ++col;
        if (col == cells.size())
            cells.append(QString());
        cells[col] = value(parts[i]);
    }
    return cells;
}

}  // namespace

JoinColumnsResult joinColumns(StringGrid& SG, TableRun& run, const JoinColumnsSettings& settings)
{
    const int lastRow = GETLastRow(SG);
    const int lastColumn = GETLastColumn(SG);
    const QList<int> columns = columnList(settings.columns, lastColumn);
    // columnList reads the settings' column list against the last column, and its first entry
    // becomes the target. With fewer than two columns, the function shows a message and leaves the
    // grid untouched.
    if (columns.size() < 2) {
        host().message(QStringLiteral("Сначала укажите два и более заполненных столбца таблицы для объединения!"));
        return JoinColumnsResult::TooFewColumns;
    }
    const int target = columns.front();
    const QString separator = withLineBreaks(settings.separator);
    std::vector<bool> joinedColumn(std::size_t(lastColumn + 1), false);
    for (int c : columns.mid(1))
        joinedColumn[std::size_t(c)] = true;

    StringGrid work(SG);
    for (int row = 1; row <= lastRow; ++row) {
        // A stop returns before takeTable, so SG keeps every row as it was.
        if (!run.pumpEvery(row, 100))
            return JoinColumnsResult::Stopped;
        run.progress(row, lastRow);
        QStringList cells = SG.rowCells(row);
        if (cells.size() <= lastColumn)
            cells.resize(lastColumn + 1);
        // Rows above firstRow are not joined, but the joined columns are still removed from them
        // below. So every row loses the same columns and stays under its header.
        if (row >= settings.firstRow) {
            for (int c : columns.mid(1)) {
                // Take columns 2, 4, 5 and separator ", ". Cells "red", "", "big" give "red, big"
                // in column 2, and with column 2 blank the result is "big" alone.
                const QString v = ClearStringTails(cells[c]);
                if (!v.isEmpty())
                    cells[target] = joined(cells[target], separator, v);
            }
        }
        if (settings.removeJoined) {
            QStringList kept;
            kept.reserve(cells.size());
            for (int c = 0; c < cells.size(); ++c) {
                // Cells past lastColumn are always kept.
                if (c > lastColumn || !joinedColumn[std::size_t(c)])
                    kept << cells[c];
            }
            cells = kept;
        }
        work.setRowCells(row, cells);
    }
    takeTable(SG, work);
    return JoinColumnsResult::Joined;
}

bool joinSameNamedColumns(StringGrid& SG, TableRun& run, const JoinSameNamedSettings& settings)
{
    const int lastRow = GETLastRow(SG);
    const int lastColumn = GETLastColumn(SG);
    const QString separator = withLineBreaks(settings.separator);
    // Where each column goes: its own output position, or the output column it joins.
    QList<int> outputOf(lastColumn + 1, 0);
    QList<bool> joins(lastColumn + 1, false);
    QHash<QString, int> outputOfName;
    int outputs = 0;
    for (int col = 1; col <= lastColumn; ++col) {
        const QString name = AnsiLowerCase(ClearStringTails(SG.cell(col, 1)));
        if (col < settings.firstColumn || name.isEmpty() || !outputOfName.contains(name)) {
            outputOf[col] = ++outputs;
            if (col >= settings.firstColumn && !name.isEmpty())
                outputOfName.insert(name, outputs);
        } else {
            outputOf[col] = outputOfName.value(name);
            joins[col] = true;
        }
    }
    StringGrid work(SG);
    for (int row = 1; row <= lastRow; ++row) {
        if (!run.pumpEvery(row, 100))
            return false;
        run.progress(row, lastRow);
        const QStringList cells = SG.rowCells(row);
        // out is sized to the input width, and joined columns take no output of their own. So the
        // last positions stay empty, and one join leaves one empty cell at the end.
        QStringList out(lastColumn + 1);
        out[0] = cells.value(0);
        for (int col = 1; col <= lastColumn; ++col) {
            const QString cell = cells.value(col);
            QString& into = out[outputOf[col]];
            if (!joins[col]) {
                into = cell;
                continue;
            }
            const QString v = ClearStringTails(cell);
            // Row 1 is skipped, so a joined column's header is dropped and the first column's
            // header stays. Unlike joinColumns, the target is trimmed here when it takes a value.
            if (row >= 2 && !v.isEmpty())
                into = ClearStringTails(into).isEmpty() ? v : ClearStringTails(into) + separator + v;
        }
        work.setRowCells(row, out);
    }
    takeTable(SG, work);
    return true;
}

void splitColumn(StringGrid& SG, TableRun& run, const QString& separator)
{
    // "{br}" stands for a line break. Any other separator is taken literally, with the cell's own
    // line breaks masked first.
    const QString sep = separator == QStringLiteral("{br}") ? kLineBreak : separator;
    const int column = run.column();
    if (sep.isEmpty() || column < 1)
        return;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        QString text = SG.cell(column, row);
        if (sep != kLineBreak)
            text.replace(kLineBreak, kCellBreak);
        if (!text.contains(sep))
            continue;
        QStringList parts = text.split(sep);
        // A trailing separator adds no empty part, so "a;b;" gives "a" and "b".
        if (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        QStringList cells;
        // A stop inside the cell leaves this row as it was, and the rows above keep their split.
        if (!run.inCell([&] { cells = splitRowCells(SG.rowCells(row), column, parts); }))
            return;
        widen(SG, int(cells.size()));
        SG.setRowCells(row, cells);
    }
}

QStringList columnNames(const ColumnNamesSettings& settings, long long& end, bool& tooMany)
{
    QString templ = settings.nameTemplate;
    if (ClearStringTails(templ).isEmpty())
        templ = QStringLiteral("[VALUE]");
    // Each [CSVCS]-separated template gives one name per value, so names come value by value,
    // template by template. For example, start 1, end 2 and "W[VALUE][CSVCS]H[VALUE]" give W1, H1,
    // W2, H2.
    const QStringList templates = templ.split(QStringLiteral("[CSVCS]"));
    const long long step = settings.step == 0 ? 1 : settings.step;
    long long value = settings.start;
    end = settings.end;
    // A step of 0 counts as 1. An end on the wrong side of the start for the step's sign is pulled
    // to the start, which gives one value.
    if ((step > 0 && value > end) || (step < 0 && value < end))
        end = value;
    // Counted before anything is built, so a typo cannot make billions of names.
    const unsigned long long span = step > 0 ? (unsigned long long)(end - value) : (unsigned long long)(value - end);
    // For example, start 10, end 1 and step -3 give a span of 9 and 9/3+1 = 4 values: 10, 7, 4, 1.
    const unsigned long long values = span / (unsigned long long)(step > 0 ? step : -step) + 1;
    // The product is formed only when the count alone is within the limit, because || stops at the
    // first true test.
    tooMany = values > (unsigned long long)kMaxGeneratedNames
              || values * (unsigned long long)templates.size() > (unsigned long long)kMaxGeneratedNames;
    QStringList names;
    if (tooMany)
        return names;
    for (unsigned long long i = 0; i < values; ++i, value += step) {
        for (const QString& t : templates)
            names << QString(t).replace(QStringLiteral("[VALUE]"), QString::number(value));
    }
    return names;
}

ColumnNamesResult generateColumnNames(StringGrid& SG, TableRun& run, const ColumnNamesSettings& settings)
{
    ColumnNamesResult result;
    const QStringList names = columnNames(settings, result.end, result.tooMany);
    if (result.tooMany) {
        host().message(QStringLiteral("Слишком много названий для генерации (более ") + QString::number(kMaxGeneratedNames)
                       + QStringLiteral(")! Проверьте начальное, конечное значения и шаг."));
        return result;
    }
    const int column = std::max(1, run.column());
    const int n = int(names.size());
    result.names = n;
    if (settings.insertColumns) {
        const int oldCount = SG.colCount();
        widen(SG, std::max(oldCount, column) + n);
        // Row 0 is skipped. A row whose cells end before the column has nothing to shift and is
        // left as it is, except the header row, which is padded to reach the column.
        for (int row = 1; row < SG.rowCount(); ++row) {
            QStringList cells = SG.rowCells(row);
            if (cells.size() <= column && row != 1)
                continue;
            if (cells.size() < column)
                cells.resize(column);
            for (int i = 0; i < n; ++i)
                cells.insert(column + i, row == 1 ? names[i] : QString());
            SG.setRowCells(row, cells);
        }
        redrawcolumns(SG);
        return result;
    }
    widen(SG, column + n);
    // Without insertion, the names overwrite row 1 from the column on, and the other rows are
    // untouched.
    for (int i = 0; i < n; ++i)
        SG.setCell(column + i, 1, names[i]);
    return result;
}

void deleteEmptyColumns(StringGrid& SG, TableRun& run)
{
    const int column = std::max(1, run.column());
    const int first = std::max(1, run.firstRow());
    const int rows = SG.rowCount();
    int lastColumn = 0;
    // The widest filled row sets the last column tested.
    for (int row = 1; row < rows; ++row)
        lastColumn = std::max(lastColumn, GETLastNotEmptyCellInRow(SG, row));
    // A column is empty only when it holds no text from the first row to the end of the grid: the range's
    // last row does not decide, so no text below it is lost and every row stays under its header.
    std::vector<bool> dropped(std::size_t(lastColumn) + 1, false);
    int droppedCount = 0;
    for (int col = column; col <= lastColumn; ++col) {
        run.progress(col, lastColumn);
        bool empty = true;
        for (int row = first; row < rows && empty; ++row)
            empty = SG.isCellEmpty(col, row);
        dropped[col] = empty;
        droppedCount += empty;
    }
    if (droppedCount == 0)
        return;
    for (int row = 1; row < rows; ++row) {
        const QStringList cells = SG.rowCells(row);
        // A row whose cells end before the run's column holds no column that could be dropped.
        if (cells.size() <= column)
            continue;
        QStringList out;
        for (int col = 0; col < cells.size(); ++col) {
            if (col >= int(dropped.size()) || !dropped[col])
                out << cells[col];
        }
        SG.setRowCells(row, out);
    }
}

void characteristicsToHtmlTable(StringGrid& SG, TableRun& run, const CharacteristicsTableSettings& settings)
{
    struct Column {
        int col;
        bool group;
        QString name;
    };
    QList<Column> columns;
    const int lastHeader = GETLastNotEmptyCellInRow(SG, 1);
    int lastTakingPart = -1;
    for (int col = std::max(1, settings.firstColumn); col <= lastHeader; ++col) {
        const QString header = SG.cell(col, 1);
        // A header starting with [GN] opens a group named by the rest of the header. Other filled
        // headers are value columns, and blank ones are skipped.
        if (header.startsWith(QStringLiteral("[GN]")))
            columns.append({col, true, ClearStringTails(header.mid(4))});
        else if (!ClearStringTails(header).isEmpty())
            columns.append({col, false, ClearStringTails(header)});
        else
            continue;
        lastTakingPart = int(columns.size()) - 1;
    }
    if (lastTakingPart < 0 || settings.targetColumn < 1)
        return;
    // Data starts at row 2 at the earliest, because row 1 holds the headers.
    for (int row = std::max(2, run.firstRow()); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        QString html;
        QString pending;
        const auto add = [&html](const QString& entry) {
            if (!html.isEmpty())
                html += kLineBreak;
            html += entry;
        };
        for (const Column& c : columns) {
            // A group heading is held back and written just before the first filled value after
            // it. So a group with no values in this row leaves no heading, and a later group
            // replaces it. For example, headers "[GN]Size", "Width", "[GN]Color", "Tone" with only
            // Width filled give the Size heading and the Width row.
            if (c.group) {
                pending = QStringLiteral("<tr><td colspan=\"2\"><h2>") + c.name + QStringLiteral("</h2></td></tr>");
                continue;
            }
            const QString v = ClearStringTails(SG.cell(c.col, row));
            if (v.isEmpty())
                continue;
            if (!pending.isEmpty()) {
                add(pending);
                pending.clear();
            }
            add(QStringLiteral("<tr><td>") + c.name + QStringLiteral("</td><td>") + v + QStringLiteral("</td></tr>"));
        }
        if (!html.isEmpty())
            html = QStringLiteral("<table id=\"colorline\">\r\n<tbody>\r\n") + html
                   + QStringLiteral("\r\n</tbody>\r\n</table>");
        // A row with no filled values writes an empty target cell, clearing what that cell held.
        SG.setCell(settings.targetColumn, row, html);
    }
}

}  // namespace korvel
