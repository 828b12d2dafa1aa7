/*
 * Tests runTableRebuild on the active sheet for three rebuild kinds. PairsToColumns turns
 * name/value column pairs into one column per name. ColumnsToPairs turns each column into a
 * name/value pair. NamesIntoCells writes each header name into its cells. The fixture's run sets
 * the kind, start column and separator and records every gauge value. The checks cover how names
 * and values are gathered, the grid widening with numbers in row 0, undo through
 * ToolButton14Click, the mark, and a stop that leaves later rows untouched.
 */
#include "tablefuncs/table_rebuild.h"
#include "workbook/grid_primitives.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class TableRebuild : public ActiveSheetTest {
protected:
    // startColumn defaults to 2, so column 1 (the ids) is never rebuilt. Each reported percent is
    // appended to gauge.
    RebuildResult run(RebuildKind kind, int startColumn = 2)
    {
        RebuildSettings s;
        s.kind = kind;
        s.startColumn = startColumn;
        s.separator = separator;
        return runTableRebuild(model, s, stop, [this](int p) { gauge.push_back(p); });
    }
    QString separator = u"="_qs;
    std::vector<int> gauge;
};

TEST_F(TableRebuild, PairsToColumnsCollectsNamesInTheOrderMet)
{
    setRow(1, {u"id"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs});
    setRow(2, {u"1"_qs, u"Color"_qs, u" red "_qs, u"Size"_qs, u"XL"_qs});
    setRow(3, {u"2"_qs, u"Size"_qs, u"L"_qs, u"color"_qs, u"blue"_qs, u"Color"_qs, u"Blue"_qs});
    setRow(4, {u"3"_qs, u"Weight"_qs, u""_qs, u"Size"_qs, u"S"_qs, u"size"_qs, u"M"_qs});
    const int colCount = grid().colCount();

    // Pairs start at column 2. Names are collected in the order first met, ignoring case ("color"
    // joins Color), and become the header. Values are trimmed, and two values for one name are
    // joined with a comma, as in "S,M".
    const RebuildResult r = run(RebuildKind::PairsToColumns);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(row(1, 1, 7), (QStringList{u"id"_qs, u"Color"_qs, u"Size"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(row(2, 1, 7), (QStringList{u"1"_qs, u"red"_qs, u"XL"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    // The case variant of a value is dropped; a name whose value is empty goes with its pair.
    EXPECT_EQ(row(3, 1, 7), (QStringList{u"2"_qs, u"blue"_qs, u"L"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(row(4, 1, 7), (QStringList{u"3"_qs, u""_qs, u"S,M"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    // The grid widens by two columns, and the new last column gets its number in row 0.
    EXPECT_EQ(grid().colCount(), colCount + 2);
    EXPECT_EQ(grid().cell(colCount + 1, 0), QString::number(colCount + 1));
    EXPECT_TRUE(marked());
    EXPECT_EQ(gauge.back(), 100);

    // The button puts the sheet back as it was before the rebuild, so row 3 shows its original
    // pairs.
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(row(3, 1, 7), (QStringList{u"2"_qs, u"Size"_qs, u"L"_qs, u"color"_qs, u"blue"_qs, u"Color"_qs,
                                         u"Blue"_qs}));
}

TEST_F(TableRebuild, PairsBeyondTheLastHeaderCellAreNotRead)
{
    setRow(1, {u"id"_qs, u"a"_qs, u"b"_qs, u"c"_qs});  // pairs (2,3) only: the pair at 4 reaches past it
    setRow(2, {u"1"_qs, u"Color"_qs, u"red"_qs, u"Size"_qs, u"XL"_qs});
    // Only Color is moved into column 2. Column 3 is cleared, and the unread pair stays where it
    // was.
    run(RebuildKind::PairsToColumns);
    EXPECT_EQ(row(1, 2, 5), (QStringList{u"Color"_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(row(2, 2, 5), (QStringList{u"red"_qs, u""_qs, u"Size"_qs, u"XL"_qs}));
}

TEST_F(TableRebuild, ColumnsToPairsKeepsTheSourceOrder)
{
    setRow(1, {u"id"_qs, u"Color"_qs, u"Size"_qs, u"Weight"_qs});
    setRow(2, {u"1"_qs, u"red"_qs, u""_qs, u"2 kg"_qs});
    setRow(3, {u"2"_qs, u""_qs, u"L"_qs});
    // Each column from startColumn on becomes one name/value pair in the same order. An empty
    // value leaves its pair blank but keeps its place, so Weight stays third in row 2.
    const RebuildResult r = run(RebuildKind::ColumnsToPairs);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(row(1, 2, 7), (QStringList{u"Имя характеристики"_qs, u"Значение характеристики"_qs,
                                         u"Имя характеристики"_qs, u"Значение характеристики"_qs,
                                         u"Имя характеристики"_qs, u"Значение характеристики"_qs}));
    EXPECT_EQ(row(2, 2, 7), (QStringList{u"Color"_qs, u"red"_qs, u""_qs, u""_qs, u"Weight"_qs, u"2 kg"_qs}));
    EXPECT_EQ(row(3, 2, 7), (QStringList{u""_qs, u""_qs, u"Size"_qs, u"L"_qs, u""_qs, u""_qs}));
    EXPECT_TRUE(marked());
}

TEST_F(TableRebuild, ColumnsToPairsWidensTheGrid)
{
    grid().setColCount(4);
    setRow(1, {u"id"_qs, u"Color"_qs, u"Size"_qs});
    setRow(2, {u"1"_qs, u"red"_qs, u"L"_qs});
    run(RebuildKind::ColumnsToPairs);
    // Two data columns need pair columns 2 to 5, so a four-column grid (0 to 3) grows to six, and
    // the new column 5 is numbered in row 0.
    EXPECT_EQ(grid().colCount(), 6);
    EXPECT_EQ(row(2, 1, 5), (QStringList{u"1"_qs, u"Color"_qs, u"red"_qs, u"Size"_qs, u"L"_qs}));
    EXPECT_EQ(grid().cell(5, 0), u"5");
}

TEST_F(TableRebuild, NamesIntoCells)
{
    setRow(1, {u"id"_qs, u" Color "_qs, u"Size"_qs, u""_qs});
    setRow(2, {u"1"_qs, u"red"_qs, u"  "_qs, u"x"_qs});
    run(RebuildKind::NamesIntoCells);
    EXPECT_EQ(row(1, 1, 4), (QStringList{u"id"_qs, u" Color "_qs, u"Size"_qs, u""_qs}));
    // The header stays as it is. The trimmed name, the separator and the value are written
    // together, while blank-only values and columns with an empty header are left untouched.
    EXPECT_EQ(row(2, 1, 4), (QStringList{u"1"_qs, u"Color=red"_qs, u"  "_qs, u"x"_qs}));

    separator = u"{br}"_qs;
    setRow(2, {u"1"_qs, u"red"_qs});
    run(RebuildKind::NamesIntoCells);
    // "{br}" as separator is written as CRLF between name and value.
    EXPECT_EQ(grid().cell(2, 2), u"Color\r\nred");
}

TEST_F(TableRebuild, NothingToRebuildLeavesTheSheetUnmarked)
{
    setRow(1, {u"id"_qs, u"Color"_qs});
    setRow(2, {u"1"_qs});
    run(RebuildKind::NamesIntoCells);
    EXPECT_FALSE(marked());
    // The snapshot is taken before any work is done, but the sheet is marked only when a cell
    // changes.
    EXPECT_TRUE(snapshotTaken());
}

TEST_F(TableRebuild, AStopKeepsTheRestAndTheHeader)
{
    setRow(1, {u"id"_qs, u"a"_qs, u"b"_qs});
    setRow(2, {u"1"_qs, u"Color"_qs, u"red"_qs});
    setRow(3, {u"2"_qs, u"Size"_qs, u"L"_qs});
    t_MainGaugeStop = false;  // whatever an earlier test of this process left
    host.stopAfterPumps = 2;
    // The window's stop button is pressed while the second row's events run.
    const RebuildResult r = [&] {
        RebuildSettings s;
        s.kind = RebuildKind::PairsToColumns;
        // The stop flag is passed by reference, so setting it from the host's pump is seen by the
        // running rebuild.
        return runTableRebuild(model, s, t_MainGaugeStop, {});
    }();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(row(1, 2, 3), (QStringList{u"a"_qs, u"b"_qs}));
    // Row 2 was rebuilt before the stop, row 3 keeps its pair, and the header is not rewritten.
    EXPECT_EQ(row(2, 2, 3), (QStringList{u"red"_qs, u""_qs}));
    EXPECT_EQ(row(3, 2, 3), (QStringList{u"Size"_qs, u"L"_qs}));
    // Reset so that later tests in the process do not start stopped.
    t_MainGaugeStop = false;
}

}  // namespace
