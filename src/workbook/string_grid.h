#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace korvel {

class HugePageArena;

// A rectangle of cell indexes; (-1, -1, -1, -1) means nothing is selected.
struct GridRect {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;

    bool isEmpty() const { return Left < 0 || Top < 0; }
    bool contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

// Told about changes of a grid. Inside a bulk update only gridChanged() comes, once, at its end.
class GridObserver {
public:
    virtual ~GridObserver() = default;
    virtual void gridCellChanged(int col, int row) = 0;
    // Sizes, many cells, or anything else changed.
    virtual void gridChanged() = 0;
    virtual void gridSelectionChanged() = 0;
};

// A view of one cell's text as the grid holds it: Latin-1 or Windows-1251 (one byte a character) or
// UTF-16. Small and copied by value; valid as long as the text it views.
class CellText {
public:
    CellText() = default;
    CellText(QStringView text) noexcept : data_(text.utf16()), size_(text.size()), form_(Form::Utf16) {}
    CellText(QLatin1StringView text) noexcept : data_(text.data()), size_(text.size()) {}
    // `size` bytes of Windows-1251 text.
    static CellText fromCp1251(const char* bytes, qsizetype size) noexcept
    {
        CellText text;
        text.data_ = bytes;
        text.size_ = size;
        text.form_ = Form::Cp1251;
        return text;
    }

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool isLatin1() const { return form_ == Form::Latin1; }
    bool isCp1251() const { return form_ == Form::Cp1251; }
    // The text of a Latin-1 cell; of a UTF-16 one, use utf16().
    QLatin1StringView latin1() const { return {static_cast<const char*>(data_), size_}; }
    QStringView utf16() const { return {static_cast<const char16_t*>(data_), size_}; }
    // The bytes of a one-byte cell (Latin-1 or Windows-1251) as they are held.
    QLatin1StringView bytes() const { return {static_cast<const char*>(data_), size_}; }

    // Calls f with the text as QLatin1StringView or QStringView; a Windows-1251 cell is widened for
    // the call into memory of its own.
    template <typename F>
    decltype(auto) visit(F&& f) const
    {
        if (form_ == Form::Utf16)
            return f(utf16());
        if (form_ == Form::Latin1)
            return f(latin1());
        QVarLengthArray<char16_t, 1024> units(size_);
        widen(units.data());
        return f(QStringView(units.data(), size_));
    }
    // The first `n` characters (the whole text when it is shorter), held as this one is.
    CellText left(qsizetype n) const
    {
        CellText head = *this;
        head.size_ = std::clamp<qsizetype>(n, 0, size_);
        return head;
    }
    // At most `n` characters from `from` on, held as this one is.
    CellText mid(qsizetype from, qsizetype n) const
    {
        from = std::clamp<qsizetype>(from, 0, size_);
        CellText part = *this;
        part.data_ = static_cast<const char*>(data_) + from * (form_ == Form::Utf16 ? qsizetype(sizeof(char16_t)) : 1);
        part.size_ = std::clamp<qsizetype>(n, 0, size_ - from);
        return part;
    }
    QString toString() const;
    // The text as UTF-16: a one-byte cell is widened into `scratch`, whose memory a loop reuses.
    QStringView view(QString& scratch) const;
    void appendTo(QString& out) const { visit([&out](auto text) { out += text; }); }

    // Character by character: a one-byte cell equals the same text in UTF-16. Texts of different
    // lengths differ without a Windows-1251 cell ever being widened.
    friend bool operator==(const CellText& a, QStringView b)
    {
        return a.size() == b.size() && a.visit([b](auto text) { return text == b; });
    }
    friend bool operator==(const CellText& a, const CellText& b)
    {
        return a.size() == b.size() && a.visit([&b](auto x) { return b.visit([x](auto y) { return x == y; }); });
    }

private:
    enum class Form : unsigned char { Latin1, Cp1251, Utf16 };

    // The units of a one-byte cell at `out` (room for size()).
    void widen(char16_t* out) const;

    const void* data_ = "";
    qsizetype size_ = 0;
    Form form_ = Form::Latin1;
};

// The data of one sheet's grid: ColCount × RowCount cells addressed as (column, row), row 0 and
// column 0 holding the column and row numbers as ordinary cells, the selection, and the frozen rows.
//
// Storage: each row keeps its cells' end offsets and their text in one block of memory, trailing
// empty cells not stored, so a row of a big catalogue costs little more than its text; a copied grid
// shares the blocks until either side writes a row. A row whose text is all Latin-1 (most rows of a
// mostly-ASCII file) or all Windows-1251 (most rows of Russian text) is stored one byte a character,
// any other row as UTF-16; a row written with text its form cannot hold is widened and stays wide.
class StringGrid {
public:
    // The cells of one row packed for the grid: the loaders build rows on any thread and hand them over
    // with setRowData. Copies share the block.
    class RowData {
    public:
        RowData() = default;
        // `count` cells from `text`, cell i ending at ends[i]; stored one byte a character when the
        // text is all Latin-1 or all Windows-1251. The block is cut by `arena` when given and it takes
        // the block (the rows of a big load), else taken from the heap.
        RowData(QStringView text, const std::uint32_t* ends, std::size_t count, HugePageArena* arena = nullptr);
        RowData(const RowData& other) noexcept;
        RowData(RowData&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
        RowData& operator=(const RowData& other) noexcept;
        RowData& operator=(RowData&& other) noexcept;
        ~RowData() { release(); }

        // Starts fetching the block into the processor's cache ahead of handing the row to a grid: the
        // loaders build rows on other cores.
        void prefetch() const { __builtin_prefetch(block_); }

    private:
        friend class StringGrid;
        struct Block;

        std::size_t cells() const;
        std::uint32_t end(std::size_t cell) const;
        CellText cell(std::size_t cell) const;
        // The block, unshared, with room for at least `cells` cells and `units` units of text, in the
        // row's own form; with `text`, in a form that holds it too (a row of one byte a character is
        // widened when it cannot), or the narrowest one for an empty row.
        Block& writable(std::size_t cells, std::size_t units, QStringView text = {});
        // The block, unshared, with units [at, at + removed) making room for `text` (not yet stored): the
        // units after them moved, the ends unchanged, `units` not yet updated, the form holding `text`.
        Block& replacing(std::uint32_t at, std::uint32_t removed, QStringView text);
        // Keeps the first `count` cells.
        void truncate(std::size_t count);
        void release() noexcept;

        Block* block_ = nullptr;
    };

    explicit StringGrid(int colCount = 0, int rowCount = 0);
    // Copies cells, sizes, selection and frozen rows; observers stay with their grid.
    StringGrid(const StringGrid& other);
    StringGrid& operator=(const StringGrid& other);
    ~StringGrid() = default;

    int colCount() const { return colCount_; }
    int rowCount() const { return int(rows_.size()); }
    // Growing adds empty cells; shrinking drops the cells beyond. Row 0 / column 0 are not renumbered.
    void setColCount(int count);
    void setRowCount(int count);
    void setSize(int colCount, int rowCount);

    // "" outside the grid.
    QString cell(int col, int row) const;
    // A view valid until the row is written again; empty outside the grid.
    CellText cellView(int col, int row) const;
    bool isCellEmpty(int col, int row) const { return cellView(col, row).isEmpty(); }
    // Ignored outside the grid.
    void setCell(int col, int row, const QString& text);
    // Adds `text` at the end of the cell, without the cell's whole text ever being copied out: only the
    // row grows (with room to spare). Ignored outside the grid; raises std::bad_alloc, the cell as it
    // was, where memory runs out.
    void appendToCell(int col, int row, QStringView text);
    // Writes each row's number into its column 0, rows first to last (those inside the grid), on
    // workerThreads(); observers hear gridChanged() once.
    void numberRows(int first, int last);

    // The cells of a row from column 0 (trailing empty cells left out).
    QStringList rowCells(int row) const;
    // Replaces a whole row with `cells` from column 0 (cells beyond ColCount are dropped).
    void setRowCells(int row, const QStringList& cells);
    // Loader fast path: `text` holds the row's cells from column 0 one after another, `ends` their end
    // offsets. Cells beyond ColCount are dropped.
    void setRowData(int row, QString text, std::vector<std::uint32_t> ends);
    void setRowData(int row, RowData data);
    void clearRow(int row);
    // Highest column of `row` holding a non-empty cell (column 0 included); -1 when none.
    int lastFilledColumn(int row) const;

    // Inserts an empty cell at `col` of `row`; the cells right of it move one column right and the
    // last column's cell falls off.
    void insertCell(int row, int col);
    // Removes the cell at `col` of `row`; the cells right of it move one column left.
    void removeCell(int row, int col);
    // Inserts `count` empty rows before `at` (RowCount grows); removes `count` rows from `at`.
    void insertRows(int at, int count);
    void removeRows(int at, int count);

    // Every row has an identity that goes with it wherever rows are inserted, removed, moved or
    // reordered, and into a copy of the grid and back (the undo copy), so that what is kept of a row
    // (a row mark) follows it. A new row, an emptied row (clearRow) and a renewed row get a new one;
    // a row rewritten in place keeps its own. 0 outside the grid.
    std::uint64_t rowId(int row) const;
    // Rows first .. last now hold other products (rows merged, the table turned): they get new
    // identities, and rowsRenewed() counts the call.
    void renewRowIds(int first, int last);
    std::uint64_t rowsRenewed() const { return rowsRenewed_; }

    // The whole column (cells) goes to `to`; the columns between shift by one. Likewise for rows.
    void moveColumn(int from, int to);
    void moveRow(int from, int to);
    // Rows first .. first + n - 1 take, in order, the n rows `sourceRows` names; each of those rows is
    // named once. The cell texts move, none is copied. False (nothing changed) for any other list.
    bool reorderRows(int first, const std::vector<int>& sourceRows);

    // Selection spanned by the anchor and the current cell.
    GridRect selection() const;
    // Anchor at the top-left, current cell at the bottom-right.
    void setSelection(const GridRect& rect);
    // Moves the current cell; with `extend` the anchor stays, otherwise it follows.
    void setCurrentCell(int col, int row, bool extend = false);
    int col() const { return currentCol_; }
    int row() const { return currentRow_; }
    int anchorCol() const { return anchorCol_; }
    int anchorRow() const { return anchorRow_; }

    // Fixed rows at the top, the row of column numbers included (1 normally).
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int count);

    // Bulk updates nest; observers hear gridChanged() once when the outermost one ends.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return updateDepth_ > 0; }

    void addObserver(GridObserver* observer);
    void removeObserver(GridObserver* observer);

    // Counts the changes after which a row or column number may name another row or column: rows
    // inserted, removed, moved or replaced whole, cells inserted or removed within rows, a smaller size.
    // Cells written one by one (typing, the cell editor, a paste, a rule run, a table function that
    // rewrites cells in place) and empty rows or columns added after the last ones (the grid growing
    // under the current cell) leave the count: every row and column stays where it was. Windows that
    // keep row numbers from a run compare it.
    std::uint64_t changeCount() const { return changeCount_; }
    // Counts the cells just written as text moved from row to row or from column to column (a column
    // sort, a table rebuilt into other columns, a result table copied in): a writer that moves text
    // through single cells says so.
    void markCellsMoved() { notifyChanged(true); }
    // Counts every change of the grid's text or shape, a single cell written too: a command that must
    // know whether it wrote anything before it failed compares it.
    std::uint64_t editCount() const { return editCount_; }

private:
    using Row = RowData;

    static CellText cellOf(const Row& r, int col);
    // Writes cell c of the row; false when it already held `text`.
    static bool writeCell(Row& r, std::size_t c, QStringView text);
    // Adds `text` (not empty) at the end of cell c of the row.
    static void appendCell(Row& r, std::size_t c, QStringView text);
    static void trimTrailingEmpty(Row& r);
    void truncateRow(Row& r) const;
    void notifyCell(int col, int row);
    // Tells the observers of a change, and counts it unless it left every row where it was (`moved`
    // false); inside a bulk update both wait for its end.
    void notifyChanged(bool moved = true);
    void notifySelection();
    // The first of `count` identities no row of any grid has had.
    static std::uint64_t newRowIds(std::size_t count);
    // New identities for `count` rows inserted at `at` (room reserved by the caller).
    void addRowIds(std::size_t at, std::size_t count);

    std::vector<Row> rows_;
    std::vector<std::uint64_t> rowIds_;  // rowId() of each row
    int colCount_ = 0;
    int anchorCol_ = -1, anchorRow_ = -1;
    int currentCol_ = -1, currentRow_ = -1;
    int fixedRows_ = 1;
    int updateDepth_ = 0;
    bool changedInUpdate_ = false;
    bool movedInUpdate_ = false;
    std::uint64_t changeCount_ = 0;
    std::uint64_t editCount_ = 0;
    std::uint64_t rowsRenewed_ = 0;
    std::vector<GridObserver*> observers_;
};

// Holds a bulk update of a grid for its scope.
class GridUpdate {
public:
    explicit GridUpdate(StringGrid& grid) : grid_(grid) { grid_.beginUpdate(); }
    ~GridUpdate() { grid_.endUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    StringGrid& grid_;
};

}  // namespace korvel
