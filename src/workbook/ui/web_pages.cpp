/*
 * Maps each WebPage to the maker's site root or its support, ideas or help path, and opens such
 * addresses in the default browser.
 */
#include "workbook/ui/web_pages.h"

#include "workbook/maker_site.h"
#include <QDesktopServices>
#include <QUrl>

namespace korvel {

QString webPageAddress(WebPage page)
{
    switch (page) {
    case WebPage::Site:
        return makerSiteAddress();
    case WebPage::Support:
        return makerSiteAddress(QStringLiteral("support"));
    case WebPage::Ideas:
        return makerSiteAddress(QStringLiteral("ideas"));
    case WebPage::Help:
        return makerSiteAddress(QStringLiteral("help"));
    }
    // Reached only for a value outside the enum, which gets an empty address.
    return QString();
}

void openWebPage(WebPage page)
{
    QDesktopServices::openUrl(QUrl(webPageAddress(page)));
}

void openMakerPage(const QString& path)
{
    QDesktopServices::openUrl(QUrl(makerSiteAddress(path)));
}

}  // namespace korvel
