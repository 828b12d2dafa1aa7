/*
 * Tests CharacteristicsHelper on a workbook sheet. Opening a key column from the sheet's current
 * cell lists every row with its count of empty characteristic cells, and lists the open row's
 * empty characteristics as "column | heading" entries. Page values, undo, and row copy and paste
 * then write into that row, and RecordingHost collects the messages the helper shows. Each test
 * first calls openKeyColumn, because loads, writes and copies are refused when no key column is
 * set, the sheet is closed or another sheet is active, or rows have moved since the list was
 * built.
 */
#include "web/characteristics_helper.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Message expected when the helper is asked to load a row while a sheet other than its key
// column's is active.
const QString kWrongSheet = QStringLiteral(
    "Перейдите к той таблице, для которой был задан ключевой столбец. Либо снова задайте ключевой столбец для "
    "нужной таблицы!");

// A sheet of products: key column 1, characteristic columns 2..4 ("Вес", "Цвет", "Размер").
class HelperTest : public ::testing::Test {
protected:
    // setCell takes the column first, then the row: the header sits in row 1, products in rows 2
    // to 5, and their keys in column 1.
    HelperTest()
    {
        StringGrid& g = grid();
        g.setSize(6, 8);
        const QStringList rows[] = {
            {"Товар", "Вес", "Цвет", "Размер"}, {"Чайник", "1 кг", "", ""}, {"", "  ", "", ""},
            {"Утюг", "2 кг", "белый", "M"},     {"Фен", "", "красный", ""},
        };
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g.setCell(c + 1, r + 1, rows[r][c]);
        // Characteristics start at column 2, so the lists below cover columns 2 to 4 and leave the
        // key column out.
        helper.firstColumn = 2;
    }
    StringGrid& grid() { return *model.grid(sheet); }
    // Makes column 1 of the given row current, checks that the helper takes this sheet, then loads
    // the row with the list rebuilt. An ASSERT in a void helper only returns from it, so the test
    // body still runs after a failure.
    void openKeyColumn(int row = 2)
    {
        grid().setCurrentCell(1, row);
        ASSERT_EQ(helper.takeActiveSheet(), &grid());
        ASSERT_TRUE(helper.LoadRowToF58(row, 1, true, false));
    }
    // Empty-cell count of each listed row, in list order.
    QVector<int> counts() const
    {
        QVector<int> result;
        for (const HelperRowInfo& info : helper.t_F58LB2VisualData)
            result << info.count;
        return result;
    }

    RecordingHost host;
    Sheets model;
    int sheet = model.CreateBlankSheet();
    CharacteristicsHelper helper{model};
};

TEST_F(HelperTest, KeyColumnListsRowsAndEmptyCharacteristics)
{
    openKeyColumn();
    // Keys of the listed rows in row order; the blank key of row 3 is shown as "N/A".
    EXPECT_EQ(helper.rowKeys, (QStringList{"Чайник", "N/A", "Утюг", "Фен"}));
    // Blanks-only cells count as empty.
    EXPECT_EQ(counts(), (QVector<int>{2, 3, 0, 2}));
    // Only the opened row's empty characteristics are offered, each written as its column number
    // and heading.
    EXPECT_EQ(helper.characteristics, (QStringList{"3 | Цвет", "4 | Размер"}));
    EXPECT_EQ(helper.t_F58LB2VisualData[0].state, HelperRowInfo::Visited);
    EXPECT_EQ(helper.t_F58KeyColumn, 1);
    EXPECT_EQ(helper.sheetIndex(), sheet);
}

TEST_F(HelperTest, KeyColumnNeedsACurrentCell)
{
    // With no current cell there is no key column to take, so the helper returns null and shows
    // one message.
    grid().setCurrentCell(0, 0);
    EXPECT_EQ(helper.takeActiveSheet(), nullptr);
    EXPECT_EQ(host.messages, QStringList{"Сначала выделите в таблице ключевой столбец."});
}

TEST_F(HelperTest, ClosedOrOtherSheetIsNeverWritten)
{
    openKeyColumn();
    const int other = model.CreateBlankSheet();
    // After a new sheet is created the load is refused with the wrong-sheet message, the write
    // reports column 0 and the new sheet's cell stays empty.
    EXPECT_FALSE(helper.LoadRowToF58(3, 1, false, false));
    EXPECT_EQ(host.messages, QStringList{kWrongSheet});
    EXPECT_EQ(helper.writePageValue(QStringLiteral("x"), 0).column, 0);
    EXPECT_TRUE(model.grid(other)->cell(3, 2).isEmpty());
    // Closing the helper's tab leaves it without a sheet, even when the tab positions move.
    ASSERT_TRUE(model.PageControl1Change(model.tabOfSheet(sheet)));
    // Once this succeeds, the helper has no grid and CheckIsCurrentF58SGOpen fails, so the write
    // again reports column 0.
    ASSERT_TRUE(model.ToolButton10Click());
    EXPECT_EQ(helper.grid(), nullptr);
    EXPECT_FALSE(helper.CheckIsCurrentF58SGOpen(true));
    EXPECT_EQ(helper.writePageValue(QStringLiteral("x"), 0).column, 0);
}

TEST_F(HelperTest, PageValueFillsTheCharacteristicAndSelectsTheNext)
{
    openKeyColumn();
    // The snapshot is taken first so the test can see the write clear the HasSnapShot flag.
    model.MakeSGSnapShot(grid(), model.twin(sheet), sheet);
    // Entry 0 is "3 | Цвет": the payload is trimmed and written to column 3 of row 2, and the memo
    // joins the heading and the value with a blank line.
    const PageValueWrite write = helper.writePageValue(QStringLiteral("  синий "), 0);
    EXPECT_EQ(write.column, 3);
    EXPECT_EQ(write.memo, QStringLiteral("Цвет\r\n\r\nсиний"));
    // The written entry is removed, so index 0 now holds "4 | Размер" and stays selected.
    EXPECT_EQ(write.nextSelection, 0);
    EXPECT_EQ(grid().cell(3, 2), QStringLiteral("синий"));
    EXPECT_EQ(model.data(sheet).HasChanges, u"1");
    EXPECT_EQ(model.data(sheet).HasSnapShot, u"0");
    // The row becomes Pasted and its empty count drops from 2 to 1.
    EXPECT_EQ(helper.t_F58LB2VisualData[0].state, HelperRowInfo::Pasted);
    EXPECT_EQ(helper.t_F58LB2VisualData[0].count, 1);
    EXPECT_EQ(helper.characteristics, QStringList{"4 | Размер"});
    EXPECT_TRUE(helper.canUndo);

    // The last entry: nothing remains to select.
    EXPECT_EQ(helper.writePageValue(QStringLiteral("L"), 0).nextSelection, -1);
    // Empty payloads and missing entries are dropped.
    EXPECT_EQ(helper.writePageValue(QStringLiteral("  "), 0).column, 0);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(HelperTest, LastEntryWriteSelectsTheFirstRemaining)
{
    openKeyColumn();
    // Entry 1 is the last of two, so after the write the only remaining entry, "3 | Цвет", is
    // selected at 0.
    EXPECT_EQ(helper.writePageValue(QStringLiteral("M"), 1).nextSelection, 0);
}

TEST_F(HelperTest, UndoPutsTheEntryBack)
{
    openKeyColumn();
    helper.writePageValue(QStringLiteral("M"), 1);
    // Undo clears the written cell, puts "4 | Размер" back and returns its index 1; the second
    // call returns -1 because no paste is left.
    EXPECT_EQ(helper.undoLastPaste(), 1);
    EXPECT_EQ(grid().cell(4, 2), QString());
    EXPECT_EQ(helper.characteristics, (QStringList{"3 | Цвет", "4 | Размер"}));
    EXPECT_EQ(helper.t_F58LB2VisualData[0].count, 2);
    EXPECT_EQ(helper.undoLastPaste(), -1);
}

TEST_F(HelperTest, RowOutsideTheListIsStillWritten)
{
    openKeyColumn();
    // Row 7 is blank and not among the listed rows, yet it loads; its first empty characteristic
    // is column 2, so "x" lands at (2, 7).
    ASSERT_TRUE(helper.LoadRowToF58(7, 1, false, false));
    EXPECT_EQ(helper.writePageValue(QStringLiteral("x"), 0).column, 2);
    EXPECT_EQ(grid().cell(2, 7), QStringLiteral("x"));
}

// One case: the empty counts of the listed rows, the current index, the index expected back and
// the messages expected.
struct PreferedCase {
    QVector<int> counts;
    int current;
    int expected;
    QStringList messages;
};

TEST_F(HelperTest, MostPreferedRow)
{
    // In the first two cases the result is the row other than the current one with the most empty
    // cells: index 3 from current 1, and index 1 from current 3. When no other row has an empty
    // cell, a message is shown and index 1 comes back. With a single row a second message follows
    // and -1 is returned. An empty list gives -1 with its own message.
    const PreferedCase cases[] = {
        {{1, 3, 0, 3}, 1, 3, {}},
        {{1, 3, 0, 2}, 3, 1, {}},
        {{5, 0, 0}, 0, 1, {"Все характеристики заполнены. Ура!"}},
        {{4}, 0, -1, {"Все характеристики заполнены. Ура!", "Ошибка"}},
        {{}, 0, -1, {"Список пуст!"}},
    };
    for (const PreferedCase& c : cases) {
        host.messages.clear();
        // Each case rebuilds the row list by hand, with state 0 and the case's count.
        helper.t_F58LB2VisualData.clear();
        for (int count : c.counts)
            helper.t_F58LB2VisualData.append({0, count});
        EXPECT_EQ(helper.mostPreferedRowItem(c.current), c.expected);
        EXPECT_EQ(host.messages, c.messages);
    }
}

TEST_F(HelperTest, PageSearchWalksThroughTheWords)
{
    openKeyColumn();
    const QString page = QStringLiteral("Характеристики: Объём чаши 1,7 л; максимальная мощность 2200 Вт");
    // The whole-name search drops the "3 | " prefix and lowercases the heading.
    PageSearch whole = helper.WBSearch(QStringLiteral("3 | Мощность"), true, 0, page);
    EXPECT_EQ(whole.find, QStringLiteral("мощность"));

    const QString name = QStringLiteral("Объем чаши мощностный");
    // With the mixed name, the memo keeps the lowercased name, and the calls that follow step
    // through its words, each cut back to the part found on the page.
    const PageSearch first = helper.WBSearch(name, false, 1, page);
    EXPECT_EQ(first.find, QStringLiteral("мощност"));
    EXPECT_EQ(first.memo, name.toLower());
    QStringList finds;
    for (int click = 0; click < 4; ++click)
        finds << helper.WBSearch(name, false, 1, page).find;
    // "объем" is written with "ё" on the page: only "объ" is found.
    EXPECT_EQ(finds, (QStringList{"объ", "чаши", "мощност", "мощност"}));
}

TEST(CharacteristicSearchWords, LettersAndAFinalDigit)
{
    // Letters are lowercased, "Ё" becomes "е" and words split at punctuation; a digit that ends a
    // word is kept, while a lone digit is dropped.
    EXPECT_EQ(characteristicSearchWords(QStringLiteral("Ёмкость, USB2")), (QStringList{"емкость", "usb2"}));
    EXPECT_EQ(characteristicSearchWords(QStringLiteral("Размер 2")), QStringList{"размер"});
}

TEST_F(HelperTest, RowCopyAndPasteKeepColumnsAndFilledCells)
{
    openKeyColumn();
    // copyRow joins columns 2 to 4 with "[CSVCS]" and drops trailing empty cells; row 1, the
    // blank-key row, has only empty cells, so it copies to an empty string.
    const QString copied = helper.copyRow(3);  // "Фен": "", "красный"
    EXPECT_EQ(copied, QStringLiteral("[CSVCS]красный"));
    EXPECT_EQ(helper.copyRow(1), QString());
    // Paste fills only empty cells: "1 кг" stays, while the colour and size are written, so 2 is
    // returned.
    EXPECT_EQ(helper.pasteRow(0, QStringLiteral("5 кг[CSVCS]красный[CSVCS]XL")), 2);
    EXPECT_EQ(grid().cell(2, 2), QStringLiteral("1 кг"));
    EXPECT_EQ(grid().cell(3, 2), QStringLiteral("красный"));
    EXPECT_EQ(grid().cell(4, 2), QStringLiteral("XL"));
    EXPECT_EQ(model.data(sheet).HasChanges, u"1");
    // After the paste the snapshot flag is set and the twin still holds the empty size cell from
    // before the write.
    EXPECT_EQ(model.data(sheet).HasSnapShot, u"1");
    EXPECT_EQ(model.twin(sheet)->cell(4, 2), QString());
}

// The row list and the open row name rows by number: once the rows moved, nothing is written, copied
// or opened by them until the key column is set again; a single edit or the helper's own paste keeps them.
TEST_F(HelperTest, RowsMovedSinceTheListAreRefused)
{
    openKeyColumn();
    grid().setCell(2, 5, QStringLiteral("300 г"));  // one cell edited: no row moved
    EXPECT_EQ(helper.pasteRow(3, QStringLiteral("[CSVCS]синий")), 0);  // "Фен" has its colour
    // Чайник's colour is empty, so exactly one cell is filled.
    EXPECT_EQ(helper.pasteRow(0, QStringLiteral("[CSVCS]синий")), 1);
    EXPECT_EQ(helper.copyRow(0), QStringLiteral("1 кг[CSVCS]синий"));
    EXPECT_TRUE(host.messages.isEmpty());

    ASSERT_TRUE(grid().reorderRows(2, {5, 4, 3, 2}));  // a sort: "Фен" is row 2 now
    EXPECT_EQ(helper.writePageValue(QStringLiteral("M"), 0).column, 0);
    EXPECT_EQ(helper.pasteRow(0, QStringLiteral("[CSVCS][CSVCS]XL")), 0);
    EXPECT_EQ(helper.copyRow(0), QString());
    EXPECT_FALSE(helper.LoadRowToF58(3, 1, false, false));
    // Each of the four refused calls shows kHelperRowsChanged once, and row 2 keeps Фен's cells
    // untouched.
    EXPECT_EQ(host.messages, QStringList(4, kHelperRowsChanged));
    EXPECT_EQ(grid().rowCells(2), (QStringList{"5", "Фен", "300 г", "красный"}));

    // Reopening rebuilds the list in the new order; Фен, now first, offers only its size, column
    // 4.
    openKeyColumn();
    EXPECT_EQ(helper.rowKeys, (QStringList{"Фен", "Утюг", "N/A", "Чайник"}));
    EXPECT_EQ(helper.writePageValue(QStringLiteral("M"), 0).column, 4);
    EXPECT_EQ(grid().cell(4, 2), QStringLiteral("M"));
}

}  // namespace
}  // namespace korvel
