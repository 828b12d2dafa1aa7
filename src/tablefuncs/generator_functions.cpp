#include "tablefuncs/generator_functions.h"

#include "tablefuncs/table_run.h"
#include "tablefuncs/text_alternatives.h"
#include "tablefuncs/title_colors.h"
#include "tablefuncs/title_compare.h"
#include "tablefuncs/title_sku.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/text_helpers.h"

namespace korvel {

QString fillDescriptionTemplate(const StringGrid& SG, int row, const QString& textTemplate, bool& invalid)
{
    static const QString open = QStringLiteral("{CELL(");
    static const QString close = QStringLiteral(")}");
    invalid = false;
    QString text = textTemplate;
    qsizetype at = 0;
    while ((at = text.indexOf(open, at)) >= 0) {
        const qsizetype end = text.indexOf(close, at + open.size());
        if (end < 0)
            break;
        bool ok = false;
        const int col = ClearStringTails(text.mid(at + open.size(), end - at - open.size())).toInt(&ok);
        const QString value = ok ? ClearStringTails(SG.cell(col, row)) : QString();
        if (value.isEmpty())
            invalid = true;
        text.replace(at, end + close.size() - at, value);
        at += value.size();
    }
    return text;
}

QList<int> generateDescriptions(StringGrid& SG, TableRun& run, const DescriptionSettings& settings)
{
    QList<int> invalidRows;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            break;
        bool invalid = false;
        QString text = fillDescriptionTemplate(SG, row, settings.textTemplate, invalid);
        if (invalid)
            invalidRows.append(row);
        if (invalid && settings.skipInvalid)
            continue;
        if (text.contains(u'{'))
            text = elevaterandomwords(text);
        if (settings.overwrite || ClearStringTails(SG.cell(run.column(), row)).isEmpty())
            SG.setCell(run.column(), row, text);
    }
    return invalidRows;
}

QString groupLinkList(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings, long long& links,
                      long long maxLinks)
{
    const long long perPage = settings.perPage == 0 ? 10 : settings.perPage;
    QStringList blocks;
    links = 0;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return {};
        const QString name = ClearStringTails(SG.cell(run.column(), row));
        if (name.isEmpty())
            continue;
        QString block = QStringLiteral("[GROUP]:") + name;
        const QString url = ClearStringTails(SG.cell(settings.urlColumn, row));
        bool ok = false;
        const long long products = ClearStringTails(SG.cell(settings.countColumn, row)).toLongLong(&ok);
        if (ok && !url.isEmpty() && products > 0 && perPage > 0) {
            const long long pages = (products + perPage - 1) / perPage;
            if (links + pages > maxLinks) {
                links += pages;
                return {};
            }
            for (long long p = 1; p <= pages; ++p) {
                QString link = settings.linkTemplate;
                link.replace(QStringLiteral("[URL]"), url).replace(QStringLiteral("{num}"), QString::number(p));
                block += QStringLiteral("\r\n") + link;
            }
            links += pages;
        }
        blocks << block;
    }
    return blocks.join(QStringLiteral("\r\n\r\n"));
}

GroupLinksResult generateGroupLinks(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings)
{
    long long links = 0;
    const QString list = groupLinkList(SG, run, settings, links, kMaxGeneratedLinks);
    if (run.stopped())
        return GroupLinksResult::Stopped;
    if (links > kMaxGeneratedLinks) {
        host().message(QStringLiteral("Слишком много ссылок для генерации (более ") + QString::number(kMaxGeneratedLinks)
                       + QStringLiteral(")! Проверьте столбец с количеством товаров и число ссылок на странице."));
        return GroupLinksResult::TooMany;
    }
    if (list.isEmpty())
        return GroupLinksResult::Empty;
    host().setClipboardText(list);
    host().message(QStringLiteral("Сгенерированная информация скопирована в буфер обмена системы!"));
    return GroupLinksResult::Copied;
}

void extractSkus(StringGrid& SG, TableRun& run, int minTrust, int minLength)
{
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        int trust = 0;
        QString sku = ExtractSKUFromTitle2(SG.cell(run.column(), row), trust, minLength);
        if (trust < minTrust)
            sku.clear();
        SG.setCell(run.column(), row, sku);
    }
}

void processProductTitles(StringGrid& SG, TableRun& run, const QString& replaceRules)
{
    LoadCompareTwoTitlesReplaceRules(replaceRules);
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        SG.setCell(run.column(), row, MakeFancyTitle(SG.cell(run.column(), row)));
    }
}

void extractColours(StringGrid& SG, TableRun& run, const QString& colourWords, int targetColumn)
{
    LoadColorWordsArray(colourWords);
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        const QString colour = ExtractColorFromATitle(SG.cell(run.column(), row));
        if (!colour.isEmpty())
            SG.setCell(targetColumn, row, colour);
    }
}

}  // namespace korvel
