#pragma once

#include <QString>

// How the web preview turns a cell text into the address it shows: address templates with "[CELL]",
// local files under a folder prefix, and the tests behind them. Nothing here reports or raises.
namespace korvel {

// True when the trimmed, lower-cased text begins with "http://" or "https://".
bool IsURL(const QString& text);
// True for an absolute path ("/...") or a "file:/" address, after trimming and turning "\" into "/".
bool IsAbsoluteLocalFile(const QString& text);
// The trimmed folder with every "\" turned into "/" and a final "/" added unless empty or present.
QString MakeLocalFolderPrefix(const QString& text);

// The address a template makes of a cell text: the template trimmed and without line breaks ("[CELL]"
// when it holds no "[CELL]"); in the text "&amp;" (any case) and every other "&" become "%26"; each
// "[CELL]" takes the text. Empty when the result is no http(s) address.
QString templateAddress(const QString& addressTemplate, const QString& text);

// The local file a cell text names in mode "L": the text with "\" turned into "/", by itself when
// absolute (or a "file:" address), else under the folder prefix. An http(s) text is returned as it is.
QString localAddress(const QString& text, const QString& prefix);

// The cell after a value is added: trimmed old text + "," + value, or the value when the old is empty.
QString appendToCell(const QString& oldText, const QString& value);

}  // namespace korvel
