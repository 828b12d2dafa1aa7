// The row sort on a generated catalogue: rows × 12 columns (rows from the first argument, default
// 1,000,000), product titles in column 2 and prices in column 5. Prints the time of each mode after
// checking that the rows came out in order and none was lost.
#include "mainwindow/sort_keys.h"
#include "mainwindow/sort_rows.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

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

double run(StringGrid& g, int mode, int column, const QString& value, SortRange& range)
{
    SortSettings s;
    s.column = column;
    s.mode = mode;
    s.value = value;
    QElapsedTimer timer;
    timer.start();
    if (!SortSGByColumn(g, 0, false, s, range, {}))
        std::abort();
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    StringGrid g = makeCatalogue(rows);
    const int last = rows + 1;
    SortRange range;

    const double az = run(g, SortAZ, 2, {}, range);
    if (!inOrder(g, 2, 2, last, false) || GETLastRow(g) != last)
        std::abort();
    const double numeric = run(g, Sort19, 5, {}, range);
    if (!inOrder(g, 5, 2, last, true) || GETLastRow(g) != last)
        std::abort();
    const double contains = run(g, FilterContains, 2, u"iphone"_qs, range);
    const int gathered = range.t_PrevSGSortDiapasonEndValue - 1;
    if (!inOrder(g, 2, 2, range.t_PrevSGSortDiapasonEndValue, false) || GETLastRow(g) != last)
        std::abort();

    std::printf("rows: %d x %d columns\n", rows, kColumns);
    std::printf("A-Z on titles:        %.2f s\n", az);
    std::printf("1-9 on prices:        %.2f s\n", numeric);
    std::printf("contains \"iphone\":    %.2f s (%d rows gathered)\n", contains, gathered);
    return 0;
}
