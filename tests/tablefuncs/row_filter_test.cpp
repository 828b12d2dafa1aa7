/*
 * Tests runRowFilter on the active sheet. Each test loads a header and cells into column 2, with
 * row keys in column 1, then builds RowFilterSettings for column 2. It then checks the returned
 * count, the cells left, the host messages and the sheet's changed mark. settings fills only
 * column, mode and entries, so any test that wants another action, first row or matching option
 * sets it on the returned value. Deleted rows show up as shifted keys in column 1, and cleared
 * cells show up as empty strings.
 */
#include "tablefuncs/row_filter.h"
#include "workbook/grid_primitives.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class RowFilter : public ActiveSheetTest {
protected:
    // Column 2 holds `cells` from row 2 under the header "h"; column 1 numbers the rows (r1, r2 ...).
    void load(const QStringList& cells)
    {
        setColumn(2, 1, QStringList{u"h"_qs} + cells);
        // The loop runs to cells.size() + 1, so the header row gets r1 and every data row gets its
        // own key: three cells give r1..r4.
        for (int r = 1; r <= cells.size() + 1; ++r)
            grid().setCell(1, r, u"r"_qs + QString::number(r));
    }
    RowFilterSettings settings(RowFilterMode mode, const QString& entries = {})
    {
        RowFilterSettings s;
        s.column = 2;
        s.mode = mode;
        s.entries = entries;
        return s;
    }
    // Runs with an empty gauge. The tests below get std::nullopt when the run is refused or has
    // nothing to do, and otherwise the number of rows removed.
    std::optional<int> run(const RowFilterSettings& s) { return runRowFilter(model, s, {}); }
    // Reads the row keys, so a deleted row shows as a missing rN and the rows under it as shifted
    // up.
    QStringList keys(int lastRow) { return column(1, 1, lastRow); }
};

// One row of the WhichRowsGo table: the filter settings to apply and the texts expected to be
// cleared.
struct MatchCase {
    const char* name;
    RowFilterMode mode;
    QString entries;
    bool full = false;
    bool caseSensitive = false;
    bool skipEmpty = false;
    QStringList removed;  // the cells of the rows that go
};

TEST_F(RowFilter, WhichRowsGo)
{
    // Nine cells land in rows 2..10. Each text differs from the others, so clearing by text in the
    // expected list picks exactly one row, except the empty cell, which stays empty either way.
    const QStringList cells = {u"Red shoes"_qs, u"bored"_qs, u" red "_qs, u"blue"_qs, u""_qs,
                               u"12345"_qs,     u"12a"_qs,   u"the core: x"_qs, u"RED"_qs};
    // Cases worth tracing: "case counts" removes only the lowercase hits "bored" and " red ".
    // "contains none" splits its entries on \r\n and removes cells holding neither "red" nor "1",
    // so blue, the empty cell and "the core: x". With skipEmpty set, the empty cell is not tested
    // and stays.
    const MatchCase cases[] = {
        {"contains, case ignored", RowFilterMode::Contains, u"red"_qs, false, false, false,
         {u"Red shoes"_qs, u"bored"_qs, u" red "_qs, u"RED"_qs}},
        {"full match after trimming", RowFilterMode::Contains, u"red"_qs, true, false, false,
         {u" red "_qs, u"RED"_qs}},
        {"case counts", RowFilterMode::Contains, u"red"_qs, false, true, false, {u"bored"_qs, u" red "_qs}},
        {"digits only", RowFilterMode::Contains, u"re:^\\d+$"_qs, false, false, false, {u"12345"_qs}},
        // "\D" keeps its meaning with Case off: cells holding a non-digit.
        {"regexp case kept", RowFilterMode::Contains, u"  re:^\\D+$"_qs, false, false, false,
         {u"Red shoes"_qs, u"bored"_qs, u" red "_qs, u"blue"_qs, u"the core: x"_qs, u"RED"_qs}},
        {"regexp ignores case without Case", RowFilterMode::Contains, u"RE:^red"_qs, false, false, false,
         {u"Red shoes"_qs, u"RED"_qs}},
        {"RE: with Case is plain text", RowFilterMode::Contains, u"RE:^red"_qs, false, true, false, {}},
        {"re: inside an entry is plain text", RowFilterMode::Contains, u"core: x"_qs, false, false, false,
         {u"the core: x"_qs}},
        {"faulty regexp matches nothing", RowFilterMode::Contains, u"re:(red"_qs, false, false, false, {}},
        {"two entries", RowFilterMode::Contains, u"blue\n\n12"_qs, false, false, false,
         {u"blue"_qs, u"12345"_qs, u"12a"_qs}},
        {"contains none", RowFilterMode::ContainsNone, u"red\r\n1"_qs, false, false, false,
         {u"blue"_qs, u""_qs, u"the core: x"_qs}},
        {"contains none skipping empty", RowFilterMode::ContainsNone, u"red\r\n1"_qs, false, false, true,
         {u"blue"_qs, u"the core: x"_qs}},
        {"empty", RowFilterMode::Empty, {}, false, false, false, {u""_qs}},
        {"not empty", RowFilterMode::NotEmpty, {}, false, false, false,
         {u"Red shoes"_qs, u"bored"_qs, u" red "_qs, u"blue"_qs, u"12345"_qs, u"12a"_qs, u"the core: x"_qs,
          u"RED"_qs}},
    };
    // The grid is reloaded for each case, so cells cleared by one case don't change what the next
    // one sees.
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(cells);
        RowFilterSettings s = settings(c.mode, c.entries);
        // ClearCells keeps every row in place, so column 2 can be compared cell by cell with the
        // expected list.
        s.action = RowFilterAction::ClearCells;
        s.full = c.full;
        s.caseSensitive = c.caseSensitive;
        s.skipEmpty = c.skipEmpty;
        EXPECT_EQ(run(s), int(c.removed.size()));
        QStringList expected = cells;
        for (QString& cell : expected) {
            if (c.removed.contains(cell))
                cell.clear();
        }
        EXPECT_EQ(column(2, 2, 10), expected);
        // The message ends with the count of rows removed, the same number run returned.
        EXPECT_EQ(host.messages.last(), u"Удалено - "_qs + QString::number(c.removed.size()));
    }
}

TEST_F(RowFilter, DeletedRowsCloseUpBelowTheFirstRow)
{
    load({u"a1"_qs, u"b"_qs, u"a2"_qs, u"c"_qs, u"a3"_qs});
    const int rowCount = grid().rowCount();
    RowFilterSettings s = settings(RowFilterMode::Contains, u"a"_qs);
    s.firstRow = 3;  // row 2 ("a1") is never tested
    // Rows 4 ("a2") and 6 ("a3") match. Row 2 also matches but lies above firstRow.
    EXPECT_EQ(run(s), 2);
    // Keys r4 and r6 are gone, and the rows under each deleted row move up, leaving two blank rows
    // at the bottom.
    EXPECT_EQ(keys(6), (QStringList{u"r1"_qs, u"r2"_qs, u"r3"_qs, u"r5"_qs, u""_qs, u""_qs}));
    EXPECT_EQ(column(2, 1, 6), (QStringList{u"h"_qs, u"a1"_qs, u"b"_qs, u"c"_qs, u""_qs, u""_qs}));
    // Deleted rows close up inside the grid; the row count stays the same.
    EXPECT_EQ(grid().rowCount(), rowCount);
    // The numbering in column 0 still runs 1, 2, 3 … after the rows have moved.
    for (int r = 1; r < grid().rowCount(); ++r)
        ASSERT_EQ(grid().cell(0, r), QString::number(r));
    EXPECT_TRUE(marked());

    ASSERT_TRUE(model.ToolButton14Click());  // undo brings every row back
    EXPECT_EQ(column(2, 1, 6), (QStringList{u"h"_qs, u"a1"_qs, u"b"_qs, u"a2"_qs, u"c"_qs, u"a3"_qs}));
}

TEST_F(RowFilter, NothingRemovedLeavesTheSheetUnmarked)
{
    load({u"a"_qs, u"b"_qs});
    EXPECT_EQ(run(settings(RowFilterMode::Contains, u"z"_qs)), 0);
    // A run that removes nothing still reports a count of zero, but it leaves the sheet unmarked.
    EXPECT_EQ(host.messages, QStringList{u"Удалено - 0"_qs});
    EXPECT_EQ(column(2, 2, 3), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_FALSE(marked());
}

TEST_F(RowFilter, ClearingEmptiesOnlyTheTestedColumn)
{
    load({u"a"_qs, u"b"_qs});
    RowFilterSettings s = settings(RowFilterMode::Contains, u"a"_qs);
    s.action = RowFilterAction::ClearCells;
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(row(2, 1, 2), (QStringList{u"r2"_qs, u""_qs}));
    EXPECT_EQ(row(3, 1, 2), (QStringList{u"r3"_qs, u"b"_qs}));
    EXPECT_TRUE(marked());
}

TEST_F(RowFilter, EntriesOfBlankLinesAreRefused)
{
    load({u"a"_qs, u""_qs});
    for (RowFilterMode mode : {RowFilterMode::Contains, RowFilterMode::ContainsNone}) {
        host.messages.clear();
        // Entries made only of line breaks, spaces and tabs count as no entries in both text
        // modes. The run is refused with a message, before any snapshot is taken.
        EXPECT_EQ(run(settings(mode, u"\r\n  \n\t"_qs)), std::nullopt);
        EXPECT_EQ(host.messages, QStringList{u"Сначала заполните текстовое поле"_qs});
    }
    EXPECT_EQ(column(2, 2, 3), (QStringList{u"a"_qs, u""_qs}));
    EXPECT_FALSE(snapshotTaken());
    EXPECT_FALSE(marked());
}

TEST_F(RowFilter, AnEmptySheetRunsNothing)
{
    // Nothing was loaded, so the run ends at once: no message and no snapshot.
    EXPECT_EQ(run(settings(RowFilterMode::Empty)), std::nullopt);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_FALSE(snapshotTaken());
}

TEST_F(RowFilter, AscComparesTitlesWithTheirCase)
{
    load({u"Nokia 3310"_qs, u"Samsung A5"_qs, u"NOKIA 3310"_qs});
    RowFilterSettings s = settings(RowFilterMode::Contains, u"nokia 3310"_qs);
    s.asc = true;
    s.ascSettings.SKUMatchType = 0;
    s.ascSettings.WordsMatchType = 2;
    s.ascSettings.MinWordsToMatch = 1;
    // With these ascSettings values, "nokia 3310" matches both Nokia titles whatever their case,
    // and only "Samsung A5" stays.
    EXPECT_EQ(run(s), 2);
    EXPECT_EQ(column(2, 2, 4), (QStringList{u"Samsung A5"_qs, u""_qs, u""_qs}));
    // The rule lists are loaded from the settings for the run.
    s.ascSettings.replaceRules = u"samsung|nokia"_qs;
    EXPECT_EQ(run(s), 0);
    // The rule list filled from the settings stays loaded after the run: one rule.
    EXPECT_EQ(compareTitlesRules().t_CompareTitlesReplaceRulesData.size(), 1);
    // Clears the loaded rule list, so later tests start without it.
    LoadCompareTwoTitlesReplaceRules(QString());
}

TEST_F(RowFilter, TheGaugeFollowsTheRowsToTheLast)
{
    QStringList cells;
    // 300 data rows, all non-empty, so NotEmpty removes every one of them.
    for (int i = 0; i < 300; ++i)
        cells << u"x"_qs;
    load(cells);  // data rows 2..301
    QList<int> seen;
    RowFilterGauge gauge;
    gauge.set = [&](int p) { seen << p; };
    EXPECT_EQ(runRowFilter(model, settings(RowFilterMode::NotEmpty), gauge), 300);
    // In this run the gauge is called three times, reaching 100 at the last row.
    EXPECT_EQ(seen, (QList<int>{33, 66, 100}));
    // Only the header row is left filled.
    EXPECT_EQ(GETLastRow(grid()), 1);
}

TEST_F(RowFilter, ARegExpThatGivesUpEndsThePassAndSaysSo)
{
    // Forty 'a' followed by a 'b'. Against ^(a+)+$ this cell makes the regular expression engine
    // give up.
    const QString hostile = QString(40, u'a') + u'b';
    load({u"a"_qs, hostile, u"aa"_qs});
    // The row before the hostile cell goes; the pass ends there, so the rows from it on stay.
    EXPECT_EQ(run(settings(RowFilterMode::Contains, u"re:^(a+)+$"_qs)), 1);
    // r2 ("a") is deleted. The hostile cell (r3) and the row after it (r4) keep their places.
    EXPECT_EQ(keys(4), (QStringList{u"r1"_qs, u"r3"_qs, u"r4"_qs, u""_qs}));
    ASSERT_FALSE(host.messages.isEmpty());
    // The message starts with the count line, then goes on with a line saying the filter stopped
    // on the regular expression.
    EXPECT_TRUE(host.messages.last().startsWith(u"Удалено - 1\r\nФильтр остановлен: регулярное выражение"_qs))
        << host.messages.last().toStdString();
}

}  // namespace
