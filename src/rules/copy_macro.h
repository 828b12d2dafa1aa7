#pragma once

#include <QString>

namespace korvel {

// str with every "[COPY:" start "|" count "]" text "[/COPY]" block replaced by the part of its text
// that start and count select (innermost blocks first); an unclosed block stays as written. Never
// raises or reports.
QString COPY_MACRO(const QString& str);

}  // namespace korvel
