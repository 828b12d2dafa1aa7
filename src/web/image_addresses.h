#pragma once

#include <QString>

#include <optional>

// Picture addresses taken from a web page: making them absolute, the origin and domain of a page
// address, and the duplicate test of a separated list. Nothing here reports or raises.
namespace korvel {

// The origin part of an address, lower-cased: "http://", "https://" and "www." kept as found, a
// leading "//" giving "https://", the host cut before its first "/".
QString ExtractDomainNameWithHTTPPart(const QString& address);
// The bare host of an address, lower-cased, without scheme, "www." or "//".
QString ExtractDomainName(const QString& address);
// True when the trimmed, lower-cased What is not empty and equals one of the trimmed, lower-cased
// items of Where split at Sep.
bool CheckForDup(const QString& What, const QString& Where, const QString& Sep);

// The absolute address of a picture's src on the page at `documentUrl`: "//x" gets "https:", an
// http(s) address stays, "/x" gets the page's origin. Nothing for any other text (relative, data:).
std::optional<QString> completeImageAddress(const QString& src, const QString& documentUrl);

}  // namespace korvel
