/*
 * Tests the reading of column mappings such as "3-5o" and the merge of an added grid into the
 * active sheet. readColumnMapping turns one line into added and main column numbers with an
 * overwrite flag. mappedColumnMarks flags, on each side, the columns a mapping text names.
 * TableMergeTest writes the main table into the active sheet and the added table into its own
 * StringGrid, then calls mergeIntoActiveSheet, which returns counts of processed, matched and
 * appended rows. The cases cover exact and title keys, kept, overwritten and joined cells,
 * appended rows, highlighting, a held sheet and a stop part-way through.
 */
#include "tablefuncs/column_mapping.h"
#include "tablefuncs/table_merge.h"
#include "workbook/colour_overlay.h"
#include "workbook/host.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// One mapping line and what readColumnMapping must give for it. hasDash says whether any mapping
// comes back at all; the other fields are checked only when one does.
struct MappingCase {
    QString line;
    bool hasDash;
    int added;
    int main;
    bool overwrite;
};

TEST(ColumnMapping, ReadsLines)
{
    // Any line with a dash yields a mapping, even if its numbers are not usable. When either side
    // fails to parse, both numbers come back 0, so "a-3" gives 0-0 and not 0-3. The text after the
    // first dash keeps its sign, so "3--5" gives main -5. The overwrite letter counts at either
    // end, in either case, once outer blanks are trimmed.
    const MappingCase cases[] = {
        {u"3-5"_qs, true, 3, 5, false},
        {u"  3-5o "_qs, true, 3, 5, true},
        {u"O3-5"_qs, true, 3, 5, true},
        {u"2 - 3"_qs, true, 0, 0, false},  // spaces around the dash: not two numbers
        {u"0-3"_qs, true, 0, 3, false},    // read, but column 0 copies nothing
        {u"3-"_qs, true, 0, 0, false},
        {u"a-3"_qs, true, 0, 0, false},
        {u"3--5"_qs, true, 3, -5, false},
        {u"35"_qs, false, 0, 0, false},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::optional<ColumnMapping> m = readColumnMapping(c.line);
        // ASSERT rather than EXPECT: a wrong presence ends the test before the fields are compared
        // against a case that does not fit.
        ASSERT_EQ(m.has_value(), c.hasDash);
        if (!m)
            continue;
        EXPECT_EQ(m->added, c.added);
        EXPECT_EQ(m->main, c.main);
        EXPECT_EQ(m->overwrite, c.overwrite);
        // A mapping is valid only when both columns are at least 1, so "0-3" and "3--5" are read
        // but not valid.
        EXPECT_EQ(m->isValid(), c.added >= 1 && c.main >= 1);
    }
    // Lines split on both CRLF and LF; the dashless "xx" and the empty line are dropped, which
    // leaves 1-2 and 3-4o.
    EXPECT_EQ(readColumnMappings(u"1-2\r\nxx\n\n3-4o"_qs).size(), 2);
    // Writes the added column first, then the main one, as the reader expects.
    EXPECT_EQ(columnMappingLine(3, 5), u"3-5"_qs);
}

TEST(ColumnMapping, MarksEachSideWhereItsOwnNumberIsInItsList)
{
    struct MarkCase {
        QString text;
        std::vector<int> main;   // 3 columns
        std::vector<int> added;  // 4 columns
    };
    // The marks are more lenient than readColumnMapping: "2 - 3" still marks added 2 and main 3.
    // Each side is marked on its own, so "0-3" and "x-2" mark only their main column. Index n-1
    // stands for column n, and lines add up: "1-1\r\n3-2" marks main 1 and 2 and added 1 and 3.
    const MarkCase cases[] = {
        {u"2-3"_qs, {0, 0, 1}, {0, 1, 0, 0}},
        {u"4-1o"_qs, {1, 0, 0}, {0, 0, 0, 1}},
        {u"2 - 3"_qs, {0, 0, 1}, {0, 1, 0, 0}},
        {u" O1 -2 "_qs, {0, 1, 0}, {1, 0, 0, 0}},
        {u"0-3"_qs, {0, 0, 1}, {0, 0, 0, 0}},
        {u"x-2"_qs, {0, 1, 0}, {0, 0, 0, 0}},
        {u"4-9"_qs, {0, 0, 0}, {0, 0, 0, 1}},
        {u"12"_qs, {0, 0, 0}, {0, 0, 0, 0}},
        {u"1-1\r\n3-2"_qs, {1, 1, 0}, {1, 0, 1, 0}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The vectors are sized by the counts passed (3 main, 4 added), so "4-9" marks added 4 but
        // nothing on the main side.
        const MappedColumnMarks marks = mappedColumnMarks(c.text, 3, 4);
        EXPECT_EQ(marks.main, c.main);
        EXPECT_EQ(marks.added, c.added);
    }
}

TEST(TableMergeHeaders, NamesUpToTheLastFilledColumn)
{
    // The grid is filled through setCell(column, row), with row 1 as the header row.
    StringGrid grid(8, 5);
    grid.setCell(1, 1, u" Название "_qs);
    grid.setCell(4, 3, u"x"_qs);
    // Names run to column 4, the last column with any filled cell, even though that cell lies
    // below the header. Headers are trimmed, and an empty header becomes "N/A".
    EXPECT_EQ(columnHeaderNames(grid), (QStringList{u"Название"_qs, u"N/A"_qs, u"N/A"_qs, u"N/A"_qs}));
}

// The main table is the active sheet; the added table a grid of the same layout. Both have one
// header row; column 1 holds the keys.
class TableMergeTest : public ActiveSheetTest {
protected:
    // setSize takes columns first, so each test gets an added grid of 6 columns and 33 rows; cells
    // a test does not set stay empty.
    void SetUp() override { addedGrid.setSize(6, 33); }

    // Item c of list row r goes to column c+1 of grid row r+1, so index 0 on both axes is never
    // written. On the sheet, column 0 and row 0 hold the row and column numbers.
    void setAdded(const QList<QStringList>& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c)
                addedGrid.setCell(c + 1, r + 1, rows[r][c]);
        }
    }
    void setMain(const QList<QStringList>& rows)
    {
        for (int r = 0; r < rows.size(); ++r)
            setRow(r + 1, rows[r]);
    }
    // Only the mapping is set, and highlighting is turned off so colours change only in tests that
    // ask for them; every other field keeps its TableMergeSettings default.
    TableMergeSettings settings(const QString& mapping)
    {
        TableMergeSettings s;
        s.mapping = mapping;
        s.highlight = false;
        return s;
    }
    // No progress callbacks are passed. A refused merge fails the test here but returns an empty
    // result, so the caller's checks still run.
    TableMergeResult merge(const TableMergeSettings& s)
    {
        const std::optional<TableMergeResult> result = mergeIntoActiveSheet(model, addedGrid, s, {});
        EXPECT_TRUE(result.has_value());
        return result.value_or(TableMergeResult{});
    }
    int colour(int row, int col) { return overlayColor(model.colors(sheet), row, col); }

    StringGrid addedGrid;
};

TEST_F(TableMergeTest, ExactKeysIgnoreCaseAndFillEveryMatchingRow)
{
    setMain({{u"key"_qs, u"b"_qs, u"c"_qs}, {u"ABC "_qs}, {u"abc"_qs}, {u"x"_qs}, {u"Abc"_qs}});
    setAdded({{u"key"_qs, u"b"_qs}, {u"aBc"_qs, u"new"_qs}});
    // Keys are matched ignoring case and outer blanks, and every main row with the key is filled.
    // The single added data row therefore counts 1 processed and 3 matched. Row 4 ("x") and the
    // header cell "c" are left alone.
    const TableMergeResult r = merge(settings(u"2-3"_qs));
    EXPECT_EQ(r.processed, 1);
    EXPECT_EQ(r.matched, 3);
    EXPECT_EQ(r.appended, 0);
    EXPECT_EQ(column(3, 1, 5), (QStringList{u"c"_qs, u"new"_qs, u"new"_qs, u""_qs, u"new"_qs}));
    EXPECT_TRUE(marked());
    EXPECT_TRUE(snapshotTaken());
    EXPECT_EQ(tableMergeSummary(r), u"Всего строк добавляемой таблицы обработано: 1\r\nСовпало по ключевым "
                                u"столбцам: 3\r\nСтрок добавлено в низ таблицы: 0"_qs);
}

// One way of writing into a filled main cell, chosen by the mapping's overwrite letter,
// appendToCells, prependToCells and the separator.
struct WriteCase {
    const char* name;
    QString mapping;
    bool appendToCells;
    bool prepend;
    QString separator;
    // "{br}" in the separator is written as CRLF, so joining "a" and "b" gives "a\r\nb", or
    // "b\r\na" when prepending.
    QString expected;  // the filled main cell after the merge ("a" before)
};

TEST_F(TableMergeTest, FilledCellsKeptOverwrittenOrJoined)
{
    const WriteCase cases[] = {
        {"kept", u"2-3"_qs, false, false, u","_qs, u"a"_qs},
        {"overwrite", u"2-3o"_qs, false, false, u","_qs, u"b"_qs},
        {"append", u"2-3"_qs, true, false, u"{br}"_qs, u"a\r\nb"_qs},
        {"prepend", u"2-3"_qs, true, true, u"{br}"_qs, u"b\r\na"_qs},
        {"spaces around the dash copy nothing", u"2 - 3o"_qs, false, false, u","_qs, u"a"_qs},
        {"column 0 copies nothing", u"0-3o"_qs, false, false, u","_qs, u"a"_qs},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are rewritten on each pass, since the previous case's merge has already
        // changed main column 3.
        setMain({{u"key"_qs}, {u"k1"_qs, u""_qs, u"a"_qs}, {u"k2"_qs, u""_qs, u""_qs}});
        setAdded({{u"key"_qs}, {u"k1"_qs, u"b"_qs}, {u"k2"_qs, u"e"_qs}});
        TableMergeSettings s = settings(c.mapping);
        s.appendToCells = c.appendToCells;
        s.prependToCells = c.prepend;
        s.separator = c.separator;
        merge(s);
        EXPECT_EQ(grid().cell(3, 2), c.expected);
        // Mappings that read but are not valid copy nothing, so even the empty k2 cell stays empty
        // for them.
        const bool copies = readColumnMapping(c.mapping)->isValid();
        EXPECT_EQ(grid().cell(3, 3), copies ? u"e"_qs : u""_qs);  // an empty cell is always filled
    }
}

TEST_F(TableMergeTest, EmptySourcesAndEmptyKeysChangeNothing)
{
    for (const bool byTitles : {false, true}) {
        SCOPED_TRACE(byTitles ? "titles" : "exact");
        setMain({{u"key"_qs}, {u"Кружка керамическая большая"_qs, u""_qs, u"a"_qs}, {u""_qs, u""_qs, u""_qs}});
        setAdded({{u"key"_qs}, {u"Кружка керамическая большая"_qs, u""_qs}, {u""_qs, u"x"_qs}});
        TableMergeSettings s = settings(u"2-3o"_qs);
        s.byTitles = byTitles;
        // The added row with an empty key is counted as processed but matches nothing, not even
        // the main row whose key is also empty. The matched row's empty source cell does not
        // replace "a", although the mapping overwrites.
        const TableMergeResult r = merge(s);
        EXPECT_EQ(r.processed, 2);
        EXPECT_EQ(r.matched, 1);
        EXPECT_EQ(column(3, 2, 3), (QStringList{u"a"_qs, u""_qs}));
    }
}

TEST_F(TableMergeTest, KeyColumnZeroAppendsEveryRow)
{
    for (const bool appendRows : {false, true}) {
        setMain({{u"key"_qs, u"v"_qs}, {u"k1"_qs, u"1"_qs}});
        setAdded({{u"key"_qs, u"v"_qs}, {u"k1"_qs, u"2"_qs}, {u"k9"_qs, u"3"_qs}});
        TableMergeSettings s = settings(u"1-1\n2-2"_qs);
        // Key column 0 means no key: no added row matches, and each one is appended below the main
        // table whether or not appendRows is set. The existing k1 row therefore stays "1", and the
        // copies land in rows 3 and 4.
        s.addedKeyColumn = 0;
        s.appendRows = appendRows;
        const TableMergeResult r = merge(s);
        EXPECT_EQ(r.matched, 0);
        EXPECT_EQ(r.appended, 2);
        EXPECT_EQ(row(3, 1, 2), (QStringList{u"k1"_qs, u"2"_qs}));
        EXPECT_EQ(row(4, 1, 2), (QStringList{u"k9"_qs, u"3"_qs}));
        // Puts back the 33 rows and clears the appended rows, so the second pass starts from the
        // same sheet.
        grid().setSize(grid().colCount(), 33);
        grid().clearRow(3);
        grid().clearRow(4);
    }
}

TEST_F(TableMergeTest, AppendedRowsGrowTheGridAndEmptyOnesReuseTheirPlace)
{
    setMain({{u"key"_qs, u"v"_qs}, {u"k1"_qs, u"1"_qs}});
    grid().setRowCount(3);  // the main table's last row is the grid's last row
    setAdded({{u"key"_qs, u"v"_qs}, {u"k7"_qs, u""_qs}, {u"k8"_qs, u"8"_qs}, {u"k1"_qs, u"x"_qs}});
    TableMergeSettings s = settings(u"2-2"_qs);
    s.appendRows = true;
    // Three added rows are processed: k1 matches and k8 is appended. k7 has nothing to copy
    // through 2-2, so it takes no row, and k8 goes to row 3. That grows the three-row grid to four
    // and writes the number "3" into column 0.
    const TableMergeResult r = merge(s);
    EXPECT_EQ(r.processed, 3);
    EXPECT_EQ(r.matched, 1);
    EXPECT_EQ(r.appended, 1);
    ASSERT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(grid().cell(0, 3), u"3"_qs);
    EXPECT_EQ(grid().cell(2, 3), u"8"_qs);  // the empty row k7 left its place to k8
    EXPECT_EQ(grid().cell(1, 3), u""_qs);   // the key column is not mapped
}

TEST_F(TableMergeTest, HighlightClearsOldColoursAndMarksWrittenCells)
{
    setMain({{u"key"_qs}, {u"k1"_qs, u""_qs, u"a"_qs}});
    setAdded({{u"key"_qs}, {u"k1"_qs, u"b"_qs}, {u"k2"_qs, u"c"_qs}});
    // Gives cell (1,1) an earlier colour; the held-sheet test reads it back as 3, and the merge
    // must clear it.
    model.ColorizeSGCells(1, 1, 3, false);
    TableMergeSettings s = settings(u"2-3o\n2-4"_qs);
    s.highlight = true;
    s.appendRows = true;
    merge(s);
    // With highlighting on, the old colour is gone, both written cells of the matched row get
    // colour 5, and the appended k2 row gets none.
    EXPECT_EQ(colour(1, 1), 0);
    EXPECT_EQ(colour(2, 3), 5);
    EXPECT_EQ(colour(2, 4), 5);
    EXPECT_EQ(colour(3, 3), 0);  // appended rows are not coloured
    EXPECT_EQ(grid().cell(4, 3), u"c"_qs);

    setAdded({{u"key"_qs}, {u"none"_qs, u"b"_qs}});
    model.ColorizeSGCells(1, 1, 3, false);
    s.appendRows = false;
    EXPECT_EQ(merge(s).matched, 0);
    // Old colours are cleared before matching, so even a merge that matches nothing removes them.
    EXPECT_EQ(colour(1, 1), 0);  // cleared even though nothing matched
}

// A run holds the sheet: the merge is refused with the gate's words before it touches the sheet, so
// the fills stay with the cells.
TEST_F(TableMergeTest, RefusedOnAHeldSheetChangesNothing)
{
    setMain({{u"key"_qs}, {u"k1"_qs, u""_qs, u"a"_qs}});
    setAdded({{u"key"_qs}, {u"k1"_qs, u"b"_qs}});
    model.ColorizeSGCells(1, 1, 3, false);
    TableMergeSettings s = settings(u"2-3o"_qs);
    s.highlight = true;
    // The sheet stays held for as long as `held` lives, which covers the whole merge call.
    const Sheets::Hold held(model, sheet);
    // A refusal returns no result at all rather than a result with zero counts, and the gate's
    // text is shown exactly once.
    EXPECT_FALSE(mergeIntoActiveSheet(model, addedGrid, s, {}).has_value());
    EXPECT_EQ(host.messages, QStringList{kSheetHeldText});
    EXPECT_EQ(colour(1, 1), 3);
    EXPECT_EQ(grid().cell(3, 2), u"a"_qs);
    EXPECT_FALSE(marked());
    EXPECT_FALSE(snapshotTaken());
    // No progress window was shown, so the refusal comes before the colour clearing, the snapshot
    // and the progress display.
    EXPECT_EQ(host.progressShows, 0);
}

TEST_F(TableMergeTest, TitleMatchingKeepsCaseAndLetsTheComparisonDecide)
{
    setMain({{u"title"_qs},
             {u"Кружка белая 300 мл"_qs},
             {u"Тарелка синяя"_qs},
             {u"Кружка КР-5512 черная"_qs}});
    setAdded({{u"title"_qs, u"v"_qs}, {u"кружка БЕЛАЯ 300 мл"_qs, u"1"_qs}, {u"Чашка KP5512"_qs, u"2"_qs}});
    TableMergeSettings s = settings(u"2-2"_qs);
    s.byTitles = true;
    s.asc.MinWordsToMatch = 2;
    s.asc.SKUMatchType = 1;
    // Only the first added title matches a main row (row 2, through the title comparison with
    // these settings), so only that row receives "1".
    const TableMergeResult r = merge(s);
    EXPECT_EQ(r.matched, 1);
    EXPECT_EQ(column(2, 2, 4), (QStringList{u"1"_qs, u""_qs, u""_qs}));
}

// Skipping pairs by their keys must not change which rows match.
TEST_F(TableMergeTest, TitleIndexAgreesWithComparingEveryPair)
{
    const QStringList mainTitles = {u"Кружка белая 300 мл"_qs,     u"Футболка синяя M"_qs,   u"Майка синяя M"_qs,
                                    u"Сумка ABC-1234 черная"_qs,  u"Ремень XYZ9876"_qs,     u"Кружка"_qs,
                                    u"Брюки красные L"_qs,        u"Чехол для телефона"_qs, u""_qs,
                                    u"Кружка кружка белая"_qs,    u"Новая кружка 300"_qs,   u"Сумка ABC1234 белая"_qs};
    const QStringList addedTitles = {u"Кружка белая"_qs,           u"Футболка синяя m"_qs, u"Портфель ABC1234"_qs,
                                     u"Ремень кожаный XYZ-9876"_qs, u"брюки L красные"_qs,  u"Тапки"_qs,
                                     u"Майка синяя M"_qs,           u"кружка 300"_qs,       u"Кружка белая кружка"_qs,
                                     u"Сумка ABC-1234 белая"_qs,    u"Чехол телефона"_qs};
    setColumn(1, 1, QStringList{u"t"_qs} + mainTitles);
    addedGrid.setCell(1, 1, u"t"_qs);
    for (int i = 0; i < addedTitles.size(); ++i)
        addedGrid.setCell(1, i + 2, addedTitles[i]);
    int matchedSomewhere = 0;
    for (const int skuMode : {0, 1, 2}) {
        for (const int wordsMode : {0, 1, 2}) {
            for (const int minimum : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "sku " << skuMode << " words " << wordsMode << " min " << minimum);
                TitleCompareSettings asc;
                asc.SKUMatchType = skuMode;
                asc.WordsMatchType = wordsMode;
                asc.MinWordsToMatch = minimum;
                asc.replaceRules = u"футболка|майка\nновая"_qs;  // the second line deletes its word
                asc.removeWords = u"для"_qs;
                // Loaded before the direct comparisons, so they use the same replace and remove
                // lists that the merge is given through s.asc.
                LoadCompareTwoTitlesRules(asc);
                int expected = 0;
                for (const QString& a : addedTitles) {
                    for (const QString& m : mainTitles)
                        expected += !m.isEmpty() && CompareTwoTitles(m, a, wordsMode, skuMode, minimum) ? 1 : 0;
                }
                // Mapping 1-2 writes only into main column 2, so the titles in column 1 stay the
                // same across all 27 runs, although the sheet is never reset.
                TableMergeSettings s = settings(u"1-2"_qs);
                s.byTitles = true;
                s.asc = asc;
                EXPECT_EQ(merge(s).matched, expected);
                matchedSomewhere += expected;
            }
        }
    }
    // Makes sure the settings produce matches at all, so the equality above is not 0 against 0 in
    // every run.
    EXPECT_GT(matchedSomewhere, 50);
}

TEST_F(TableMergeTest, StopEndsTheMergeBeforeTheRowInHandIsAppended)
{
    // 1,500 main titles share the added title's words: the search of the added row pumps events at
    // its 1,000th candidate, where the stop arrives. None matches (one non-colour word only).
    QStringList titles = {u"t"_qs};
    for (int i = 0; i < 1500; ++i)
        titles << u"Кружка синяя"_qs;
    setColumn(1, 1, titles);
    setAdded({{u"t"_qs, u"v"_qs}, {u"Кружка синяя"_qs, u"x"_qs}, {u"Тарелка"_qs, u"y"_qs}});
    TableMergeSettings s = settings(u"2-2"_qs);
    s.byTitles = true;
    s.appendRows = true;
    // The progress window is closed at a pump of the added row's search (its 1,000th candidate, or
    // earlier should the machine stall the search).
    // The added rows' gauge is set to 0 at the start and moves again when the first added row is
    // taken; the main rows' gauge then follows its search.
    int addedGauges = 0;
    TableMergeProgress progress;
    // The first call is the reset to 0 and the second is the first added row being taken. Only
    // after both does a main-rows update install the pump hook, so the stop lands inside that
    // row's search and not during indexing.
    progress.addedRows = [&](int) { ++addedGauges; };
    progress.mainRows = [&](int) {
        if (addedGauges >= 2)
            host.onPump = [] { t_MainGaugeStop = true; };
    };
    const std::optional<TableMergeResult> stopped = mergeIntoActiveSheet(model, addedGrid, s, progress);
    // Removed so that the merges below are not stopped by the same hook.
    host.onPump = nullptr;
    ASSERT_TRUE(stopped.has_value());
    const TableMergeResult& r = *stopped;
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.processed, 1);
    EXPECT_EQ(r.appended, 0);
    // The main table fills rows 1 to 1501, so row 1502 is where the first added row would have
    // been appended.
    EXPECT_EQ(grid().cell(2, 1502), u""_qs);
    EXPECT_TRUE(marked());
    EXPECT_FALSE(host.progressVisible);

    // A stop while the titles are indexed takes no added row.
    host.pumps = 0;
    // The host presses stop at the second pump, which comes while the titles are still being
    // indexed.
    host.stopAfterPumps = 2;
    const TableMergeResult early = merge(s);
    EXPECT_TRUE(early.stopped);
    EXPECT_EQ(early.processed, 0);

    // Without the stop the same row is appended.
    host.stopAfterPumps = -1;
    // Neither added title matches any main row, so without a stop both are appended.
    EXPECT_EQ(merge(s).appended, 2);
}

}  // namespace
