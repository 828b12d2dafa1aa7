#pragma once

#include <QString>

namespace korvel {

class StringGrid;

// Writes rows 1 .. last used row of SG to FN as grid CSV text (each row up to its last non-blank cell,
// values trimmed, CR LF after every row), or as a KORVEL table file with the sheet's colours in front
// when FN ends with ".korv". EncodingIndex 3 writes UTF-8 (byte-order mark with WriteBOM), any other
// ANSI. SelectiveNoContainers writes values of digits, spaces, "-" and "_" bare, save one that would
// not read back so (holding a separator or container of such characters). The file is replaced
// only when the whole table was written; on success the sheet of SG is bound to FN and unchanged. A
// failed or stopped save shows a message, leaves the existing file whole and the sheet as it was.
// Never raises.
bool SaveCSVFileFromStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                               const QString& Container, bool SelectiveNoContainers, const StringGrid& SG,
                               bool WriteBOM);

}  // namespace korvel
