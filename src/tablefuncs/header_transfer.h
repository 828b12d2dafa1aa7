#pragma once

#include <QStringList>

#include <optional>

// The header transfer: the column names of the added table written into the main table's header row
// from a chosen column on, ready for a merge that fills those columns.
namespace korvel {

class Sheets;
class StringGrid;

// Writes the non-empty trimmed row-1 names of `added` from column `addedStart` on into row 1 of `SG`
// from column `mainStart` on (one main column per name, the grid growing when needed), empties those
// main columns below row 1 and every main column after the last one named, from row 1. Returns the
// mapping lines «added-main», one per name; nothing changes and the list is empty when no name was
// found. Never reports.
QStringList transferHeaders(StringGrid& SG, const StringGrid& added, int mainStart, int addedStart);

// The transfer into the active sheet of `model` in the change frame (only when a name is there to
// transfer). std::nullopt when it does not run: either start column below 3, no active sheet, or no
// name to transfer.
std::optional<QStringList> transferHeadersIntoActiveSheet(Sheets& model, const StringGrid& added, int mainStart,
                                                          int addedStart);

}  // namespace korvel
