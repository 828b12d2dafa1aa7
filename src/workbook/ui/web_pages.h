#pragma once

#include <QString>

namespace korvel {

// The program's pages on its maker's web site.
enum class WebPage { Site, Support, Ideas, Help };

QString webPageAddress(WebPage page);
// Opens the page in the default browser.
void openWebPage(WebPage page);
// Opens a page of the maker's site ("help/sort" ...) in the default browser.
void openMakerPage(const QString& path);

}  // namespace korvel
