// The merge of another table on generated catalogues. Exact keys: a supplier table of 100,000 rows
// (first argument) merged into a catalogue of 1,000,000 rows × 12 columns (second argument); title
// keys: 1,000 added titles (third argument) against 50,000 main titles (fourth argument). Each result
// is checked against an independent computation before the rows per second are printed.
#include "tablefuncs/table_merge.h"
#include "tablefuncs/title_compare.h"
#include "workbook/grid_primitives.h"
#include "workbook/letter_case.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace korvel;

namespace {

constexpr int kColumns = 12;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void report(const char* name, long long added, long long main, double s)
{
    std::printf("%-24s %8lld added × %9lld main %8.3f s %12.0f added rows/s\n", name, added, main, s, added / s);
}

QString sku(int n)
{
    return u"SKU-"_qs + QString::number(n);
}

// Catalogue: column 1 the SKU (every fourth one in lower case), 12 columns of short texts.
StringGrid makeCatalogue(int rows)
{
    StringGrid g;
    ClearGrid(g, rows + 2, kColumns + 1);
    for (int c = 1; c <= kColumns; ++c)
        g.setCell(c, 1, u"Столбец "_qs + QString::number(c));
    for (int r = 2; r <= rows + 1; ++r) {
        const int n = r - 2;
        g.setCell(1, r, n % 4 == 0 ? AnsiLowerCase(sku(n)) : sku(n));
        g.setCell(2, r, u"Товар "_qs + QString::number(n));
        g.setCell(3, r, QString::number(n % 997) + u" руб."_qs);
        for (int c = 5; c <= kColumns; ++c)
            g.setCell(c, r, u"x"_qs + QString::number((n + c) % 1000));
    }
    return g;
}

// The exact merge, on its own and as the window runs it on a sheet (snapshot, change frame, summary).
void benchExact(int addedRows, int mainRows)
{
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& main = *model.GETActiveStringGrid();
    main = makeCatalogue(mainRows);
    // Supplier rows: SKUs spread over twice the catalogue's range, so about half of them are new.
    std::mt19937 random(20261212);
    StringGrid added;
    ClearGrid(added, addedRows + 2, 4);
    added.setCell(1, 1, u"sku"_qs);
    std::vector<int> keys(static_cast<std::size_t>(addedRows));
    for (int r = 2; r <= addedRows + 1; ++r) {
        const int n = int(random() % unsigned(2 * mainRows));
        keys[std::size_t(r - 2)] = n;
        added.setCell(1, r, sku(n));
        added.setCell(2, r, QString::number(n) + u",00"_qs);
        added.setCell(3, r, QString::number(n % 50));
    }
    TableMergeSettings s;
    s.mapping = u"2-3o\n3-4"_qs;
    s.appendRows = true;
    s.highlight = false;
    const bool stop = false;

    QElapsedTimer timer;
    timer.start();
    const TableMergeResult result = mergeTables(main, added, s, stop, {}, {});
    const double took = seconds(timer);

    // Every SKU of the catalogue is distinct, so a supplier row matches exactly when its number is
    // in range; the others are appended in order below the catalogue.
    long long expectedMatches = 0;
    int appendRow = mainRows + 2;
    for (int i = 0; i < addedRows; ++i) {
        const int n = keys[std::size_t(i)];
        if (n < mainRows) {
            ++expectedMatches;
            check(main.cell(3, n + 2) == QString::number(n) + u",00"_qs, "matched price written");
        } else {
            check(main.cell(3, appendRow) == QString::number(n) + u",00"_qs, "unmatched row appended in order");
            ++appendRow;
        }
    }
    check(result.processed == addedRows, "processed count");
    check(result.matched == expectedMatches, "match count");
    check(result.appended == addedRows - expectedMatches, "appended count");
    report("exact keys", addedRows, mainRows, took);

    // Again on the same sheet in the change frame, without appending: the same supplier rows match.
    s.appendRows = false;
    timer.restart();
    const std::optional<TableMergeResult> framed = mergeIntoActiveSheet(model, added, s, {});
    const double tookFramed = seconds(timer);
    check(framed && framed->matched == expectedMatches && framed->appended == 0, "framed merge counts");
    check(model.data(model.GETActiveDataIndex()).HasSnapShot == u"1"_qs, "undo snapshot taken");
    report("exact keys, on a sheet", addedRows, mainRows, tookFramed);
}

StringGrid titleTable(const QStringList& titles)
{
    StringGrid g;
    ClearGrid(g, int(titles.size()) + 2, 4);
    g.setCell(1, 1, u"title"_qs);
    for (int i = 0; i < titles.size(); ++i) {
        g.setCell(1, i + 2, titles[i]);
        g.setCell(2, i + 2, QString::number(i));
    }
    return g;
}

QStringList makeTitles(int count, std::mt19937& random)
{
    static const char16_t* const kinds[] = {u"Кружка", u"Футболка", u"Чехол", u"Сумка", u"Ремень", u"Кабель"};
    static const char16_t* const traits[] = {u"белая", u"синяя", u"большая", u"кожаный", u"детская", u"USB",
                                             u"хлопок", u"мужская", u"женская", u"новая"};
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        titles << QString::fromUtf16(kinds[random() % std::size(kinds)]) + u' ' +
                      QString::fromUtf16(traits[random() % std::size(traits)]) + u' ' +
                      QString::fromUtf16(traits[random() % std::size(traits)]) + u" M"_qs +
                      QString::number(random() % 2000);
    }
    return titles;
}

void benchTitles(int addedRows, int mainRows)
{
    std::mt19937 random(7);
    const QStringList mainTitles = makeTitles(mainRows, random);
    QStringList addedTitles = makeTitles(addedRows, random);
    for (int i = 0; i < addedRows; i += 3)
        addedTitles[i] = mainTitles[random() % unsigned(mainRows)].toUpper();  // known matches
    TableMergeSettings s;
    s.mapping = u"2-3"_qs;
    s.byTitles = true;
    s.highlight = false;
    s.asc.MinWordsToMatch = 2;
    LoadCompareTwoTitlesRules(s.asc);
    const bool stop = false;
    StringGrid main = titleTable(mainTitles);
    const StringGrid added = titleTable(addedTitles);

    QElapsedTimer timer;
    timer.start();
    const TableMergeResult result = mergeTables(main, added, s, stop, {}, {});
    const double took = seconds(timer);

    // Every pair compared, as without the word index, on the first 100 added titles.
    const int checked = std::min(addedRows, 100);
    StringGrid partMain = titleTable(mainTitles);
    const StringGrid partAdded = titleTable(addedTitles.mid(0, checked));
    const TableMergeResult part = mergeTables(partMain, partAdded, s, stop, {}, {});
    long long expected = 0;
    for (int i = 0; i < checked; ++i) {
        for (const QString& m : mainTitles)
            expected += CompareTwoTitles(m, addedTitles[i], s.asc.WordsMatchType, s.asc.SKUMatchType,
                                         s.asc.MinWordsToMatch) ? 1 : 0;
    }
    check(part.matched == expected, "title matches equal those of comparing every pair");
    check(result.matched >= addedRows / 3, "the known title matches found");
    report("title keys (ASC)", addedRows, mainRows, took);
}

int argument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchExact(argument(argc, argv, 1, 100000), argument(argc, argv, 2, 1000000));
    benchTitles(argument(argc, argv, 3, 1000), argument(argc, argv, 4, 50000));
    return 0;
}
