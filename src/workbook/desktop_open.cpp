/*
 * Hands a web address, a folder or a file to the desktop through QDesktopServices, and shows a
 * failure message through the host when nothing opened it.
 */
#include "workbook/desktop_open.h"

#include "workbook/host.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvel {

namespace {

void openOnDesktop(const QUrl& url, const QString& failure)
{
    // openUrl returns false when the desktop could not open the URL, and only then does the host
    // show the failure text.
    if (!QDesktopServices::openUrl(url))
        host().message(failure);
}

}  // namespace

void openWebPageOnDesktop(const QString& address)
{
    openOnDesktop(QUrl(address), kBrowserDidNotOpen);
}

void openFolderOnDesktop(const QString& folder)
{
    // fromLocalFile makes a file URL from the local path, so the desktop opens it as a folder or
    // file.
    openOnDesktop(QUrl::fromLocalFile(folder), kFileManagerDidNotOpen);
}

void openFileOnDesktop(const QString& path)
{
    openOnDesktop(QUrl::fromLocalFile(path), kFileDidNotOpen);
}

}  // namespace korvel
