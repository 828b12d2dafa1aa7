// Loads files into a string matrix with the CSV file tools' loader, each load in its own process, and
// prints seconds and peak memory against the file's size:
// - a plain catalogue (no quoted cells, container '"') of each size given, once clean and once with a
//   single stray '"' in its second line, which has no partner up to the end of the file, and the time
//   of the stray-quote load against the clean one;
// - a file that is one cell of the size given (one line without separators).
//
//   build/bench/bench_string_matrix_load [SIZE_MB ...] [--cell CELL_MB] [--times N]
//   (defaults: 100 400 --cell 500 --times 3; each load is run N times and the fastest is shown)
//
// The files are written to the system's temporary folder and removed after their runs.

#include "filetools/csv_tables.h"

#include "bench_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace korvel;
using bench::Lcg;

namespace {

const char* const kNouns[] = {"Куртка", "Кеды", "Кастрюля", "Секатор", "Конструктор", "Пальто", "Чайник"};

// A catalogue of about `mb` MB without quoted cells; with `strayQuote` its second line holds a '"'
// that no other '"' follows. The number of rows it holds.
qint64 writeCatalogue(const QString& name, int mb, bool strayQuote)
{
    std::ofstream out(name.toStdString(), std::ios::binary);
    const qint64 target = qint64(mb) * 1000000;
    Lcg rng;
    std::string chunk = "Код;Артикул;Название;Цена;Остаток;Описание\r\n";
    qint64 written = 0;
    qint64 rows = 1;
    while (written + qint64(chunk.size()) < target) {
        chunk += std::to_string(100000 + rows) + ";A-" + std::to_string(rng.next() % 100000) + ";" +
                 rng.pick(kNouns) + (rows == 1 && strayQuote ? " 15\" экран" : " 15 экран") + ";" +
                 std::to_string(100 + rng.next() % 9000) + ",00;" + std::to_string(rng.next() % 500) +
                 ";Тёплая модель с капюшоном, размер " + std::to_string(44 + rows % 12) + "\r\n";
        ++rows;
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            written += qint64(chunk.size());
            chunk.clear();
        }
    }
    out << chunk;
    return rows;
}

void writeOneCell(const QString& name, int mb)
{
    std::ofstream out(name.toStdString(), std::ios::binary);
    const std::string piece(1 << 20, 'x');
    for (qint64 left = qint64(mb) * 1000000; left > 0; left -= qint64(piece.size()))
        out.write(piece.data(), std::streamsize(std::min<qint64>(left, qint64(piece.size()))));
}

struct Run {
    double seconds = -1;
    double cpu = -1;  // processor seconds, less swayed by other work on the machine
    double peakMb = -1;
    long faults = -1;  // minor page faults: fresh memory touched
    bool ok = false;
};

// Loads `file` in a child process and checks the table with `check`.
Run loadOnce(const QString& file, const std::function<bool(const StringMatrix&)>& check)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        StringMatrix table;
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = bench::cpuSeconds();
        const bool loaded = loadCsvMatrix(table, file, 3, QStringLiteral(";"), QStringLiteral("\""));
        Run run;
        run.seconds = double(timer.nsecsElapsed()) / 1e9;
        run.cpu = bench::cpuSeconds() - cpu0;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        run.faults = usage.ru_minflt;
        run.peakMb = double(bench::peakRssKb()) / 1024.0;
        run.ok = loaded && check(table);
        [[maybe_unused]] const auto n = write(fds[1], &run, sizeof run);
        _exit(0);
    }
    close(fds[1]);
    Run run;
    if (read(fds[0], &run, sizeof run) != sizeof run)
        run = {};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

// The fastest of `times` loads (the machine may be busy with other work), each checked.
Run loadApart(const QString& file, int times, const std::function<bool(const StringMatrix&)>& check)
{
    Run best;
    for (int n = 0; n < times; ++n) {
        const Run run = loadOnce(file, check);
        if (n == 0 || (run.ok && run.seconds < best.seconds))
            best = run;
        if (!run.ok)
            return run;
    }
    return best;
}

double fileMb(const QString& file)
{
    return double(QFile(file).size()) / 1048576.0;
}

void print(const char* what, const QString& file, const Run& run)
{
    std::printf("  %-22s %8.2f s (%.2f s of processor, %ld page faults), peak memory %8.1f MB (%.2f x the file)%s\n",
                what, run.seconds, run.cpu, run.faults, run.peakMb,
                run.peakMb / fileMb(file), run.ok ? "" : "  CHECK FAILED");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<int> sizes;
    int cellMb = 500;
    int times = 3;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--cell") == 0 && a + 1 < argc)
            cellMb = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--times") == 0 && a + 1 < argc)
            times = std::max(1, std::atoi(argv[++a]));
        else
            sizes.push_back(std::atoi(argv[a]));
    }
    if (sizes.empty())
        sizes = {100, 400};
    QTemporaryDir dir;
    bool ok = true;
    for (const int mb : sizes) {
        if (mb <= 0)
            continue;
        const QString clean = dir.filePath(QStringLiteral("clean.csv"));
        const QString stray = dir.filePath(QStringLiteral("stray.csv"));
        const qint64 rows = writeCatalogue(clean, mb, false);
        writeCatalogue(stray, mb, true);
        std::printf("catalogue of %.1f MB, %lld rows x 6 columns (UTF-8, plain cells, container '\"'):\n",
                    fileMb(clean), static_cast<long long>(rows));
        const Run a = loadApart(clean, times, [&](const StringMatrix& t) {
            return t.rowCount() == rows && t.cellText(1, 2).endsWith(QStringLiteral(" 15 экран"));
        });
        print("clean", clean, a);
        // The stray quote has no partner: it is ordinary text and every row reads as in the clean file.
        const Run b = loadApart(stray, times, [&](const StringMatrix& t) {
            return t.rowCount() == rows && t.cellText(1, 2).endsWith(QStringLiteral(" 15\" экран")) &&
                   t.cellCount(rows - 1) == 6;
        });
        print("one stray quote", stray, b);
        std::printf("  stray quote / clean: %.2f x the time, %.2f x the processor time\n", b.seconds / a.seconds,
                    b.cpu / a.cpu);
        ok = ok && a.ok && b.ok;
        QFile::remove(clean);
        QFile::remove(stray);
    }
    if (cellMb > 0) {
        const QString cell = dir.filePath(QStringLiteral("cell.csv"));
        writeOneCell(cell, cellMb);
        std::printf("one cell of %.1f MB (one line, no separator):\n", fileMb(cell));
        const Run c = loadApart(cell, 1, [&](const StringMatrix& t) {
            return t.rowCount() == 1 && t.cellCount(0) == 1 && t.cell(0, 0).size() == qsizetype(cellMb) * 1000000;
        });
        print("one cell", cell, c);
        ok = ok && c.ok;
    }
    std::printf(ok ? "tables checked: rows, cells and the stray quote as ordinary text\n" : "CHECK FAILED\n");
    return ok ? 0 : 1;
}
