#pragma once

#include <QString>

// The [JSON] rule: marks objects and arrays of a JSON text by a template so that later rules can cut
// them out. A character scanner, not a parser: it knows strings, keys, objects and arrays only, and
// malformed JSON simply runs to the end of the text. Positions count from 1; nothing raises or reports.
namespace korvel {

// Container form: every object or array element inside the value of each key named by "{container}";
// Str as it is when the result would pass the text limit.
QString ParseJSON_V3(const QString& Str, const QString& FirstParam, const QString& SecondParam);
// Path form: the inner text of the first value reached by the "{path}" steps.
QString ParseJSON_V3_Path(const QString& Str, const QString& FirstParam, const QString& SecondParam);

// The first non-blank character after position P1 and its position; empty and -1 when none.
QString GETNextNonSpacerSymbol(int P1, const QString& Str, int& NextSymbolPos);
// Wraps every object or array element of the group whose inner text begins at ElementGroupStartPos;
// ElementGroupEndPos gets the position of the group's closing bracket in the new text (the end of the
// text when it has none). Str as it is when the result would pass the text limit.
QString PROceedJSONElementGroup(int ElementGroupStartPos, const QString& Str, const QString& ResTemplate,
                                int& ElementGroupEndPos);
// Wraps the whole inner text of the group whose inner text begins at ElementGroupStartPos;
// ElementGroupEndPos gets the length Str had. Str as it is when the result would pass the text limit
// (known before the wrapped text is built).
QString PROceedJSONElement(int ElementGroupStartPos, const QString& Str, const QString& ResTemplate,
                           int& ElementGroupEndPos);
// The position of the closing bracket of the group whose inner text begins at ElementGroupStartPos,
// or the length of Str when there is none.
int FindJSONElementGroupEndPos(int ElementGroupStartPos, const QString& Str);

}  // namespace korvel
