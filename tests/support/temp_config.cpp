/*
 * Points KORVEL_CONFIG_DIR at a temporary folder for the object's lifetime, restores the variable
 * afterwards, and writes or reads files there.
 */
#include "support/temp_config.h"

#include <QFile>

namespace korvel {

TempConfig::TempConfig()
{
    // Whether the variable was set is kept apart from its value, so a variable set to empty is
    // restored as empty rather than removed.
    hadPrevious_ = qEnvironmentVariableIsSet("KORVEL_CONFIG_DIR");
    previous_ = qgetenv("KORVEL_CONFIG_DIR");
    qputenv("KORVEL_CONFIG_DIR", dir_.path().toUtf8());
}

TempConfig::~TempConfig()
{
    if (hadPrevious_)
        qputenv("KORVEL_CONFIG_DIR", previous_);
    else
        qunsetenv("KORVEL_CONFIG_DIR");
}

QString TempConfig::path() const
{
    return dir_.path() + u'/';
}

QString TempConfig::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString full = path() + name;
    QFile f(full);
    // A failed open is silent; the path is returned either way.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return full;
}

QByteArray TempConfig::readFile(const QString& name) const
{
    QFile f(path() + name);
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace korvel
