/*
 * Names a path by the device and inode from stat, or, when stat fails, by its cleaned absolute
 * path.
 */
#include "filetools/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace korvel {

FileIdentity fileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return {quint64(info.st_dev), quint64(info.st_ino), {}};
    return {0, 0, QDir::cleanPath(QFileInfo(path).absoluteFilePath())};
}

}  // namespace korvel
