/*
 * Maps each of the four site pages to its fixed address and hands that address to the desktop's
 * default handler.
 */
#include "mainwindow/ui/web_pages.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvel {

QString webPageAddress(WebPage page)
{
    switch (page) {
    case WebPage::Site:
        return QStringLiteral("https://korvel.example/");
    case WebPage::Support:
        return QStringLiteral("https://korvel.example/support");
    case WebPage::Ideas:
        return QStringLiteral("https://korvel.example/ideas");
    case WebPage::Help:
        return QStringLiteral("https://korvel.example/help");
    }
    // Reached only for a value outside the enum's four, and gives an empty address.
    return QString();
}

void openWebPage(WebPage page)
{
    QDesktopServices::openUrl(QUrl(webPageAddress(page)));
}

}  // namespace korvel
