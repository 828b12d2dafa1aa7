#pragma once

#include <QChar>
#include <QString>

// The SKU (article number) of a product title. Pure functions: none of them fails on any text.
namespace korvel {

// True for a letter, a digit, ".", "-", "_" or "/": the characters of an SKU token.
bool IsSKUAllowedChar(QChar Title1);

// The most SKU-like token of the title ("" when none) and, in SKUTrustLevel, its points: 3 for capital
// Latin letters with digits, 2 for capitals alone, 1 for digits alone, 0 for no SKU. A token with a
// lower-case or Cyrillic letter is never chosen.
QString ExtractSKUFromTitle(const QString& Title1, int& SKUTrustLevel);
// The variant of the table functions and the web preview: capital Cyrillic letters count too, one
// final "." is dropped, a token of digits and separators of 3 characters or more scores 2 more, a
// token shorter than MinSKULength is never chosen, and at equal points a longer token of digits and
// separators only does not displace the choice.
QString ExtractSKUFromTitle2(const QString& Title1, int& SKUTrustLevel, int MinSKULength);

// The SKU as compared: lower-cased, only a-z, а-я and 0-9 kept ("ABC-1234" gives "abc1234").
QString PerformSKUForCompare(const QString& Str);

}  // namespace korvel
