#pragma once

#include <QString>

#include <optional>

// The rule engine's text converters: JSON string escapes, percent-encoding (Windows-1251 and UTF-8),
// percent-decoding and Base64. Each takes a text and returns a text; none raises or reports anything.
// An encoder whose result would pass the text limit gives the text back as it is, without building
// more than the limit.
namespace korvel {

// JSON escapes to characters in two passes (a table pass, then JSONDecodeX); undecodable escapes stay.
QString JSONDecodeFUNction(const QString& Str);
// The second JSON pass: any "\u" with up to four hexadecimal digits becomes that code unit.
QString JSONDecodeX(const QString& Str);
// JSON escaping of quotes, line breaks, "/" and "\"; Cyrillic letters as "\u" escapes unless MakeEscapeOnly.
QString JSONEncodeFUNction(const QString& Str, bool MakeEscapeOnly);
// Every UTF-16 code unit as "\u" and four upper-case hexadecimal digits.
QString JSONEncode2FUNction(const QString& Str);

// Windows-1251 percent-encoding of Cyrillic letters and fifteen ASCII signs; the space as "+" or "%20".
QString QueryEncode(const QString& Str, bool SpaceAsPlus);
// UTF-8 percent-encoding of a URI parameter value; existing "%XX" escapes are kept. A text holding an
// unpaired surrogate comes back unchanged.
QString URLEncodeWide(const QString& Str);
// URLEncodeWide with every space written as "+".
QString URLEncodeWidePlus(const QString& Str);
// Percent-decoding by the fixed table of letters, signs and line breaks; a decoded "%" starts no escape.
QString URLDecodeToPARSING(const QString& Str);
// Form-data decoding ("+" is a space, "%%" a "%") read as strict UTF-8; nothing on a malformed escape
// or invalid UTF-8.
std::optional<QString> URLDecodeFormData(const QString& Str);
// One decoding pass of the URL canonicalisation: each run of "%XX" escapes becomes its UTF-8 text, or
// its Windows-1251 text when the bytes are no valid UTF-8; a decoded "%" starts no escape.
QString URLCanonicalizeDecode(const QString& Str);

// Base64 of the text's UTF-8 bytes, with CR LF after every 76 output characters.
QString Base64EncodeText(const QString& Str);
// Base64 to bytes (characters outside the alphabet skipped) read as strict UTF-8; nothing when the
// bytes are no valid UTF-8.
std::optional<QString> Base64DecodeText(const QString& Str);

}  // namespace korvel
