#pragma once

#include <QString>

namespace korvel {

// Str with HTML character references (the program's list of names and numeric references of up to
// five characters) replaced by their characters, in one pass: nothing written is decoded again.
// A reference it does not know is copied as it stands. Never raises.
QString HTMLDecode3(const QString& Str);

}  // namespace korvel
