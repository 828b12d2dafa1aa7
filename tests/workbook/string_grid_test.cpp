/*
 * Tests StringGrid on its own: cell reads and writes anywhere in a row, resizing, inserting and
 * removing cells, row identities, copies that share row cells until a write, appending, very wide
 * rows, GridUpdate bulk notification, the change count, selection, and moving rows and columns.
 * Each test builds a fresh grid with StringGrid(cols, rows) and checks it through rowCells, cell,
 * rowId or observer counts. A CountingObserver attached with addObserver is removed with
 * removeObserver before it goes out of scope. One test limits large allocations through the
 * allocation-failure hooks and checks that none was refused.
 */
#include "workbook/string_grid.h"

#include "support/allocation_failures.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace korvel;

namespace {

// Counts each callback kind on its own, so a test can tell per-cell notices from whole-grid ones.
struct CountingObserver : GridObserver {
    int cells = 0, changes = 0, selections = 0;
    void gridCellChanged(int, int) override { ++cells; }
    void gridChanged() override { ++changes; }
    void gridSelectionChanged() override { ++selections; }
};

// setCell takes the column first, then the row; rowCells shows a row up to its last filled column,
// unwritten cells before it as empty strings.
TEST(StringGrid, CellsAnywhereInARow)
{
    StringGrid g(5, 3);
    g.setCell(3, 1, u"c"_qs);
    g.setCell(1, 1, u"a"_qs);
    g.setCell(2, 1, u"bb"_qs);
    g.setCell(2, 1, u"b"_qs);
    // Column 0 was never written, so it shows as empty; "bb" was overwritten by the shorter "b".
    EXPECT_EQ(g.rowCells(1), (QStringList{u""_qs, u"a"_qs, u"b"_qs, u"c"_qs}));
    g.setCell(3, 1, QString());
    // Clearing column 3 leaves column 2 as the last filled; once every cell is cleared the result
    // is -1.
    EXPECT_EQ(g.lastFilledColumn(1), 2);
    g.setCell(1, 1, QString());
    g.setCell(2, 1, QString());
    EXPECT_EQ(g.lastFilledColumn(1), -1);
    EXPECT_EQ(g.cell(9, 9), u"");
    g.setCell(9, 1, u"x"_qs);  // outside: ignored
    EXPECT_EQ(g.lastFilledColumn(1), -1);
}

TEST(StringGrid, ShrinkingDropsCellsAndGrowingGivesEmptyOnes)
{
    StringGrid g(4, 2);
    g.setRowCells(1, {u"0"_qs, u"a"_qs, u"b"_qs, u"c"_qs});
    // Shrinking to 2 columns drops "b" and "c", so growing back to 4 yields empty cells rather
    // than the old text.
    g.setColCount(2);
    g.setColCount(4);
    EXPECT_EQ(g.cell(1, 1), u"a");
    EXPECT_EQ(g.cell(2, 1), u"");
    EXPECT_EQ(g.cell(3, 1), u"");
}

TEST(StringGrid, InsertAndRemoveCellsShiftTheRow)
{
    StringGrid g(4, 2);
    g.setRowCells(1, {u"0"_qs, u"a"_qs, u"b"_qs, u"c"_qs});
    // insertCell takes the row first, unlike setCell; inserting at column 2 shifts "b" right and
    // pushes "c" past the fourth column.
    g.insertCell(1, 2);
    EXPECT_EQ(g.rowCells(1), (QStringList{u"0"_qs, u"a"_qs, u""_qs, u"b"_qs}));  // "c" fell off
    // Removing column 1 shifts the rest left; the freed last cell is empty and so no longer shown.
    g.removeCell(1, 1);
    EXPECT_EQ(g.rowCells(1), (QStringList{u"0"_qs, u""_qs, u"b"_qs}));
}

// Each row's identity goes with the row through every move of whole rows and into a copy and back;
// new, emptied and renewed rows get identities no row had.
TEST(StringGrid, RowIdentitiesFollowTheirRows)
{
    StringGrid g(2, 6);
    for (int r = 1; r < 6; ++r)
        g.setCell(1, r, QString::number(r));
    // The identity of the row holding `text` in column 1.
    const auto idOf = [&g](const QString& text) {
        for (int r = 0; r < g.rowCount(); ++r) {
            if (g.cell(1, r) == text)
                return g.rowId(r);
        }
        return std::uint64_t(0);
    };
    const std::vector<std::uint64_t> before{idOf(u"1"_qs), idOf(u"2"_qs), idOf(u"3"_qs), idOf(u"4"_qs), idOf(u"5"_qs)};
    const auto unchanged = [&] {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(idOf(QString::number(i + 1)), before[std::size_t(i)]) << "row holding " << i + 1;
    };
    // Row count goes 6, 8 after the insert, then 7 after the removal, so the reorder below covers
    // rows 1 to 6 exactly.
    g.insertRows(2, 2);
    g.removeRows(2, 1);
    g.moveRow(1, 5);
    // The list names the old row for each position from 1 on, so {6,5,4,3,2,1} reverses rows 1 to
    // 6.
    ASSERT_TRUE(g.reorderRows(1, {6, 5, 4, 3, 2, 1}));
    g.setRowCount(9);
    // Rewrites the whole row with the text it already holds in column 1, so idOf still finds it
    // and it must keep its identity.
    g.setRowCells(3, {u""_qs, g.cell(1, 3)});
    unchanged();
    const StringGrid copy = g;
    // Shrinking to 3 drops six rows; assigning the copy back must restore all nine with their
    // identities.
    g.setRowCount(3);
    g = copy;
    unchanged();
    EXPECT_EQ(g.rowId(g.rowCount()), 0u);

    std::vector<std::uint64_t> seen;
    for (int r = 0; r < g.rowCount(); ++r)
        seen.push_back(g.rowId(r));
    const int row2 = [&] {
        for (int r = 0; r < g.rowCount(); ++r) {
            if (g.cell(1, r) == u"2")
                return r;
        }
        return -1;
    }();
    // rowsRenewed counts calls to renewRowIds, so one call over rows 1 and 2 adds exactly one.
    const std::uint64_t renewals = g.rowsRenewed();
    g.clearRow(row2);
    g.renewRowIds(1, 2);
    EXPECT_EQ(g.rowsRenewed(), renewals + 1);
    for (int r : {row2, 1, 2}) {
        // Neither the cleared row nor the renewed rows may reuse any identity seen before, and
        // none may be 0.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), g.rowId(r)), 0) << "row " << r;
        EXPECT_NE(g.rowId(r), 0u);
    }
}

TEST(StringGrid, CopyKeepsDataButNotObservers)
{
    StringGrid g(3, 3);
    CountingObserver o;
    g.addObserver(&o);
    g.setCell(1, 1, u"x"_qs);
    // o.cells stays 1 after the copy's write, which shows the copy did not take the original's
    // observer.
    StringGrid copy(g);
    copy.setCell(1, 1, u"y"_qs);
    EXPECT_EQ(g.cell(1, 1), u"x");
    EXPECT_EQ(o.cells, 1);
    g.removeObserver(&o);
}

// A copy shares its rows' cells with the grid until a write: every kind of write, on either side,
// leaves the other side as it was.
TEST(StringGrid, WritesOnACopyLeaveTheOriginal)
{
    const QStringList row{u"1"_qs, u"alpha"_qs, u"beta"_qs, u"gamma"_qs};
    // Covers each kind of write: longer, shorter and empty text, a column past the row's end,
    // shifting cells, cutting columns, clearing, a whole-row rewrite and appending.
    const std::vector<std::function<void(StringGrid&)>> writes{
        [](StringGrid& g) { g.setCell(2, 1, u"a much longer text than before"_qs); },
        [](StringGrid& g) { g.setCell(2, 1, u"b"_qs); },
        [](StringGrid& g) { g.setCell(3, 1, QString()); },
        [](StringGrid& g) { g.setCell(5, 1, u"far"_qs); },
        [](StringGrid& g) { g.insertCell(1, 1); },
        [](StringGrid& g) { g.removeCell(1, 2); },
        [](StringGrid& g) { g.setColCount(2); },
        [](StringGrid& g) { g.clearRow(1); },
        [](StringGrid& g) { g.setRowData(1, u"1xy"_qs, {1, 2, 3, 99}); },
        [](StringGrid& g) { g.appendToCell(2, 1, u"ж"_qs); },
        [](StringGrid& g) { g.appendToCell(5, 1, u"far"_qs); },
    };
    // Each write runs once on a copy, leaving the original intact, and once on the original while
    // another copy exists, leaving that copy intact; both results must agree.
    for (std::size_t k = 0; k < writes.size(); ++k) {
        SCOPED_TRACE(k);
        StringGrid original(6, 2);
        original.setRowCells(1, row);
        StringGrid copy(original);
        writes[k](copy);
        EXPECT_EQ(original.rowCells(1), row);
        StringGrid other(original);
        writes[k](original);
        EXPECT_EQ(other.rowCells(1), row);
        EXPECT_EQ(original.rowCells(1), copy.rowCells(1));
    }
    // Ends past the text stop at its end.
    StringGrid g(6, 2);
    // Read as end offsets, 1, 2 and 3 give "1", "x" and "y"; 99 is clipped to the text length 3,
    // so the fourth cell is empty and rowCells leaves it out.
    g.setRowData(1, u"1xy"_qs, {1, 2, 3, 99});
    EXPECT_EQ(g.rowCells(1), (QStringList{u"1"_qs, u"x"_qs, u"y"_qs}));
}

// A write that makes a row shorter, into a row the undo copy shares, copies only what the row keeps,
// in whatever form the row and the new text need; the copy keeps its cells.
TEST(StringGrid, AShorterWriteIntoASharedRowCopiesOnlyWhatStays)
{
    struct Case {
        const char* name;
        QStringList row;
        int col;
        QString text;
    };
    // Two Mi characters, beyond the limit set below, so copying the giant cell would be a refused
    // allocation; in every case the written cell is the giant one, so what the row keeps is small.
    const QString big = u"g"_qs.repeated(2 << 20);
    const Case cases[] = {
        {"a giant cell cleared", {u"1"_qs, big, u"beta"_qs}, 1, QString()},
        {"a giant last cell cleared", {u"1"_qs, u"alpha"_qs, big}, 2, QString()},
        {"Cyrillic into an ASCII row", {u"1"_qs, big, u"beta"_qs}, 1, u"ж"_qs},
        {"Cyrillic into a Latin-1 row", {u"1"_qs, big + u"é"_qs, u"café"_qs}, 1, u"ж"_qs},
        {"a pair into a Cyrillic row", {u"1"_qs, u"цена"_qs.repeated(1 << 19), u"бета"_qs}, 1, u"😀"_qs},
        {"into a wide row", {u"1"_qs, u"😀"_qs.repeated(1 << 19), u"beta"_qs}, 1, u"x"_qs},
    };
    for (const Case& c : cases) {
        StringGrid g(4, 2);
        g.setRowCells(1, c.row);
        const StringGrid undo(g);
        failAllocationsOver(1 << 20);
        g.setCell(c.col, 1, c.text);
        EXPECT_EQ(refusedLargeAllocations(), 0) << c.name;
        failAllocationsOver(0);
        QStringList expected = c.row;
        expected[c.col] = c.text;
        // rowCells trims trailing empty cells, so clearing the last cell in the second case leaves
        // two entries expected.
        while (!expected.isEmpty() && expected.last().isEmpty())
            expected.removeLast();
        EXPECT_EQ(g.rowCells(1), expected) << c.name;
        // The undo copy was taken before the write and must still hold the giant text.
        EXPECT_EQ(undo.rowCells(1), c.row) << c.name;
    }
}

// Text added at the end of a cell, in whatever form the row holds its text and the added text needs:
// the cells before and after it keep theirs.
TEST(StringGrid, AppendingToACellKeepsTheRestOfTheRow)
{
    struct Case {
        const char* name;
        QStringList row;
        int col;
        QString added;
    };
    const Case cases[] = {
        {"ASCII to a middle cell", {u"1"_qs, u"alpha"_qs, u"beta"_qs}, 1, u"x"_qs},
        {"Latin-1 to an ASCII row", {u"1"_qs, u"alpha"_qs, u"beta"_qs}, 1, u"é"_qs},
        {"Cyrillic to an ASCII row", {u"1"_qs, u"alpha"_qs, u"beta"_qs}, 1, u"ж"_qs},
        {"Cyrillic to a Latin-1 row", {u"1"_qs, u"café"_qs, u"beta"_qs}, 1, u"ж"_qs},
        {"a pair to a Cyrillic row", {u"1"_qs, u"цена"_qs, u"бета"_qs}, 1, u"😀"_qs},
        {"to the last cell", {u"1"_qs, u"alpha"_qs, u"beta"_qs}, 2, u"!"_qs},
        {"past the last cell", {u"1"_qs, u"alpha"_qs}, 4, u"far"_qs},
        {"to an empty row", {}, 2, u"x"_qs},
    };
    for (const Case& c : cases) {
        StringGrid g(6, 2);
        g.setRowCells(1, c.row);
        CountingObserver o;
        g.addObserver(&o);
        g.appendToCell(c.col, 1, c.added);
        QStringList expected = c.row;
        // Writing past the row's end pads with empty cells: column 4 of a two-cell row needs three
        // of them.
        while (expected.size() <= c.col)
            expected << QString();
        expected[c.col] += c.added;
        EXPECT_EQ(g.rowCells(1), expected) << c.name;
        // Exactly one cell notice per append, padding included.
        EXPECT_EQ(o.cells, 1) << c.name;
        g.removeObserver(&o);
    }

    // Key after key: the row grows with room to spare and every key lands.
    StringGrid g(4, 2);
    g.setRowCells(1, {u"1"_qs, u"a"_qs, u"b"_qs});
    // A thousand single-character appends to the same cell check that the row's repeated growth
    // keeps every character.
    for (int k = 0; k < 1000; ++k)
        g.appendToCell(1, 1, u"x"_qs);
    EXPECT_EQ(g.rowCells(1), (QStringList{u"1"_qs, u"a"_qs + u"x"_qs.repeated(1000), u"b"_qs}));
}

// A wide row filled one cell at a time, from either end, holds every cell.
TEST(StringGrid, WideRowFilledCellByCell)
{
    constexpr int kColumns = 20000;
    StringGrid g(kColumns, 2);
    for (int c = 1; c < kColumns; ++c)
        g.setCell(c, 1, QString::number(c));
    // Fills row 0 downward every seventh column: 19999, 19992 and so on.
    for (int c = kColumns - 1; c >= 1; c -= 7)
        g.setCell(c, 0, QString::number(c));
    // Steps of 997 sample 21 columns, from 1 to 19941.
    for (int c = 1; c < kColumns; c += 997) {
        EXPECT_EQ(g.cell(c, 1), QString::number(c));
        // A column is filled in row 0 only when its distance from 19999 is a multiple of 7; column
        // 1 is 19998 away, so it stays empty.
        EXPECT_EQ(g.cell(c, 0), (c - (kColumns - 1)) % 7 == 0 ? QString::number(c) : QString());
    }
    EXPECT_EQ(g.lastFilledColumn(1), kColumns - 1);
}

TEST(StringGrid, BulkUpdateNotifiesOnceAtTheEnd)
{
    StringGrid g(3, 3);
    CountingObserver o;
    g.addObserver(&o);
    {
        GridUpdate outer(g);
        // Nested updates: only the end of the outermost one notifies, so no notice arrives inside
        // and the cell write yields no per-cell notice afterwards.
        GridUpdate inner(g);
        g.setCell(1, 1, u"a"_qs);
        g.setRowCount(10);
        EXPECT_EQ(o.changes, 0);
    }
    EXPECT_EQ(o.cells, 0);
    EXPECT_EQ(o.changes, 1);
    g.removeObserver(&o);
}

// The change count moves with every change that may leave a row or column number naming another row
// or column, and stays for cells written where they are (one on its own or many in a bulk update), the
// selection, the frozen rows and empty rows or columns added after the last ones.
TEST(StringGrid, ChangeCount)
{
    struct Case {
        const char* name;
        std::function<void(StringGrid&)> change;
        // Counted means changeCount differs after the change.
        bool counted;
    };
    const Case cases[] = {
        {"one cell", [](StringGrid& g) { g.setCell(1, 1, u"x"_qs); }, false},
        {"selection", [](StringGrid& g) { g.setSelection({1, 1, 2, 2}); }, false},
        {"frozen rows", [](StringGrid& g) { g.setFixedRows(2); }, false},
        {"nothing in a bulk update", [](StringGrid& g) { GridUpdate update(g); }, false},
        {"cells of several rows in a bulk update (a paste)",
         [](StringGrid& g) {
             GridUpdate update(g);
             g.setCell(1, 1, u"x"_qs);
             g.setCell(2, 3, u"y"_qs);
         },
         false},
        {"cells written as text moved between columns",
         [](StringGrid& g) {
             GridUpdate update(g);
             g.setCell(2, 1, g.cell(1, 1));
             g.setCell(1, 1, QString());
             // Only this call marks the moved text, so this case counts where the plain paste
             // above does not.
             g.markCellsMoved();
         },
         true},
        {"a cell removed from a row", [](StringGrid& g) { g.removeCell(1, 1); }, true},
        {"rows removed", [](StringGrid& g) { g.removeRows(1, 1); }, true},
        {"rows inserted", [](StringGrid& g) { g.insertRows(1, 1); }, true},
        {"row moved", [](StringGrid& g) { g.moveRow(1, 2); }, true},
        {"rows reordered", [](StringGrid& g) { g.reorderRows(1, {3, 2, 1}); }, true},
        {"row replaced", [](StringGrid& g) { g.setRowCells(1, {u"1"_qs, u"y"_qs}); }, true},
        {"rows cut off", [](StringGrid& g) { g.setRowCount(2); }, true},
        {"columns cut off", [](StringGrid& g) { g.setColCount(2); }, true},
        {"rows appended", [](StringGrid& g) { g.setRowCount(40); }, false},
        {"columns appended", [](StringGrid& g) { g.setColCount(40); }, false},
        {"rows inserted after the last", [](StringGrid& g) { g.insertRows(4, 3); }, false},
        {"both appended in a bulk update", [](StringGrid& g) { g.setSize(6, 6); }, false},
        {"rows appended and filled in a bulk update",
         [](StringGrid& g) {
             GridUpdate update(g);
             g.setRowCount(6);
             g.setCell(1, 5, u"x"_qs);
         },
         false},
        {"rows appended after a row removed",
         [](StringGrid& g) {
             GridUpdate update(g);
             g.removeRows(1, 1);
             // The removal alone makes this counted, although the later growth would not be.
             g.setRowCount(6);
         },
         true},
        {"copied over", [](StringGrid& g) { g = StringGrid(4, 4); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh 4×4 grid with rows 1 to 3 numbered in column 1.
        StringGrid g(4, 4);
        for (int row = 1; row < 4; ++row)
            g.setCell(1, row, QString::number(row));
        const std::uint64_t before = g.changeCount();
        c.change(g);
        EXPECT_EQ(g.changeCount() != before, c.counted) << c.name;
    }
}

TEST(StringGrid, SelectionFromAnchorAndCurrentCell)
{
    StringGrid g(10, 10);
    EXPECT_TRUE(g.selection().isEmpty());
    g.setCurrentCell(5, 6);
    // The extending call keeps the anchor at (5,6), so the selection spans both corners with the
    // smaller coordinates first.
    g.setCurrentCell(2, 3, true);
    EXPECT_EQ(g.selection(), (GridRect{2, 3, 5, 6}));
    // Setting a selection puts the current cell at its far corner and the anchor at its near one.
    g.setSelection({1, 1, 4, 4});
    EXPECT_EQ(g.col(), 4);
    EXPECT_EQ(g.anchorRow(), 1);
}

TEST(StringGrid, MoveColumnAndRow)
{
    StringGrid g(4, 3);
    g.setRowCells(1, {u"1"_qs, u"a"_qs, u"b"_qs, u"c"_qs});
    // "a" moves to column 3 and "b" and "c" shift left to fill its place.
    g.moveColumn(1, 3);
    EXPECT_EQ(g.rowCells(1), (QStringList{u"1"_qs, u"b"_qs, u"c"_qs, u"a"_qs}));
    g.setRowCells(2, {u"2"_qs, u"x"_qs});
    // Row 2 moves up to 1 and the old row 1 shifts down to 2, so its "a" is now read at (3,2).
    g.moveRow(2, 1);
    EXPECT_EQ(g.cell(1, 1), u"x");
    EXPECT_EQ(g.cell(3, 2), u"a");
}

}  // namespace
