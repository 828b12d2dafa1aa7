/*
 * Tests title ranking, shared-word marking, copying a matched added row into the active sheet, and
 * moving header names from an added grid into the sheet. Ranking and marking are called as free
 * functions on plain strings. Copy and header transfer run through the ActiveSheetTest fixture.
 * After each call the tests read the sheet's cells, the recording host's messages and the changed
 * and snapshot flags.
 */
#include "tablefuncs/header_transfer.h"
#include "tablefuncs/manual_matching.h"
#include "workbook/colour_overlay.h"
#include "workbook/list_rows.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Joins each ranked title's line() into one list, so a whole ranking is compared at once; the
// expected texts have the form "shared words|title".
QStringList lines(const std::vector<RankedTitle>& ranked)
{
    QStringList out;
    for (const RankedTitle& r : ranked)
        out << r.line();
    return out;
}

TEST(ManualMatching, RanksBySharedWordsLaterRowsFirstAmongEquals)
{
    const QStringList added = {u"Кружка белая"_qs, u"Кружка 300 мл"_qs, u"Тарелка"_qs};
    // "Кружка 300 мл" shares three words with the query (кружка, 300, мл) and "Кружка белая"
    // shares two; "Тарелка" shares none and has no line.
    EXPECT_EQ(lines(rankTitles(u"Кружка белая 300 мл"_qs, added)),
              (QStringList{u"3|Кружка 300 мл"_qs, u"2|Кружка белая"_qs}));
    const QStringList ties = {u"Кружка А"_qs, u"Тарелка"_qs, u"Кружка Б"_qs, u"Кружка В"_qs};
    // All three mugs share one word, so they come out from the latest title to the earliest, and
    // "Тарелка" is dropped.
    EXPECT_EQ(lines(rankTitles(u"Кружка"_qs, ties)),
              (QStringList{u"1|Кружка В"_qs, u"1|Кружка Б"_qs, u"1|Кружка А"_qs}));
}

TEST(ManualMatching, MarksSharedWordsAsSpelled)
{
    QList<TitleWordMark> words;
    // "Кружка" written with a Latin "K" still pairs; "белая" pairs once only.
    EXPECT_EQ(CountSimilarWords777888(u"кружка белая"_qs, u"Kружка Белая, белая Ёлка"_qs, words), 2);
    // One mark for each word of the second title, in its order and with its own spelling and case;
    // the comma does not become a word.
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words[0].word, u"Kружка"_qs);
    EXPECT_EQ(words[1].word, u"Белая"_qs);
    EXPECT_EQ(words[3].word, u"Ёлка"_qs);
    EXPECT_EQ((QList<bool>{words[0].shared, words[1].shared, words[2].shared, words[3].shared}),
              (QList<bool>{true, true, false, false}));
}

// Main titles in column 1: rows 2, 4 and 5 read "кружка" once case and outer spaces are ignored,
// and only row 4 has column 5 filled. Both added data rows carry "Mug | big".
class ManualCopy : public ActiveSheetTest {
protected:
    void SetUp() override
    {
        setColumn(1, 1, {u"t"_qs, u"Кружка"_qs, u"Тарелка"_qs, u" кружка "_qs, u"Кружка"_qs});
        setColumn(5, 1, {u"h"_qs, u""_qs, u""_qs, u"full"_qs, u""_qs});
        added.setSize(5, 10);
        const QStringList titles = {u"t"_qs, u"Mug | big"_qs, u"Mug | big"_qs};
        const QStringList values = {u"v"_qs, u"first"_qs, u"second"_qs};
        for (int i = 0; i < titles.size(); ++i) {
            added.setCell(1, i + 1, titles[i]);
            added.setCell(2, i + 1, values[i]);
        }
    }
    // The main title is upper-case and the default added title differs in case from the added
    // rows, so both sides must match regardless of case.
    std::optional<QList<int>> copy(const QString& mapping, const QString& addedTitle = u"mug | BIG"_qs)
    {
        ManualCopySettings s;
        s.mapping = mapping;
        return copyMatchedRowIntoSheet(model, ListRows(sheet, grid()), added, s, u"КРУЖКА"_qs, addedTitle);
    }
    StringGrid added;
};

TEST_F(ManualCopy, FillsEveryRowOfTheTitleFromTheFirstAddedRow)
{
    // Mapping "2-5" sends added column 2 into main column 5. Only the first added row's "first" is
    // used. The filled row 4 is listed but keeps "full", with colour 0 there and colour 5 on the
    // written cell.
    const std::optional<QList<int>> rows = copy(u"2-5"_qs);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, (QList<int>{2, 4, 5}));
    EXPECT_EQ(manualCopyResultText(*rows), u"Данные вставлены в строки основной таблицы: 2, 4, 5"_qs);
    EXPECT_EQ(column(5, 2, 5), (QStringList{u"first"_qs, u""_qs, u"full"_qs, u"first"_qs}));
    EXPECT_EQ(overlayColor(model.colors(sheet), 2, 5), 5);
    EXPECT_EQ(overlayColor(model.colors(sheet), 4, 5), 0);
    EXPECT_TRUE(marked());
    EXPECT_TRUE(snapshotTaken());

    // With the "o" suffix a filled cell is overwritten too, so row 4 now takes "first".
    copy(u"2-5o"_qs);
    EXPECT_EQ(grid().cell(5, 4), u"first"_qs);
}

TEST_F(ManualCopy, NoSourceRowCopiesNothing)
{
    // When no added row carries the title, the result is an empty list rather than no value. The
    // text then shows "-" and the sheet is not marked changed.
    const std::optional<QList<int>> rows = copy(u"2-5o"_qs, u"Чашка"_qs);
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->isEmpty());
    EXPECT_EQ(manualCopyResultText(*rows), u"Данные вставлены в строки основной таблицы: -"_qs);
    EXPECT_FALSE(marked());
}

class HeaderTransfer : public ActiveSheetTest {
protected:
    std::optional<QStringList> transfer(const StringGrid& added, int mainStart, int addedStart)
    {
        return transferHeadersIntoSheet(model, ListRows(sheet, grid()), added, mainStart, addedStart);
    }
};

// Added names are in columns 3 and 5, and column 4 is blank, so it is passed over. The names fill
// main columns 4 and 5. Main columns 6 and 7 are emptied in row 1 and in the data row below.
TEST_F(HeaderTransfer, NamesFromTheChosenColumnsAndTheRestEmptied)
{
    setRow(1, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs});
    setRow(2, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs});
    StringGrid added(6, 3);
    added.setCell(3, 1, u"Цвет"_qs);
    added.setCell(4, 1, u"  "_qs);
    added.setCell(5, 1, u"Размер"_qs);
    const std::optional<QStringList> lines = transfer(added, 4, 3);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (QStringList{u"3-4"_qs, u"5-5"_qs}));
    EXPECT_EQ(row(1, 1, 7), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"Цвет"_qs, u"Размер"_qs, u""_qs, u""_qs}));
    EXPECT_EQ(row(2, 1, 7), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_TRUE(marked());
}

// A refused transfer leaves the sheet as it is and takes no snapshot. An added grid with no names
// gets one message, and a start column below 3 on either side gets another.
TEST_F(HeaderTransfer, GrowsTheGridAndRefusesWithoutNamesOrBelowColumnThree)
{
    setRow(1, {u"a"_qs, u"b"_qs, u"c"_qs});
    grid().setColCount(4);
    StringGrid added(6, 3);
    EXPECT_FALSE(transfer(added, 3, 3).has_value());  // no name: nothing emptied
    EXPECT_EQ(grid().cell(3, 1), u"c"_qs);
    EXPECT_EQ(host.messages, QStringList{kHeaderTransferNoNames});
    added.setCell(3, 1, u"x"_qs);
    added.setCell(5, 1, u"y"_qs);
    host.messages.clear();
    EXPECT_FALSE(transfer(added, 2, 3).has_value());
    EXPECT_FALSE(transfer(added, 3, 2).has_value());
    EXPECT_EQ(host.messages, (QStringList{kHeaderTransferFirstColumn, kHeaderTransferFirstColumn}));
    EXPECT_FALSE(snapshotTaken());
    // Names are packed: "y" from added column 5 lands in main column 4, since added column 4 is
    // blank. This widens the grid to five columns, and row 0 of the new column reads "4".
    EXPECT_EQ(*transfer(added, 3, 3), (QStringList{u"3-3"_qs, u"5-4"_qs}));
    EXPECT_EQ(grid().colCount(), 5);
    EXPECT_EQ(grid().cell(4, 0), u"4"_qs);
    EXPECT_EQ(row(1, 1, 4), (QStringList{u"a"_qs, u"b"_qs, u"x"_qs, u"y"_qs}));
}

}  // namespace
