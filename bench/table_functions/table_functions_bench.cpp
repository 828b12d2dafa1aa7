// The exact-key table functions on a generated catalogue: rows × 12 columns (rows from the first
// argument, default 1,000,000). Finds the duplicate groups of the titles, removes duplicate titles
// (exact key, first row kept), merges the rows of equal titles, joins two columns into one and splits
// it back; checks each result against an independent computation and prints rows per second.
#include "tablefuncs/column_functions.h"
#include "tablefuncs/duplicate_rows.h"
#include "tablefuncs/row_merge.h"
#include "tablefuncs/table_run.h"
#include "workbook/grid_primitives.h"
#include "workbook/letter_case.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace korvel;

namespace {

constexpr int kColumns = 12;

// Titles repeat (about a third of the rows repeat an earlier one, in other letter case or with blanks).
StringGrid makeCatalogue(int rows)
{
    static const char16_t* const words[] = {u"Смартфон", u"чехол", u"Apple", u"iPhone", u"Samsung", u"Galaxy",
                                            u"черный", u"белый", u"128GB", u"кабель", u"USB-C", u"зарядка"};
    std::mt19937 random(20241212);
    StringGrid g;
    ClearGrid(g, rows + 2, kColumns + 1);
    const int distinct = std::max(1, rows * 2 / 3);
    for (int c = 1; c <= kColumns; ++c)
        g.setCell(c, 1, u"Столбец "_qs + QString::number(c));
    for (int r = 2; r <= rows + 1; ++r) {
        const unsigned id = random() % unsigned(distinct);
        QString title = QString::fromUtf16(words[id % std::size(words)]) + u' '
                        + QString::fromUtf16(words[(id / 12) % std::size(words)]) + u' ' + QString::number(id);
        if (random() % 4 == 0)
            title = u"  "_qs + AnsiUpperCase(title);
        g.setCell(1, r, QString::number(r));
        g.setCell(2, r, title);
        g.setCell(5, r, QString::number(random() % 100000) + u" руб."_qs);
        g.setCell(6, r, u"красный"_qs);
        g.setCell(7, r, u"XL"_qs + QString::number(random() % 10));
        for (int c = 8; c <= kColumns; ++c)
            g.setCell(c, r, u"Описание товара "_qs + QString::number(random()));
    }
    return g;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void report(const char* name, int rows, double s)
{
    std::printf("%-34s %9d rows %8.3f s %12.0f rows/s\n", name, rows, s, rows / s);
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int last = rows + 1;
    StringGrid g = makeCatalogue(rows);
    StringGrid catalogue = g;
    bool stop = false;

    // The expected survivors: the first row of each normalised title, in order.
    std::vector<QString> expectedIds;
    {
        QSet<QString> seen;
        for (int r = 2; r <= last; ++r) {
            const QString key = AnsiLowerCase(ClearStringTails(g.cell(2, r)));
            if (!seen.contains(key)) {
                seen.insert(key);
                expectedIds.push_back(g.cell(1, r));
            }
        }
    }
    QElapsedTimer timer;
    timer.start();
    TableRun groupRun(g, TableRange{2, 2, 0}, stop);
    const DuplicateGroups groups = findDuplicateGroups(g, groupRun, {});
    report("duplicate groups (highlighting)", rows, seconds(timer));
    check(duplicateGroupRows(groups).size() - groups.size() == rows - qsizetype(expectedIds.size()), "grouped rows");

    // Merge rows joins a row into the first kept row whose key cell, lower-cased as it stands (blanks
    // and all), equals the row's trimmed key.
    long long expectedMerges = 0;
    {
        QSet<QString> outputKeys;
        for (int r = 2; r <= last; ++r) {
            const QString cell = g.cell(2, r);
            if (outputKeys.contains(AnsiLowerCase(ClearStringTails(cell))))
                ++expectedMerges;
            else
                outputKeys.insert(AnsiLowerCase(cell));
        }
    }
    StringGrid merged = g;
    timer.restart();
    TableRun mergeRun(merged, TableRange{2, 2, 0}, stop);
    const long long folded = mergeRows(merged, mergeRun, {7, {}, u","_qs});
    report("merge rows (exact key)", rows, seconds(timer));
    check(folded == expectedMerges, "merged count");
    check(GETLastRow(merged) == last - int(expectedMerges), "merged rows removed");
    merged = StringGrid();

    timer.restart();
    TableRun dedupRun(g, TableRange{2, 2, 0}, stop);
    const long long removed = removeDuplicateRows(g, dedupRun, {});
    report("dedup (exact key, hashed)", rows, seconds(timer));
    check(removed == rows - (long long)expectedIds.size(), "removed count");
    for (std::size_t i = 0; i < expectedIds.size(); ++i)
        check(g.cell(1, int(i) + 2) == expectedIds[i], "first row of each key kept in order");
    check(GETLastRow(g) == int(expectedIds.size()) + 1, "rows after the kept ones are empty");

    // Join and split work on the whole catalogue again.
    g = catalogue;
    catalogue = StringGrid();
    const int kept = GETLastRow(g);
    timer.restart();
    TableRun joinRun(g, TableRange{1, 2, 0}, stop);
    check(joinColumns(g, joinRun, {u"6, 7"_qs, 2, u", "_qs, true}) == JoinColumnsResult::Joined, "join ran");
    report("join columns (6, 7 -> 6)", kept - 1, seconds(timer));
    check(g.cell(6, 1) == u"Столбец 6"_qs && g.cell(7, 1) == u"Столбец 8"_qs, "joined column removed");
    check(g.cell(6, 2).startsWith(u"красный, XL"_qs) && g.cell(kColumns, 2).isEmpty(), "values joined");

    timer.restart();
    TableRun splitRun(g, TableRange{6, 2, 0}, stop);
    splitColumn(g, splitRun, u","_qs);
    report("split column (6 at \",\")", kept - 1, seconds(timer));
    for (int r = 2; r <= kept; r += 997)
        check(g.cell(6, r) == u"красный"_qs && g.cell(kColumns, r).startsWith(u"XL"_qs), "parts in the next empty cell");
    return 0;
}
