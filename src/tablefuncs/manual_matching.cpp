/*
 * Supports manual matching of titles between a main table and an added table. matchingTitles lists
 * a column's titles below the header rows. rankTitles orders added titles by how many words they
 * share with a main title and marks which words paired. copyMatchedRow copies mapped cells from
 * the first added row holding the chosen title into every main row holding the main title.
 * copyMatchedRowIntoSheet moves to the main sheet and runs that copy in the active sheet's change
 * frame, colouring each written cell. manualCopyResultText turns the returned row numbers into a
 * message.
 */
#include "tablefuncs/manual_matching.h"

#include "tablefuncs/column_mapping.h"
#include "tablefuncs/title_words.h"
#include "workbook/colour_overlay.h"
#include "workbook/grid_primitives.h"
#include "workbook/letter_case.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

namespace {

// This overlay colour index is set on every cell that copyMatchedRowIntoSheet writes.
constexpr int kWrittenColour = 5;

// Each word is passed through ReplaceRUtoENSimillarChars, so both titles are compared in the same
// mapped form.
QStringList mappedWords(const QString& title)
{
    QStringList words = titleWords(title);
    for (QString& w : words)
        w = ReplaceRUtoENSimillarChars(w);
    return words;
}

// Titles match ignoring letter case and blanks at either end.
QString titleKey(const QString& text)
{
    return AnsiLowerCase(ClearStringTails(text));
}

}  // namespace

QStringList matchingTitles(const StringGrid& SG, int col, int headerRows, bool keepEmpty)
{
    QStringList titles;
    // With keepEmpty set, entry i belongs to row headerRows + 1 + i. Without it, empty titles are
    // dropped and that correspondence is lost.
    const int last = getlastcellinrow(SG, col);
    for (int row = headerRows + 1; row <= last; ++row) {
        const QString title = ClearStringTails(SG.cell(col, row));
        if (keepEmpty || !title.isEmpty())
            titles << title;
    }
    return titles;
}

// Adds one mark per word of Title2, in order, using the spelled form at the same index, or an
// empty string if spelledTitleWords yields fewer. Example: Title1 "red cap" and Title2 "red red"
// give 1 pair, with marks true then false.
int CountSimilarWords777888(const QString& Title1, const QString& Title2, QList<TitleWordMark>& words)
{
    words.clear();
    QStringList words1 = mappedWords(Title1);
    const QStringList words2 = mappedWords(Title2);
    const QStringList spelled = spelledTitleWords(Title2);
    int pairs = 0;
    for (qsizetype k = 0; k < words2.size(); ++k) {
        const qsizetype at = words1.indexOf(words2[k]);
        // A paired word of Title1 is blanked so that it pairs only once; title words are never empty.
        if (at >= 0) {
            words1[at].clear();
            ++pairs;
        }
        words << TitleWordMark{spelled.value(k), at >= 0};
    }
    return pairs;
}

std::vector<RankedTitle> rankTitles(const QString& mainTitle, const QStringList& addedTitles)
{
    std::vector<RankedTitle> ranked;
    // Taken from the last title up and sorted stably: among equal counts the later title goes first.
    for (qsizetype i = addedTitles.size() - 1; i >= 0; --i) {
        // Titles sharing no word are left out of the result.
        const int count = CountSimilarWords(mainTitle, addedTitles[i]);
        if (count > 0)
            ranked.push_back(RankedTitle{count, addedTitles[i], {}});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTitle& a, const RankedTitle& b) { return a.count > b.count; });
    // Word marks are filled only after sorting, and only for the titles that were kept.
    for (RankedTitle& r : ranked)
        CountSimilarWords777888(mainTitle, r.title, r.words);
    return ranked;
}

QList<int> copyMatchedRow(StringGrid& SG, const StringGrid& added, const ManualCopySettings& settings,
                          const QString& mainTitle, const QString& addedTitle,
                          const std::function<void(int, int)>& written)
{
    // An empty key on either side copies nothing and returns no rows.
    const QString mainKey = titleKey(mainTitle);
    const QString addedKey = titleKey(addedTitle);
    QList<int> rows;
    if (mainKey.isEmpty() || addedKey.isEmpty())
        return rows;
    int source = -1;
    const int addedLast = GETLastRow(added);
    // The loop stops at the first added row whose title matches; later duplicates are never used
    // as the source.
    for (int row = settings.addedHeaderRows + 1; row <= addedLast && source < 0; ++row) {
        if (titleKey(added.cell(settings.addedTitleColumn, row)) == addedKey)
            source = row;
    }
    if (source < 0)
        return rows;
    // Every main row holding the main title receives the same source row's mapped cells.
    const QList<ColumnMapping> mappings = readColumnMappings(settings.mapping);
    const int mainLast = GETLastRow(SG);
    for (int row = settings.mainHeaderRows + 1; row <= mainLast; ++row) {
        if (titleKey(SG.cell(settings.mainTitleColumn, row)) != mainKey)
            continue;
        rows << row;
        for (const ColumnMapping& m : mappings) {
            const QString text = added.cell(m.added, source);
            // Invalid mappings are skipped, and so is an empty source cell, so it never blanks a
            // main cell. A filled main cell is changed only by a mapping that overwrites.
            if (!m.isValid() || text.isEmpty())
                continue;
            if (!m.overwrite && !SG.cell(m.main, row).isEmpty())
                continue;
            // A mapping may name a column the main table does not have yet.
            if (m.main >= SG.colCount()) {
                SG.setColCount(m.main + 1);
                ReNumerateColumns(SG);
            }
            SG.setCell(m.main, row, text);
            // The callback runs once per cell actually written.
            if (written)
                written(row, m.main);
        }
    }
    return rows;
}

std::optional<QList<int>> copyMatchedRowIntoSheet(Sheets& model, const ListRows& main, const StringGrid& added,
                                                  const ManualCopySettings& settings, const QString& mainTitle,
                                                  const QString& addedTitle)
{
    // If the main sheet cannot be reached, nothing changes and the result is std::nullopt.
    if (!main.goToSheet(model))
        return std::nullopt;
    QList<int> rows;
    const bool ran = model.changeActiveSheetIf([&](StringGrid& SG) {
        const int index = model.indexOfGrid(&SG);
        rows = copyMatchedRow(SG, added, settings, mainTitle, addedTitle, [&](int row, int col) {
            setOverlayColor(model.colors(index), row, col, kWrittenColour);
            model.data(index).HasColors = QStringLiteral("1");
        });
        // The change is kept whenever a main row matched, even if no cell was written in it.
        return !rows.isEmpty();
    });
    return ran ? std::optional<QList<int>>(rows) : std::nullopt;
}

// Example: rows {4, 9} give the numbers "4, 9" after the prefix, and no rows give "-".
QString manualCopyResultText(const QList<int>& rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return QStringLiteral("Данные вставлены в строки основной таблицы: ") +
           (numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QStringLiteral(", ")));
}

}  // namespace korvel
