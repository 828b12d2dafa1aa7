#pragma once

// Grid checks shared by the CSV and table-file targets.
#include "fuzz_support.h"

#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QList>
#include <QStringList>

namespace korvel::fuzz {

inline QString trimmedValue(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Lone CR and LF become CR LF, as the file reader makes them.
inline QString crlfBreaks(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

inline void checkNumbering(const StringGrid& grid)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        check(grid.cellView(0, r) == QString::number(r), "row numbers", QString::number(r));
    for (int c = 1; c < grid.colCount(); ++c)
        check(grid.cellView(c, 0) == QString::number(c), "column numbers", QString::number(c));
}

inline void checkSameCells(const StringGrid& a, const StringGrid& b, const char* what)
{
    const int rows = std::max(a.rowCount(), b.rowCount());
    const int cols = std::max(a.colCount(), b.colCount());
    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            if (a.cellView(c, r) != b.cellView(c, r))
                fail(what, QStringLiteral("(%1, %2)").arg(c).arg(r));
        }
    }
}

// The cells the writer puts on disk (trimmed, up to the row's last non-blank one), by row.
inline QList<QStringList> writtenCells(const StringGrid& grid)
{
    QList<QStringList> rows;
    const int R = GETLastRow(grid);
    const int L = GETLastColumn(grid);
    for (int r = 1; r <= R; ++r) {
        QStringList cells;
        for (int c = 1; c <= std::min(L, grid.lastFilledColumn(r)); ++c)
            cells << trimmedValue(grid.cellView(c, r).toString());
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells;
    }
    return rows;
}

// `back` holds the written cells as the file reader gives them (a line break in a value as CR LF) and
// nothing below them.
inline void checkReadBack(const QList<QStringList>& rows, const StringGrid& back)
{
    for (int r = 1; r <= rows.size(); ++r) {
        const QStringList& cells = rows[r - 1];
        for (int c = 1; c <= std::max<int>(int(cells.size()), back.colCount()); ++c) {
            const QString expected = c <= cells.size() ? crlfBreaks(cells[c - 1]) : QString();
            if (back.cellView(c, r) != expected)
                fail("round trip", QStringLiteral("(%1, %2) wrote [%3] read [%4]")
                                       .arg(c).arg(r).arg(expected, back.cell(c, r)));
        }
    }
    for (int r = int(rows.size()) + 1; r < back.rowCount(); ++r)
        check(back.lastFilledColumn(r) <= 0, "round trip: row beyond the table", QString::number(r));
}

}  // namespace korvel::fuzz
