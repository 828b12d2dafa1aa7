#pragma once

#include <QString>

namespace korvel {

// Str with Cyrillic letters written in Latin ones ("Щ" gives "SHCH", "ъ" and "ь" are dropped);
// every other character is copied. Never raises.
QString rustotranslit(const QString& Str);
// The length of rustotranslit(Str), found without building it.
qsizetype rustotranslitSize(const QString& Str);

}  // namespace korvel
