// The characteristics auto-fill on any page and any names: `LoadWebPageChars` reads the pairs of a
// page through a shop's layout, and the matching links table names to page names.
// What must hold: every page is read within a fixed time plus a time per input byte; the pairs it
// gives have trimmed non-empty values and trimmed, lower-case, non-empty names; the links are those
// of comparing every table name with the page names in order (CompareTwoTitles, the first match
// winning); a manual link teaches a synonym group that holds both names.
// Input: one byte choosing the shop's domain, then the page HTML, a NUL byte, the names (one a line:
// table names and page names taking turns), a NUL byte, the synonym rules, a NUL byte, the ignored words.
#include "fuzz_support.h"

#include "tablefuncs/title_compare.h"
#include "web/characteristics_autofill.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

using namespace korvel;
using namespace korvel::fuzz;

namespace {

// The time of one page under the sanitizers: a fixed part and a part for every byte of the input.
constexpr double kFixedMs = 1000;
constexpr double kMsPerByte = 0.05;
// Larger inputs are left out, so that the bound has a maximum below libFuzzer's timeout.
constexpr std::size_t kMaxInputBytes = 65536;
// libFuzzer: -timeout=20
static_assert(timeoutCovers(20, kMaxTimedRuns * (kFixedMs + kMsPerByte * kMaxInputBytes)));
// Names beyond these counts are left out: the check compares every pair.
constexpr int kMaxNames = 48;

QString nextSection(QByteArray& rest)
{
    const qsizetype nul = rest.indexOf('\0');
    const QByteArray part = nul < 0 ? rest : rest.left(nul);
    rest = nul < 0 ? QByteArray() : rest.mid(nul + 1);
    return QString::fromUtf8(part);
}

void checkPairs(const CharacteristicsAutoFill& fill)
{
    for (const PageCharacteristic& pair : fill.t_F63CharsData) {
        check(!pair.name.isEmpty() && !pair.value.isEmpty(), "an empty name or value", pair.name);
        check(pair.name == ClearStringTails(pair.name) && pair.value == ClearStringTails(pair.value),
              "a name or value not trimmed", pair.name + u'|' + pair.value);
        check(pair.name == pair.name.toLower(), "a name not lower-case", pair.name);
    }
}

void checkMatching(CharacteristicsAutoFill& fill, const QString& names, const QString& synonyms,
                   const QString& ignored)
{
    QStringList tableNames;
    QList<PageCharacteristic> page;
    const QStringList lines = splitLines(names);
    for (qsizetype i = 0; i < lines.size() && i < 2 * kMaxNames; ++i) {
        const QString name = ClearStringTails(lines[i]);
        if (name.isEmpty())
            continue;
        if (i % 2 == 0)
            tableNames << name;
        else
            page.append({name.toLower(), QString::number(i)});
    }
    if (tableNames.isEmpty() || page.isEmpty())
        return;
    StringGrid grid(int(tableNames.size()) + 2, 3);
    for (qsizetype i = 0; i < tableNames.size(); ++i)
        grid.setCell(int(i) + 2, 1, tableNames[i]);
    fill.t_F63CharsData = page;
    fill.clearLists();
    fill.LoadSGCharsList(grid, 2, 2);
    fill.matchCharacteristics(synonyms, ignored);

    const bool hasSynonyms = fill.LoadF63CharNamesReplaceRules(synonyms);
    const auto compared = [&](const QString& name) { return hasSynonyms ? fill.F63CharNamesReplace(name) : name; };
    QList<QPair<int, int>> expected;
    for (const TableCharacteristic& table : fill.t_F63LB2Data) {
        for (int j = 0; j < page.size(); ++j) {
            if (CompareTwoTitles(compared(table.name), compared(page[j].name), 2, 0, 1)) {
                expected.append({table.column, j});
                break;
            }
        }
    }
    check(fill.t_F63LinksData == expected, "links differ from the comparison of every pair", names);

    // A manual link of the first names: the new rule text has one group with both.
    const QString first = PrepareStrForCharNamesReplace(page[0].name);
    const QString second = PrepareStrForCharNamesReplace(fill.t_F63LB2Data.value(0).name);
    const QString rules = fill.linkCharacteristics(0, 0, synonyms);
    if (first.isEmpty() || second.isEmpty() || fill.t_F63LB2Data.isEmpty()) {
        check(rules.isEmpty(), "a link of an empty name", rules);
        return;
    }
    fill.LoadF63CharNamesReplaceRules(rules);
    bool together = false;
    for (const QStringList& group : fill.t_F63CharNamesReplaceData)
        together = together || (group.contains(first) && group.contains(second));
    check(together, "a manual link teaches no group with both names", rules);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const domains[] = {"kaspi.kz",     "dns-shop.kz", "sulpak.kz", "technodom.kz",
                                          "technodom.ru", "alser.kz",    "mechta.kz", "example.com"};
    if (size > kMaxInputBytes)
        return 0;
    Input in(data, size);
    const QString url = u"https://"_qs + QString::fromLatin1(domains[in.byte() % std::size(domains)]) + u"/p/1"_qs;
    QByteArray rest = in.rest();
    const QString html = nextSection(rest);
    const QString names = nextSection(rest);
    const QString synonyms = nextSection(rest);
    const QString ignored = nextSection(rest);

    CharacteristicsAutoFill fill;
    bool read = false;
    const double bound = kFixedMs + kMsPerByte * double(size);
    const double ms = fastestMillisecondsOf([&] {
        fill = CharacteristicsAutoFill();
        read = fill.LoadWebPageChars(url, html);
    }, bound);
    check(ms < bound, "LoadWebPageChars too slow",
          QStringLiteral("%1 ms for %2 bytes").arg(ms).arg(size));
    check(read || fill.t_F63CharsData.isEmpty(), "pairs kept from a page that was not read");
    checkPairs(fill);
    checkMatching(fill, names, synonyms, ignored);
    return 0;
}
