/*
 * Searches one column for several terms and acts on the hits. MultiSearchInTable stores, for each
 * distinct term, the grid rows that match, together with the sheet and what RunRows(SG) records of
 * the grid. SelectMultiSearchRow and DeleteMultiSearchRows refuse to act when the sheet differs or
 * the grid has changed since, because the stored row numbers would then be stale. Deletion uses
 * CompactGridRows to move the hit rows to the bottom, where they are cleared.
 */
#include "mainwindow/table_multi_search.h"

#include "mainwindow/table_search.h"
#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <new>

namespace korvel {

QStringList MultiSearchTerms(const QString& text)
{
    QStringList terms;
    for (const QString& line : splitLines(text)) {
        // Terms are trimmed and lower-cased. Blank lines and repeats are dropped, and the order of
        // first appearance is kept.
        const QString term = AnsiLowerCase(ClearStringTails(line));
        if (!term.isEmpty() && !terms.contains(term))
            terms << term;
    }
    return terms;
}

bool MultiSearchInTable(const StringGrid& SG, int sheet, const MultiSearchSettings& settings,
                        MultiSearchResults& results)
{
    const int c = settings.column;
    if (c < 1 || c >= SG.colCount()) {
        host().message(kMultiSearchColumnOutside);
        return false;
    }
    results = MultiSearchResults{sheet, {}, RunRows(SG)};
    const int lastRow = GETLastRow(SG);
    // A headerRows of 0 or less starts the search at row 1, never at the number row 0.
    const int firstRow = std::max(settings.headerRows + 1, 1);
    QStringList cells;  // each cell of the column, trimmed, once for all terms
    for (int r = firstRow; r <= lastRow; ++r)
        cells << ClearStringTails(SG.cell(c, r));
    for (const QString& term : MultiSearchTerms(settings.terms)) {
        MultiSearchEntry entry{term, {}};
        for (int i = 0; i < cells.size(); ++i) {
            if (cellMatchesSearch(cells[i], term, settings.fullMatch))
                entry.rows << firstRow + i;
        }
        // A term with no hit gets no entry, so t_SRData lists only the terms that were found.
        if (!entry.rows.isEmpty())
            results.t_SRData << entry;
    }
    return true;
}

bool SelectMultiSearchRow(StringGrid& SG, CellEditor* SE, int sheet, const MultiSearchResults& results, int row)
{
    // changedSince rejects results whose row numbers may no longer point at the rows that were
    // found.
    if (results.sheet != sheet || row < 1 || row >= SG.rowCount() || SG.colCount() < 2
        || results.taken.changedSince(SG))
        return false;
    SG.setSelection(GridRect{1, row, SG.colCount() - 1, row});
    enableeditcelltext(SE, SG);
    return true;
}

std::optional<int> CompactGridRows(StringGrid& SG, const std::vector<bool>& drop)
{
    const int last = GETLastRow(SG);
    std::vector<int> kept, dropped;
    try {
        for (int r = 1; r <= last; ++r)
            (std::size_t(r) < drop.size() && drop[std::size_t(r)] ? dropped : kept).push_back(r);
        const int removed = int(dropped.size());
        kept.insert(kept.end(), dropped.begin(), dropped.end());
        if (!SG.reorderRows(1, kept))
            return std::nullopt;
        for (int r = last - removed + 1; r <= last; ++r)
            SG.clearRow(r);
        return removed;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

RowDeletion DeleteMultiSearchRows(StringGrid& SG, int sheet, MultiSearchResults& results,
                                  const std::function<bool()>& beforeWrite)
{
    RowDeletion deletion;
    // With no results the sheet check is skipped, and the run falls through to the zero-count
    // message.
    if (results.sheet != sheet && !results.t_SRData.isEmpty()) {
        host().message(kMultiSearchOfOtherSheet);
        return deletion;
    }
    if (!results.t_SRData.isEmpty() && results.taken.changedSince(SG))
        return deletion;
    std::vector<bool> drop(std::size_t(SG.rowCount()), false);
    bool any = false;
    for (const MultiSearchEntry& entry : results.t_SRData) {
        for (int r : entry.rows) {
            if (r >= 1 && r < SG.rowCount())
                drop[std::size_t(r)] = any = true;
        }
    }
    // The results are emptied after the message: the found-term list shows them until then.
    if (!any) {
        // Nothing to delete: the sheet and its undo copy stay as they are.
        host().message(QStringLiteral("Удалено: 0"));
        results = MultiSearchResults{};
        return deletion;
    }

    ClearSGSelection(SG);
    // A false beforeWrite leaves the rows untouched, but the selection has already been cleared by
    // then.
    if (beforeWrite && !beforeWrite())
        return deletion;
    // wrote is set before compacting, so the caller knows the sheet may have changed even when
    // compaction fails.
    deletion.wrote = true;
    {
        GridUpdate update(SG);
        const std::optional<int> removed = CompactGridRows(SG, drop);
        redrawrows(SG);
        deletion.failed = !removed;
        deletion.removed = removed.value_or(0);
    }
    host().message(deletion.failed ? kRowDeletionFailed
                                   : QStringLiteral("Удалено: ") + QString::number(deletion.removed));
    results = MultiSearchResults{};
    return deletion;
}

}  // namespace korvel
