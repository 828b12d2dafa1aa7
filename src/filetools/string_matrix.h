#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace korvel {

// A table of a CSV file on disk: rows of cells, rows of any length. A cell beyond the end of a row
// reads as empty; writing there first extends the row with empty cells. Each row keeps its cells in
// one UTF-16 buffer with end offsets, so a big file costs little more than its text.
class StringMatrix {
public:
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // The number of cells row `row` holds (0 outside the table).
    int cellCount(int row) const;
    // A view valid until the row is written again; empty beyond the row or the table.
    QStringView cell(int row, int col) const;
    QString cellText(int row, int col) const { return cell(row, col).toString(); }

    // Extends the row with empty cells to `col` and writes the cell.
    void setCell(int row, int col, QStringView text);
    // Extends row `row` with empty cells until it holds `count` cells.
    void extendRow(int row, int count);
    // The cells of a row; replaces a row by `cells`.
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList& cells);
    // Appends a row of no cells.
    void appendEmptyRow();
    // Appends a copy of row `row` of `other`.
    void appendRowOf(const StringMatrix& other, int row);
    // Appends a row given as its cells one after another in `text` with their end offsets.
    void appendRowData(QString text, std::vector<std::uint32_t> ends);
    // Keeps the first `count` cells of row `row`.
    void truncateRow(int row, int count);
    // Keeps the first `count` rows.
    void truncate(int count);
    void clear() { rows_.clear(); }

private:
    struct Row {
        QString text;
        std::vector<std::uint32_t> ends;  // end offset of each cell
    };

    std::vector<Row> rows_;
};

}  // namespace korvel
