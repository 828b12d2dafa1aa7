#pragma once

#include <QString>

// Letter case of sentences, of the first letter and of every word. One UTF-16 unit maps to one, so
// the length of the text never changes. None of them raises.
namespace korvel {

// Sentence case: the first letter of the text and of each sentence upper case, every other letter
// lower case. The rule engine passes False for both options, which select no other behaviour.
QString FIXRegister2(const QString& Str, bool AvoidMACROS, bool AvoidHTMLTags);
// The trimmed text with its first character upper-cased; the rest as it is.
QString FIXRegister2UpFirst(const QString& Str);
// The first character of every word (a run of letters and digits) upper-cased; the rest as it is.
QString FIXRegister2UpAll(const QString& Str);

}  // namespace korvel
