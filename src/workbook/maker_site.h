#pragma once

#include <QString>

namespace korvel {

// The address of a page on the maker's web site ("" for the home page, "help/sort" ...): the one place
// that knows the site's base address.
QString makerSiteAddress(const QString& path = QString());

}  // namespace korvel
