/*
 * Stores a grid of text cells row by row, each row packed into one reference-counted block that
 * holds the end offset of every stored cell and all of its text in Latin-1, Windows-1251 or
 * UTF-16, whichever is narrowest for what has been written. Copying a grid or a row shares blocks.
 * writable() and replacing() copy a shared block before any write, so the other holder, such as an
 * undo copy, keeps its text, and they widen a row only when new text needs it. Rows keep no
 * trailing empty cells, so a row's cell count is its last filled column plus one. Each row carries
 * an id from one counter shared by all grids; the id moves with the row and is renewed when the
 * row is cleared. Edits notify observers at once, or only once at the outermost endUpdate() when
 * made inside beginUpdate()/endUpdate().
 */
#include "workbook/string_grid.h"

#include "workbook/cp1251_text.h"
#include "workbook/huge_pages.h"
#include "workbook/latin1_text.h"
#include "workbook/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <numeric>
#include <string>

namespace korvel {

namespace {

// How a row holds its text.
enum class Form : std::uint32_t { Latin1, Cp1251, Utf16 };

// Whether `text` can be held in `form` one unit a character.
bool fits(Form form, QStringView text)
{
    // Latin-1 is checked directly. Windows-1251 is checked by packing into scratch bytes and
    // keeping only the success flag. UTF-16 holds anything.
    switch (form) {
    case Form::Latin1:
        return isLatin1(text);
    case Form::Cp1251: {
        // thread_local gives each thread its own scratch buffer, so writes from parallel pieces
        // (see numberRows) never share it, and its capacity is reused from call to call.
        thread_local std::string bytes;
        bytes.resize(std::size_t(text.size()));
        return packCp1251(text.utf16(), text.size(), bytes.data());
    }
    case Form::Utf16:
        break;
    }
    return true;
}

// The narrowest form that holds `text`.
Form formFor(QStringView text)
{
    // Tried from narrowest to widest, so a row starts in one byte a character whenever either
    // one-byte form holds its text.
    if (isLatin1(text))
        return Form::Latin1;
    return fits(Form::Cp1251, text) ? Form::Cp1251 : Form::Utf16;
}

}  // namespace

// A row's block: the header, `cellCap` end offsets, then `unitCap` units of text, two bytes each in
// UTF-16, else one (Latin-1 or Windows-1251). Offsets count units, that is characters, in any form.
struct StringGrid::RowData::Block {
    // Starts at 1 for the RowData that makes the block; each row copy that shares it adds one.
    std::atomic<int> refs{1};
    // Number of stored cells. When it is non-zero, ends()[cells - 1] equals units.
    std::uint32_t cells = 0;
    // Whether the block was cut by a HugePageArena shares a word with the room for cells, and the form
    // one with the room for text: the header of every row stays 20 bytes.
    std::uint32_t cellCap : 31 = 0;
    std::uint32_t inArena : 1 = 0;
    std::uint32_t units = 0;
    std::uint32_t unitCap : 30 = 0;
    std::uint32_t form : 2 = 0;

    // The end offsets start right after the header.
    std::uint32_t* ends() { return reinterpret_cast<std::uint32_t*>(this + 1); }
    // The text starts after cellCap offsets, not after cells offsets, so adding cells within
    // cellCap never moves the text.
    char* bytes() { return reinterpret_cast<char*>(ends() + cellCap); }
    char16_t* wideText() { return reinterpret_cast<char16_t*>(bytes()); }
    Form textForm() const { return Form(form); }
    std::size_t unitSize() const { return textForm() == Form::Utf16 ? sizeof(char16_t) : 1; }

    // For example, cellCap 3, unitCap 10 in Latin-1 gives sizeof(Block) + 12 + 10 bytes. destroy()
    // recomputes the size from the header, so the header's caps and unit size must stay as
    // allocated; a switch between the two one-byte forms keeps the size.
    static std::size_t bytesFor(std::size_t cellCap, std::size_t unitCap, Form form)
    {
        const std::size_t unitSize = form == Form::Utf16 ? sizeof(char16_t) : 1;
        return sizeof(Block) + cellCap * sizeof(std::uint32_t) + unitCap * unitSize;
    }

    // Cut by `arena` when it takes the block, else from the heap.
    static Block* make(std::size_t cellCap, std::size_t unitCap, Form form, HugePageArena* arena = nullptr)
    {
        // Caps that do not fit the bit-fields would be cut short in the header, so they are
        // refused as a failed allocation.
        if (cellCap >= (1u << 31) || unitCap >= (1u << 30))
            throw std::bad_alloc();
        const std::size_t size = bytesFor(cellCap, unitCap, form);
        // The arena may decline, giving null; the heap then supplies the bytes.
        void* cut = arena ? arena->cut(size) : nullptr;
        Block* b = new (cut ? cut : ::operator new(size)) Block;
        b->cellCap = std::uint32_t(cellCap);
        b->inArena = cut != nullptr;
        b->unitCap = std::uint32_t(unitCap);
        b->form = std::uint32_t(form);
        return b;
    }

    // Size and origin are read before the destructor runs, since the header is not to be read
    // after it.
    static void destroy(Block* b) noexcept
    {
        const std::size_t size = bytesFor(b->cellCap, b->unitCap, b->textForm());
        const bool inArena = b->inArena;
        b->~Block();
        if (inArena)
            HugePageArena::free(b, size);
        else
            ::operator delete(b);
    }

    // Writes `text` at unit `at`; false, with the block's text spoilt, when the form cannot hold it.
    bool store(std::size_t at, QStringView text)
    {
        switch (textForm()) {
        case Form::Utf16:
            std::copy_n(text.utf16(), text.size(), wideText() + at);
            return true;
        case Form::Latin1:
            packLatin1(text.utf16(), text.size(), bytes() + at);
            return true;
        case Form::Cp1251:
            return packCp1251(text.utf16(), text.size(), bytes() + at);
        }
        // Reached only for a form value outside the three the enum names.
        return false;
    }

    // The units [from, from + n) as UTF-16 at `out`.
    void widen(std::uint32_t from, std::uint32_t n, char16_t* out)
    {
        switch (textForm()) {
        case Form::Utf16:
            std::copy_n(wideText() + from, n, out);
            break;
        case Form::Latin1:
            widenLatin1(bytes() + from, n, out);
            break;
        case Form::Cp1251:
            widenCp1251(bytes() + from, n, out);
            break;
        }
    }

    // Moves units [from, units) to start at `to`.
    void shiftTail(std::uint32_t from, std::uint32_t to)
    {
        // Uses the block's current `units`, so callers shift before updating it. The ranges may
        // overlap, hence memmove. The destination end, to + (units - from), must stay within
        // unitCap.
        std::memmove(bytes() + to * unitSize(), bytes() + from * unitSize(), (units - from) * unitSize());
    }

    // Units [from, from + n) of `src` at unit `to` of this block, whose form holds them.
    void copyUnits(Block& src, std::uint32_t from, std::uint32_t n, std::uint32_t to)
    {
        // Callers take this block's form from formHolding(), which never gives a one-byte form for
        // a UTF-16 row, so the memcpy branch copies between blocks of equal unit size.
        if (textForm() == Form::Utf16 && src.textForm() != Form::Utf16)
            src.widen(from, n, wideText() + to);
        else
            std::memcpy(bytes() + to * unitSize(), src.bytes() + from * src.unitSize(), n * unitSize());
    }

    // A new block with the first `count` cells of `from` (count <= from.cells) in `form`: its own, UTF-16,
    // or another one-byte form that reads its bytes alike.
    static Block* copyOf(Block& from, std::size_t count, std::size_t cellCap, std::size_t unitCap, Form form)
    {
        // The text of the first `count` cells ends where cell count - 1 ends; copying no cells
        // copies no text.
        const std::uint32_t units = count == 0 ? 0 : from.ends()[count - 1];
        // The caps are raised to what is copied, so callers may pass smaller ones, as truncate()
        // does with a unitCap of 0.
        Block* b = make(std::max(cellCap, count), std::max<std::size_t>(unitCap, units), form);
        b->cells = std::uint32_t(count);
        b->units = units;
        std::copy_n(from.ends(), count, b->ends());
        if (form == Form::Utf16 && from.textForm() != Form::Utf16)
            from.widen(0, units, b->wideText());
        else
            std::memcpy(b->bytes(), from.bytes(), units * from.unitSize());
        return b;
    }

    // The form that holds the row's text and `text` too: its own when it can; Windows-1251 for a
    // Latin-1 row of ASCII only (whose bytes read the same there); else UTF-16.
    Form formHolding(QStringView text)
    {
        // A non-ASCII byte in a Latin-1 row would read as another character under Windows-1251, so
        // only an all-ASCII Latin-1 row may switch to it; any other row that cannot hold `text`
        // goes to UTF-16.
        const Form own = textForm();
        if (fits(own, text))
            return own;
        if (own == Form::Latin1 && isAscii(bytes(), units) && fits(Form::Cp1251, text))
            return Form::Cp1251;
        return Form::Utf16;
    }
};

// Builds a row from one text and `count` running end offsets, cutting the block from `arena` when
// one is given. With no cells the row stays empty and holds no block.
StringGrid::RowData::RowData(QStringView text, const std::uint32_t* ends, std::size_t count, HugePageArena* arena)
{
    if (count == 0)
        return;
    // Text past the last end is not stored. If the last end lies past the text, only the text
    // there is.
    const std::uint32_t units = std::uint32_t(std::min<qsizetype>(ends[count - 1], text.size()));
    const QStringView stored = text.first(units);
    // Latin-1 needs only a check. The Windows-1251 try packs and checks in one pass through
    // store().
    Form form = isLatin1(stored) ? Form::Latin1 : Form::Cp1251;
    block_ = Block::make(count, units, form, arena);
    // A block cut from the arena is handed back with uncutLast(), which gets the block that was
    // cut last, so nothing else may be cut between make() and this point.
    if (!block_->store(0, stored)) {
        // Neither one-byte form holds the text. A block just cut goes back unused, and the wide one
        // takes its place.
        if (block_->inArena)
            arena->uncutLast(std::exchange(block_, nullptr));
        else
            release();
        block_ = Block::make(count, units, Form::Utf16, arena);
        block_->store(0, stored);
    }
    // cells and units are set only after the final block is chosen, since a replacement block
    // starts with zeros.
    block_->cells = std::uint32_t(count);
    block_->units = units;
    // An end beyond the text stops at its end.
    std::transform(ends, ends + count, block_->ends(), [units](std::uint32_t end) { return std::min(end, units); });
}

// Copying a row shares its block. A relaxed increment is enough because the source already holds a
// reference that keeps the block alive.
StringGrid::RowData::RowData(const RowData& other) noexcept : block_(other.block_)
{
    if (block_)
        block_->refs.fetch_add(1, std::memory_order_relaxed);
}

StringGrid::RowData& StringGrid::RowData::operator=(const RowData& other) noexcept
{
    // Copy then swap: the old block leaves with `copy`. Assigning a row to itself raises and then
    // lowers the count, leaving it unchanged.
    RowData copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

StringGrid::RowData& StringGrid::RowData::operator=(RowData&& other) noexcept
{
    // Without this check a row moved onto itself would release its own block and then take back a
    // dangling pointer.
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void StringGrid::RowData::release() noexcept
{
    // acq_rel makes every write by earlier holders visible to the one that destroys the block.
    // Each caller's pointer is cleared whether or not the block was freed.
    if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Block::destroy(block_);
    block_ = nullptr;
}

std::size_t StringGrid::RowData::cells() const
{
    return block_ ? block_->cells : 0;
}

std::uint32_t StringGrid::RowData::end(std::size_t cell) const
{
    // Needs a block and cell < cells(); nothing is checked.
    return block_->ends()[cell];
}

CellText StringGrid::RowData::cell(std::size_t cell) const
{
    // The first cell starts at unit 0; each later one starts where the one before ends.
    const std::uint32_t start = cell == 0 ? 0 : block_->ends()[cell - 1];
    const qsizetype length = qsizetype(block_->ends()[cell] - start);
    // The returned CellText points into this block's text, so a later write that moves or frees
    // the block leaves it stale.
    switch (block_->textForm()) {
    case Form::Utf16:
        return QStringView(block_->wideText() + start, length);
    case Form::Cp1251:
        return CellText::fromCp1251(block_->bytes() + start, length);
    case Form::Latin1:
        break;
    }
    return QLatin1StringView(block_->bytes() + start, length);
}

// Returns a block owned by this row alone, with room for `cells` cells and `units` units and a
// form that holds `text`. It does not change the block's cells or units; the caller sets them
// after writing.
StringGrid::RowData::Block& StringGrid::RowData::writable(std::size_t cells, std::size_t units, QStringView text)
{
    if (!block_) {
        // An empty row gets a block sized exactly and in the narrowest form for `text`.
        block_ = Block::make(cells, units, formFor(text));
        return *block_;
    }
    // A block held by another row copy must be copied first, so that copy keeps its text.
    const bool own = block_->refs.load(std::memory_order_acquire) == 1;
    const Form form = block_->formHolding(text);
    const bool widen = form == Form::Utf16 && block_->textForm() != Form::Utf16;
    // A one-byte row keeps its bytes when it changes to the other one-byte form.
    if (own && !widen && cells <= block_->cellCap && units <= block_->unitCap) {
        block_->form = std::uint32_t(form);
        return *block_;
    }
    // A row that grows gets room to spare: filling it cell by cell moves its text now and then only.
    auto room = [own](std::size_t needed, std::size_t cap) {
        if (!own)
            return needed;
        return needed > cap ? std::max(needed, cap + cap / 2) : cap;
    };
    Block* b = Block::copyOf(*block_, block_->cells, room(cells, block_->cellCap), room(units, block_->unitCap), form);
    // Drops this row's reference only; the other holders keep the old block.
    release();
    block_ = b;
    return *b;
}

// Opens a gap of text.size() units at `at` in place of `removed` units and leaves it unfilled,
// with the end offsets unchanged, for the caller to store the text and adjust ends and units. For
// example, with 10 units, at 2, removed 3 and 5 added, the tail [5, 10) moves to start at 7 and
// the row will hold 12 units.
StringGrid::RowData::Block& StringGrid::RowData::replacing(std::uint32_t at, std::uint32_t removed, QStringView text)
{
    const std::uint32_t units = block_->units;
    const std::uint32_t added = std::uint32_t(text.size());
    const std::uint32_t newUnits = units - removed + added;
    if (block_->refs.load(std::memory_order_acquire) == 1 || newUnits >= units) {
        // The block is asked for the larger of the old and new sizes, since the tail is shifted
        // while the old text is still in place.
        Block& b = writable(block_->cells, std::max(units, newUnits), text);
        b.shiftTail(at + removed, at + added);
        return b;
    }
    // A row shared with the undo copy that loses text is copied without it: clearing a cell of
    // hundreds of megabytes needs no second copy of it.
    Block* b = Block::make(block_->cells, newUnits, block_->formHolding(text));
    // The new block's units stay 0 here; the caller sets them.
    b->cells = block_->cells;
    std::copy_n(block_->ends(), block_->cells, b->ends());
    b->copyUnits(*block_, 0, at, 0);
    b->copyUnits(*block_, at + removed, units - at - removed, at + added);
    release();
    block_ = b;
    return *b;
}

// Keeps only the first `count` cells. An owned block just lowers its counts and keeps its memory;
// a shared one is copied with only the kept text.
void StringGrid::RowData::truncate(std::size_t count)
{
    if (count >= cells())
        return;
    if (count == 0) {
        // No cells means no block, as a new row has.
        release();
        return;
    }
    if (block_->refs.load(std::memory_order_acquire) != 1) {
        // A unitCap of 0 lets copyOf() size the text exactly to what is kept.
        Block* b = Block::copyOf(*block_, count, count, 0, block_->textForm());
        release();
        block_ = b;
        return;
    }
    block_->cells = std::uint32_t(count);
    block_->units = block_->ends()[count - 1];
}

std::uint64_t StringGrid::newRowIds(std::size_t count)
{
    // Shared by every grid, so that a row copied into the undo copy and back is never taken for
    // another grid's row.
    static std::atomic<std::uint64_t> next{1};
    // Returns the first of `count` consecutive ids. The counter starts at 1, so 0, which rowId()
    // gives for a row outside the grid, is never a row's id. Relaxed order is enough: only
    // uniqueness matters.
    return next.fetch_add(count, std::memory_order_relaxed);
}

void StringGrid::addRowIds(std::size_t at, std::size_t count)
{
    // For example, at 2 and count 3 with first id 40, rows 2 to 4 get ids 40, 41 and 42, and later
    // ids keep their rows.
    const std::uint64_t first = newRowIds(count);
    rowIds_.insert(rowIds_.begin() + std::ptrdiff_t(at), count, 0);
    std::iota(rowIds_.begin() + std::ptrdiff_t(at), rowIds_.begin() + std::ptrdiff_t(at + count), first);
}

StringGrid::StringGrid(int colCount, int rowCount)
    : rows_(std::max(rowCount, 0)), colCount_(std::max(colCount, 0))
{
    // Negative sizes are taken as 0.
    addRowIds(0, rows_.size());
}

// Rows share their blocks with `other` and keep its row ids, so a row means the same row in both
// grids. Observers, update state and counters are not copied.
StringGrid::StringGrid(const StringGrid& other)
    : rows_(other.rows_),
      rowIds_(other.rowIds_),
      colCount_(other.colCount_),
      anchorCol_(other.anchorCol_),
      anchorRow_(other.anchorRow_),
      currentCol_(other.currentCol_),
      currentRow_(other.currentRow_),
      fixedRows_(other.fixedRows_)
{
}

// Unlike the copy constructor, assignment tells this grid's observers, since their grid's content
// has been replaced.
StringGrid& StringGrid::operator=(const StringGrid& other)
{
    if (this == &other)
        return *this;
    rows_ = other.rows_;
    rowIds_ = other.rowIds_;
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
    // Only a shrink can cut cells, and it counts as a move for notifyChanged().
    const bool shrinking = count < colCount_;
    colCount_ = count;
    if (shrinking) {
        for (Row& r : rows_)
            truncateRow(r);
    }
    // No row holds a cell beyond the column count: columns added at the right are empty.
    notifyChanged(shrinking);
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 0);
    if (count == rowCount())
        return;
    const bool shrinking = count < rowCount();
    // With rowIds_ reserved before rows_ grows, the ids added after need no allocation, so the two
    // vectors keep the same length.
    rowIds_.reserve(std::size_t(count));
    rows_.resize(std::size_t(count));
    if (shrinking)
        rowIds_.resize(std::size_t(count));
    else
        addRowIds(rowIds_.size(), std::size_t(count) - rowIds_.size());
    notifyChanged(shrinking);
}

void StringGrid::setSize(int colCount, int rowCount)
{
    // Both resizes are made under one GridUpdate.
    GridUpdate update(*this);
    setColCount(colCount);
    setRowCount(rowCount);
}

CellText StringGrid::cellOf(const Row& r, int col)
{
    // Cells past the last stored one are empty, since rows keep no trailing empty cells.
    if (col < 0 || std::size_t(col) >= r.cells())
        return {};
    return r.cell(std::size_t(col));
}

// `out` needs room for size_ UTF-16 units.
void CellText::widen(char16_t* out) const
{
    if (form_ == Form::Cp1251)
        widenCp1251(static_cast<const char*>(data_), size_, out);
    else if (form_ == Form::Latin1)
        widenLatin1(static_cast<const char*>(data_), size_, out);
    else
        std::copy_n(static_cast<const char16_t*>(data_), size_, out);
}

QString CellText::toString() const
{
    // Latin-1 text goes through Qt's Latin-1 conversion; the other forms are widened straight into
    // an uninitialized string of the same length.
    if (form_ == Form::Latin1)
        return latin1().toString();
    QString text(size_, Qt::Uninitialized);
    widen(reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QStringView CellText::view(QString& scratch) const
{
    // UTF-16 text is returned without a copy. Other text lands in `scratch`, so the view lasts
    // only until `scratch` changes.
    if (form_ == Form::Utf16)
        return utf16();
    // resize() keeps the capacity: a loop over many cells allocates once.
    scratch.resize(size_);
    widen(reinterpret_cast<char16_t*>(scratch.data()));
    return scratch;
}

QString StringGrid::cell(int col, int row) const
{
    return cellView(col, row).toString();
}

CellText StringGrid::cellView(int col, int row) const
{
    // A negative column is handled by cellOf().
    if (row < 0 || row >= rowCount() || col >= colCount_)
        return {};
    return cellOf(rows_[std::size_t(row)], col);
}

// A cell is empty when its end equals the previous end. For example, ends {3, 3, 5, 5, 5} drop
// cells 4 and 3 and keep {3, 3, 5}. Keeping the last stored cell non-empty is what
// lastFilledColumn() relies on.
void StringGrid::trimTrailingEmpty(Row& r)
{
    std::size_t n = r.cells();
    while (n > 0 && r.end(n - 1) == (n >= 2 ? r.end(n - 2) : 0))
        --n;
    r.truncate(n);
}

void StringGrid::truncateRow(Row& r) const
{
    if (r.cells() <= std::size_t(colCount_))
        return;
    r.truncate(std::size_t(colCount_));
    // The new last cell may be empty, so trimming follows truncation.
    trimTrailingEmpty(r);
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    // writeCell() returns false when nothing changed, and then no one is told.
    if (writeCell(rows_[std::size_t(row)], std::size_t(col), text))
        notifyCell(col, row);
}

void StringGrid::appendToCell(int col, int row, QStringView text)
{
    // Appending nothing is no change and sends no notice.
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_ || text.isEmpty())
        return;
    appendCell(rows_[std::size_t(row)], std::size_t(col), text);
    notifyCell(col, row);
}

void StringGrid::appendCell(Row& r, std::size_t c, QStringView text)
{
    const std::size_t cells = r.cells();
    // Past the stored cells, an append is just a write.
    if (c >= cells) {
        writeCell(r, c, text);
        return;
    }
    // For example, ends {2, 5, 9} and 3 units appended to cell 1: end 5 and units 9, the tail [5,
    // 9) moves to start at 8, the text fills 5 to 8, and ends become {2, 8, 12} with 12 units.
    const std::uint32_t end = r.end(c);
    const std::uint32_t units = r.end(cells - 1);
    const std::uint32_t added = std::uint32_t(text.size());
    // writable() picks a form that holds `text`, so the store() below succeeds.
    Row::Block& b = r.writable(cells, std::size_t(units) + added, text);
    b.shiftTail(end, end + added);
    b.store(end, text);
    for (std::size_t i = c; i < cells; ++i)
        b.ends()[i] += added;
    b.units = units + added;
}

bool StringGrid::writeCell(Row& r, std::size_t c, QStringView text)
{
    const std::size_t cells = r.cells();
    const std::uint32_t length = std::uint32_t(text.size());
    if (c >= cells) {
        // An empty cell past the stored ones is already empty; storing it would leave a trailing
        // empty cell.
        if (text.isEmpty())
            return false;
        // Filling a row from left to right appends: no cell already stored moves.
        const std::uint32_t end = cells == 0 ? 0 : r.end(cells - 1);
        Row::Block& b = r.writable(c + 1, std::size_t(end) + length, text);
        // Skipped cells become empty by ending where the last stored text ends. For example, ends
        // {4} and 2 units written to cell 3 give ends {4, 4, 4, 6}.
        std::fill(b.ends() + cells, b.ends() + c, end);
        b.store(end, text);
        b.ends()[c] = b.units = end + length;
        b.cells = std::uint32_t(c + 1);
        return true;
    }
    const std::uint32_t start = c == 0 ? 0 : r.end(c - 1);
    const std::uint32_t oldLength = r.end(c) - start;
    // Writing the same text again changes nothing and returns false, so no notice is sent.
    if (r.cell(c) == text)
        return false;
    // Taken before replacing(), which may swap the block. For example, ends {2, 5, 9} with 6 units
    // written over cell 1's 3 give 12 units and ends {2, 8, 12}.
    const std::uint32_t newUnits = r.end(cells - 1) - oldLength + length;
    Row::Block& b = r.replacing(start, oldLength, text);
    b.store(start, text);
    for (std::size_t i = c; i < cells; ++i)
        b.ends()[i] = b.ends()[i] - oldLength + length;
    b.units = newUnits;
    // Emptying the last cell may leave a run of empty cells at the end, which the trim removes.
    if (text.isEmpty() && c + 1 == cells)
        trimTrailingEmpty(r);
    return true;
}

// Writes each row's index in decimal into column 0: row 5 gets "5" and row 0 gets "0". One notice
// is sent at the end and none per cell.
void StringGrid::numberRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (colCount_ < 1 || first > last)
        return;
    // The rows lie far apart in memory: several threads fetch them faster than one. Each thread
    // writes rows of its own.
    constexpr int kLeastRowsAPiece = 16384;
    const int count = last - first + 1;
    // For example, 40000 rows make at most 3 pieces and, with 3 workers, 13334 rows each. A piece
    // that would start past `last` writes nothing.
    const int pieces = std::min(workerThreads(), (count + kLeastRowsAPiece - 1) / kLeastRowsAPiece);
    const int rowsAPiece = (count + pieces - 1) / pieces;
    runInParallel(std::size_t(pieces), [&](std::size_t k) {
        const int from = first + int(k) * rowsAPiece;
        const int to = std::min(last, from + rowsAPiece - 1);
        char16_t digits[12];
        // Only rows[row] is written and rows_ is not resized, so pieces touch no shared row.
        for (int row = from; row <= to; ++row) {
            int n = 12;
            // Digits are written from the right; the n == 12 test makes row 0 write a single "0".
            // Twelve places exceed the ten digits of any int.
            for (int value = row; n == 12 || value > 0; value /= 10)
                digits[--n] = char16_t(u'0' + value % 10);
            writeCell(rows_[std::size_t(row)], 0, QStringView(digits + n, 12 - n));
        }
    });
    notifyChanged();
}

QStringList StringGrid::rowCells(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    const Row& r = rows_[std::size_t(row)];
    // The list holds the stored cells only, so it may be shorter than the column count.
    cells.reserve(qsizetype(r.cells()));
    for (std::size_t i = 0; i < r.cells(); ++i)
        cells << r.cell(i).toString();
    return cells;
}

void StringGrid::setRowCells(int row, const QStringList& cells)
{
    if (row < 0 || row >= rowCount())
        return;
    QString text;
    std::vector<std::uint32_t> ends;
    // Cells past the column count are dropped.
    const qsizetype n = std::min<qsizetype>(cells.size(), colCount_);
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i)
        total += cells[i].size();
    text.reserve(total);
    ends.reserve(std::size_t(n));
    // For example, {"ab", "", "cde"} give text "abcde" and ends {2, 2, 5}.
    for (qsizetype i = 0; i < n; ++i) {
        text += cells[i];
        ends.push_back(std::uint32_t(text.size()));
    }
    setRowData(row, RowData(text, ends.data(), ends.size()));
}

void StringGrid::setRowData(int row, QString text, std::vector<std::uint32_t> ends)
{
    setRowData(row, RowData(text, ends.data(), ends.size()));
}

// The row's id is kept.
void StringGrid::setRowData(int row, RowData data)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& r = rows_[std::size_t(row)];
    r = std::move(data);
    // Data built elsewhere may hold more cells than the grid has columns, or trailing empty cells.
    // truncateRow() trims only when it cuts, so the trim follows in every case.
    truncateRow(r);
    trimTrailingEmpty(r);
    notifyChanged();
}

void StringGrid::clearRow(int row)
{
    if (row < 0 || row >= rowCount() || rows_[std::size_t(row)].cells() == 0)
        return;
    rows_[std::size_t(row)] = Row();
    // The row's product is gone: an emptied row is a new one to whoever kept it.
    rowIds_[std::size_t(row)] = newRowIds(1);
    notifyChanged();
}

int StringGrid::lastFilledColumn(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // An empty row has no cells and gives -1.
    return int(rows_[std::size_t(row)].cells()) - 1;
}

void StringGrid::insertCell(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    Row& r = rows_[std::size_t(row)];
    const std::size_t c = std::size_t(col);
    const std::size_t cells = r.cells();
    // Past the stored cells every cell is already empty, so there is nothing to shift.
    if (c >= cells)
        return;
    // Only the end offsets move; the text stays, so the unit room needed is the current one.
    Row::Block& b = r.writable(cells + 1, r.end(cells - 1));
    std::uint32_t* const ends = b.ends();
    // For example, ends {2, 5, 9} with an empty cell inserted at 1 become {2, 2, 5, 9}.
    std::copy_backward(ends + c, ends + cells, ends + cells + 1);
    ends[c] = c == 0 ? 0 : ends[c - 1];
    b.cells = std::uint32_t(cells + 1);
    // The cell pushed past the last column is dropped, and any empty cells left at the end with
    // it.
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
    const std::size_t cells = r.cells();
    if (c >= cells)
        return;
    // For example, ends {2, 5, 9} with cell 1 removed: its 3 units go, the tail [5, 9) moves to
    // start at 2, and ends become {2, 6} with 6 units.
    Row::Block& b = r.writable(cells, r.end(cells - 1));
    std::uint32_t* const ends = b.ends();
    const std::uint32_t start = c == 0 ? 0 : ends[c - 1];
    const std::uint32_t length = ends[c] - start;
    // shiftTail() uses the old unit count, so units is lowered only after it.
    b.shiftTail(start + length, start);
    for (std::size_t i = c + 1; i < cells; ++i)
        ends[i - 1] = ends[i] - length;
    b.cells = std::uint32_t(cells - 1);
    b.units -= length;
    trimTrailingEmpty(r);
    notifyChanged();
}

void StringGrid::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    // Rows added at the end move no existing row, so the change is not counted as a move.
    const bool appended = at == rowCount();
    rowIds_.reserve(rowIds_.size() + std::size_t(count));
    rows_.insert(rows_.begin() + at, std::size_t(count), Row());
    addRowIds(std::size_t(at), std::size_t(count));
    notifyChanged(!appended);
}

void StringGrid::removeRows(int at, int count)
{
    if (count <= 0 || at < 0 || at >= rowCount())
        return;
    // A count running past the end removes rows only to the end.
    const int last = std::min(rowCount(), at + count);
    rows_.erase(rows_.begin() + at, rows_.begin() + last);
    rowIds_.erase(rowIds_.begin() + at, rowIds_.begin() + last);
    notifyChanged();
}

std::uint64_t StringGrid::rowId(int row) const
{
    // 0 is never an id, so it stands for a row outside the grid.
    return row >= 0 && row < rowCount() ? rowIds_[std::size_t(row)] : 0;
}

void StringGrid::renewRowIds(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    // The rows get fresh consecutive ids, and rowsRenewed_ counts each renewal.
    std::iota(rowIds_.begin() + first, rowIds_.begin() + last + 1, newRowIds(std::size_t(last - first + 1)));
    ++rowsRenewed_;
}

void StringGrid::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= colCount_ || to >= colCount_)
        return;
    GridUpdate update(*this);
    for (int row = 0; row < rowCount(); ++row) {
        // Each row is rebuilt from strings. The list is padded to include both columns so that
        // QStringList::move() has both indices, and setRowCells() trims the padding back off.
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
    // The row is erased and inserted at `to` in the shortened vector, so it ends at index `to`:
    // with [A, B, C, D, E], moving 1 to 3 gives [A, C, D, B, E]. Its id moves the same way.
    Row moved = std::move(rows_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    const std::uint64_t id = rowIds_[std::size_t(from)];
    rowIds_.erase(rowIds_.begin() + from);
    rowIds_.insert(rowIds_.begin() + to, id);
    notifyChanged();
}

bool StringGrid::reorderRows(int first, const std::vector<int>& sourceRows)
{
    const std::size_t n = sourceRows.size();
    if (first < 0 || std::size_t(first) + n > rows_.size())
        return false;
    // The sources must name each row of [first, first + n) exactly once. A source below `first` or
    // at least first + n, or any repeat, refuses the whole reorder with nothing changed.
    std::vector<bool> named(n, false);
    for (int source : sourceRows) {
        const std::size_t k = std::size_t(source - first);
        if (source < first || k >= n || named[k])
            return false;
        named[k] = true;
    }
    // The rows go through a temporary vector so none is overwritten before it is taken. For
    // example, first 2 and sources {4, 2, 3} put old rows 4, 2 and 3 at 2, 3 and 4.
    std::vector<Row> moved;
    moved.reserve(n);
    std::vector<std::uint64_t> ids;
    ids.reserve(n);
    for (int source : sourceRows) {
        moved.push_back(std::move(rows_[std::size_t(source)]));
        ids.push_back(rowIds_[std::size_t(source)]);
    }
    std::move(moved.begin(), moved.end(), rows_.begin() + first);
    std::copy(ids.begin(), ids.end(), rowIds_.begin() + first);
    notifyChanged();
    return true;
}

GridRect StringGrid::selection() const
{
    // Any unset coordinate gives an empty selection. Otherwise anchor and current cell are put in
    // order, whichever corner each is.
    if (anchorCol_ < 0 || anchorRow_ < 0 || currentCol_ < 0 || currentRow_ < 0)
        return {};
    return {std::min(anchorCol_, currentCol_), std::min(anchorRow_, currentRow_),
            std::max(anchorCol_, currentCol_), std::max(anchorRow_, currentRow_)};
}

void StringGrid::setSelection(const GridRect& rect)
{
    // Left and Top become the anchor, Right and Bottom the current cell, stored as given without
    // ordering or range checks.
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
    // Extending keeps the anchor only when one is set; otherwise the current cell becomes the
    // anchor.
    if (!extend || anchorCol_ < 0 || anchorRow_ < 0) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    notifySelection();
}

void StringGrid::setFixedRows(int count)
{
    fixedRows_ = std::max(count, 0);
    // Freezing rows moves none of them.
    notifyChanged(false);
}

void StringGrid::beginUpdate()
{
    ++updateDepth_;
}

void StringGrid::endUpdate()
{
    // An endUpdate() without a matching beginUpdate() is ignored, and only the outermost one sends
    // notices.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (changedInUpdate_) {
        // Every change made inside the update becomes one gridChanged() call, counted as a move if
        // any change was one. The flags are cleared before the call, so a change made while
        // observers run is recorded afresh.
        const bool moved = movedInUpdate_;
        changedInUpdate_ = movedInUpdate_ = false;
        notifyChanged(moved);
    }
}

void StringGrid::addObserver(GridObserver* observer)
{
    // An observer already added is not added twice.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void StringGrid::removeObserver(GridObserver* observer)
{
    // Removes every entry for `observer`; one not present is ignored.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void StringGrid::notifyCell(int col, int row)
{
    // editCount_ grows with each notice, in an update too.
    ++editCount_;
    // A cell written, in a bulk update too, leaves every row where it was: it is not counted.
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    for (GridObserver* o : observers_)
        o->gridCellChanged(col, row);
}

void StringGrid::notifyChanged(bool moved)
{
    ++editCount_;
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        movedInUpdate_ = movedInUpdate_ || moved;
        return;
    }
    // changeCount_ counts only changes that move rows, and inside an update it is counted once, at
    // its end.
    if (moved)
        ++changeCount_;
    for (GridObserver* o : observers_)
        o->gridChanged();
}

void StringGrid::notifySelection()
{
    // Selection notices go out at once, even inside an update.
    for (GridObserver* o : observers_)
        o->gridSelectionChanged();
}

}  // namespace korvel
