/*
 * Stores each row as one text plus the cumulative end offset of every cell, so cell c spans from
 * ends[c-1] (0 for the first cell) to ends[c]. Example: cells "ab", "" and "c" give text "abc" and
 * ends [2, 2, 3]. Reads outside the rows or cells give an empty view or count, and writes outside
 * the rows do nothing.
 */
#include "filetools/string_matrix.h"

namespace korvel {

int StringMatrix::cellCount(int row) const
{
    return row >= 0 && row < rowCount() ? int(rows_[row].ends.size()) : 0;
}

QStringView StringMatrix::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0)
        return {};
    const Row& r = rows_[row];
    if (col >= int(r.ends.size()))
        return {};
    const std::uint32_t start = col == 0 ? 0 : r.ends[col - 1];
    return QStringView(r.text).mid(start, r.ends[col] - start);
}

void StringMatrix::extendRow(int row, int count)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& r = rows_[row];
    // The added cells are empty, with their ends all at the end of the text.
    if (int(r.ends.size()) < count)
        r.ends.resize(count, std::uint32_t(r.text.size()));
}

void StringMatrix::setCell(int row, int col, QStringView text)
{
    if (row < 0 || row >= rowCount() || col < 0)
        return;
    extendRow(row, col + 1);
    Row& r = rows_[row];
    const std::uint32_t start = col == 0 ? 0 : r.ends[col - 1];
    const std::uint32_t end = r.ends[col];
    // Later ends shift by the change in size: writing "xyz" to cell 0 of the example gives delta 1
    // and ends [3, 3, 4].
    const qint64 delta = qint64(text.size()) - qint64(end - start);
    r.text.replace(start, end - start, text.toString());
    for (std::size_t c = col; c < r.ends.size(); ++c)
        r.ends[c] = std::uint32_t(qint64(r.ends[c]) + delta);
}

QStringList StringMatrix::rowCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < cellCount(row); ++c)
        cells << cellText(row, c);
    return cells;
}

void StringMatrix::setRowCells(int row, const QStringList& cells)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& r = rows_[row];
    r.text.clear();
    r.ends.clear();
    for (const QString& cell : cells) {
        r.text += cell;
        r.ends.push_back(std::uint32_t(r.text.size()));
    }
}

void StringMatrix::appendEmptyRow()
{
    rows_.emplace_back();
}

void StringMatrix::appendRowOf(const StringMatrix& other, int row)
{
    if (row >= 0 && row < other.rowCount())
        rows_.push_back(other.rows_[row]);
}

void StringMatrix::appendRowData(QString text, std::vector<std::uint32_t> ends)
{
    rows_.push_back(Row{std::move(text), std::move(ends)});
}

void StringMatrix::truncateRow(int row, int count)
{
    // A count not below the cell count leaves the row as it is; a count of 0 clears it.
    if (row < 0 || row >= rowCount() || count < 0 || count >= cellCount(row))
        return;
    Row& r = rows_[row];
    r.text.truncate(count == 0 ? 0 : r.ends[count - 1]);
    r.ends.resize(count);
}

void StringMatrix::truncate(int count)
{
    // Only shrinks; a larger count is ignored.
    if (count >= 0 && count < rowCount())
        rows_.resize(count);
}

}  // namespace korvel
