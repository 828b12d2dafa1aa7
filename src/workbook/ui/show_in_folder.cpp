/*
 * Shows a file in the desktop's file manager: showFileInFolder first asks a registered
 * org.freedesktop.FileManager1 service over the session D-Bus, and opens the file's folder only
 * when that call cannot be made or fails. Builds without D-Bus always open the folder.
 */
#include "workbook/ui/show_in_folder.h"

#include "workbook/desktop_open.h"

#include <QFileInfo>
#include <QUrl>

#ifdef KORVEL_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace korvel {

namespace {

bool showItemsOverDBus(const QString& fileName)
{
#ifdef KORVEL_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, left empty here.
    call << QStringList{QUrl::fromLocalFile(fileName).toString()} << QString();
    // Waits at most 5000 ms; an error reply or a timeout opens the folder instead.
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
#else
    Q_UNUSED(fileName);
    return false;
#endif
}

}  // namespace

void showFileInFolder(const QString& fileName)
{
    if (!showItemsOverDBus(fileName))
        openFolderOnDesktop(QFileInfo(fileName).absolutePath());
}

}  // namespace korvel
