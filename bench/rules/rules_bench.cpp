// Runs a realistic rule list (50 plain, 10 wildcard and 5 "re:" rules) over 200,000 generated product
// titles and descriptions and prints the throughput in cells per second; then runs the same
// substitutions written in perl (rules_bench.pl, next to this file) over the same cells, ignoring case
// as the engine does and then in exact case (perl's faster form, the same texts on these cells),
// checks that perl gives the engine's texts and prints how many times faster the engine is.
#include "rules/rule_interpreter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace korvel;

namespace {

const QStringList kBrands = {u"Samsung"_qs, u"Xiaomi"_qs, u"Apple"_qs, u"Bosch"_qs, u"Philips"_qs, u"Tefal"_qs};
const QStringList kKinds = {u"Смартфон"_qs, u"Чайник"_qs, u"Пылесос"_qs, u"Утюг"_qs, u"Наушники"_qs, u"Блендер"_qs};
const QStringList kColours = {u"черный"_qs, u"белый"_qs, u"красный"_qs, u"синий"_qs, u"серый"_qs, u"зеленый"_qs};

QString makeCell(std::mt19937& random, int index)
{
    auto pick = [&random](const QStringList& list) { return list[random() % list.size()]; };
    const QString title = pick(kKinds) + u" "_qs + pick(kBrands) + u" X"_qs + QString::number(random() % 900 + 100)
                          + u" "_qs + QString::number(16 << (random() % 4)) + u"GB "_qs + pick(kColours)
                          + u", арт. A-"_qs + QString::number(index) + u"; цена "_qs
                          + QString::number(random() % 90000 + 999) + u".90 руб."_qs;
    if (index % 2 == 0)
        return title;
    // Every other cell is a description with some markup and doubled spaces.
    return u"<p>"_qs + title + u"</p>  <ul><li>Гарантия 12 мес.</li><li>Цвет:  "_qs + pick(kColours)
           + u"</li></ul> (новинка) Доставка по России.  Кол-во в упаковке: 1 шт."_qs;
}

QString makeRules()
{
    QStringList rules;
    const QStringList colours = {u"черный|Black"_qs, u"белый|White"_qs, u"красный|Red"_qs, u"синий|Blue"_qs,
                                 u"серый|Grey"_qs, u"зеленый|Green"_qs};
    rules << colours;
    const QStringList plain = {
        u"руб.|₽"_qs, u"Смартфон|Smartphone"_qs, u"Чайник|Kettle"_qs, u"Пылесос|Vacuum cleaner"_qs,
        u"Утюг|Iron"_qs, u"Наушники|Headphones"_qs, u"Блендер|Blender"_qs, u"Гарантия|Warranty"_qs,
        u"мес.|months"_qs, u"Доставка по России.|Delivery across Russia."_qs, u"Кол-во в упаковке|Pack size"_qs,
        u"шт.|pcs"_qs, u"цена|price"_qs, u"Цвет|Colour"_qs, u"новинка|new"_qs, u"арт.|SKU"_qs};
    rules << plain;
    for (int i = 0; i < 50 - colours.size() - plain.size(); ++i)
        rules << u"слово"_qs + QString::number(i) + u"|word"_qs + QString::number(i);  // rules that rarely hit
    rules << u"<li>{skip}</li>|• {skip}; "_qs << u"<ul>{skip}</ul>|{skip}"_qs << u"<p>{skip}</p>|{skip}"_qs
          << u"({skip})|[{skip}]"_qs << u"SKU A-{skip};|SKU {skip};"_qs << u"price {skip}.90|price {skip}"_qs
          << u"[ONCE]Samsung{skip}GB|Samsung{skip}Gb"_qs << u"{textstart}Smartphone|Phone"_qs
          << u"Pack size: {skip} pcs|Pack: {skip}"_qs << u"[REV][ONCE]Colour:{skip}Warranty|Colour:{skip}Warranty"_qs;
    rules << u"re:\\s{2,}| "_qs << u"re:(\\d+)GB|$1 ГБ"_qs << u"re:(\\d+),(\\d+)|$1.$2"_qs
          << u"re:^\\s+|"_qs << u"re:\\s+$|"_qs;
    return rules.join(u"\r\n"_qs);
}

// The seconds perl took for the same substitutions, after checking its texts against `expected`;
// a negative number when perl could not run or gave other texts.
double perlSeconds(const QString& cellsFile, const QStringList& expected, bool exactCase)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.txt"_qs);
    QStringList arguments = {QStringLiteral(KORVEL_BENCH_SOURCE_DIR "/rules_bench.pl"), cellsFile, out};
    if (exactCase)
        arguments.insert(1, u"--case-sensitive"_qs);
    QProcess perl;
    perl.start(u"perl"_qs, arguments);
    if (!perl.waitForFinished(-1) || perl.exitCode() != 0) {
        std::fprintf(stderr, "perl failed: %s\n", perl.readAllStandardError().constData());
        return -1;
    }
    QFile outFile(out);
    if (!outFile.open(QIODevice::ReadOnly))
        return -1;
    QStringList results = QString::fromUtf8(outFile.readAll()).split(u'\n');
    results.removeLast();  // after the last line break
    int differing = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (results.value(i) != expected[i] && differing++ < 3)
            std::fprintf(stderr, "perl differs on cell %lld:\n  %s\n  %s\n", static_cast<long long>(i),
                         qPrintable(results.value(i)), qPrintable(expected[i]));
    }
    if (differing > 0 || results.size() != expected.size()) {
        std::fprintf(stderr, "perl gave other texts for %d of %lld cells\n", differing,
                     static_cast<long long>(expected.size()));
        return -1;
    }
    return perl.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main()
{
    constexpr int kCells = 200'000;
    std::mt19937 random(42);
    QStringList cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i)
        cells << makeCell(random, i);
    const QString rules = makeRules();

    // The result of the whole list must equal running its lines one at a time.
    const QStringList lines = rules.split(u"\r\n"_qs);
    for (int i : {0, 1, 12345}) {
        QString stepwise = cells[i];
        for (const QString& line : lines)
            stepwise = extendedreplace(stepwise, line, true, false, false);
        if (extendedreplace(cells[i], rules, true, false, false) != stepwise || stepwise.contains(u"руб."_qs)) {
            std::fprintf(stderr, "rule results differ for cell %d\n", i);
            return 1;
        }
    }
    std::printf("sample: %s\n", qPrintable(extendedreplace(cells[1], rules, true, false, false)));

    QStringList results;
    results.reserve(kCells);
    QElapsedTimer clock;
    clock.start();
    for (const QString& cell : cells)
        results << extendedreplace(cell, rules, true, false, false);
    const double seconds = clock.nsecsElapsed() / 1e9;
    qsizetype totalLength = 0;
    for (const QString& result : results)
        totalLength += result.size();
    std::printf("%d cells, %d rules (50 plain, 10 wildcard, 5 re:) in %.2f s: %.0f cells/second (output %lld chars)\n",
                kCells, int(lines.size()), seconds, kCells / seconds, static_cast<long long>(totalLength));

    QTemporaryDir dir;
    QFile cellsFile(dir.filePath(u"cells.txt"_qs));
    if (!cellsFile.open(QIODevice::WriteOnly))
        return 1;
    cellsFile.write(cells.join(u'\n').toUtf8() + '\n');
    cellsFile.close();
    for (bool exactCase : {false, true}) {
        const double perl = perlSeconds(cellsFile.fileName(), results, exactCase);
        if (perl <= 0)
            return 1;
        std::printf("perl, same substitutions%s: %.2f s: %.0f cells/second; the engine is %.2f x perl\n",
                    exactCase ? " in exact case" : " ignoring case", perl, kCells / perl, perl / seconds);
    }
    return 0;
}
