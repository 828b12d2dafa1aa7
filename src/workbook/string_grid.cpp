#include "workbook/string_grid.h"

#include <algorithm>

namespace korvel {

StringGrid::StringGrid(int colCount, int rowCount)
    : rows_(std::max(rowCount, 0)), colCount_(std::max(colCount, 0))
{
}

StringGrid::StringGrid(const StringGrid& other)
    : rows_(other.rows_),
      colCount_(other.colCount_),
      anchorCol_(other.anchorCol_),
      anchorRow_(other.anchorRow_),
      currentCol_(other.currentCol_),
      currentRow_(other.currentRow_),
      fixedRows_(other.fixedRows_)
{
}

StringGrid& StringGrid::operator=(const StringGrid& other)
{
    if (this == &other)
        return *this;
    rows_ = other.rows_;
    colCount_ = other.colCount_;
    anchorCol_ = other.anchorCol_;
    anchorRow_ = other.anchorRow_;
    currentCol_ = other.currentCol_;
    currentRow_ = other.currentRow_;
    fixedRows_ = other.fixedRows_;
    notifyChanged();
    notifySelection();
    return *this;
}

void StringGrid::setColCount(int count)
{
    count = std::max(count, 0);
    if (count == colCount_)
        return;
    const bool shrinking = count < colCount_;
    colCount_ = count;
    if (shrinking) {
        for (Row& r : rows_)
            truncateRow(r);
    }
    notifyChanged();
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 0);
    if (count == rowCount())
        return;
    rows_.resize(std::size_t(count));
    notifyChanged();
}

void StringGrid::setSize(int colCount, int rowCount)
{
    GridUpdate update(*this);
    setColCount(colCount);
    setRowCount(rowCount);
}

QStringView StringGrid::cellOf(const Row& r, int col)
{
    if (col < 0 || std::size_t(col) >= r.ends.size())
        return {};
    const std::uint32_t start = col == 0 ? 0 : r.ends[std::size_t(col) - 1];
    return QStringView(r.text).mid(start, r.ends[std::size_t(col)] - start);
}

QString StringGrid::cell(int col, int row) const
{
    return cellView(col, row).toString();
}

QStringView StringGrid::cellView(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col >= colCount_)
        return {};
    return cellOf(rows_[std::size_t(row)], col);
}

void StringGrid::trimTrailingEmpty(Row& r)
{
    std::size_t n = r.ends.size();
    while (n > 0 && r.ends[n - 1] == (n >= 2 ? r.ends[n - 2] : 0))
        --n;
    if (n == r.ends.size())
        return;
    r.ends.resize(n);
    r.text.truncate(n ? r.ends[n - 1] : 0);
    if (n == 0) {
        r.text = QString();
        r.ends.shrink_to_fit();
    }
}

void StringGrid::truncateRow(Row& r) const
{
    if (r.ends.size() <= std::size_t(colCount_))
        return;
    r.ends.resize(std::size_t(colCount_));
    r.text.truncate(r.ends.empty() ? 0 : r.ends.back());
    trimTrailingEmpty(r);
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    Row& r = rows_[std::size_t(row)];
    const std::size_t c = std::size_t(col);
    if (c >= r.ends.size()) {
        if (text.isEmpty())
            return;
        // Filling a row from left to right appends: no cell already stored moves.
        const std::uint32_t end = r.ends.empty() ? 0 : r.ends.back();
        r.ends.resize(c, end);
        r.text.append(text);
        r.ends.push_back(end + std::uint32_t(text.size()));
    } else {
        const std::uint32_t start = c == 0 ? 0 : r.ends[c - 1];
        const std::uint32_t oldLength = r.ends[c] - start;
        if (QStringView(r.text).mid(start, oldLength) == text)
            return;
        r.text.replace(qsizetype(start), qsizetype(oldLength), text);
        const std::int64_t delta = std::int64_t(text.size()) - std::int64_t(oldLength);
        for (std::size_t i = c; i < r.ends.size(); ++i)
            r.ends[i] = std::uint32_t(std::int64_t(r.ends[i]) + delta);
        if (text.isEmpty() && c + 1 == r.ends.size())
            trimTrailingEmpty(r);
    }
    notifyCell(col, row);
}

QStringList StringGrid::rowCells(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    const Row& r = rows_[std::size_t(row)];
    cells.reserve(qsizetype(r.ends.size()));
    for (std::size_t i = 0; i < r.ends.size(); ++i)
        cells << cellOf(r, int(i)).toString();
    return cells;
}

void StringGrid::setRowCells(int row, const QStringList& cells)
{
    if (row < 0 || row >= rowCount())
        return;
    QString text;
    std::vector<std::uint32_t> ends;
    const qsizetype n = std::min<qsizetype>(cells.size(), colCount_);
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i)
        total += cells[i].size();
    text.reserve(total);
    ends.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        text += cells[i];
        ends.push_back(std::uint32_t(text.size()));
    }
    setRowData(row, std::move(text), std::move(ends));
}

void StringGrid::setRowData(int row, QString text, std::vector<std::uint32_t> ends)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& r = rows_[std::size_t(row)];
    r.text = std::move(text);
    r.ends = std::move(ends);
    truncateRow(r);
    trimTrailingEmpty(r);
    notifyChanged();
}

void StringGrid::clearRow(int row)
{
    if (row < 0 || row >= rowCount() || rows_[std::size_t(row)].ends.empty())
        return;
    rows_[std::size_t(row)] = Row();
    notifyChanged();
}

int StringGrid::lastFilledColumn(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return int(rows_[std::size_t(row)].ends.size()) - 1;
}

void StringGrid::insertCell(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    Row& r = rows_[std::size_t(row)];
    const std::size_t c = std::size_t(col);
    if (c >= r.ends.size())
        return;
    r.ends.insert(r.ends.begin() + std::ptrdiff_t(c), c == 0 ? 0 : r.ends[c - 1]);
    truncateRow(r);
    trimTrailingEmpty(r);
    notifyChanged();
}

void StringGrid::removeCell(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    Row& r = rows_[std::size_t(row)];
    const std::size_t c = std::size_t(col);
    if (c >= r.ends.size())
        return;
    const std::uint32_t start = c == 0 ? 0 : r.ends[c - 1];
    const std::uint32_t length = r.ends[c] - start;
    r.text.remove(qsizetype(start), qsizetype(length));
    r.ends.erase(r.ends.begin() + std::ptrdiff_t(c));
    for (std::size_t i = c; i < r.ends.size(); ++i)
        r.ends[i] -= length;
    trimTrailingEmpty(r);
    notifyChanged();
}

void StringGrid::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    rows_.insert(rows_.begin() + at, std::size_t(count), Row());
    notifyChanged();
}

void StringGrid::removeRows(int at, int count)
{
    if (count <= 0 || at < 0 || at >= rowCount())
        return;
    const int last = std::min(rowCount(), at + count);
    rows_.erase(rows_.begin() + at, rows_.begin() + last);
    notifyChanged();
}

void StringGrid::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= colCount_ || to >= colCount_)
        return;
    GridUpdate update(*this);
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells = rowCells(row);
        const int needed = std::max(from, to) + 1;
        while (cells.size() < needed)
            cells << QString();
        cells.move(from, to);
        setRowCells(row, cells);
    }
}

void StringGrid::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    Row moved = std::move(rows_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    notifyChanged();
}

bool StringGrid::reorderRows(int first, const std::vector<int>& sourceRows)
{
    const std::size_t n = sourceRows.size();
    if (first < 0 || std::size_t(first) + n > rows_.size())
        return false;
    std::vector<bool> named(n, false);
    for (int source : sourceRows) {
        const std::size_t k = std::size_t(source - first);
        if (source < first || k >= n || named[k])
            return false;
        named[k] = true;
    }
    std::vector<Row> moved;
    moved.reserve(n);
    for (int source : sourceRows)
        moved.push_back(std::move(rows_[std::size_t(source)]));
    std::move(moved.begin(), moved.end(), rows_.begin() + first);
    notifyChanged();
    return true;
}

GridRect StringGrid::selection() const
{
    if (anchorCol_ < 0 || anchorRow_ < 0 || currentCol_ < 0 || currentRow_ < 0)
        return {};
    return {std::min(anchorCol_, currentCol_), std::min(anchorRow_, currentRow_),
            std::max(anchorCol_, currentCol_), std::max(anchorRow_, currentRow_)};
}

void StringGrid::setSelection(const GridRect& rect)
{
    anchorCol_ = rect.Left;
    anchorRow_ = rect.Top;
    currentCol_ = rect.Right;
    currentRow_ = rect.Bottom;
    notifySelection();
}

void StringGrid::setCurrentCell(int col, int row, bool extend)
{
    currentCol_ = col;
    currentRow_ = row;
    if (!extend || anchorCol_ < 0 || anchorRow_ < 0) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    notifySelection();
}

void StringGrid::setFixedRows(int count)
{
    fixedRows_ = std::max(count, 0);
    notifyChanged();
}

void StringGrid::beginUpdate()
{
    ++updateDepth_;
}

void StringGrid::endUpdate()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (changedInUpdate_) {
        changedInUpdate_ = false;
        notifyChanged();
    }
}

void StringGrid::addObserver(GridObserver* observer)
{
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void StringGrid::removeObserver(GridObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void StringGrid::notifyCell(int col, int row)
{
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    for (GridObserver* o : observers_)
        o->gridCellChanged(col, row);
}

void StringGrid::notifyChanged()
{
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    for (GridObserver* o : observers_)
        o->gridChanged();
}

void StringGrid::notifySelection()
{
    for (GridObserver* o : observers_)
        o->gridSelectionChanged();
}

}  // namespace korvel
