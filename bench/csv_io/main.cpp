// Loads a CSV catalogue into a sheet with the program's loader and saves it back with the writer, once on
// one thread and once with all cores, checks that the saved file equals the input, and prints seconds,
// MB/s and peak memory as a multiple of the file.
//
//   build/bench/bench_csv_io [FILE [THREADS]]
//
// With THREADS only that many threads are measured (1 to profile the one-thread load alone).
// FILE is read as UTF-8 with ";" and '"'. Without it a catalogue of 1,000,000 rows (about 1 GB) is
// generated first with bench/catalogue/make_catalogue.py; the saved file must then equal it byte for byte.

#include "bench_support.h"
#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace korvel;

namespace {

// A field of /proc/self/status (or of another file of its form) in KiB.
long statusKb(const char* field, const char* file = "/proc/self/status")
{
    std::ifstream status(file);
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Starts a new peak-memory measurement at the current resident size.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool sameFiles(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 22) != fb.read(1 << 22))
            return false;
    }
    return true;
}

struct Figures {
    double load = 0, save = 0;
    bench::CpuSplit loadCpu, saveCpu;
    double loadedTimes = 0, peakTimes = 0;
    double hugeMb = 0;
    bool equal = false;
};

Figures run(const QString& input, const QString& output, double fileMb, int threads)
{
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    Sheets model;
    const int index = model.CreateBlankSheet();
    StringGrid& grid = *model.grid(index);
    resetPeak();
    const double baseMb = double(statusKb("VmRSS")) / 1024.0;

    Figures f;
    QElapsedTimer timer;
    timer.start();
    bench::CpuSplit cpu = bench::CpuSplit::now();
    if (!LoadCSVFileToStringGrid(input, 3, QStringLiteral(";"), QStringLiteral("\""), grid)) {
        std::fprintf(stderr, "the load failed\n");
        std::exit(1);
    }
    f.load = double(timer.nsecsElapsed()) / 1e9;
    f.loadCpu = bench::CpuSplit::now() - cpu;
    f.peakTimes = (double(statusKb("VmHWM")) / 1024.0 - baseMb) / fileMb;
    f.loadedTimes = (double(statusKb("VmRSS")) / 1024.0 - baseMb) / fileMb;
    f.hugeMb = double(statusKb("AnonHugePages", "/proc/self/smaps_rollup")) / 1024.0;

    // Each run saves a new file: replacing the last run's would add the release of its pages.
    QFile::remove(output);
    timer.restart();
    cpu = bench::CpuSplit::now();
    if (!SaveCSVFileFromStringGrid(output, 3, QStringLiteral(";"), QStringLiteral("\""), false, grid, true)) {
        std::fprintf(stderr, "the save failed\n");
        std::exit(1);
    }
    f.save = double(timer.nsecsElapsed()) / 1e9;
    f.saveCpu = bench::CpuSplit::now() - cpu;
    std::printf("  rows %d, columns %d\n", GETLastRow(grid), GETLastColumn(grid));
    f.equal = sameFiles(input, output);
    return f;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString input = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (input.isEmpty()) {
        input = dir.filePath(QStringLiteral("catalogue.csv"));
        std::printf("generating %s ...\n", qPrintable(input));
        const int rc = QProcess::execute(QStringLiteral("python3"),
                                         {QStringLiteral(KORVEL_BENCH_DIR "/catalogue/make_catalogue.py"), input});
        if (rc != 0) {
            std::fprintf(stderr, "the generator failed\n");
            return 1;
        }
    }
    const QString output = dir.filePath(QStringLiteral("saved.csv"));
    const double mb = double(QFile(input).size()) / (1024.0 * 1024.0);
    std::printf("file: %s, %.1f MiB\n", qPrintable(input), mb);

    bool allEqual = true;
    std::vector<int> threadCounts{1, QThread::idealThreadCount()};
    if (argc > 2)
        threadCounts = {std::max(1, QString::fromLocal8Bit(argv[2]).toInt())};
    for (const int threads : threadCounts) {
        std::printf("%d thread(s):\n", threads);
        const Figures f = run(input, output, mb, threads);
        std::printf("  load: %.2f s (processor %.2f s user, %.2f s system), %.0f MiB/s; peak memory %.2f x file, "
                    "%.2f x file once loaded (%.0f MiB in huge pages)\n", f.load, f.loadCpu.user, f.loadCpu.system,
                    mb / f.load, f.peakTimes, f.loadedTimes, f.hugeMb);
        std::printf("  save: %.2f s (processor %.2f s user, %.2f s system), %.0f MiB/s\n", f.save, f.saveCpu.user,
                    f.saveCpu.system, mb / f.save);
        std::printf("  saved file %s the input\n", f.equal ? "equals" : "DIFFERS FROM");
        allEqual = allEqual && f.equal;
    }
    // A file in another form than the writer's (say, values without containers) may rightly differ.
    return allEqual || argc > 1 ? 0 : 1;
}
