#pragma once

#include <QString>

// The small evaluator of logic and arithmetic expressions over texts used by the copy macro, and the
// lenient number reading it shares with the grid's highlighting. Nothing here raises or reports.
namespace korvel {

// The value of an expression with parentheses: a number ("," decimal separator, no exponent),
// "{TRUE}", "{FALSE}", another text, or an empty text (for an unclosed "[TEXT]").
QString DOLogic(const QString& Str);
// The value of an expression without parentheses.
QString DOLogic_Inner(const QString& Str);
// True when Str is a number: digits, blanks and at most one "," or "."; minus signs only before the
// first digit; at least one digit.
bool IsItRealNumber(const QString& Str);
// The number read out of Str leniently ("," or "." as decimal point, other characters dropped);
// 0 when nothing can be read.
double MakeRealNumber(const QString& Str);

}  // namespace korvel
