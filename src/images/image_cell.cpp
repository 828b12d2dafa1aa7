/*
 * Splits an images cell into its raw elements: separators and lone CR or LF become line breaks,
 * while CR LF pairs are removed.
 */
#include "images/image_cell.h"

namespace korvel {

QStringList imageCellElements(const QString& cell, const QString& separator)
{
    const QString mark = QStringLiteral("[SEPARATOR]");
    QString text = separator.isEmpty() ? cell : QString(cell).replace(separator, mark);
    text.remove(QStringLiteral("\r\n"));
    text.replace(mark, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

}  // namespace korvel
