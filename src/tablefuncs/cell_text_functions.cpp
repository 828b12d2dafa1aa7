/*
 * Rewrites cell texts in place. forColumnCells walks the run's column over its rows, and
 * forRowCells walks every cell of each row up to its last filled one. Both pass each cell to
 * rewriteCell, which computes the new text inside run.inCell and writes it back only when it
 * differs. A stop seen by nextRow ends the walk before that row. A stop seen inside a cell ends
 * the walk with that cell untouched, while cells already done keep their new text.
 */
#include "tablefuncs/cell_text_functions.h"

#include "rules/transliteration.h"
#include "tablefuncs/html_cleaning.h"
#include "tablefuncs/table_run.h"
#include "tablefuncs/text_alternatives.h"
#include "workbook/grid_primitives.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QStringList>

#include <functional>

namespace korvel {

namespace {

// `rewrite` of the cell (col, row) written back; false when the run was stopped amid it, the cell as
// it was.
bool rewriteCell(StringGrid& SG, TableRun& run, int col, int row,
                 const std::function<QString(const QString&)>& rewrite)
{
    const QString cell = SG.cell(col, row);
    QString result;
    // inCell returns false when the run was stopped inside the rewrite, and `result` is then
    // dropped unwritten.
    if (!run.inCell([&] { result = rewrite(cell); }))
        return false;
    if (result != cell)
        SG.setCell(col, row, result);
    return true;
}

// Rewrites the cell of the run's column in every row of the range.
void forColumnCells(StringGrid& SG, TableRun& run, const std::function<QString(const QString&)>& rewrite)
{
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow() || !rewriteCell(SG, run, run.column(), row, rewrite))
            return;
    }
}

// Rewrites every filled-row cell of rows first..last of the run (the stop polled per row and inside cells).
void forRowCells(StringGrid& SG, TableRun& run, int firstRow,
                 const std::function<QString(const QString&)>& rewrite)
{
    for (int row = firstRow; row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        // Column 0 is never visited, and each row stops at its own last filled cell. So trailing
        // empty cells stay empty even when emptyToo or onlyEmpty is set.
        const int lastCol = GETLastNotEmptyCellInRow(SG, row);
        for (int col = 1; col <= lastCol; ++col) {
            if (!rewriteCell(SG, run, col, row, rewrite))
                return;
        }
    }
}

QString addedText(const QString& cell, const QString& prefix, const QString& suffix, const AddTextSettings& s)
{
    // Take prefix "<" and suffix ">". With onlyEmpty, an empty cell becomes "<>" and "x" is left
    // alone, and onlyEmpty wins over emptyToo. Otherwise "x" becomes "<x>", and an empty cell
    // becomes "<>" only with emptyToo.
    if (s.onlyEmpty)
        return cell.isEmpty() ? prefix + suffix : cell;
    if (s.emptyToo || !cell.isEmpty())
        return prefix + cell + suffix;
    return cell;
}

}  // namespace

void addTextToCells(StringGrid& SG, TableRun& run, const AddTextSettings& settings)
{
    const QString prefixTemplate = withLineBreaks(settings.prefix);
    const QString suffixTemplate = withLineBreaks(settings.suffix);
    if (settings.wholeTable) {
        // Braces are inserted as typed here: the alternatives are chosen only in the one-column mode.
        forRowCells(SG, run, run.firstRow(), [&](const QString& cell) {
            return addedText(cell, prefixTemplate, suffixTemplate, settings);
        });
        return;
    }
    // This is decided once per run. When it holds, elevaterandomwords runs on both templates anew
    // for each cell, inside that cell's inCell step.
    const bool random = settings.randomAlternatives
                        && (prefixTemplate.contains(u'{') || suffixTemplate.contains(u'{'));
    forColumnCells(SG, run, [&](const QString& cell) {
        const QString prefix = random ? elevaterandomwords(prefixTemplate) : prefixTemplate;
        const QString suffix = random ? elevaterandomwords(suffixTemplate) : suffixTemplate;
        return addedText(cell, prefix, suffix, settings);
    });
}

void trimCells(StringGrid& SG, TableRun& run, bool wholeTable)
{
    // Whole-table trimming starts at row 1 whatever the run's first row is, while htmlToText keeps
    // the run's first row.
    if (wholeTable)
        forRowCells(SG, run, 1, ALLSpacesClear);
    else
        forColumnCells(SG, run, ALLSpacesClear);
}

void removeInCellDuplicates(StringGrid& SG, TableRun& run, const QString& inputSeparator,
                            const QString& outputSeparator)
{
    forColumnCells(SG, run, [&](const QString& cell) {
        return deletedublicatewordsintext(cell, inputSeparator, outputSeparator);
    });
}

void clearConsecutiveRepeats(StringGrid& SG, TableRun& run)
{
    QString previous;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            return;
        const QString current = AnsiLowerCase(ClearStringTails(SG.cell(run.column(), row)));
        // previous takes every row's value, emptied or not, so a stretch of equal cells keeps only
        // its first. For example, "A", " a", "A" becomes "A", "", "". No inCell step is taken
        // here.
        if (row != run.firstRow() && current == previous)
            SG.setCell(run.column(), row, QString());
        previous = current;
    }
}

void htmlToText(StringGrid& SG, TableRun& run, const QString& tagsToKeep, bool wholeTable)
{
    const auto clean = [&](const QString& cell) {
        return smartdelhtmltags(cell, tagsToKeep, true, false, true, true);
    };
    if (wholeTable)
        forRowCells(SG, run, run.firstRow(), clean);
    else
        forColumnCells(SG, run, clean);
}

void deleteListedTags(StringGrid& SG, TableRun& run, const QString& tagList)
{
    QStringList tags;
    // Lines go through ALLSpacesClear and blank results are dropped. The tags are then removed
    // from each cell one after another, in list order.
    for (const QString& line : splitLines(tagList)) {
        const QString tag = ALLSpacesClear(line);
        if (!tag.isEmpty())
            tags << tag;
    }
    if (tags.isEmpty())
        return;
    // The cell is taken by value so it can be rewritten tag by tag.
    forColumnCells(SG, run, [&](QString cell) {
        for (const QString& tag : tags)
            cell = delrandomtag_new(cell, tag);
        return cell;
    });
}

void transliterateCells(StringGrid& SG, TableRun& run)
{
    forColumnCells(SG, run, rustotranslit);
}

}  // namespace korvel
