#pragma once

#include <QString>

namespace korvel {

// Str converted by the coder function named by secondparam (letter case and surrounding blanks
// ignored); an unknown name or a failed conversion gives Str unchanged. Never raises or reports.
QString PROCeedSREncodingFUNction(const QString& Str, const QString& secondparam);

}  // namespace korvel
