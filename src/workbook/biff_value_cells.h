#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The cells of an XLS (BIFF8) worksheet that FreeXL leaves out or cannot tell apart: formula results
// and the boolean and error constants.
namespace korvel {

// Key of a cell: (0-based row << 16) | 0-based column.
inline quint32 biffCellKey(quint32 row, quint32 col)
{
    return (row << 16) | (col & 0xFFFF);
}

// The texts of the formula, boolean and error cells of the first worksheet of a BIFF8 workbook stream,
// as the user sees them (an error value is an empty text). Empty for any other BIFF version or a
// damaged stream. Never reports.
QHash<quint32, QString> biffValueCells(const QByteArray& workbookStream);

}  // namespace korvel
