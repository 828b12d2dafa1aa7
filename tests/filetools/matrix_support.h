#pragma once

#include "filetools/string_matrix.h"

#include <QList>
#include <QStringList>

namespace korvel {

// The rows of a matrix as lists of cells, for comparisons in tests.
inline QList<QStringList> rowsOf(const StringMatrix& m)
{
    QList<QStringList> rows;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.cellCount(r); ++c)
            cells << m.cellText(r, c);
        rows << cells;
    }
    return rows;
}

inline StringMatrix matrixOf(const QList<QStringList>& rows)
{
    StringMatrix m;
    for (int r = 0; r < rows.size(); ++r) {
        m.appendEmptyRow();
        for (int c = 0; c < rows[r].size(); ++c)
            m.setCell(r, c, rows[r][c]);
    }
    return m;
}

}  // namespace korvel
