#include "web/characteristics_autofill.h"

#include "rules/html_entities.h"
#include "rules/html_extraction.h"
#include "rules/rule_interpreter.h"
#include "tablefuncs/title_compare.h"
#include "web/image_addresses.h"
#include "workbook/host.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QStringMatcher>

#include <utility>

namespace korvel {

namespace {

QString ruleText(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

const CharacteristicsTemplate* templateOfDomain(const QString& domain)
{
    for (const CharacteristicsTemplate& shop : characteristicsTemplates()) {
        if (shop.domains.contains(domain))
            return &shop;
    }
    return nullptr;
}

// A name or value trimmed, entity-decoded and trimmed again; one without "&" is only copied.
QString decoded(QStringView text)
{
    const QStringView trimmed = trimmedBlanks(text);
    if (!trimmed.contains(u'&'))
        return trimmed.toString();
    return ClearStringTails(HTMLDecode3(trimmed.toString()));
}

}  // namespace

const QList<CharacteristicsTemplate>& characteristicsTemplates()
{
    // The shops' domains are data: a shop that moves or changes its layout is mended here alone.
    static const QList<CharacteristicsTemplate> templates = {
        {{QStringLiteral("kaspi.kz")},
         {QStringLiteral("[GETHTML]:[0]<div id=\"section-characteristics\"|||[0][AUTO]div")},
         ruleText({QStringLiteral("<div data-index=\"0\"{skip}</div>|"), QStringLiteral("<dl{get}</dl>|{multiget}"),
                   QStringLiteral("</dt>|[VALUE]:"), QStringLiteral("</dd>|[NEXTPAIR]"), QStringLiteral("<{skip}>|"),
                   QStringLiteral(" class={skip}>|")})},
        {{QStringLiteral("dns-shop.kz")},
         {QStringLiteral("[GETHTML]:[0]<div class=\"specifications-list\">|||[0][AUTO]div")},
         ruleText(
             {QStringLiteral("<span class=\"specifications-list__spec-term-text\">{get}</dd>|{multiget}[NEXTPAIR]"),
              QStringLiteral("</dt>|[VALUE]:"), QStringLiteral("<{skip}>|")})},
        {{QStringLiteral("sulpak.kz")},
         {QStringLiteral("[GETHTML]:[0]<section class=\"pdp-specs\">|||[0][AUTO]section")},
         ruleText({QStringLiteral("<div class=\"pdp-specs__item-name\">{get}</div></div>|{multiget}[NEXTPAIR]"),
                   QStringLiteral("<div class=\"pdp-specs__item-value\">|[VALUE]:"), QStringLiteral("<{skip}>|")})},
        {{QStringLiteral("technodom.kz"), QStringLiteral("technodom.ru")},
         {QStringLiteral("[GETHTML]:[0]product-characteristics_collapsed\">|||[0][AUTO]div"),
          QStringLiteral("[GETHTML]:[0]class=\"product-characteristics\">|||[0][AUTO]div")},
         ruleText({QStringLiteral(
                       "<div class=\"product-characteristics__spec-title\">{get}</div></div>|{multiget}[NEXTPAIR]"),
                   QStringLiteral("<div id={skip}>|[VALUE]:"), QStringLiteral("<{skip}>|")})},
        {{QStringLiteral("alser.kz")},
         {QStringLiteral("[GETHTML]:[0]<div class=\"tab-pane\" id=\"tab-specification\">|||[0][AUTO]div")},
         ruleText({QStringLiteral("<td itemprop=\"name\">{get}</tr>|{multiget}[NEXTPAIR]"),
                   QStringLiteral("<td itemprop=\"value\">|[VALUE]:"), QStringLiteral("<{skip}>|")})},
        {{QStringLiteral("mechta.kz")},
         {QStringLiteral("[GETHTML]:[0]<div class=\"product-page-left-side\">|||[0][AUTO]div")},
         ruleText({QStringLiteral("<td>{get}</tr>|{multiget}[NEXTPAIR]"),
                   QStringLiteral("<span class=\"tooltiptext\">{skip}</span>|"), QStringLiteral("<td>|[VALUE]:"),
                   QStringLiteral("<{skip}>|")})},
    };
    return templates;
}

QString PrepareStrForCharNamesReplace(const QString& Title1)
{
    // The words joined by single blanks, written in one pass into a buffer of the name's size.
    QString words(Title1.size(), Qt::Uninitialized);
    QChar* out = words.data();
    qsizetype n = 0;
    bool inWord = false;
    for (const QChar c : Title1) {
        const bool wordChar = isWordChar(c);
        if (wordChar && !inWord && n > 0)
            out[n++] = u' ';
        if (wordChar)
            out[n++] = c;
        inWord = wordChar;
    }
    words.truncate(n);
    return std::move(words).toLower().replace(u'ё', u'е');
}

QString defaultCharNamesReplaceRules()
{
    return QStringLiteral("тип питания|вид питания\r\nвес|масса|вес товара");
}

QString defaultCharNamesIgnoredWords()
{
    return QStringList{"вт", "кг", "г", "грамм", "gb", "гб", "мб", "mb", "см", "м", "с", "сек", "часов", "минут"}.join(
        QStringLiteral("\r\n"));
}

bool CharacteristicsAutoFill::LoadWebPageChars(const QString& URL, const QString& Str)
{
    t_F63CharsData.clear();
    QString pairs;
    if (const CharacteristicsTemplate* shop = templateOfDomain(ExtractDomainName(URL))) {
        QStringView block;
        for (const QString& selector : shop->blockSelectors) {
            block = extractedFragment(selector, Str);
            if (!block.isEmpty())
                break;
        }
        // The rules read the block where it lies in the page, which outlives this call: a copy of a
        // long page would cost as much as a rule step. Without the step log nothing keeps the text.
        pairs = extendedreplace(QString::fromRawData(block.data(), block.size()), shop->rules, false, false, false);
    }
    if (!pairs.contains(u"[VALUE]:")) {
        host().message(QStringLiteral("Не удалось получить характеристики из этой WEB страницы."));
        return false;
    }
    // The parts between the "[NEXTPAIR]" marks, read in place (cutting each off the text would copy
    // the rest of the page once a pair).
    // The marks' search tables are built once, not for each pair.
    static const QString next = QStringLiteral("[NEXTPAIR]");
    static const QString valueTag = QStringLiteral("[VALUE]:");
    static const QStringMatcher nextMatcher(next), valueMatcher(valueTag);
    const QStringView all(pairs);
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype end = nextMatcher.indexIn(all, from);
        if (end < 0)
            end = all.size();
        const QStringView pair = all.mid(from, end - from);
        from = end + next.size();
        const qsizetype at = valueMatcher.indexIn(pair);
        if (at < 0)
            continue;
        const QString name = decoded(pair.left(at)).toLower();
        const QString value = decoded(pair.mid(at + valueTag.size()));
        if (!name.isEmpty() && !value.isEmpty())
            t_F63CharsData.append({name, value});
    }
    return true;
}

void CharacteristicsAutoFill::listTableCharacteristics(const StringGrid& SG, int row, int firstColumn, bool onlyEmpty)
{
    // The cells are read in place; a one-byte header is widened into one buffer for the whole row.
    QString scratch;
    for (int c = std::max(firstColumn, 1); c < SG.colCount(); ++c) {
        if (onlyEmpty && !SG.cellView(c, row).visit([](auto text) { return isBlankText(text); }))
            continue;
        QString header = trimmedBlanks(SG.cellView(c, 1).view(scratch)).toString().toLower();
        if (!header.isEmpty())
            t_F63LB2Data.append({c, false, std::move(header)});
    }
}

void CharacteristicsAutoFill::LoadSGRowEmptyCharsList(const StringGrid& SG, int row, int firstColumn)
{
    listTableCharacteristics(SG, row, firstColumn, true);
}

void CharacteristicsAutoFill::LoadSGCharsList(const StringGrid& SG, int row, int firstColumn)
{
    listTableCharacteristics(SG, row, firstColumn, false);
}

bool CharacteristicsAutoFill::LoadF63CharNamesReplaceRules(const QString& Str)
{
    t_F63CharNamesReplaceData.clear();
    for (const QString& line : splitLines(Str)) {
        QStringList group;
        for (const QString& element : line.split(u'|')) {
            const QString name = PrepareStrForCharNamesReplace(element);
            if (!name.isEmpty())
                group << name;
        }
        if (group.size() >= 2)
            t_F63CharNamesReplaceData.append(group);
    }
    return !t_F63CharNamesReplaceData.isEmpty();
}

QString CharacteristicsAutoFill::F63CharNamesReplace(const QString& Str) const
{
    const QString name = PrepareStrForCharNamesReplace(Str);
    for (const QStringList& group : t_F63CharNamesReplaceData) {
        if (group.indexOf(name, 1) >= 1)
            return group.first();
    }
    return name;
}

QString CharacteristicsAutoFill::F63CharNamesReplaceDataToStr() const
{
    QStringList lines;
    for (const QStringList& group : t_F63CharNamesReplaceData)
        lines << group.join(u'|');
    return lines.join(QStringLiteral("\r\n"));
}

void CharacteristicsAutoFill::clearLists()
{
    t_F63LB1Data.clear();
    t_F63LB2Data.clear();
    t_F63LinksData.clear();
}

void CharacteristicsAutoFill::matchCharacteristics(const QString& synonymRules, const QString& ignoredWords)
{
    t_F63LB1Data.fill(false, t_F63CharsData.size());
    if (t_F63CharsData.isEmpty() || t_F63LB2Data.isEmpty())
        return;
    const bool hasSynonyms = LoadF63CharNamesReplaceRules(synonymRules);
    LoadCompareTwoTitlesReplaceRules(QString());
    LoadCompareTwoTitlesRemoveWordsRules(ignoredWords);
    // The synonym of each name once: the first group that lists it after its first element.
    QHash<QString, QString> standsFor;
    for (const QStringList& group : std::as_const(t_F63CharNamesReplaceData)) {
        for (qsizetype k = 1; k < group.size(); ++k) {
            if (!standsFor.contains(group[k]))  // an earlier group's entry stays
                standsFor.insert(group[k], group.first());
        }
    }
    const auto compared = [&](const QString& name) {
        if (!hasSynonyms)
            return name;
        const QString normal = PrepareStrForCharNamesReplace(name);
        return standsFor.value(normal, normal);
    };
    // CompareTwoTitles(a, b, 2, 0, 1) pairs every word of both names one to one with an equal word and
    // wants a word that is not a colour in each: it holds exactly when both names have such a word and
    // the same compared words, repeats counted. So each page name is read once into the key of its
    // sorted words, and a table name finds the first page name of its key in one look-up.
    const auto keyOf = [](const QString& name) {
        int counted = 0;
        const QString key = titleWordsKey(name, counted);
        return counted >= 1 ? key : QString();
    };
    QHash<QString, int> firstPageOf;
    firstPageOf.reserve(t_F63CharsData.size());
    // From the last name back, so that the first page name of a key is the one written last.
    for (int j = int(t_F63CharsData.size()) - 1; j >= 0; --j) {
        QString key = keyOf(compared(t_F63CharsData[j].name));
        if (!key.isEmpty())
            firstPageOf.insert(std::move(key), j);
    }
    for (TableCharacteristic& table : t_F63LB2Data) {
        const QString key = keyOf(compared(table.name));
        const auto found = key.isEmpty() ? firstPageOf.constEnd() : firstPageOf.constFind(key);
        if (found == firstPageOf.constEnd())
            continue;
        table.linked = true;
        t_F63LB1Data[found.value()] = true;
        t_F63LinksData.append({table.column, found.value()});
    }
}

QString CharacteristicsAutoFill::fill(StringGrid& SG, int row, const std::function<void(int, int)>& written) const
{
    const auto writable = [&](int column, int pageIndex) {
        return column < SG.colCount() && row < SG.rowCount() && pageIndex < t_F63CharsData.size();
    };
    // The report's size is counted first: a report of many lines is then written without moving it.
    int count = 0;
    qsizetype lines = 0;
    for (const auto& [column, pageIndex] : t_F63LinksData) {
        if (!writable(column, pageIndex))
            continue;
        ++count;
        lines += 4 + t_F63CharsData[pageIndex].name.size() + t_F63CharsData[pageIndex].value.size();
    }
    QString report = QStringLiteral("Заполнено ячеек: ") + QString::number(count);
    report.reserve(report.size() + lines);
    for (const auto& [column, pageIndex] : t_F63LinksData) {
        if (!writable(column, pageIndex))
            continue;
        const PageCharacteristic& page = t_F63CharsData[pageIndex];
        SG.setCell(column, row, page.value);
        if (written)
            written(column, row);
        report += u"\r\n";
        report += page.name;
        report += u": ";
        report += page.value;
    }
    return report;
}

QString CharacteristicsAutoFill::linkCharacteristics(int pageIndex, int tableIndex, const QString& synonymRules)
{
    if (pageIndex < 0 || pageIndex >= t_F63CharsData.size() || tableIndex < 0 || tableIndex >= t_F63LB2Data.size())
        return {};
    const QString pageName = PrepareStrForCharNamesReplace(t_F63CharsData[pageIndex].name);
    const QString tableName = PrepareStrForCharNamesReplace(t_F63LB2Data[tableIndex].name);
    if (pageName.isEmpty() || tableName.isEmpty())
        return {};
    if (pageIndex < t_F63LB1Data.size())
        t_F63LB1Data[pageIndex] = true;
    t_F63LB2Data[tableIndex].linked = true;
    LoadF63CharNamesReplaceRules(synonymRules);
    const auto addTo = [](QStringList& group, const QString& name) {
        if (!group.contains(name))
            group << name;
    };
    // The first group holding either name takes the other one.
    for (QStringList& group : t_F63CharNamesReplaceData) {
        const qsizetype pageAt = group.indexOf(pageName);
        const qsizetype tableAt = group.indexOf(tableName);
        if (pageAt < 0 && tableAt < 0)
            continue;
        if (pageAt >= 0 && (tableAt < 0 || pageAt < tableAt))
            addTo(group, tableName);
        else
            addTo(group, pageName);
        return F63CharNamesReplaceDataToStr();
    }
    t_F63CharNamesReplaceData.append({pageName, tableName});
    return F63CharNamesReplaceDataToStr();
}

}  // namespace korvel
