#pragma once

#include <QString>

namespace korvel {

// The distinct numbers a range list such as "1, 3, 5-7" names, joined by ElementsSep, in the order
// each is first met, within [MinValue, MaximalValue] (the maximum only with ConsiderMaximalValue).
// Elements that are not integers or ranges of integers are skipped; never raises or reports.
QString MakeDiapasonEntries(const QString& Str, const QString& ElementsSep, const QString& DiapasonSign, int MinValue,
                            int MaximalValue, bool ConsiderMaximalValue);

}  // namespace korvel
