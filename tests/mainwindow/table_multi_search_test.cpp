/*
 * Tests the multi-term search over one column of a sheet grid. It covers how the term list is
 * parsed and how the search groups matching data rows under each term. It also covers selecting a
 * found row, and deleting found rows after a snapshot callback, which row compaction carries out.
 * Each result set holds its sheet number, its terms with their rows, and the value of RunRows
 * taken from the grid. Selecting and deleting check that sheet number and the grid's rows before
 * doing anything. RecordingHost collects the messages the code shows, so the tests can check both
 * their text and the moment they appear.
 */
#include "mainwindow/table_multi_search.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QMap>

#include <new>

using namespace korvel;

namespace {

// A numbered 4-column grid with `rows` + 2 rows; column 1 of data row r holds "row r", column 2 the
// given key of that row.
StringGrid makeGrid(int rows, const QMap<int, QString>& keys)
{
    // ClearGrid sizes the grid to rows + 3 rows of 4 columns, so makeGrid(10, ...) gives rowCount
    // 13, as the deletion test checks; column 0 holds the row numbers.
    StringGrid g;
    ClearGrid(g, rows + 3, 4);
    for (int r = 1; r <= rows; ++r) {
        g.setCell(1, r, u"row "_qs + QString::number(r));
        // A row with no given key gets "other", so 10 rows with 4 keys leave 6 "other" rows, the
        // count the second search expects.
        g.setCell(2, r, keys.value(r, u"other"_qs));
    }
    return g;
}

TEST(MultiSearch, TermList)
{
    // Terms are split on "\r\n", "\n" and "\r", trimmed and lowercased; blank lines and repeats
    // are dropped. "Red" and "red " therefore both become the first "red", "  " vanishes, and the
    // Cyrillic word is lowercased as well.
    EXPECT_EQ(MultiSearchTerms(u"Red\r\nred \r\n\r\n  \nBLUE\rred\n Зелёный"_qs),
              (QStringList{u"red"_qs, u"blue"_qs, u"зелёный"_qs}));
    EXPECT_TRUE(MultiSearchTerms(QString()).isEmpty());
}

TEST(MultiSearch, FindsTermsWithTheirRows)
{
    RecordingHost recorder;
    // Row 5 holds " RED " and row 9 holds "Red", so the cell is trimmed and compared without case;
    // row 7 holds "dark red", which only a partial match finds.
    const StringGrid g = makeGrid(10, {{1, u"red"_qs}, {5, u" RED "_qs}, {9, u"Red"_qs}, {7, u"dark red"_qs}});
    MultiSearchSettings s;
    s.column = 2;
    s.terms = u"Red\r\nred \r\n\r\nblue"_qs;
    MultiSearchResults results;
    // The search succeeds even though "blue" finds nothing; results.sheet takes the sheet number
    // passed in.
    ASSERT_TRUE(MultiSearchInTable(g, 4, s, results));
    EXPECT_EQ(results.sheet, 4);
    ASSERT_EQ(results.t_SRData.size(), 1);  // "blue" is found nowhere and not listed
    EXPECT_EQ(results.t_SRData[0].term, u"red");
    EXPECT_EQ(results.t_SRData[0].rows, (QList<int>{5, 9}));  // row 1 is a header row

    // With no header rows and partial matching, "red" also takes row 1 and the "dark red" of row
    // 7. "row" appears only in column 1, which is not searched, so just two terms are listed.
    s.headerRows = 0;
    s.fullMatch = false;
    s.terms = u"red\r\nother\r\nrow"_qs;
    ASSERT_TRUE(MultiSearchInTable(g, 4, s, results));
    ASSERT_EQ(results.t_SRData.size(), 2);
    EXPECT_EQ(results.t_SRData[0].rows, (QList<int>{1, 5, 7, 9}));
    EXPECT_EQ(results.t_SRData[1].term, u"other");
    EXPECT_EQ(results.t_SRData[1].rows.size(), 6);
    // A successful search shows no message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST(MultiSearch, SelectsARowOfItsOwnSheet)
{
    StringGrid g = makeGrid(6, {});
    // Results of sheet 3 list the term "other" with rows 2 and 5, plus the RunRows value of the
    // unchanged grid.
    const MultiSearchResults results{3, {{u"other"_qs, {2, 5}}}, RunRows(g)};
    EXPECT_TRUE(SelectMultiSearchRow(g, nullptr, 3, results, 5));
    // Selecting a found row covers columns 1 to 3 of that row, everything but the number column of
    // the 4-column grid.
    EXPECT_EQ(g.selection(), (GridRect{1, 5, 3, 5}));
    EXPECT_FALSE(SelectMultiSearchRow(g, nullptr, 4, results, 2));  // another sheet
    // Row 99 is not a found row, so it is refused and the earlier selection stays.
    EXPECT_FALSE(SelectMultiSearchRow(g, nullptr, 3, results, 99));
    EXPECT_EQ(g.selection(), (GridRect{1, 5, 3, 5}));
}

TEST(MultiSearch, ColumnOutsideTheGrid)
{
    RecordingHost recorder;
    const StringGrid g = makeGrid(3, {});
    MultiSearchSettings s;
    s.terms = u"other"_qs;
    MultiSearchResults results{1, {{u"old"_qs, {2}}}, RunRows(g)};
    // Column 4 lies past the last column (3) and column 0 is the number column. Each is refused
    // with kMultiSearchColumnOutside before the old results are touched.
    for (int column : {4, 0}) {
        s.column = column;
        EXPECT_FALSE(MultiSearchInTable(g, 1, s, results));
    }
    EXPECT_EQ(recorder.messages, QStringList(2, kMultiSearchColumnOutside));
    EXPECT_EQ(results.t_SRData.size(), 1);  // the old results stay
}

TEST(MultiSearch, DeletesTheFoundRowsAfterTheSnapshot)
{
    RecordingHost recorder;
    StringGrid g = makeGrid(10, {{2, u"x"_qs}, {5, u"y"_qs}});
    // A selection is set before the deletion so the test can check that the deletion clears it.
    g.setSelection(GridRect{1, 3, 2, 4});
    MultiSearchSettings s;
    s.column = 2;
    s.headerRows = 0;
    s.terms = u"x\r\ny"_qs;
    MultiSearchResults results;
    ASSERT_TRUE(MultiSearchInTable(g, 0, s, results));

    StringGrid snapshot;
    // While "Удалено" is shown the found-term list still draws the counts of its terms.
    qsizetype termsAtMessage = -1;
    // onMessage runs as the message is shown. Capturing the term count there proves the results
    // are cleared only after the message.
    recorder.onMessage = [&] { termsAtMessage = results.t_SRData.size(); };
    // The snapshot callback copies the grid before any write, and returning true lets the deletion
    // go ahead.
    const RowDeletion deletion = DeleteMultiSearchRows(g, 0, results, [&] {
        snapshot = g;
        return true;
    });
    EXPECT_TRUE(deletion.wrote);
    EXPECT_FALSE(deletion.failed);
    EXPECT_EQ(deletion.removed, 2);
    EXPECT_EQ(recorder.messages, QStringList{u"Удалено: 2"_qs});
    EXPECT_EQ(termsAtMessage, 2);
    EXPECT_TRUE(results.t_SRData.isEmpty());
    EXPECT_TRUE(g.selection().isEmpty());

    // Rows 2 and 5 are gone and the eight remaining data rows move up. Rows 9 to 12 are emptied
    // but keep their numbers, and rowCount stays 13.
    const QStringList kept{u"row 1"_qs, u"row 3"_qs, u"row 4"_qs, u"row 6"_qs, u"row 7"_qs,
                           u"row 8"_qs, u"row 9"_qs, u"row 10"_qs};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(g.cell(1, r), kept[r - 1]);
        EXPECT_EQ(g.cell(0, r), QString::number(r));
    }
    for (int r = 9; r < g.rowCount(); ++r) {
        EXPECT_TRUE(g.cell(1, r).isEmpty() && g.cell(2, r).isEmpty()) << r;
        EXPECT_EQ(g.cell(0, r), QString::number(r));
    }
    EXPECT_EQ(g.rowCount(), 13);
    // The snapshot taken before the writes restores the ten rows.
    EXPECT_EQ(GETLastRow(snapshot), 10);
    EXPECT_EQ(snapshot.cell(2, 5), u"y");
}

TEST(MultiSearch, ResultsOfAnotherSheetAreRefused)
{
    RecordingHost recorder;
    StringGrid g = makeGrid(4, {{2, u"x"_qs}});
    // These results belong to sheet 1 while the deletion is asked for sheet 2, so it is refused
    // before the snapshot callback runs.
    MultiSearchResults results{1, {{u"x"_qs, {2}}}, RunRows(g)};
    int snapshots = 0;
    const auto countSnapshot = [&] {
        ++snapshots;
        return true;
    };
    const RowDeletion deletion = DeleteMultiSearchRows(g, 2, results, countSnapshot);
    EXPECT_FALSE(deletion.wrote);
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(recorder.messages, QStringList{kMultiSearchOfOtherSheet});
    EXPECT_EQ(g.cell(2, 2), u"x");
    EXPECT_EQ(results.t_SRData.size(), 1);  // still those of sheet 1

    // Without results nothing is deleted and nothing is written.
    results = {};
    EXPECT_FALSE(DeleteMultiSearchRows(g, 2, results, countSnapshot).wrote);
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(recorder.messages.last(), u"Удалено: 0");

    // A snapshot that failed deletes nothing and keeps the results for another try.
    results = {2, {{u"x"_qs, {2}}}, RunRows(g)};
    EXPECT_FALSE(DeleteMultiSearchRows(g, 2, results, [] { return false; }).wrote);
    EXPECT_EQ(g.cell(2, 2), u"x");
    EXPECT_EQ(results.t_SRData.size(), 1);
}

// Found rows name the rows of the search only: once the rows moved (a sort) or were rewritten in bulk
// they are neither selected nor deleted; an edit of one cell moves no row and keeps them.
TEST(MultiSearch, ResultsOfRowsThatChangedSinceAreRefused)
{
    RecordingHost recorder;
    MultiSearchSettings s;
    s.column = 2;
    s.headerRows = 0;
    s.terms = u"x"_qs;
    // Runs a fresh search for "x" in column 2 of sheet 0 and returns its results.
    const auto searched = [&](StringGrid& g) {
        MultiSearchResults results;
        EXPECT_TRUE(MultiSearchInTable(g, 0, s, results));
        return results;
    };
    int snapshots = 0;
    // Counts each snapshot request and always allows it.
    const auto countSnapshot = [&] { return ++snapshots > 0; };

    StringGrid sorted = makeGrid(6, {{2, u"x"_qs}});
    MultiSearchResults results = searched(sorted);
    // Reversing data rows 1 to 6 moves the "x" of row 2 to row 5, where the end of this block
    // finds it still.
    ASSERT_TRUE(sorted.reorderRows(1, {6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(SelectMultiSearchRow(sorted, nullptr, 0, results, 2));
    EXPECT_TRUE(sorted.selection().isEmpty());
    EXPECT_FALSE(DeleteMultiSearchRows(sorted, 0, results, countSnapshot).wrote);
    EXPECT_EQ(snapshots, 0);
    // The refused selection and the refused deletion each show kRowsChangedSinceRun once.
    EXPECT_EQ(recorder.messages, QStringList(2, kRowsChangedSinceRun));
    EXPECT_EQ(GETLastRow(sorted), 6);
    EXPECT_EQ(sorted.cell(2, 5), u"x");

    StringGrid edited = makeGrid(6, {{2, u"x"_qs}});
    results = searched(edited);
    // Writing one cell of column 3 moves no row, so the results still apply. Deleting row 2 moves
    // "row 3" up into row 2.
    edited.setCell(3, 4, u"note"_qs);
    EXPECT_TRUE(DeleteMultiSearchRows(edited, 0, results, countSnapshot).wrote);
    EXPECT_EQ(edited.cell(1, 2), u"row 3");
    EXPECT_EQ(recorder.messages.last(), u"Удалено: 1");
}

// Fails every write once `writesLeft` reaches 0.
class FailingObserver : public GridObserver {
public:
    // The number of writes let through before the next one throws.
    int writesLeft = 0;
    void gridCellChanged(int, int) override { fail(); }
    void gridChanged() override { fail(); }
    void gridSelectionChanged() override {}

private:
    void fail()
    {
        // Post-decrement: with writesLeft 1 the first write passes and the second throws
        // std::bad_alloc.
        if (writesLeft-- <= 0)
            throw std::bad_alloc();
    }
};

TEST(MultiSearch, CompactionReportsAFailurePartWay)
{
    StringGrid g = makeGrid(6, {});
    // One flag per row index of the 9-row grid (indices 0 to 7). Rows 1 and 3 are marked for
    // removal.
    std::vector<bool> drop(8, false);
    drop[1] = drop[3] = true;
    FailingObserver observer;
    observer.writesLeft = 1;
    g.addObserver(&observer);
    // The throw from the second write does not escape; CompactGridRows reports the failure as
    // std::nullopt.
    EXPECT_EQ(CompactGridRows(g, drop), std::nullopt);
    g.removeObserver(&observer);

    StringGrid whole = makeGrid(6, {});
    // Without the observer both marked rows go. Rows 2, 4, 5 and 6 move to rows 1 to 4, and row 5
    // is left empty.
    EXPECT_EQ(CompactGridRows(whole, drop), 2);
    EXPECT_EQ(whole.cell(1, 1), u"row 2");
    EXPECT_EQ(whole.cell(1, 4), u"row 6");
    EXPECT_TRUE(whole.cell(1, 5).isEmpty());
}

}  // namespace
