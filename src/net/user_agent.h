#pragma once

#include <QString>

namespace korvel {

// User-Agent of the image downloads.
inline const QString t_ActualUserAgent =
    QStringLiteral("Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:81.0) Gecko/20100101 Firefox/81.0");

}  // namespace korvel
