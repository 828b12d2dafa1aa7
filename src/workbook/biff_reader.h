#pragma once

#include "workbook/workbook_reader.h"

#include <QByteArray>

#include <cstdint>

// The first worksheet of an XLS workbook stream (BIFF5, BIFF7 or BIFF8: the "Workbook" or "Book"
// stream of the compound file) as the texts a user sees.
namespace korvel {

// Hands the worksheet's rows to `sink` as they come in the stream: a row whose cells are stored in
// several places comes more than once, each time with the cells found since. Numbers in the program's
// format, dates and times by their number formats, booleans "True" / "False", error values and empty
// cells as empty texts. Every record is read within its bounds; the shared strings and the cells handed
// out together may take at most `maxTextBytes` (UTF-16), else the read fails with outOfMemoryText().
// Never reports, never raises but std::bad_alloc.
WorkbookReadResult readBiffWorksheet(const QByteArray& stream, const WorkbookRowSink& sink, std::int64_t maxTextBytes);

}  // namespace korvel
