/*
 * Path helpers that accept either slash: they turn backslashes into slashes, split off the folder
 * and file name, expand a leading "~/" to the home folder, and place the config folder.
 */
#include "workbook/paths.h"

#include "workbook/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace korvel {

QString toPlatformPath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

bool isAbsolutePath(const QString& path)
{
    return path.startsWith(u'/') || path.startsWith(QStringLiteral("~/"));
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The folder keeps its trailing slash, and a name with no slash has an empty folder;
    // fileNameOf then returns the whole name.
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString resolvePath(const QString& path, const QString& base)
{
    const QString p = toPlatformPath(path);
    if (p.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + p.mid(1);
    if (p.startsWith(u'/'))
        return p;
    QString b = base;
    // An empty base leaves the path relative, just as given.
    if (!b.isEmpty() && !b.endsWith(u'/'))
        b += u'/';
    return b + p;
}

QString typedFolder(const QString& setting)
{
    QString folder = toPlatformPath(ALLSpacesClear(setting));
    if (folder.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + folder.mid(1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool staysInside(const QString& relative)
{
    const QString p = toPlatformPath(relative);
    if (isAbsolutePath(p))
        return false;
    const auto parts = p.split(u'/');
    // Any ".." part refuses the path, even "a/../b", which would stay inside. Backslash forms are
    // caught as well, since they were turned into slashes first.
    return !parts.contains(QStringLiteral(".."));
}

QString configDir()
{
    QString dir = qEnvironmentVariable("KORVEL_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvel");
    if (!dir.endsWith(u'/'))
        dir += u'/';
    // Created only when missing; an existing folder keeps its permissions.
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        // Only the last folder gets owner-only access; any parents that mkpath makes keep the
        // default.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

QString contentDir()
{
    return QDir::homePath() + QStringLiteral("/Content/");
}

void restrictToOwner(const QString& file)
{
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace korvel
