#pragma once

#include "net/transfer.h"

#include <QByteArray>
#include <QString>

// The pieces of an HTTP post to a user's script: the post-data text, the percent-encoding of the
// script address and the reading of the script's answer.
namespace korvel {

// The CopyLength characters from the first one that is no blank (space, tab, CR, LF, no-break space);
// "" when there is none.
QString GETFirstNonSpacerSymbols(const QString& Str, int CopyLength);

// The address with Cyrillic, some Latin and Greek letters, a few signs and spaces percent-encoded as
// UTF-8; everything else (already encoded "%xx" included) stays. CutGrilledPart cuts a "#" part off.
QString URLEncodeToParsing(const QString& str, bool CutGrilledPart);

// Fills `CLSRequest` from a post-data text: a text starting with "{" is the JSON body; otherwise
// "[JSONREQUEST]...[/JSONREQUEST]" blocks give the JSON body, "[TEXTDATA]...[/TEXTDATA]" blocks raw
// text parts, "[FIELDVALUE]...[/FIELDVALUE]" a value of several lines, and each "name=value" (or
// "name:value") line a form field, or a file upload when the name holds "[SUBMITFILE]". Names and
// values are trimmed; lines without a name or a value add nothing. A file upload reads the local file
// at once through the user-file reader (regular files only, bounded) and only with `allowLocalFiles`:
// a text that a cell wrote never reads a local file, its "[SUBMITFILE]" lines add nothing. A file
// that cannot be read is left out. Never raises or reports.
void AdvancedADDFormFieldsToaCLSRequest(PostRequest& CLSRequest, const QString& postdata, bool MakeCanonicalize,
                                        bool allowLocalFiles = false);

// The script's answer as the cell takes it: UTF-8 (or the ANSI code page), without a leading
// byte-order mark (also one read as "п»ї"), trimmed.
QString decodePostAnswer(const QByteArray& body, bool utf8);

}  // namespace korvel
