#include "support/test_home.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace korvel {

namespace {

void setFolder(const char* variable, const QString& path, QFile::Permissions permissions)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, permissions);
    qputenv(variable, QFile::encodeName(path));
}

}  // namespace

TestHome::TestHome() : dir_(QDir::tempPath() + QStringLiteral("/korvel-test-home-XXXXXX"))
{
    if (!dir_.isValid()) {
        std::fprintf(stderr, "No temporary home for the tests: %s\n", qPrintable(dir_.errorString()));
        std::exit(1);
    }
    const QString root = dir_.path();
    const auto own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // An X client finds its cookie under HOME unless told where it is.
    if (!qEnvironmentVariableIsSet("XAUTHORITY") && qEnvironmentVariableIsSet("HOME"))
        qputenv("XAUTHORITY", qgetenv("HOME") + "/.Xauthority");
    setFolder("HOME", root + QStringLiteral("/home"), own);
    setFolder("XDG_CONFIG_HOME", root + QStringLiteral("/home/.config"), own);
    setFolder("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"), own);
    setFolder("XDG_CACHE_HOME", root + QStringLiteral("/home/.cache"), own);
    setFolder("XDG_STATE_HOME", root + QStringLiteral("/home/.local/state"), own);
    // The session's sockets (display, sound) stay where they are; where the session has no runtime
    // folder Qt would make one in /tmp.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        setFolder("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"), own);
    // No session bus: the keyring, the file manager and the desktop's settings stay the user's own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(root) + "/no-session-bus");
    qunsetenv("KORVEL_CONFIG_DIR");
}

}  // namespace korvel
