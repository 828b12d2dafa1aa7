#pragma once

#include "workbook/csv_parser.h"

#include <QString>

// Reading CSV files and KORVEL table files (".korv": a colour block in front of the CSV text) into
// grids. Encoding index: 1 automatic (read as 2), 2 ANSI (a UTF-8 or UTF-16 byte-order mark decides,
// otherwise Windows-1251), 3 strict UTF-8. Progress and stop go through the host.
namespace korvel {

class StringGrid;

// Whole-file reader: ResStr gets the text with every line break made CR LF and a CR LF after the last
// line; an unreadable file or invalid UTF-8 shows a message and is tried once more in the other
// encoding. ErrorText holds the last attempt's error ("" when the text was read). A folder, pipe or
// device is refused at once, without a message or a retry (ErrorText says what it is).
void LoadFileToStrSL(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText);
// Line-by-line reader of the CSV file tools: lines joined by CR LF, leading empty lines dropped, no
// final CR LF. A UTF-8 byte-order mark is never text: a file that starts with one is read as UTF-8
// first, whatever the index. An empty result, or a line that cannot be decoded, has the whole file read
// once more in the other encoding (ErrorText names the last error). Never shows a message.
void LoadFileToStr(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText);
// False when the file cannot be opened or its first 100 characters are not valid UTF-8.
bool TryReadUTF8(const QString& FN);
// True when the file starts with a UTF-8 byte-order mark, which the file tools read as a sign of UTF-8
// under any encoding index, and never as text.
bool StartsWithUtf8Mark(const QString& FN);

// Parses grid CSV text into SG from cell (1, 1), growing it one row or column at a time; SG has been
// cleared to 33 × 33 with numbers. Shows the progress window; returns false when stopped from it (the
// rows read so far stay). Separator "" means ";"; Container "" means no containers. A row with more
// than kMaxGridColumns columns ends the parse there with a message and false, as a stop does.
bool LoadCSVStringToStringGridTable(const QString& Str, const QString& Separator, const QString& Container,
                                    StringGrid& SG);

// Loads a CSV or table file into the grid of a sheet and binds the file to that sheet (name, caption,
// unchanged; a table file's colours become its overlay). False when the file could not be read (the
// sheet is not bound) or the load was stopped (the rows read stay, the sheet is marked changed and not
// bound). Reports failures through the host; never raises.
bool LoadCSVFileToStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                             const QString& Container, StringGrid& SG);
// The same read and parse into any grid, without the table-file block and without any sheet state.
bool LoadCSVFileToaStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                              const QString& Container, StringGrid& SG);

// True when FN ends with ".korv" (case-sensitive).
bool IsKORVELFile(const QString& FN);
// Str without its first "[KORVELFILEDATA]...[/KORVELFILEDATA]" block; ColorArrayStr gets the text
// between "[COLORARRAY]" and "[/COLORARRAY]" inside it, "" when there is none.
QString GETKORVELFileMetaData(const QString& Str, QString& ColorArrayStr);

// Every lone CR or LF becomes CR LF, and a CR LF is added after a last line that lacks one.
void normaliseLineBreaks(QString& text);

}  // namespace korvel
