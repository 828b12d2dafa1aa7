// The row sort on a catalogue: prints the time of each mode after checking that the rows came out in
// order and none was lost.
//
//   build/bench/bench_sort_rows [ROWS]                       a generated grid of ROWS (default 1,000,000)
//                                                            rows × 12 columns, titles in column 2 and
//                                                            prices in column 5
//   build/bench/bench_sort_rows FILE [TITLES PRICES]         a CSV file (UTF-8, ";" and '"'), titles and
//                                                            prices in the given columns (default 3 and
//                                                            6, as in bench/catalogue/make_catalogue.py)
#include "bench_support.h"
#include "mainwindow/sort_keys.h"
#include "mainwindow/sort_rows.h"
#include "workbook/csv_reader.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace korvel;

namespace {

constexpr int kColumns = 12;

StringGrid makeCatalogue(int rows)
{
    static const char16_t* const words[] = {u"Смартфон", u"чехол", u"Apple", u"iPhone", u"Samsung", u"Galaxy",
                                            u"черный", u"белый", u"128GB", u"кабель", u"USB-C", u"зарядка"};
    std::mt19937 random(20241212);
    StringGrid g;
    ClearGrid(g, rows + 2, kColumns + 1);
    for (int r = 2; r <= rows + 1; ++r) {
        QString title;
        for (int w = 0; w < 4; ++w)
            title += QString::fromUtf16(words[random() % std::size(words)]) + u' ';
        g.setCell(1, r, QString::number(r));
        g.setCell(2, r, title + QString::number(random() % 1000));
        g.setCell(5, r, QString::number(random() % 100000) + u',' + QString::number(random() % 100) + u" руб."_qs);
        for (int c = 6; c <= kColumns; ++c)
            g.setCell(c, r, u"Описание товара номер "_qs + QString::number(random()));
    }
    return g;
}

bool inOrder(const StringGrid& g, int column, int first, int last, bool numeric)
{
    for (int r = first; r < last; ++r) {
        const QString a = g.cell(column, r), b = g.cell(column, r + 1);
        const int c = numeric ? compareKeyNumbers(GETFloatFromString(a, true), GETFloatFromString(b, true))
                              : compareKeysAZ(a, b);
        if (c > 0)
            return false;
    }
    return true;
}

struct Timing {
    double wall = 0, cpu = 0;
};

Timing run(StringGrid& g, int mode, int column, const QString& value, SortRange& range)
{
    SortSettings s;
    s.column = column;
    s.mode = mode;
    s.value = value;
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::cpuSeconds();
    if (!SortSGByColumn(g, 0, false, s, range, {}))
        std::abort();
    return {double(timer.nsecsElapsed()) / 1e9, bench::cpuSeconds() - cpu};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool fromFile = !argument.isEmpty() && QFileInfo(argument).isFile();
    const int titles = fromFile ? (argc > 2 ? std::atoi(argv[2]) : 3) : 2;
    const int prices = fromFile ? (argc > 3 ? std::atoi(argv[3]) : 6) : 5;
    // The generated titles hold "iPhone", the catalogue's brands "Xiaomi".
    const QString word = fromFile ? u"xiaomi"_qs : u"iphone"_qs;

    for (const int threads : {1, QThread::idealThreadCount()}) {
        // Each run sorts the rows as read: a copy would share their texts, and the first write of each
        // row would copy it whole.
        StringGrid g;
        if (fromFile) {
            if (!LoadCSVFileToaStringGrid(argument, 3, u";"_qs, u"\""_qs, g)) {
                std::fprintf(stderr, "the file could not be loaded\n");
                return 1;
            }
        } else {
            g = makeCatalogue(argument.isEmpty() ? 1000000 : argument.toInt());
        }
        const int last = GETLastRow(g);
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        SortRange range;
        const Timing az = run(g, SortAZ, titles, {}, range);
        if (!inOrder(g, titles, 2, last, false) || GETLastRow(g) != last)
            std::abort();
        const Timing numeric = run(g, Sort19, prices, {}, range);
        if (!inOrder(g, prices, 2, last, true) || GETLastRow(g) != last)
            std::abort();
        const Timing contains = run(g, FilterContains, titles, word, range);
        const int gathered = range.t_PrevSGSortDiapasonEndValue - 1;
        if (!inOrder(g, titles, 2, range.t_PrevSGSortDiapasonEndValue, false) || GETLastRow(g) != last)
            std::abort();

        std::printf("%d rows x %d columns, %d thread(s):\n", last - 1, GETLastColumn(g), threads);
        std::printf("  A-Z on column %d:      %.2f s (%.2f s processor)\n", titles, az.wall, az.cpu);
        std::printf("  1-9 on column %d:      %.2f s (%.2f s processor)\n", prices, numeric.wall, numeric.cpu);
        std::printf("  contains \"%s\":  %.2f s (%.2f s processor), %d rows gathered\n", qPrintable(word),
                    contains.wall, contains.cpu, gathered);
    }
    return 0;
}
