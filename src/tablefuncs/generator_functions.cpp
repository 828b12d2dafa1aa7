/*
 * Generates catalogue text row by row over a run's range: descriptions from a template, a
 * clipboard list of paged group links, and SKU, cleaned-title and colour values drawn from product
 * titles. Each row loop asks run.nextRow() before a row and runs the heavy text calls inside
 * run.inCell, ending at the first false from either. processProductTitles and extractColours first
 * load their rule or word lists, which the per-row calls then use. groupLinkList measures the
 * whole list before building it, so generateGroupLinks can refuse an oversized list without
 * allocating it.
 */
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
    // Example: «{CELL(2)} x» with cell 2 holding «red» gives «red x»; «{CELL(a)}» is replaced by
    // nothing and sets invalid.
    while ((at = text.indexOf(open, at)) >= 0) {
        const qsizetype end = text.indexOf(close, at + open.size());
        // An unclosed tag ends the scan and stays in the text as written.
        if (end < 0)
            break;
        bool ok = false;
        const int col = ClearStringTails(text.mid(at + open.size(), end - at - open.size())).toInt(&ok);
        const QString value = ok ? ClearStringTails(SG.cell(col, row)) : QString();
        if (value.isEmpty())
            invalid = true;
        text.replace(at, end + close.size() - at, value);
        // Scanning resumes after the inserted value, so a value that itself holds «{CELL(» is left
        // as it is.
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
        // A row is reported as invalid even when its text is still written.
        if (invalid)
            invalidRows.append(row);
        if (invalid && settings.skipInvalid)
            continue;
        // Random alternatives are expanded only when a brace remains after the cell tags. A false
        // from inCell ends the loop and leaves the remaining rows untouched.
        if (text.contains(u'{') && !run.inCell([&] { text = elevaterandomwords(text); }))
            break;
        // Without overwrite, only cells that are empty after trimming are filled.
        if (settings.overwrite || ClearStringTails(SG.cell(run.column(), row)).isEmpty())
            SG.setCell(run.column(), row, text);
    }
    return invalidRows;
}

namespace {

// The number of decimal digits of all the numbers 1 .. n together.
long long digitsUpTo(long long n)
{
    long long total = 0;
    long long low = 1;
    // Counts one block of equal digit length at a time. Example n = 12: the digits of 1–9 give 9,
    // then 10–12 give 3 × 2 = 6, for a total of 15. Testing low > n / 10 before computing low * 10
    // keeps the product from overflowing.
    for (int d = 1; low <= n; ++d, low *= 10) {
        const long long high = low > n / 10 ? n : low * 10 - 1;
        total += (high - low + 1) * d;
        if (high == n)
            break;
    }
    return total;
}

// One group of the list: its name and, when it has links, the link template with the address put in,
// cut at every "{num}".
struct GroupBlock {
    QString name;
    QStringList linkParts;  // the text around each "{num}"
    long long pages = 0;
};

}  // namespace

QString groupLinkList(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings, long long& chars,
                      long long& links, long long maxChars)
{
    static const QString groupTag = QStringLiteral("[GROUP]:");
    static const QString lineBreak = QStringLiteral("\r\n");
    static const QString blankLine = QStringLiteral("\r\n\r\n");
    // A negative perPage fails the perPage > 0 test below, so its groups get no links.
    const long long perPage = settings.perPage == 0 ? 10 : settings.perPage;
    chars = 0;
    links = 0;
    // First what the list holds and how long it is, so that an absurd count is refused before a byte
    // of it is built.
    std::vector<GroupBlock> blocks;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        // A stop returns an empty list. generateGroupLinks checks run.stopped() before it looks at
        // chars, so the partial count is never reported.
        if (!run.nextRow())
            return {};
        GroupBlock block;
        block.name = ClearStringTails(SG.cell(run.column(), row));
        if (block.name.isEmpty())
            continue;
        if (!blocks.empty())
            chars += blankLine.size();
        chars += groupTag.size() + block.name.size();
        const QString url = ClearStringTails(SG.cell(settings.urlColumn, row));
        bool ok = false;
        const long long products = ClearStringTails(SG.cell(settings.countColumn, row)).toLongLong(&ok);
        if (ok && !url.isEmpty() && products > 0 && perPage > 0) {
            // Pages round up: 25 products at 12 per page give 2 + 1 = 3.
            block.pages = products / perPage + (products % perPage != 0 ? 1 : 0);
            links += block.pages;
            // The address goes in first, so a "{num}" inside it is numbered too.
            QString link = settings.linkTemplate;
            link.replace(QStringLiteral("[URL]"), url);
            block.linkParts = link.split(QStringLiteral("{num}"));
            // Every link is at least its line break long: past the bound the exact length is not needed.
            if (block.pages > maxChars) {
                chars = maxChars + 1;
            } else {
                // Each «{num}» is five characters that the page number replaces. Example: link
                // «u?page={num}» (12 characters, 2 parts) gives fixed = 2 + 12 − 5 = 9, and three
                // pages add 27 + 1 × digitsUpTo(3) = 30. That is the length of the three lines
                // made of a line break plus «u?page=N».
                const long long fixed = lineBreak.size() + link.size() - 5LL * (block.linkParts.size() - 1);
                chars += block.pages * fixed + (block.linkParts.size() - 1) * digitsUpTo(block.pages);
            }
        }
        if (chars > maxChars) {
            // The rest of the range is not read: the list is refused whatever it holds.
            return {};
        }
        blocks.push_back(std::move(block));
    }
    QString list;
    // The reserve equals the exact length counted above, so appending does not reallocate.
    list.reserve(qsizetype(chars));
    for (const GroupBlock& block : blocks) {
        if (!list.isEmpty())
            list += blankLine;
        list += groupTag;
        list += block.name;
        for (long long p = 1; p <= block.pages; ++p) {
            list += lineBreak;
            const QString number = QString::number(p);
            for (qsizetype k = 0; k < block.linkParts.size(); ++k) {
                if (k > 0)
                    list += number;
                list += block.linkParts[k];
            }
        }
    }
    return list;
}

GroupLinksResult generateGroupLinks(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings)
{
    long long chars = 0, links = 0;
    const QString list = groupLinkList(SG, run, settings, chars, links);
    if (run.stopped())
        return GroupLinksResult::Stopped;
    if (chars > kMaxGroupListChars) {
        // The figure is memory, not characters: 512 Mi characters of two bytes each print as 1024
        // MB.
        host().message(QStringLiteral("Слишком много ссылок для генерации: список занял бы больше ")
                       + QString::number(kMaxGroupListChars / (1024 * 1024) * 2)
                       + QStringLiteral(" МБ памяти! Проверьте столбец с количеством товаров и число ссылок на странице."));
        return GroupLinksResult::TooMany;
    }
    // A range with no named group gives an empty list, which is neither copied nor reported.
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
        QString sku;
        if (!run.inCell([&] { sku = ExtractSKUFromTitle2(SG.cell(run.column(), row), trust, minLength); }))
            return;
        // The cell is always rewritten: a trust below minTrust empties it, so the title is
        // replaced either way.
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
        QString title;
        if (!run.inCell([&] { title = MakeFancyTitle(SG.cell(run.column(), row)); }))
            return;
        SG.setCell(run.column(), row, title);
    }
}

void extractColours(StringGrid& SG, TableRun& run, const QString& colourWords, int targetColumn)
{
    LoadColorWordsArray(colourWords);
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        QString colour;
        if (!run.inCell([&] { colour = ExtractColorFromATitle(SG.cell(run.column(), row)); }))
            return;
        // An empty result leaves the target cell with whatever it already held.
        if (!colour.isEmpty())
            SG.setCell(targetColumn, row, colour);
    }
}

}  // namespace korvel
