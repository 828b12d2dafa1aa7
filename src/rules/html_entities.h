#pragma once

#include <QByteArray>
#include <QString>

namespace korvel {

// Str with HTML character references (the program's list of names and numeric references of up to
// five characters) replaced by their characters, in one pass: nothing written is decoded again.
// A reference it does not know is copied as it stands. Never raises.
QString HTMLDecode3(const QString& Str);
// As above; `fromReference` gets one flag for each character (UTF-16 unit) of the result: 1 where a
// reference wrote it, 0 where the text was copied. So a decoded "&lt;" can be told from a written "<".
QString HTMLDecode3(const QString& Str, QByteArray& fromReference);

}  // namespace korvel
