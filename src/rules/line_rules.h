#pragma once

#include "workbook/regexp.h"

#include <QString>

// Rules that work on the lines of a text: the line filter, heading names carried into entries,
// character purging, removal of repeated or blank lines, the one-line plain text, and the "re:"
// entries of the filter. Each takes a text and returns a text; none raises or reports. A text rebuilt
// from lines has them joined with CR LF and no line break at its end.
namespace korvel {

// Str with the lines kept (ClearMode false) or removed (ClearMode true) that the entries of Filters
// match, optionally rewritten by its "[STEMPLATE]" block; unchanged when Filters has no entry. The
// "re:" entries of all the lines share `budget` (the form without it has one of its own); Str comes back
// unchanged when it is exhausted, and when the kept lines would pass the text limit.
QString DOFilterStrings(const QString& Str, const QString& Filters, bool ClearMode);
QString DOFilterStrings(const QString& Str, const QString& Filters, bool ClearMode, RegExpBudget& budget);
// Str with the name of each heading inserted before the insertion point of the entries after it, as
// the rule line DATAStr (start "[SECTORNAME]" end "[INSERTTO]" point "[INSERTTEMPLATE]" template) says;
// unchanged when the result would pass the text limit.
QString PasteSectorNameToEntries(const QString& DATAStr, const QString& Str);
// Str with only the characters of the classes and the characters Params names.
QString PurgeString(const QString& Str, const QString& Params);
// Str without blank lines and without lines whose trimmed text repeats an earlier one (case ignored).
QString DeleteStringDuplicates(const QString& Str);
// Str without the lines that are blank.
QString DeleteEmptyStrings(const QString& Str);
// Str as one trimmed line: CR LF as spaces, runs of spaces as one, no space before "," or ".".
QString MakePlainText(const QString& Str);
// True when "re:" occurs in Str with only blank characters before it.
bool IsStrRegExpr(const QString& Str);
// True when the expression RegExpr (with or without its "re:") matches somewhere in Str; false for an
// expression that does not compile, and once `budget` is exhausted (the form without it has one of its own).
bool CheckEntryOnlyWithRegExpr(const QString& Str, const QString& RegExpr);
bool CheckEntryOnlyWithRegExpr(const QString& Str, const QString& RegExpr, RegExpBudget& budget);

}  // namespace korvel
