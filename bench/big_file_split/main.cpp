// Cuts a generated catalogue of about 1 GB (1,000,000 rows, UTF-8, long Russian descriptions, quoted
// cells with line breaks) into parts of 100,000 rows with the program's big-file splitter, checks that
// the parts put together give the file back, and prints MB/s and the peak memory of the process.
//
//   build/bench/bench_big_file_split [rows]

#include "filetools/big_file_split.h"

#include "bench_support.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

using namespace korvel;
using bench::Lcg;

namespace {

// Description words drawn by index from the shared generator; the Cyrillic ones take two bytes per
// letter in UTF-8, so the file's bytes outrun its characters.
const char* const kWords[] = {"тёплая", "куртка", "с", "капюшоном", "размер", "хлопок", "для", "зимы",
                              "водоотталкивающая", "ткань", "молния", "карман", "подкладка", "Nord", "Вега"};

// Appends `words` words, each followed by a space, so the text always ends in a space; the sizeof
// ratio is the array's element count.
std::string description(Lcg& rng, int words)
{
    std::string text;
    for (int i = 0; i < words; ++i) {
        text += kWords[rng.next() % (sizeof kWords / sizeof *kWords)];
        text += ' ';
    }
    return text;
}

// Builds one row of six quoted cells joined by ';' and ended by CRLF; the draws from rng come in a
// fixed order, so a fresh Lcg yields the same file on every run.
std::string makeRow(Lcg& rng, int n)
{
    std::string row = "\"" + std::to_string(100000 + n) + "\";\"A-" + std::to_string(rng.next() % 100000) +
                      "\";\"Куртка " + std::to_string(n % 977) + "\";\"" + std::to_string(100 + rng.next() % 9000) +
                      ",00\";\"" + description(rng, 60 + int(rng.next() % 20));
    // Some descriptions hold a line break and doubled quotes inside their cell.
    if (n % 10 == 0)
        row += "\r\nразмер \"\"XL\"\"";
    // The first quote closes the description cell, which the line break of every tenth row (n =
    // 10, 20, …) keeps open across two lines.
    row += "\";\"/img/" + std::to_string(rng.next() % 1000000) + ".jpg\"\r\n";
    return row;
}

// User and system CPU seconds of the process so far.
std::pair<double, double> cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

QByteArray hashOf(const QString& file, qint64 skip)
{
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly) && f.seek(skip))
        hash.addData(&f);
    return hash.result();
}

}  // namespace

int main(int argc, char* argv[])
{
    // A non-numeric argument gives 0 from atoi and is caught by the check below.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int perPart = 100000;
    if (rows <= 0) {
        std::fprintf(stderr, "rows must be positive\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("catalogue.csv"));
    const std::string header = "\"Код\";\"Артикул\";\"Название\";\"Цена\";\"Описание\";\"Картинка\"";
    {
        std::ofstream out(input.toStdString(), std::ios::binary);
        Lcg rng;
        std::string chunk = header + "\r\n";
        for (int n = 1; n <= rows; ++n) {
            chunk += makeRow(rng, n);
            // Writes the chunk out once it passes 1 MiB, so generation holds little more than a
            // MiB of text and the peak memory read before the split stays low.
            if (chunk.size() > (1u << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
    }
    const double megabytes = double(QFile(input).size()) / 1e6;
    const long rssBeforeKb = bench::peakRssKb();

    BigFileSplitSettings s;
    s.fileName = input;
    s.rowsPerPart = perPart;
    // The splitter gets a stop flag that stays false and a progress callback that ignores its two
    // counts.
    const bool stop = false;
    const auto [userBefore, systemBefore] = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const BigFileSplitResult result = splitBigFile(s, [](int, int) {}, stop);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const auto [userAfter, systemAfter] = cpuSeconds();
    const long rssAfterKb = bench::peakRssKb();

    // The parts, each without its header line, put together give the file without its header line.
    const int expectedParts = (rows + perPart - 1) / perPart;
    // The header line plus its CRLF; the generated input has no byte-order mark, so skipping these
    // bytes lands on the first data row.
    const qint64 headerBytes = qint64(header.size()) + 2;
    QCryptographicHash joined(QCryptographicHash::Sha1);
    bool ok = result.parts.size() == expectedParts;
    for (const QString& part : result.parts) {
        QFile f(part);
        // Each part must start with the UTF-8 byte-order mark and the same header line; after
        // those reads the file stands at its first row, so only rows go into the joined hash.
        ok = ok && f.open(QIODevice::ReadOnly) && f.read(3) == "\xEF\xBB\xBF" &&
             f.read(headerBytes) == QByteArray::fromStdString(header + "\r\n");
        joined.addData(&f);
    }
    // The joined rows must hash as the input from its first data row on, which also checks the
    // parts' order.
    ok = ok && joined.result() == hashOf(input, headerBytes);
    if (!ok) {
        std::fprintf(stderr, "check failed: %lld parts, the parts do not give the file back\n",
                     static_cast<long long>(result.parts.size()));
        return 1;
    }
    std::printf("file: %d rows, %.1f MB (UTF-8), parts of %d rows\n", rows, megabytes, perPart);
    std::printf("split: %.2f s, %.1f MB/s, %lld parts (CPU: %.2f s user, %.2f s system; the rest is waiting for "
                "the disk, each part is flushed to it before its rename)\n",
                seconds, megabytes / seconds, static_cast<long long>(result.parts.size()), userAfter - userBefore,
                systemAfter - systemBefore);
    std::printf("peak memory: %.1f MB before the split, %.1f MB after it\n", double(rssBeforeKb) / 1024.0,
                double(rssAfterKb) / 1024.0);
    std::printf("output checked: every part starts with the header; the parts give the file back\n");
    return 0;
}
