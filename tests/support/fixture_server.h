#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvel {

// A server script of tests/fixtures run with /usr/bin/python3 on 127.0.0.1: it prints "PORT <n>"
// when it listens and one line per event after. Stopped (killed) when the object goes.
class FixtureServer {
public:
    FixtureServer(const QString& script, const QStringList& arguments = {});
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // 0 when the server did not start.
    int port() const { return port_; }
    QString http(const QString& path) const;
    // The lines printed so far (after the port line) that start with `prefix`. It reads what the
    // server wrote before the call, so a line the server prints before it answers is there once the
    // answer has come.
    QStringList lines(const QString& prefix = QString());

private:
    QProcess process_;
    QString output_;
    int port_ = 0;
};

// Runs a fixture script to its end (at most 60 s); true when it exited with 0.
bool runFixtureScript(const QString& script, const QStringList& arguments);

}  // namespace korvel
