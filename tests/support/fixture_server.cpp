/*
 * Starts fixture scripts with python3. It waits up to 20 s for the server's first output line and
 * takes the port from it when that line reads "PORT <n>". Later output is gathered on request
 * through lines().
 */
#include "support/fixture_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace korvel {

namespace {

QString fixturePath(const QString& script)
{
    return QStringLiteral(KORVEL_FIXTURES_DIR "/") + script;
}

}  // namespace

FixtureServer::FixtureServer(const QString& script, const QStringList& arguments)
{
    // Only stderr is forwarded to the test's own stderr, so stdout stays readable here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), QStringList{fixturePath(script)} + arguments);
    QDeadlineTimer deadline(20000);
    // The loop also ends when the script exits or the deadline passes; then port_ stays 0.
    while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(50);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        const int end = int(output_.indexOf(u'\n'));
        if (end >= 0) {
            const QString first = output_.left(end).trimmed();
            if (first.startsWith(u"PORT "))
                port_ = first.mid(5).toInt();
            // Only the first line is consumed, even when it is not a port line; anything after it
            // stays in output_ for lines().
            output_.remove(0, end + 1);
            break;
        }
    }
}

FixtureServer::~FixtureServer()
{
    // Waiting after the kill lets the process finish before QProcess is destroyed.
    process_.kill();
    process_.waitForFinished(5000);
}

QString FixtureServer::http(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QStringList FixtureServer::lines(const QString& prefix)
{
    process_.waitForReadyRead(20);
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    QStringList result;
    // output_ is never emptied, so every call returns all matching lines so far, including those
    // returned before; an empty prefix matches every line.
    for (const QString& line : output_.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(prefix))
            result << line.trimmed();
    return result;
}

bool runFixtureScript(const QString& script, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{fixturePath(script)} + arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace korvel
