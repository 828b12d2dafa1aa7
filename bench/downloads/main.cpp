// Fetches small images from the loopback test server (tests/fixtures/web_server.py) with the
// program's parallel downloader, checks every file against the bytes the server makes, and prints
// files per second.
//
//   build/bench/bench_downloads [files] [connections]

#include "net/downloads.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace korvel;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int connections = argc > 2 ? std::atoi(argv[2]) : 10;

    QProcess server;
    const int port = bench::startImageServer(server);
    if (port == 0)
        return 1;
    QTemporaryDir dir;
    QList<DownloadJob> jobs;
    for (int i = 0; i < files; ++i)
        jobs.append({QStringLiteral("http://127.0.0.1:%1/img/%2").arg(port).arg(i),
                     dir.filePath(QStringLiteral("img%1.jpg").arg(i))});

    QElapsedTimer clock;
    clock.start();
    const QList<bool> results = downloadFiles(jobs, connections, {}, nullptr);
    const double seconds = clock.elapsed() / 1000.0;
    server.kill();
    server.waitForFinished();

    int good = 0;
    for (int i = 0; i < files; ++i) {
        QFile f(jobs[i].path);
        if (results[i] && f.open(QIODevice::ReadOnly) && f.readAll() == bench::expectedImage(i))
            ++good;
    }
    std::printf("downloads: %d files of 2000 bytes, %d connections: %.2f s, %.0f files/s, %d checked good\n", files,
                connections, seconds, files / seconds, good);
    return good == files ? 0 : 1;
}
