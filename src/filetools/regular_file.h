#pragma once

#include <QFile>
#include <QString>

namespace korvel {

// Opens `path` for reading only when it is a regular file (a symbolic link to one counts). A FIFO, a
// device or a folder is refused without being waited on. False with `error` set otherwise.
bool openRegularFileForReading(QFile& file, const QString& path, QString& error);

}  // namespace korvel
