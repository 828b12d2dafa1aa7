/*
 * Checks how a key-column list resolves into index pairs against a main and an added header, how
 * alignHeaders maps added columns onto the main header and appends what it lacks, and how
 * KeyColumnIndex finds the topmost data row holding a key while cells change.
 */
#include "filetools/key_columns.h"

#include "matrix_support.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Rows = QList<QStringList>;

TEST(KeyColumns, ItemsResolveAgainstBothHeaders)
{
    const StringMatrix main = matrixOf({{u"Код"_qs, u"Артикул"_qs, u"Цена"_qs, u""_qs}, {u"1"_qs}});
    const StringMatrix add = matrixOf({{u"Вес"_qs, u" артикул "_qs, u"Код товара"_qs}, {u"2"_qs}});
    struct Case {
        QString list;
        QList<KeyPair> pairs;
    };
    // Numbers count from 1 and pairs from 0, so "1-1" gives {0, 0}. An N-M item is kept as
    // written, even 7 beyond the added header. A lone number or a name picks a main column, then
    // the added cell that matches it trimmed and without regard to case: "2" is "Артикул", paired
    // with " артикул " at 1. {ENTRY} on either side matches by containment: "код" finds "Код" and
    // "Код товара" at 2.
    const Case cases[] = {
        {u"1-1"_qs, {{0, 0}}},
        {u" 3-7 | 2-1"_qs, {{2, 6}, {1, 0}}},
        {u"2"_qs, {{1, 1}}},
        {u"4"_qs, {}},                          // empty main header cell
        {u"5"_qs, {}},                          // beyond the main header
        {u"артикул{EXACT}"_qs, {{1, 1}}},
        {u"{ENTRY}код"_qs, {{0, 2}}},
        {u"арт{ENTRY}"_qs, {{1, 1}}},
        {u"арт{entry}"_qs, {}},                 // markers count in upper case only
        {u"0|1-0|abc|1-2-3"_qs, {}},
        {u""_qs, {}},
        {u"{EXACT}"_qs, {}},                    // empty name
        {u"2|артикул{EXACT}"_qs, {{1, 1}, {1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveKeyColumns(c.list, main, add), c.pairs) << c.list.toStdString();
    // Names and numbers need rows on both sides; N-M does not.
    EXPECT_TRUE(resolveKeyColumns(u"2"_qs, main, StringMatrix()).isEmpty());
    // An N-M item is resolved even when both matrices are empty.
    EXPECT_EQ(resolveKeyColumns(u"1-2"_qs, StringMatrix(), StringMatrix()), (QList<KeyPair>{{0, 1}}));
}

TEST(KeyColumns, HeaderAlignmentAppendsWhatTheMainHeaderLacks)
{
    StringMatrix main = matrixOf({{u"Артикул"_qs, u"Цена"_qs}, {u"x"_qs}});
    const StringMatrix add = matrixOf({{u"вес"_qs, u"АРТИКУЛ "_qs, u""_qs, u"вес"_qs}});
    const QList<ColumnPair> pairs = alignHeaders(main, add);
    // Pairs read added column to main column: "АРТИКУЛ " meets column 0, while each unmatched cell
    // is appended. The second "вес" gets a new column 4 rather than the column 2 just appended.
    // Data rows are not padded.
    EXPECT_EQ(pairs, (QList<ColumnPair>{{0, 2}, {1, 0}, {2, 3}, {3, 4}}));
    EXPECT_EQ(rowsOf(main), (Rows{{u"Артикул"_qs, u"Цена"_qs, u"вес"_qs, u""_qs, u"вес"_qs}, {u"x"_qs}}));
}

TEST(KeyColumns, IndexFollowsWritesAndFindsTheTopRow)
{
    StringMatrix t = matrixOf({{u"h"_qs}, {u"a"_qs}, {u" B"_qs}, {u"b"_qs}, {u""_qs}});
    KeyColumnIndex index(t, 0);
    // Keys match trimmed and without regard to case, so "A " finds "a" in row 1.
    EXPECT_EQ(index.firstRow(u"A "_qs), 1);
    EXPECT_EQ(index.firstRow(u"b"_qs), 2);
    EXPECT_EQ(index.firstRow(u""_qs), -1);
    EXPECT_EQ(index.firstRow(u"h"_qs), -1);  // the header row is no data row
    // Row 2 changes: the next "b" below is found; the new value is found in row 2.
    t.setCell(2, 0, u"c"_qs);
    index.noteCell(2, t.cell(2, 0));
    EXPECT_EQ(index.firstRow(u"b"_qs), 3);
    EXPECT_EQ(index.firstRow(u"c"_qs), 2);
    t.setCell(3, 0, u"z"_qs);
    // Row 3 changed without noteCell, yet "b" is no longer found, so firstRow checks the live cell
    // and does not rely only on what it noted.
    EXPECT_EQ(index.firstRow(u"b"_qs), -1);
    t.appendEmptyRow();
    t.setCell(5, 0, u"b"_qs);
    index.noteCell(5, t.cell(5, 0));
    EXPECT_EQ(index.firstRow(u"B"_qs), 5);
}

}  // namespace
