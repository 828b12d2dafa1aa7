// The row filter and the word frequency on a generated catalogue: rows × 12 columns (rows from the
// first argument, default 1,000,000), product titles in column 2. Each figure is printed only after
// its result was checked against a plain count of the same catalogue.
#include "tablefuncs/row_filter.h"
#include "tablefuncs/title_words.h"
#include "tablefuncs/word_frequency.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace korvel;

namespace {

// Columns 3 to kColumns get description text; the title column is 2.
constexpr int kColumns = 12;

// Builds a header cell in row 1 and data rows 2 to rows+1: the row number in column 1, a five-word
// title ending in a number in column 2, and a description in each further column.
StringGrid makeCatalogue(int rows)
{
    static const char16_t* const words[] = {u"Смартфон", u"чехол", u"Apple", u"iPhone", u"Samsung", u"Galaxy",
                                            u"черный", u"белый", u"128GB", u"кабель", u"USB-C", u"зарядка",
                                            u"Ёмкий", u"аккумулятор", u"стекло", u"защитное"};
    // A fixed seed builds the same catalogue on every run, so deletion counts and times can be
    // compared between runs.
    std::mt19937 random(20241212);
    StringGrid g;
    ClearGrid(g, rows + 2, kColumns + 1);
    g.setCell(2, 1, u"Название"_qs);
    for (int r = 2; r <= rows + 1; ++r) {
        QString title;
        for (int w = 0; w < 5; ++w)
            title += QString::fromUtf16(words[random() % std::size(words)]) + u' ';
        g.setCell(1, r, QString::number(r));
        // The trailing number is 0 to 999, so the "\b9\d\d$" filter later hits only titles ending
        // in 900 to 999: "... 957" matches, "... 95" does not.
        g.setCell(2, r, title + QString::number(random() % 1000));
        for (int c = 3; c <= kColumns; ++c)
            g.setCell(c, r, u"Описание товара номер "_qs + QString::number(random()));
    }
    return g;
}

// Runs `work` once and returns its wall-clock time in seconds.
template <typename F>
double seconds(F&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// A filter run on a fresh copy; aborts unless exactly the rows `goes` names went.
template <typename Pred>
double filterRun(const StringGrid& catalogue, const RowFilterSettings& s, Pred goes, int& removed)
{
    // The expected count applies the reference predicate to the untouched catalogue over the same
    // rows the filter scans.
    int expected = 0;
    const int last = GETLastRow(catalogue);
    for (int r = s.firstRow; r <= last; ++r)
        expected += goes(catalogue.cell(2, r)) ? 1 : 0;
    // The filter deletes rows in place, so it works on a copy and leaves `catalogue` whole for the
    // next run.
    StringGrid g(catalogue);
    const double t = seconds([&] { removed = filterRowsOnGrid(g, s, {}); });
    check(removed == expected, "removed rows");
    // Deleted rows must be closed up, so the last row drops by exactly the number removed.
    check(GETLastRow(g) == last - removed, "rows closed up");
    // Together with the count, no matching row among those kept means exactly the matching rows
    // went and every other row stayed.
    for (int r = s.firstRow; r <= last - removed; ++r)
        check(!goes(g.cell(2, r)), "a kept row matches");
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const StringGrid catalogue = makeCatalogue(rows);

    RowFilterSettings contains;
    contains.column = 2;
    // The entries are separated by CRLF and differ in letter case; the reference predicate
    // compares without case, so the check expects the filter to do the same.
    contains.entries = u"ЧЕХОЛ\r\niphone"_qs;
    int removedContains = 0;
    const double tContains = filterRun(
        catalogue, contains,
        [](const QString& c) {
            return c.contains(u"чехол"_qs, Qt::CaseInsensitive) || c.contains(u"iphone"_qs, Qt::CaseInsensitive);
        },
        removedContains);

    // Keeps the column and first row of the first run and swaps only the entries for one "re:"
    // entry.
    RowFilterSettings regexp = contains;
    regexp.entries = u"re:\\b9\\d\\d$"_qs;
    const QRegularExpression nineHundreds(u"\\b9\\d\\d$"_qs);
    int removedRegexp = 0;
    const double tRegexp = filterRun(
        catalogue, regexp, [&](const QString& c) { return nineHundreds.match(c).hasMatch(); }, removedRegexp);

    // The total of title words is counted independently and serves as the reference for the
    // listing.
    qint64 words = 0;
    for (int r = 2; r <= rows + 1; ++r)
        words += titleWords(catalogue.cell(2, r)).size();
    // The window counts a copy of the sheet taken at the start (rows share their text with it).
    std::optional<StringGrid> copy;
    const double tCopy = seconds([&] { copy.emplace(catalogue); });
    StringGrid& titles = *copy;
    titles.setSelection({2, 2, 2, rows + 1});
    std::optional<WordListing> listing;
    const bool stop = false;
    const double tWords =
        seconds([&] { listing = countWordsInGrid(titles, titles.selection(), WordCountMode::Words, false, stop, {}); });
    check(listing.has_value(), "word listing");
    qint64 counted = 0;
    // Each listing's counts must add up to that total and must never rise from one entry to the
    // next.
    for (std::size_t i = 0; i < listing->size(); ++i) {
        counted += (*listing)[i].count;
        check(i == 0 || (*listing)[i - 1].count >= (*listing)[i].count, "listing order");
    }
    check(counted == words, "word total");

    std::printf("rows: %d x %d columns\n", rows, kColumns);
    std::printf("row filter, contains 2 entries: %.2f s, %.0f rows/s (%d rows deleted)\n", tContains,
                rows / tContains, removedContains);
    std::printf("row filter, re: entry:          %.2f s, %.0f rows/s (%d rows deleted)\n", tRegexp, rows / tRegexp,
                removedRegexp);
    std::printf("word frequency of the titles:   %.2f s, %.0f rows/s (%lld words, %zu distinct)\n", tWords,
                rows / tWords, words, listing->size());
    std::printf("copy of the sheet it counts:    %.2f s\n", tCopy);
    return 0;
}
