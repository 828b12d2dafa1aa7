// Downloads images for a generated sheet from the loopback test server (tests/fixtures/web_server.py)
// with the program's image download run: 2,000 rows of distinct addresses, then each address again
// in a second block of rows (served from the address cache). Checks every saved file and every cell
// against the server's bytes and the expected names, and prints images per second.
//
//   build/bench/bench_images [rows] [workers]

#include "images/image_download.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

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
    const int rows = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int workers = argc > 2 ? std::atoi(argv[2]) : 10;

    QProcess server;
    const int port = bench::startImageServer(server);
    if (port == 0)
        return 1;
    QTemporaryDir dir;
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setSize(4, 2 * rows + 2);
    for (int i = 0; i < rows; ++i) {
        const QString url = QStringLiteral("http://127.0.0.1:%1/img/%2?name=p%2.jpg").arg(port).arg(i);
        grid.setCell(3, i + 2, url);
        grid.setCell(3, rows + i + 2, url);  // the second block: every address again
    }

    ImageDownloadSettings settings;
    settings.folder = dir.path();
    settings.workers = workers;
    std::atomic<bool> stop{false};
    ImageDownloadCounters counters;
    QElapsedTimer clock;
    clock.start();
    runImageDownload(model, settings, stop, counters);
    const double seconds = clock.elapsed() / 1000.0;
    server.kill();
    server.waitForFinished();

    int good = 0;
    for (int i = 0; i < rows; ++i) {
        // Names come from the address: "<n>" before the query, saved with the default ".jpg".
        const QString name = QString::number(i) + QStringLiteral(".jpg");
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bench::expectedImage(i)
            && grid.cell(3, i + 2) == QStringLiteral("images/") + name
            && grid.cell(3, rows + i + 2) == QStringLiteral("images/") + name)
            ++good;
    }
    std::printf("images: %d rows + %d repeated, %d workers: %.2f s, %.0f images/s downloaded, "
                "%d downloaded, %d from the cache, %d failed, %d checked good\n",
                rows, rows, workers, seconds, counters.downloaded / seconds, counters.downloaded.load(),
                counters.fromCache.load(), counters.failed.load(), good);
    return good == rows && counters.downloaded == rows && counters.fromCache == rows ? 0 : 1;
}
