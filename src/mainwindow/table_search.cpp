#include "mainwindow/table_search.h"

#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/string_grid.h"

#include <algorithm>
#include <optional>

namespace korvel {

namespace {

struct Cell {
    int col;
    int row;
};

enum class Direction { Next, Previous };

class Scanner {
public:
    Scanner(const StringGrid& SG, const TableSearchSettings& settings)
        : grid_(SG), text_(AnsiLowerCase(settings.text)), full_(settings.fullMatch)
    {
    }

    bool matches(int col, int row) const
    {
        const CellText cell = grid_.cellView(col, row);
        const qsizetype m = text_.size();
        // Decided by the lengths before any cell is widened.
        if (full_ ? cell.size() != m : (m == 0 || cell.size() < m))
            return false;
        if (full_ || cell.size() <= kBlock)
            return cellMatchesSearch(cell.view(scratch_), text_, full_);
        // A long cell is read a block at a time, each block overlapping the one before by the search
        // text's length less one, so that a cell of one byte a character is never widened whole.
        const qsizetype block = std::max(kBlock, 2 * m);
        for (qsizetype at = 0;; at += block - (m - 1)) {
            if (cellMatchesSearch(cell.mid(at, block).view(scratch_), text_, false))
                return true;
            if (at + block >= cell.size())
                return false;
        }
    }

    // Down from (col, row) to lastRow, then through the following columns up to lastCol, each from
    // firstRow to lastRow.
    std::optional<Cell> forward(int col, int row, int lastCol, int firstRow, int lastRow) const
    {
        for (int c = col; c <= lastCol; ++c) {
            for (int r = c == col ? row : firstRow; r <= lastRow; ++r) {
                if (matches(c, r))
                    return Cell{c, r};
            }
        }
        return std::nullopt;
    }

    // Up from (col, row) to row 1, then through the preceding columns down to firstCol, each from
    // lastRow up to row 1.
    std::optional<Cell> backward(int col, int row, int firstCol, int lastRow) const
    {
        for (int c = col; c >= firstCol; --c) {
            for (int r = c == col ? row : lastRow; r >= 1; --r) {
                if (matches(c, r))
                    return Cell{c, r};
            }
        }
        return std::nullopt;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;

    const StringGrid& grid_;
    QString text_;
    bool full_;
    // Cells of one byte a character are widened here, a block at most, one allocation for the whole
    // search.
    mutable QString scratch_;
};

// The last filled row of the search column, or 0 after the empty-column message.
int searchColumnEnd(const StringGrid& SG, int column)
{
    const int last = getlastcellinrow(SG, column);
    if (last == 0)
        host().message(kSearchColumnIsEmpty);
    return last;
}

TableSearchResult show(StringGrid& SG, CellEditor* SE, std::optional<Cell> found, bool wholeTable,
                       TableSearchHit& hit)
{
    if (found) {
        if (wholeTable)
            hit.t_SR1_lastfinded_X = found->col;
        hit.t_SR1_lastfinded_Y = found->row;
        SG.setSelection(GridRect{found->col, found->row, found->col, found->row});
    }
    enableeditcelltext(SE, SG);
    return found ? TableSearchResult::Found : TableSearchResult::NotFound;
}

TableSearchResult step(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings, TableSearchHit& hit,
                       Direction direction)
{
    const Scanner scan(SG, settings);
    const bool next = direction == Direction::Next;
    if (settings.column != 0) {
        const int c = settings.column;
        const int R = searchColumnEnd(SG, c);
        if (R == 0)
            return TableSearchResult::EmptyColumn;
        disableeditcelltext(SE);
        int row = hit.t_SR1_lastfinded_Y + (next ? 1 : -1);
        if (row < 1 || row > R)
            row = next ? 1 : R;
        // From the start cell to the column's end, then once more from its other end.
        std::optional<Cell> found = next ? scan.forward(c, row, c, 1, R) : scan.backward(c, row, c, R);
        if (!found)
            found = next ? scan.forward(c, 1, c, 1, R) : scan.backward(c, R, c, R);
        return show(SG, SE, found, false, hit);
    }

    const int R = GETLastRow(SG), C = GETLastColumn(SG);
    disableeditcelltext(SE);
    if (R == 0 || C == 0)
        return show(SG, SE, std::nullopt, true, hit);
    int col = hit.t_SR1_lastfinded_X, row = hit.t_SR1_lastfinded_Y;
    if (next) {
        if (row == R) {
            ++col;
            row = 1;
        } else {
            ++row;
        }
    } else if (row == 1) {
        --col;
        row = R;
    } else {
        --row;
    }
    if (col < 1 || col > C)
        col = next ? 1 : C;
    if (row < 1 || row > R)
        row = next ? 1 : R;
    // From the start cell to the end of the table, then once more over the whole table.
    std::optional<Cell> found = next ? scan.forward(col, row, C, 1, R) : scan.backward(col, row, 1, R);
    if (!found)
        found = next ? scan.forward(1, 1, C, 1, R) : scan.backward(C, R, 1, R);
    return show(SG, SE, found, true, hit);
}

}  // namespace

bool cellMatchesSearch(QStringView cell, const QString& loweredText, bool fullMatch)
{
    const qsizetype m = loweredText.size();
    if (fullMatch ? cell.size() != m : (m == 0 || cell.size() < m))
        return false;
    // Compared unit by unit, so that a scan over a big table lower-cases without allocating.
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < m; ++k) {
            if (lowerUnit(cell[at + k]) != loweredText[k])
                return false;
        }
        return true;
    };
    if (fullMatch)
        return matchesAt(0);
    for (qsizetype at = 0; at + m <= cell.size(); ++at) {
        if (matchesAt(at))
            return true;
    }
    return false;
}

TableSearchResult FindInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                              TableSearchHit& hit)
{
    const Scanner scan(SG, settings);
    const int firstRow = std::max(settings.startRow, 1);
    if (settings.column != 0) {
        const int c = settings.column;
        const int R = searchColumnEnd(SG, c);
        if (R == 0)
            return TableSearchResult::EmptyColumn;
        disableeditcelltext(SE);
        return show(SG, SE, scan.forward(c, firstRow, c, 1, R), false, hit);
    }
    const int R = GETLastRow(SG), C = GETLastColumn(SG);
    disableeditcelltext(SE);
    // The start row holds for every column, so that header rows are skipped throughout the table.
    return show(SG, SE, scan.forward(1, firstRow, C, firstRow, R), true, hit);
}

TableSearchResult FindNextInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                                  TableSearchHit& hit)
{
    return step(SG, SE, settings, hit, Direction::Next);
}

TableSearchResult FindPreviousInTable(StringGrid& SG, CellEditor* SE, const TableSearchSettings& settings,
                                      TableSearchHit& hit)
{
    return step(SG, SE, settings, hit, Direction::Previous);
}

}  // namespace korvel
