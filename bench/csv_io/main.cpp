// Loads a generated product catalogue (1,000,000 rows × 12 columns, UTF-8) into a sheet with the
// program's loader, saves it back with the writer, checks that the saved file equals the input, and
// prints load and save throughput and the peak memory of the process.
//
//   build/bench/bench_csv_io [rows]

#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

using namespace korvel;

namespace {

// A fixed pseudo-random sequence, so that every run reads the same file.
struct Lcg {
    std::uint64_t state = 20261212;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    }
    template <std::size_t N>
    const char* pick(const char* const (&items)[N]) { return items[next() % N]; }
};

const char* const kCategories[] = {"Куртки", "Обувь/Кеды", "Посуда", "Сад", "Игрушки"};
const char* const kNouns[] = {"Куртка", "Кеды", "Кастрюля", "Секатор", "Конструктор", "Пальто", "Чайник"};
const char* const kAdjectives[] = {"зимняя", "лёгкие", "стальная", "садовый", "детский", "шерстяное"};
const char* const kBrands[] = {"Nord", "Вега", "Tefal", "Gardena", "Лего-Мир", "Снежка"};
const char* const kColours[] = {"чёрный", "белый", "красный", "синий", "зелёный"};

// Every field contained, inner containers doubled, as the writer writes them.
void field(std::string& row, const std::string& value, bool last = false)
{
    row += '"';
    for (const char c : value) {
        row += c;
        if (c == '"')
            row += '"';
    }
    row += last ? "\"\r\n" : "\";";
}

std::string money(std::uint32_t cents)
{
    return std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

std::string makeRow(Lcg& rng, int n)
{
    std::string row;
    const std::uint32_t price = 10000 + rng.next() % 900000;
    field(row, std::to_string(100000 + n));
    field(row, "A-" + std::to_string(rng.next() % 100000));
    field(row, rng.pick(kCategories));
    field(row, std::string(rng.pick(kNouns)) + " " + rng.pick(kAdjectives) + " " + std::to_string(40 + rng.next() % 20));
    field(row, money(price));
    field(row, n % 3 == 0 ? money(price + price / 5) : "");
    field(row, std::to_string(rng.next() % 500));
    field(row, rng.pick(kBrands));
    // Some descriptions hold separators, containers and line breaks.
    field(row, n % 10 == 0 ? "Тёплая; с \"капюшоном\"\r\nразмер " + std::to_string(44 + n % 12) : "");
    field(row, "/img/" + std::to_string(rng.next() % 1000000) + ".jpg");
    field(row, rng.pick(kColours));
    field(row, money(rng.next() % 5000), true);
    return row;
}

long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("catalogue.csv"));
    const QString output = dir.filePath(QStringLiteral("saved.csv"));

    {
        std::ofstream out(input.toStdString(), std::ios::binary);
        Lcg rng;
        std::string chunk;
        for (int n = 1; n <= rows; ++n) {
            chunk += makeRow(rng, n);
            if (chunk.size() > (1u << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
    }
    const double megabytes = double(QFile(input).size()) / 1e6;
    const long rssBeforeKb = peakRssKb();

    Sheets model;
    const int index = model.CreateBlankSheet();
    StringGrid& grid = *model.grid(index);

    QElapsedTimer timer;
    timer.start();
    const bool loaded = LoadCSVFileToStringGrid(input, 3, QStringLiteral(";"), QStringLiteral("\""), grid);
    const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
    const long rssAfterLoadKb = peakRssKb();
    if (!loaded || GETLastRow(grid) != rows || GETLastColumn(grid) != 12) {
        std::fprintf(stderr, "load check failed: loaded=%d rows=%d columns=%d\n", int(loaded), GETLastRow(grid),
                     GETLastColumn(grid));
        return 1;
    }

    timer.restart();
    const bool saved =
        SaveCSVFileFromStringGrid(output, 3, QStringLiteral(";"), QStringLiteral("\""), false, grid, false);
    const double saveSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!saved || fileBytes(output) != fileBytes(input)) {
        std::fprintf(stderr, "save check failed: the saved file differs from the input\n");
        return 1;
    }

    std::printf("file: %d rows x 12 columns, %.1f MB (UTF-8)\n", rows, megabytes);
    std::printf("load: %.2f s, %.1f MB/s\n", loadSeconds, megabytes / loadSeconds);
    std::printf("save: %.2f s, %.1f MB/s\n", saveSeconds, megabytes / saveSeconds);
    std::printf("peak memory: %.1f MB before loading, %.1f MB after loading (%.2f x file), %.1f MB in all "
                "(%.2f x file)\n",
                double(rssBeforeKb) / 1024.0, double(rssAfterLoadKb) / 1024.0,
                double(rssAfterLoadKb) / 1024.0 / megabytes * 1.048576, double(peakRssKb()) / 1024.0,
                double(peakRssKb()) / 1024.0 / megabytes * 1.048576);
    std::printf("output checked: the saved file equals the input byte for byte\n");
    return 0;
}
