#include "desktop.h"

#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The program itself, started as a user starts it from a shell whose files may grow to 100 KB
// (`ulimit -f 100`, as a service's LimitFSIZE does), with a home of its own and a file on its command
// line that is larger than that.
class ProgramUnderFileSizeLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QByteArray table;
        for (int r = 1; table.size() < 342 * 1024; ++r)
            table += "\"Артикул " + QByteArray::number(r) + "\";\"Шапка зимняя, размер " + QByteArray::number(r % 9)
                     + "\";\"1500\"\r\n";
        file = home.filePath(QStringLiteral("big.csv"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(table) == table.size());
        out.close();
        original = table;

        // The program's read of the file ends with a close that this watch sees.
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_CLOSE_NOWRITE), 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Its caches too stay in its home: the graphics library takes the passwd home otherwise.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral(".local/state")));
        env.insert(QStringLiteral("KORVEL_CONFIG_DIR"), home.filePath(QStringLiteral(".config/korvel")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 100 && exec \"$0\" \"$@\""),
                                               QStringLiteral(KORVEL_PROGRAM), QStringLiteral("big.csv")});
        ASSERT_TRUE(program.waitForStarted());
        pid = QString::number(program.processId());
    }

    void TearDown() override
    {
        if (HasFailure() && !qEnvironmentVariableIsEmpty("KORVEL_X11_SHOTS"))
            saveScreenshot(qEnvironmentVariable("KORVEL_X11_SHOTS"));
        program.kill();
        program.waitForFinished();
        if (watch >= 0)
            ::close(watch);
    }

    // The program has read the file and closed it.
    bool fileRead() const
    {
        alignas(inotify_event) char events[4096];
        return ::read(watch, events, sizeof events) > 0;
    }

    // The program's main thread waits for events: whatever it was doing (the load) is over.
    bool waitingForEvents() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')');
        return name >= 0 && line.mid(name + 2, 1) == "S";
    }

    bool running() const { return program.state() == QProcess::Running; }

    // The title of the window the window manager holds active, when it is one of the program's.
    QString activeTitle() const
    {
        const QString active = QString::number(activeWindowId());
        const QString ours = xdotool({QStringLiteral("search"), QStringLiteral("--pid"), pid});
        if (ours.isEmpty() || !ours.split(u'\n').contains(active))
            return {};
        return xdotool({QStringLiteral("getwindowname"), active});
    }

    QByteArray onDisk() const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir home;
    QString file;
    QByteArray original;
    QProcess program;
    QString pid;
    int watch = -1;
};

// Ctrl+S on a changed sheet larger than the limit: the write past it fails as on a full disk. The
// program stays up and says so, the file on disk keeps its bytes, and the sheet stays changed (a
// second Ctrl+S tries again, where an unchanged sheet would not be written).
TEST_F(ProgramUnderFileSizeLimit, SaveOfALargerSheetFailsAndTheProgramGoesOn)
{
    const QString mainTitle = QStringLiteral("KORVEL ");
    ASSERT_TRUE(waitFor([&] { return activeTitle().startsWith(mainTitle); })) << "the program's window never came";
    // As a user waits for the table to show: the file was read, and the program is idle again.
    ASSERT_TRUE(waitFor([&] { return fileRead(); })) << "the program did not read the file";
    ASSERT_TRUE(waitFor([&] { return waitingForEvents(); }));

    typeKeys(QStringLiteral("Right"));
    typeKeys(QStringLiteral("x"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        typeKeys(QStringLiteral("ctrl+s"));
        ASSERT_TRUE(waitFor([&] { return !running() || activeTitle() == u"KORVEL"; }));
        ASSERT_TRUE(running()) << "the program ended: "
                               << (program.exitStatus() == QProcess::CrashExit ? "signal " : "status ")
                               << program.exitCode();
        EXPECT_EQ(onDisk(), original);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.csv")});
        typeKeys(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return activeTitle().startsWith(mainTitle); }));
    }
    EXPECT_TRUE(running());
}

}  // namespace
