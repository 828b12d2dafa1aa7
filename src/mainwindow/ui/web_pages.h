#pragma once

#include <QString>

namespace korvel {

// The program's pages on its maker's web site.
enum class WebPage { Site, Support, Ideas, Help };

QString webPageAddress(WebPage page);
// Opens the page in the default browser.
void openWebPage(WebPage page);

}  // namespace korvel
