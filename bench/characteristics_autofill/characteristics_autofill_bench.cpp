// The characteristics auto-fill on product pages of 2,000, 8,000 and 32,000 name-value pairs and a
// product row with as many characteristic columns (the 32,000 pairs once more with a row of 60):
// reading the pairs from the page HTML, listing the row's empty characteristics, matching the names
// and writing the values. Each figure is printed only
// after the links were checked: against the pairs the page was built with at every size, and against
// the comparison of every pair of names (CompareTwoTitles) on a smaller page.
// Goal: 32,000 pairs in under 0.1 s. The steps run on one thread: their processor time is printed
// beside the elapsed time, which a busy machine stretches. Each case runs three times: the first run
// and the fastest are printed.
#include "bench_support.h"
#include "tablefuncs/title_compare.h"
#include "web/characteristics_autofill.h"
#include "workbook/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace korvel;

namespace {

const char16_t* const kWords[] = {u"длина", u"ширина", u"высота", u"мощность", u"объем", u"цвет", u"материал",
                                  u"корпуса", u"кабеля", u"экрана", u"батареи", u"вход", u"выход", u"режим"};

// The name of page characteristic j: two words of the list and the number j, so that every name is
// different and shares words with many others.
QString pageName(int j)
{
    return QString::fromUtf16(kWords[j % std::size(kWords)]) + u' '
        + QString::fromUtf16(kWords[(j / 7) % std::size(kWords)]) + u' ' + QString::number(j);
}

struct Case {
    QString html;
    StringGrid grid;
    QList<QPair<int, int>> expected;  // [column, page index] in column order
};

// A page of the fifth shop's layout with `pairs` pairs, and row 2 of a table whose `columns` columns
// from 2 on name, in shuffled order, three of every four page characteristics (written differently: capitals,
// a unit word, the words in another order) and a quarter of names no page holds.
Case makeCase(int pairs, int columns)
{
    Case c;
    c.html = QStringLiteral("<html><body><div class=\"tab-pane\" id=\"tab-specification\"><table>");
    for (int j = 0; j < pairs; ++j)
        c.html += u"<tr><td itemprop=\"name\">"_qs + pageName(j) + u"</td><td itemprop=\"value\">"_qs
            + u"значение "_qs + QString::number(j) + u"</td></tr>"_qs;
    c.html += u"</table></div><div class=\"footer\">Ещё</div></body></html>"_qs;

    std::vector<int> names(static_cast<std::size_t>(pairs));
    for (int i = 0; i < pairs; ++i)
        names[std::size_t(i)] = i % 4 == 3 ? -1 - i : i;  // negative: a name no page holds
    std::mt19937 random(20261213);
    std::shuffle(names.begin(), names.end(), random);
    c.grid.setSize(columns + 2, 3);
    for (int i = 0; i < columns; ++i) {
        const int j = names[std::size_t(i)];
        const int column = i + 2;
        QString header;
        if (j < 0) {
            header = u"Другое "_qs + QString::number(-j);
        } else {
            const QStringList w = pageName(j).split(u' ');
            header = j % 2 ? w[2] + u", "_qs + w[1] + u" "_qs + w[0].toUpper() + u" Вт"_qs : pageName(j).toUpper();
            c.expected.append({column, j});
        }
        c.grid.setCell(column, 1, header);
    }
    return c;
}

// Elapsed and processor seconds of one step.
struct Step {
    double elapsed = 0, cpu = 0;
};
struct Times {
    Step read, list, match, write;
    Step total() const
    {
        return {read.elapsed + list.elapsed + match.elapsed + write.elapsed,
                read.cpu + list.cpu + match.cpu + write.cpu};
    }
};

void printTimes(const char* run, const Times& t)
{
    std::printf("    %-12s %.4f s processor, %.4f s elapsed (processor: page %.4f, list %.4f, match %.4f, "
                "write %.4f)\n",
                run, t.total().cpu, t.total().elapsed, t.read.cpu, t.list.cpu, t.match.cpu, t.write.cpu);
}

template <typename F>
Step timed(F&& step)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::cpuSeconds();
    step();
    return {double(timer.nsecsElapsed()) / 1e9, bench::cpuSeconds() - cpu};
}

// The whole auto-fill of one case, timed step by step; false when it went wrong.
bool autoFill(Case& c, CharacteristicsAutoFill& fill, Times& t)
{
    bool read = false;
    t.read = timed([&] { read = fill.LoadWebPageChars(u"https://alser.kz/p/1"_qs, c.html); });
    if (!read)
        return false;
    t.list = timed([&] {
        fill.clearLists();
        fill.LoadSGRowEmptyCharsList(c.grid, 2, 2);
    });
    t.match = timed([&] { fill.matchCharacteristics(defaultCharNamesReplaceRules(), defaultCharNamesIgnoredWords()); });
    t.write = timed([&] { fill.fill(c.grid, 2, {}); });
    return true;
}

bool checkAgainstEveryPair()
{
    Case c = makeCase(400, 400);
    CharacteristicsAutoFill fill;
    Times t;
    if (!autoFill(c, fill, t))
        return false;
    QList<QPair<int, int>> pairwise;
    for (const TableCharacteristic& table : fill.t_F63LB2Data) {
        const QString tableName = fill.F63CharNamesReplace(table.name);
        for (int j = 0; j < fill.t_F63CharsData.size(); ++j) {
            if (CompareTwoTitles(tableName, fill.F63CharNamesReplace(fill.t_F63CharsData[j].name), 2, 0, 1)) {
                pairwise.append({table.column, j});
                break;
            }
        }
    }
    return pairwise == fill.t_F63LinksData && pairwise == c.expected;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!checkAgainstEveryPair()) {
        std::fprintf(stderr, "the links differ from the comparison of every pair\n");
        return EXIT_FAILURE;
    }
    // As many table columns as page pairs, then the size of a real product row.
    const std::pair<int, int> sizes[] = {{2000, 2000}, {8000, 8000}, {32000, 32000}, {32000, 60}};
    for (const auto& [pairs, columns] : sizes) {
        const Case made = makeCase(pairs, columns);
        // The first run also pays for memory the process has not touched before (page faults for each
        // page-sized text); the fastest of three shows the cost with that memory already at hand.
        Times first, best;
        for (int run = 0; run < 3; ++run) {
            Case c = made;
            CharacteristicsAutoFill fill;
            Times t;
            if (!autoFill(c, fill, t) || fill.t_F63CharsData.size() != pairs || fill.t_F63LinksData != c.expected) {
                std::fprintf(stderr, "%d pairs: wrong links\n", pairs);
                return EXIT_FAILURE;
            }
            for (const auto& [column, j] : c.expected) {
                if (c.grid.cell(column, 2) != u"значение "_qs + QString::number(j)) {
                    std::fprintf(stderr, "%d pairs: wrong value in column %d\n", pairs, column);
                    return EXIT_FAILURE;
                }
            }
            if (run == 0)
                first = best = t;
            else if (t.total().cpu < best.total().cpu)
                best = t;
        }
        std::printf("%6d pairs, %6d columns, %6lld links:\n", pairs, columns, (long long)made.expected.size());
        printTimes("first run", first);
        printTimes("fastest of 3", best);
    }
    return EXIT_SUCCESS;
}
