#pragma once

#include "workbook/string_grid.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The grid CSV parser, fed the text in one piece or in pieces cut between rows.
namespace korvel {

// The most data columns a loaded row may have: the grid view cannot lay out many more at their usual
// width (the total passes the largest pixel coordinate and every repaint freezes).
constexpr int kMaxGridColumns = 1000000;

// Tells the user that row `row` has more than kMaxGridColumns columns and the table was loaded only up
// to it.
void reportTooManyColumns(int row);

// The first unit in [p, end) equal to `a`, `b` or `c`; `end` when there is none.
const char16_t* findAnyOf(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c);

// The rows of one piece of text parsed away from the grid (on another thread), to be handed to the
// grid in order by CsvGridParser::apply.
struct ParsedRows {
    struct Row {
        int Y = 0;
        StringGrid::RowData cells;
    };
    std::vector<Row> rows;
    int firstRow = 1;      // the row the piece starts in
    int rowEnds = 0;       // line breaks outside containers: the piece ends in row firstRow + rowEnds
    int widestX = 0;       // the highest column a separator was met in (0 when none)
    int tooWideRow = 0;    // the row that passed kMaxGridColumns columns, where the piece ends (0: none)
    qsizetype units = 0;   // length of the piece
};

// Parses grid CSV text into a grid from cell (1, 1), growing it one row or column at a time, the way
// LoadCSVStringToStringGridTable describes. The text may come in pieces; every piece but the last
// must end right after a CR LF that stands outside any container (RowCutFinder finds such places),
// and the cells are then the same as for the text in one piece.
class CsvGridParser {
public:
    CsvGridParser(StringGrid& grid, const QString& separator, const QString& container);
    // A parser that collects the rows of one piece starting in row `firstRow` instead of writing them;
    // it touches no grid and no host, so it may run on any thread. The grid must have been cleared
    // to 33 × 33 with numbers (rows are numbered by their index).
    CsvGridParser(const QString& separator, const QString& container, int firstRow);

    // Parses the next piece; `total` is the expected length of the whole text, for the progress
    // window, which is set and pumped as the parse goes. False when stopped from the progress window
    // or at a row of more than kMaxGridColumns columns (tooWideRow() then says which).
    bool parse(QStringView piece, bool last, qsizetype total);
    // Hands the last row to the grid and numbers the rows that the text did not reach.
    void finish();
    // The rows parsed from now on are cut by `arena` (one parser at a time uses it); null: the heap.
    void cutRowsFrom(HugePageArena* arena) { rows_.cutFrom(arena); }

    // Collecting parser: the rows of the piece parsed (with last false).
    ParsedRows takeRows();
    // Grid parser: takes the rows of the next piece, parsed by a collecting parser, as parse() would
    // have written them.
    void apply(ParsedRows&& piece);

    qsizetype parsed() const { return base_; }
    // The row the next text starts in.
    int nextRow() const { return Y; }
    // The row that passed kMaxGridColumns columns; 0 while none did.
    int tooWideRow() const { return tooWideRow_; }

private:
    // Collects the cells of one grid row in one buffer and hands the row to the grid (or to the
    // collected rows) in one piece.
    class RowWriter {
    public:
        RowWriter(StringGrid* grid, std::vector<ParsedRows::Row>* collected, const QString& container);
        // `mayHoldDoubled` false: the value is known to hold no doubled container.
        void store(int X, int Y, QStringView value, bool mayHoldDoubled);
        void flush();
        // The highest row handed over so far (0 before the first).
        int lastFlushed() const { return lastFlushed_; }
        void setLastFlushed(int row) { lastFlushed_ = std::max(lastFlushed_, row); }
        void cutFrom(HugePageArena* arena) { arena_ = arena; }

    private:
        void append(QStringView value) { text_.append(value.utf16(), std::size_t(value.size())); }
        void append(QLatin1StringView value) { text_.append(value.begin(), value.end()); }
        void start(int Y);
        void appendNumber(int value);
        void appendUndoubled(QStringView value);

        StringGrid* grid_;
        std::vector<ParsedRows::Row>* collected_;
        const QString container_;
        const QString doubled_;
        std::u16string text_;
        std::vector<std::uint32_t> ends_;
        HugePageArena* arena_ = nullptr;
        int row_ = -1;
        int lastFlushed_ = 0;
    };

    StringGrid* const SG;  // null while collecting
    const QString S;
    const QString C;
    const QString CC;
    std::vector<ParsedRows::Row> collected_;
    RowWriter rows_;
    const int initialRows_;
    const int firstRow_;
    int X = 1, Y = 1;
    int widestX_ = 0;
    int tooWideRow_ = 0;
    // A doubled container can only stand in a value whose container scan skipped one, or after a
    // container that never closed.
    bool doubledInValue_ = false, unclosedSeen_ = false;
    qsizetype base_ = 0;         // units of the text parsed before the current piece
    qsizetype nextPump_ = 1199;  // in units from the start of the text
};

// Finds the places where CsvGridParser may cut the text: right after a CR LF outside any container.
// Fed the text piece after piece; valid only for a one-unit separator and container (or none) that are
// no line break and differ from each other (see works()).
class RowCutFinder {
public:
    RowCutFinder(const QString& separator, const QString& container);

    bool works() const { return works_; }
    // Scans `text` from where the last call stopped (positions count from the start of `text`, which
    // keeps its already scanned start) and returns the last cut found, 0 when none. A trailing unit
    // that the next one may change stays unscanned.
    qsizetype scan(QStringView text);
    // The text lost its first `n` units (n no more than the last cut).
    void dropFront(qsizetype n) { scanned_ -= n; }

private:
    bool works_ = false;
    char16_t c_ = 0;
    bool hasC_ = false;
    bool inside_ = false;
    qsizetype scanned_ = 0;
};

}  // namespace korvel
