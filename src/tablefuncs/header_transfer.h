#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The header transfer: the column names of the added table written into the main table's header row
// from a chosen column on, ready for a merge that fills those columns.
namespace korvel {

class ListRows;
class Sheets;
class StringGrid;

// A transfer asked from a column left of the third in either table.
inline const QString kHeaderTransferFirstColumn = QStringLiteral(
    "Заголовки заменяются начиная с 3-го столбца: выберите в обеих таблицах столбец 3 или правее.");
// A transfer from a column after which the added table names no column.
inline const QString kHeaderTransferNoNames =
    QStringLiteral("В добавляемой таблице нет заголовков начиная с выбранного столбца. Заголовки не заменены.");
// A transfer into a table whose columns may have moved since the window showed them.
inline const QString kHeadersChangedSinceFill =
    QStringLiteral("Таблица изменилась после заполнения окна! Заполните окно заново.");

// Writes the non-empty trimmed row-1 names of `added` from column `addedStart` on into row 1 of `SG`
// from column `mainStart` on (one main column per name, the grid growing when needed), empties those
// main columns below row 1 and every main column after the last one named, from row 1. Returns the
// mapping lines «added-main», one per name; nothing changes and the list is empty when no name was
// found. Never reports.
QStringList transferHeaders(StringGrid& SG, const StringGrid& added, int mainStart, int addedStart);

// The transfer into `main`, the sheet whose headers the user chose from, in the change frame: that
// sheet's tab is made active first. std::nullopt after a word when it does not run: a start column
// below 3, no name to transfer, or the sheet closed, held by a run or with columns moved since
// (ListRows::goToGrid).
std::optional<QStringList> transferHeadersIntoSheet(Sheets& model, const ListRows& main, const StringGrid& added,
                                                    int mainStart, int addedStart);

}  // namespace korvel
