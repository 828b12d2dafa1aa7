/*
 * Tests the table functions that work on a StringGrid through a TableRun. A TableRun bundles a
 * TableRange (column, first row, last row), a stop flag the functions read while they run, and an
 * optional percent callback. Most tests build a grid with makeGrid, run one function, and read
 * cells back through the column and row helpers. Messages and clipboard text land in
 * RecordingHost. Tests that install a random-choice hook with setRandomChoice reset it with an
 * empty function before they end. The TableRunFrame tests check runTableFunction on a Sheets
 * model: the snapshot, the changed mark, and the refusals while a sheet is busy.
 */
#include "tablefuncs/cell_text_functions.h"
#include "tablefuncs/column_functions.h"
#include "tablefuncs/duplicate_rows.h"
#include "tablefuncs/generator_functions.h"
#include "tablefuncs/row_merge.h"
#include "tablefuncs/table_run.h"
#include "tablefuncs/text_alternatives.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace korvel {
namespace {

// A numbered grid of `cols` x `rows` holding `data` from row 1, column 1.
StringGrid makeGrid(std::initializer_list<QStringList> data, int cols = 8, int rows = 12)
{
    // Data starts at column 1, row 1. Column 0 and row 0 hold the numbering written by
    // ReNumerateColsAndRows.
    StringGrid SG(cols, rows);
    int row = 1;
    for (const QStringList& cells : data) {
        for (int c = 0; c < cells.size(); ++c)
            SG.setCell(c + 1, row, cells[c]);
        ++row;
    }
    // Numbers the grid, so tests can check that column 0 and row 0 still count correctly after
    // rows or columns move.
    ReNumerateColsAndRows(SG);
    return SG;
}

// Column `col` of rows 1..last.
QStringList column(const StringGrid& SG, int col, int last)
{
    QStringList cells;
    for (int row = 1; row <= last; ++row)
        cells << SG.cell(col, row);
    return cells;
}

// Row `row` from column 1 to `last`.
QStringList row(const StringGrid& SG, int r, int last)
{
    QStringList cells;
    for (int col = 1; col <= last; ++col)
        cells << SG.cell(col, r);
    return cells;
}

class TableFunctions : public ::testing::Test {
protected:
    // A last row of 0 means "up to the last filled row" (see the first test below).
    TableRun runOn(const StringGrid& SG, int col, int first, int last = 0)
    {
        return TableRun(SG, TableRange{col, first, last}, stop);
    }
    RecordingHost host;
    // The stop flag is a fixture member, so a TableRun built from it sees changes made by
    // callbacks and host pumps during the run.
    bool stop = false;
};

TEST_F(TableFunctions, RangeLastRowOnlyLowersTheLastFilledRow)
{
    const StringGrid SG = makeGrid({{"a"}, {"b"}, {"c"}, {"d"}});
    // A last row of 0, or one past the filled rows (99), gives the last filled row, 4. Only a
    // smaller value (3) lowers it.
    EXPECT_EQ(runOn(SG, 1, 2, 0).lastRow(), 4);
    EXPECT_EQ(runOn(SG, 1, 2, 3).lastRow(), 3);
    EXPECT_EQ(runOn(SG, 1, 2, 99).lastRow(), 4);
}

TEST_F(TableFunctions, RowHelpersKeepTheRowsBelowTheRange)
{
    StringGrid SG = makeGrid({{"h"}, {"a"}, {"b"}, {"c"}, {"below"}});
    // The mask covers rows 2..4 and drops "b". "below" moves up to row 4, while column 0 still
    // reads 4.
    keepRowsInRange(SG, 2, 4, {true, false, true});
    EXPECT_EQ(column(SG, 1, 6), (QStringList{"h", "a", "c", "below", "", ""}));
    EXPECT_EQ(SG.cell(0, 4), u"4"_qs);

    StringGrid grown = makeGrid({{"h"}, {"a"}, {"b"}, {"below"}}, 3, 6);
    // Two rows (2..3) are replaced by three. The grid gains a row (6 to 7) and widens from 3 to 5
    // columns to fit "wide" in column 4. "below" shifts down to row 5.
    replaceRowsInRange(grown, 2, 3, {{"x"}, {"y"}, {"z", "", "", "wide"}});
    EXPECT_EQ(column(grown, 1, 5), (QStringList{"h", "x", "y", "z", "below"}));
    EXPECT_EQ(grown.colCount(), 5);
    EXPECT_EQ(grown.cell(4, 4), u"wide"_qs);
    EXPECT_EQ(grown.rowCount(), 7);
    EXPECT_EQ(grown.cell(0, 5), u"5"_qs);
}

TEST_F(TableFunctions, AddTextModes)
{
    struct Case {
        AddTextSettings settings;
        QStringList expected;
    };
    // Traced against the rows a, "", b: the first case wraps only filled cells. The second and
    // third wrap only the empty cell. The fourth wraps every cell. In the last case "{br}" becomes
    // \r\n and "{BR}" stays as written. Column 2 ("x") is never touched.
    const Case cases[] = {
        {{"<", ">", false, false, false, false}, {"h", "<a>", "", "<b>"}},
        {{"<", ">", true, false, false, false}, {"h", "a", "<>", "b"}},
        {{"<", ">", true, true, false, false}, {"h", "a", "<>", "b"}},
        {{"<", ">", false, true, false, false}, {"h", "<a>", "<>", "<b>"}},
        {{"{br}x", "{BR}", false, false, false, false}, {"h", "\r\nxa{BR}", "", "\r\nxb{BR}"}},
    };
    for (const Case& c : cases) {
        StringGrid SG = makeGrid({{"h"}, {"a"}, {""}, {"b", "x"}});
        TableRun run = runOn(SG, 1, 2);
        addTextToCells(SG, run, c.settings);
        EXPECT_EQ(column(SG, 1, 4), c.expected);
    }
}

TEST_F(TableFunctions, AddTextRandomAlternativesOnlyInOneColumnMode)
{
    int calls = 0;
    // The hook alternates between choices 0 and 1, so successive cells get X, Y, X.
    setRandomChoice([&calls](int) { return calls++ % 2; });
    StringGrid SG = makeGrid({{"h"}, {"a"}, {"b"}, {"c"}});
    TableRun run = runOn(SG, 1, 2);
    addTextToCells(SG, run, {"{X|Y} ", "", false, false, false, true});
    EXPECT_EQ(column(SG, 1, 4), (QStringList{"h", "X a", "Y b", "X c"}));

    StringGrid whole = makeGrid({{"h"}, {"a", "b"}});
    TableRun wholeRun = runOn(whole, 1, 2);
    // With the fifth flag on, every cell of the row gets the text, and "{X|Y}" is written as it
    // stands.
    addTextToCells(whole, wholeRun, {"{X|Y} ", "", false, false, true, true});
    EXPECT_EQ(row(whole, 2, 2), (QStringList{"{X|Y} a", "{X|Y} b"}));
    setRandomChoice({});
}

TEST_F(TableFunctions, TrimRepeatsTagsAndTransliteration)
{
    StringGrid SG = makeGrid({{" h "}, {" a\r\n", "\tb "}});
    TableRun wholeRun = runOn(SG, 1, 2);
    // In this mode the header in row 1 is trimmed too, and so are both columns. Line breaks and
    // tabs are trimmed along with spaces.
    trimCells(SG, wholeRun, true);
    EXPECT_EQ(row(SG, 1, 2), (QStringList{"h", ""}));
    EXPECT_EQ(row(SG, 2, 2), (QStringList{"a", "b"}));

    StringGrid repeats = makeGrid({{"h"}, {"A"}, {"a "}, {"A"}, {"B"}, {"a"}});
    TableRun repeatsRun = runOn(repeats, 1, 2);
    clearConsecutiveRepeats(repeats, repeatsRun);
    // "a " after "A" and the next "A" are cleared: the comparison ignores case and surrounding
    // spaces. The final "a" stays because it follows "B".
    EXPECT_EQ(column(repeats, 1, 6), (QStringList{"h", "A", "", "", "B", "a"}));

    StringGrid tags = makeGrid({{"h"}, {"<p>x</p><br>"}});
    TableRun blankList = runOn(tags, 1, 2);
    // A list of nothing but blanks and line breaks removes no tags.
    deleteListedTags(tags, blankList, u"  \r\n\r\n"_qs);
    EXPECT_EQ(tags.cell(1, 2), u"<p>x</p><br>"_qs);
    TableRun tagRun = runOn(tags, 1, 2);
    // List entries are trimmed, so " p " names the p tag. Both p and br tags go, and their text
    // stays.
    deleteListedTags(tags, tagRun, u" p \r\nbr"_qs);
    EXPECT_EQ(tags.cell(1, 2), u"x"_qs);

    StringGrid html = makeGrid({{"h"}, {"<div><b>Bold</b> text</div>", "<i>x</i>"}});
    TableRun htmlRun = runOn(html, 1, 2);
    htmlToText(html, htmlRun, u"p"_qs, true);
    // Both cells of row 2 become plain text.
    EXPECT_EQ(row(html, 2, 2), (QStringList{"Bold text", "x"}));

    StringGrid names = makeGrid({{"Заголовок"}, {"Щука, 7"}});
    TableRun namesRun = runOn(names, 1, 2);
    transliterateCells(names, namesRun);
    // The header row keeps its Cyrillic text; only rows from the first row on are transliterated.
    EXPECT_EQ(names.cell(1, 1), u"Заголовок"_qs);
    EXPECT_TRUE(names.cell(1, 2).startsWith(u"Shch"_qs, Qt::CaseInsensitive)) << names.cell(1, 2).toStdString();
    EXPECT_TRUE(names.cell(1, 2).endsWith(u"uka, 7"_qs));
}

TEST_F(TableFunctions, StopEndsTheRowLoopKeepingWrittenCells)
{
    StringGrid SG(3, 400);
    for (int r = 1; r < 400; ++r)
        SG.setCell(1, r, u"x"_qs);
    // The stop comes from the window while events run: here when the gauge reaches half way.
    TableRun run(SG, TableRange{1, 1, 0}, stop, [this](int percent) {
        if (percent >= 50)
            stop = true;
    });
    addTextToCells(SG, run, {"+", "", false, false, false, false});
    // Rows done before the stop keep their new text, and the last row is never reached.
    EXPECT_EQ(SG.cell(1, 1), u"+x"_qs);
    EXPECT_EQ(SG.cell(1, 399), u"x"_qs);
}

// «Остановить» pressed while one costly cell is worked on: the run ends amid that cell, which keeps its
// text, and so does the cell it would have written. A cell takes many times the interval between two
// pumps; the stop comes at the first pump once the run has had some processor time.
TEST_F(TableFunctions, StopAmidACostlyCellLeavesThatCellAsItWas)
{
    struct CostlyCell {
        const char* name;
        QString text;
        std::function<void(StringGrid&, TableRun&)> function;
    };
    const CostlyCell cases[] = {
        {"HTML to text", u"<p class=\"a\">Some <b>bold</b> text<br>\r\n</p>\r\n"_qs.repeated(100'000),
         [](StringGrid& SG, TableRun& run) { htmlToText(SG, run, u"img\nbr\np"_qs, false); }},
        {"SKUs", u"Дрель XR-2000 ударная 750 Вт "_qs.repeated(400'000),
         [](StringGrid& SG, TableRun& run) { extractSkus(SG, run, 1, 2); }},
        {"colours", u"Стул дубовый красный, ножки синие "_qs.repeated(400'000),
         [](StringGrid& SG, TableRun& run) { extractColours(SG, run, u"красный\r\nсиний\r\nзеленый"_qs, 2); }},
    };
    for (const CostlyCell& c : cases) {
        StringGrid SG(3, 5);
        for (int row : {2, 3}) {
            SG.setCell(1, row, c.text);
            SG.setCell(2, row, u"old"_qs);
        }
        stop = false;
        // ThreadClock measures this thread's time, so the stop comes only after the function has
        // worked for a while, whatever the machine's load.
        const ThreadClock clock;
        host.onPump = [&] {
            if (clock.elapsed() >= 50)
                stop = true;
        };
        TableRun run = runOn(SG, 1, 2);
        c.function(SG, run);
        // Fails if the host was never pumped while the costly cell was being worked on.
        EXPECT_TRUE(stop) << c.name << ": no events came while the run went on";
        // Neither the source cell nor column 2, where some of these functions write, may hold a
        // partial result.
        EXPECT_TRUE(SG.cell(1, 2) == c.text && SG.cell(2, 2) == u"old"_qs) << c.name << ": the cell in hand was written";
        // Row 3 is never reached.
        EXPECT_TRUE(SG.cell(1, 3) == c.text && SG.cell(2, 3) == u"old"_qs) << c.name;
    }
}

TEST_F(TableFunctions, SimpleDuplicateRemoval)
{
    StringGrid SG = makeGrid({{"Key", "Col"}, {"A", "1"}, {" a ", "1"}, {"a", "2"}, {"", ""}, {"", ""},
                              {"B", "1"}, {"A", "1"}, {"A", "1"}});
    // The range ends at row 8, so row 9's "A","1" is not tested, even though it repeats row 2.
    TableRun run = runOn(SG, 1, 2, 8);
    // " a "/1 (row 3) and the A/1 in row 8 go. a/2 stays because column 2 is part of the key. The
    // two empty rows are not treated as duplicates of each other.
    EXPECT_EQ(removeDuplicateRows(SG, run, {u"2"_qs, false, {}}), 2);
    // Row 9's "A" moves up to row 7 after the two deletions.
    EXPECT_EQ(column(SG, 1, 9), (QStringList{"Key", "A", "a", "", "", "B", "A", "", ""}));
    EXPECT_EQ(column(SG, 2, 7), (QStringList{"Col", "1", "2", "", "", "1", "1"}));
    EXPECT_EQ(host.messages.last(), u"Удалено: 2!"_qs);
}

TEST_F(TableFunctions, DuplicateKeysWithPreReplaceRules)
{
    StringGrid SG = makeGrid({{"h"}, {"Red shirt"}, {"red  SHIRT"}, {"Blue"}});
    TableRun run = runOn(SG, 1, 2);
    // With the rule "  | " and the second flag on, "red  SHIRT" becomes a duplicate of "Red
    // shirt", whatever its case.
    EXPECT_EQ(removeDuplicateRows(SG, run, {{}, true, u"  | "_qs}), 1);
    EXPECT_EQ(column(SG, 1, 4), (QStringList{"h", "Red shirt", "Blue", ""}));
}

TEST_F(TableFunctions, DuplicateGroupsForHighlighting)
{
    // Case and trailing spaces are ignored, so x, X and "x " form one group. The empty row 5
    // belongs to no group.
    const StringGrid SG = makeGrid({{"h"}, {"x"}, {"y"}, {"X"}, {""}, {"x "}, {"y"}, {"z"}});
    TableRun run = runOn(SG, 1, 2);
    const DuplicateGroups groups = findDuplicateGroups(SG, run, {});
    ASSERT_EQ(groups.size(), 2);
    // Each group is its key behind "[DSEP]", followed by the numbers of the rows holding it.
    EXPECT_EQ(groups[0], (QStringList{"[DSEP]x", "2", "4", "6"}));
    EXPECT_EQ(groups[1], (QStringList{"[DSEP]y", "3", "7"}));
    EXPECT_EQ(duplicateGroupCaption(groups[0]), u"x"_qs);
    // 2 groups holding 5 rows in all. An empty list reports 0/0.
    EXPECT_EQ(duplicateGroupsSummary(groups), u"Разных дублей/всего дублей: 2/5 >>>"_qs);
    EXPECT_EQ(duplicateGroupsSummary({}), u"Разных дублей/всего дублей: 0/0 >>>"_qs);
}

TEST_F(TableFunctions, DuplicateNoteIsClampedToTheGrid)
{
    StringGrid SG = makeGrid({{"h", ""}, {"A", ""}, {"B", ""}, {"C", ""}}, 3);
    // Each note is built from the non-empty cell at column 1, row 2 ("A").
    EXPECT_EQ(duplicateNote(SG, 2, 2, 1), u"Дубль с: A"_qs);
    // An index past the grid's columns (7) or rows (9), or an empty source cell, gives an empty
    // note.
    EXPECT_EQ(duplicateNote(SG, 2, 2, 7), QString());
    EXPECT_EQ(duplicateNote(SG, 2, 9, 1), QString());
    EXPECT_EQ(duplicateNote(SG, 2, 2, 2), QString());  // empty source cell
    // Of rows 2, 3, 4 and 40, only 3 and 4 get the note. Row 40 lies past the grid's 12 rows, and
    // row 2 is left as it was.
    EXPECT_EQ(writeDuplicateNote(SG, {2, 3, 4, 40}, 2, 2, u"Дубль с: A"_qs), 2);
    EXPECT_EQ(column(SG, 2, 4), (QStringList{"", "", "Дубль с: A", "Дубль с: A"}));
}

TEST_F(TableFunctions, TitleDuplicatesByComparisonWithLog)
{
    const auto makeTitles = [] {
        return makeGrid({{"Title"}, {"Drill XR-2000 red"}, {"Saw"}, {"Drill XR-2000 blue"}, {""}, {"Saw"}});
    };
    TitleCompareSettings settings;
    settings.SKUMatchType = 1;
    settings.WordsMatchType = 0;
    StringGrid SG = makeTitles();
    TableRun run = runOn(SG, 1, 2);
    // With SKUMatchType 1 and WordsMatchType 0, the two drills match and the later one goes. The
    // two "Saw" rows both stay.
    const TitleDuplicatesResult result = removeDuplicateTitles(SG, run, settings);
    EXPECT_EQ(result.removed, 1);
    // Each pair starts with [CSVLB] and puts [CSVCS] between the kept title and the removed one.
    EXPECT_EQ(result.log, u"[CSVLB]Drill XR-2000 red[CSVCS]Drill XR-2000 blue"_qs);
    EXPECT_EQ(column(SG, 1, 5), (QStringList{"Title", "Drill XR-2000 red", "Saw", "", "Saw"}));
    EXPECT_EQ(host.messages.last(), u"Удалено: 1 (смотрите лог)!"_qs);
    // The clipboard text puts a header pair in front of the log.
    EXPECT_EQ(duplicateLogClipboardText(result.log),
              u"Оригинал[CSVCS]Дубль (удален)[CSVLB]Drill XR-2000 red[CSVCS]Drill XR-2000 blue"_qs);

    StringGrid stopped = makeTitles();
    // The stop is set before the run starts, so the result is flagged as stopped and the grid is
    // left unchanged.
    stop = true;
    TableRun stoppedRun = runOn(stopped, 1, 2);
    EXPECT_TRUE(removeDuplicateTitles(stopped, stoppedRun, settings).stopped);
    EXPECT_EQ(column(stopped, 1, 6), column(makeTitles(), 1, 6));
    EXPECT_EQ(host.messages.last(), u"Прервано пользователем!"_qs);
}

TEST_F(TableFunctions, JoinColumns)
{
    StringGrid SG = makeGrid({{"n", "a", "b", "c", "d", "e"}, {"1", "x", "y", "", "z", "w"}});
    TableRun run = runOn(SG, 1, 2);
    // Columns 4 and 2 are joined into column 2. Column 4 is empty in row 2, so "x" stays alone.
    // With the last flag on, column 4 is removed and the columns to its right shift left.
    ASSERT_EQ(joinColumns(SG, run, {u"4, 2"_qs, 2, u"{br}"_qs, true}), JoinColumnsResult::Joined);
    EXPECT_EQ(row(SG, 1, 6), (QStringList{"n", "a", "b", "d", "e", ""}));
    EXPECT_EQ(row(SG, 2, 6), (QStringList{"1", "x", "y", "z", "w", ""}));

    StringGrid kept = makeGrid({{"n", "a", "b", "c"}, {"1", "", "y", "z"}});
    TableRun keptRun = runOn(kept, 1, 2);
    // The range "2-4" is accepted. The empty source cell adds no separator, and with the last flag
    // off the source columns stay.
    joinColumns(kept, keptRun, {u"2-4"_qs, 2, u";"_qs, false});
    EXPECT_EQ(row(kept, 1, 4), (QStringList{"n", "a", "b", "c"}));
    EXPECT_EQ(row(kept, 2, 4), (QStringList{"1", "y;z", "y", "z"}));

    TableRun tooFew = runOn(kept, 1, 2);
    // Column 40 lies outside the grid, which leaves only one usable column, so the join is
    // refused.
    EXPECT_EQ(joinColumns(kept, tooFew, {u"2, 40"_qs, 2, u","_qs, true}), JoinColumnsResult::TooFewColumns);
    EXPECT_EQ(host.messages.last(), u"Сначала укажите два и более заполненных столбца таблицы для объединения!"_qs);
}

TEST_F(TableFunctions, StoppedJoinLeavesTheTableAsItWas)
{
    StringGrid SG(4, 500);
    for (int r = 1; r < 500; ++r) {
        SG.setCell(1, r, u"a"_qs);
        SG.setCell(2, r, u"b"_qs);
    }
    const StringGrid before = SG;
    // Sets the stop flag once the gauge passes half the rows.
    TableRun run(SG, TableRange{1, 2, 0}, stop, [this](int percent) {
        if (percent >= 50)
            stop = true;
    });
    EXPECT_EQ(joinColumns(SG, run, {u"1,2"_qs, 1, u","_qs, true}), JoinColumnsResult::Stopped);
    // Nothing is written before the stop: every row matches the copy taken before the run.
    for (int r = 1; r < 500; ++r)
        ASSERT_EQ(SG.rowCells(r), before.rowCells(r)) << r;
}

TEST_F(TableFunctions, JoinSameNamedColumns)
{
    StringGrid SG = makeGrid({{"Color", "Size", "color", "x"}, {"red", "L", "blue", "1"}, {"", "M", "green", "2"}});
    TableRun run = runOn(SG, 1, 2);
    // Headers are matched without regard to case. The "color" column is folded into "Color" and
    // removed, so "x" moves left. In row 3 the empty "Color" cell takes "green" with no separator.
    ASSERT_TRUE(joinSameNamedColumns(SG, run, {1, u", "_qs}));
    EXPECT_EQ(row(SG, 1, 4), (QStringList{"Color", "Size", "x", ""}));
    EXPECT_EQ(row(SG, 2, 4), (QStringList{"red, blue", "L", "1", ""}));
    EXPECT_EQ(row(SG, 3, 4), (QStringList{"green", "M", "2", ""}));
}

TEST_F(TableFunctions, SplitColumnFillsEmptyCellsAndGrowsTheGrid)
{
    StringGrid SG = makeGrid({{"h"}, {"a, b,c", "f1", "f2", "", "f4"}, {"one\r\ntwo"}}, 6);
    TableRun run = runOn(SG, 1, 2);
    // The parts of "a, b,c" are trimmed. The first stays in column 1, and the rest fill the empty
    // cells to the right, skipping f1, f2 and f4. "c" needs a new seventh column, and row 0's
    // numbering is extended to match.
    splitColumn(SG, run, u","_qs);
    EXPECT_EQ(row(SG, 2, 7), (QStringList{"a", "f1", "f2", "b", "f4", "c", ""}));
    EXPECT_EQ(SG.colCount(), 7);
    EXPECT_EQ(SG.cell(6, 0), u"6"_qs);

    TableRun lines = runOn(SG, 1, 2);
    // "{br}" splits on the line break.
    splitColumn(SG, lines, u"{br}"_qs);
    EXPECT_EQ(row(SG, 3, 2), (QStringList{"one", "two"}));

    StringGrid literal = makeGrid({{"h"}, {"a{br};b"}});
    TableRun literalRun = runOn(literal, 1, 2);
    // Any separator other than "{br}" itself, here "{br};", is matched as literal text.
    splitColumn(literal, literalRun, u"{br};"_qs);
    EXPECT_EQ(row(literal, 2, 2), (QStringList{"a", "b"}));
}

TEST_F(TableFunctions, SplitColumnOfManyPartsTakesOnePass)
{
    // Sixty-four times the parts of a cell cost some sixty-four times the processor time (up to three
    // times that on a busy machine, whose cache misses and page faults weigh more on the larger row):
    // writing each part into the growing row would cost thousands of times.
    auto cost = [this](int parts) {
        // One cell of `parts` repeats of "part, " plus "f1" in column 2. The split must widen the
        // grid to parts + 3 columns.
        const StringGrid SG = makeGrid({{"h"}, {u"part, "_qs.repeated(parts), "f1"}}, 3);
        // Takes the smallest of five timings, so one slow run doesn't decide the outcome.
        return leastProcessorNs([&] {
            StringGrid split = SG;
            TableRun run = runOn(split, 1, 2);
            splitColumn(split, run, u","_qs);
            EXPECT_EQ(split.colCount(), parts + 3);  // the blank after the last separator is a part too
            EXPECT_EQ(row(split, 2, 3), (QStringList{"part", "f1", "part"}));
            EXPECT_EQ(split.cell(parts + 1, 2), u"part"_qs);
        }, 5);
    };
    const qint64 small = cost(1'000);
    const qint64 large = cost(64'000);
    // 640 allows ten times the 64-fold growth that a single pass would cost.
    EXPECT_LT(large, 640 * small) << small << " ns, then " << large << " ns";
}

TEST_F(TableFunctions, GenerateColumnNames)
{
    StringGrid SG = makeGrid({{"a", "b"}, {"1", "2"}}, 4);
    TableRun run = runOn(SG, 2, 2);
    // Runs from 1 to 3 in steps of 1: three names are inserted at column 2, pushing "b" to column
    // 5 and widening the grid from 4 to 7 columns. Row 2 gets empty cells under the new names.
    const ColumnNamesResult result = generateColumnNames(SG, run, {1, 3, 1, u"Size [VALUE]"_qs, true});
    EXPECT_EQ(result.names, 3);
    EXPECT_EQ(SG.colCount(), 7);
    EXPECT_EQ(row(SG, 1, 6), (QStringList{"a", "Size 1", "Size 2", "Size 3", "b", ""}));
    EXPECT_EQ(row(SG, 2, 6), (QStringList{"1", "", "", "", "2", ""}));

    long long end = 0;
    bool tooMany = false;
    // With an empty template the name is the bare number. Starting at 5 with an end of 1 and a
    // step of +1 still gives one name, and end reports 5.
    EXPECT_EQ(columnNames({5, 1, 1, {}, true}, end, tooMany), (QStringList{"5"}));
    EXPECT_EQ(end, 5);
    // From 10 down by 4 while at least 1: 10, 6, 2. "[CSVCS]" splits the template into two names
    // per value.
    EXPECT_EQ(columnNames({10, 1, -4, u"c[VALUE][CSVCS]d[VALUE]"_qs, true}, end, tooMany),
              (QStringList{"c10", "d10", "c6", "d6", "c2", "d2"}));

    StringGrid big = makeGrid({{"a"}});
    TableRun bigRun = runOn(big, 1, 2);
    // Eight billion names are refused with tooMany. The grid keeps its 8 columns and a message is
    // shown.
    EXPECT_TRUE(generateColumnNames(big, bigRun, {1, 8000000000LL, 1, {}, true}).tooMany);
    EXPECT_EQ(big.colCount(), 8);
    EXPECT_TRUE(host.messages.last().startsWith(u"Слишком много названий"_qs));
}

TEST_F(TableFunctions, DeleteEmptyColumnsLosesNoTextBelowTheRange)
{
    // Each grid is run with a row range; the columns that hold no text from the first row down go from
    // every row, and every other cell stays under its header, below the range's last row too.
    struct Case {
        const char* name;
        QList<QStringList> grid;
        int column, first, last;
        QList<QStringList> expected;
    };
    const QList<Case> cases = {
        {"text only below the range keeps its column",
         {{"ID", "Color", "Size", "color", "Weight", "", "Brand"},
          {"1", "red", "M", "", "2kg", "", "Nike"},
          {"2", "blue", "L", "", "3kg", "", "Adidas"},
          {"3", "green", "S", "", "1kg", "", "Puma", "extra"},
          {"4", "black", "XL", "dark", "4kg", "", "Puma"}},
         1, 2, 3,
         {{"ID", "Color", "Size", "color", "Weight", "Brand", "", ""},
          {"1", "red", "M", "", "2kg", "Nike", "", ""},
          {"2", "blue", "L", "", "3kg", "Adidas", "", ""},
          {"3", "green", "S", "", "1kg", "Puma", "extra", ""},
          {"4", "black", "XL", "dark", "4kg", "Puma", "", ""}}},
        {"an unnamed column filled only below the range stays",
         {{"a", "", "c"}, {"1", "", "3"}, {"2", "", "4"}, {"", "", ""}, {"5", "under", "6"}},
         1, 2, 2,
         {{"a", "", "c"}, {"1", "", "3"}, {"2", "", "4"}, {"", "", ""}, {"5", "under", "6"}}},
        {"a header alone above the first row goes with its column",
         {{"a", "only header", "c", ""}, {"1", "", "3", ""}, {"2", "", "4", ""}, {"7", "", "8", "far"}},
         1, 2, 3,
         {{"a", "c", "", ""}, {"1", "3", "", ""}, {"2", "4", "", ""}, {"7", "8", "far", ""}}},
        {"the columns left of the first column stay whatever they hold",
         {{"a", "", "", "d"}, {"", "", "", "4"}, {"x", "", "", "w"}},
         3, 2, 2,
         {{"a", "", "d", ""}, {"", "", "4", ""}, {"x", "", "w", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringGrid SG(9, 12);
        for (int r = 0; r < c.grid.size(); ++r)
            for (int col = 0; col < c.grid[r].size(); ++col)
                SG.setCell(col + 1, r + 1, c.grid[r][col]);
        ReNumerateColsAndRows(SG);
        TableRun run = runOn(SG, c.column, c.first, c.last);
        deleteEmptyColumns(SG, run);
        for (int r = 0; r < c.expected.size(); ++r)
            EXPECT_EQ(row(SG, r + 1, int(c.expected[r].size())), c.expected[r]) << "row " << r + 1;
        // The row just under each table stays blank.
        EXPECT_EQ(row(SG, int(c.grid.size()) + 1, 8), QStringList(8)) << "no row below the table is filled";
        // Row numbering in column 0 survives the column moves.
        EXPECT_EQ(SG.cell(0, 5), u"5"_qs);
    }
}

TEST_F(TableFunctions, CharacteristicsToHtmlTable)
{
    StringGrid SG = makeGrid({{"id", "html", "[GN] Main", "Weight", "[GN]Empty group", "[GN]Size", "Width", ""},
                              {"1", "old", "", "2 kg", "", "", "30"},
                              {"2", "old", "", " ", "", "", ""}});
    TableRun run = runOn(SG, 1, 2);
    // Reads columns from 3 on and writes the table into column 2. A "[GN]" header opens a heading,
    // with the spaces after the tag trimmed. A group without values, and a blank value such as "
    // ", adds no row.
    characteristicsToHtmlTable(SG, run, {3, 2});
    EXPECT_EQ(SG.cell(2, 2), u"<table id=\"colorline\">\r\n<tbody>\r\n"
                             u"<tr><td colspan=\"2\"><h2>Main</h2></td></tr>\r\n<tr><td>Weight</td><td>2 kg</td></tr>\r\n"
                             u"<tr><td colspan=\"2\"><h2>Size</h2></td></tr>\r\n<tr><td>Width</td><td>30</td></tr>\r\n"
                             u"</tbody>\r\n</table>"_qs);
    // Row 3 has no values, so its output cell is cleared, not left as "old".
    EXPECT_EQ(SG.cell(2, 3), QString());
}

TEST_F(TableFunctions, DescriptionsFromTemplates)
{
    StringGrid SG = makeGrid({{"out", "name", "kind"}, {"", "Chair", "oak"}, {"", "Table", ""}, {"keep", "Lamp", "x"}});
    TableRun run = runOn(SG, 1, 2);
    // Spaces inside "CELL( 2 )" are accepted. Row 3 has an empty "kind" and is reported as
    // invalid. Row 4's filled "keep" cell is not overwritten.
    const QList<int> invalid = generateDescriptions(SG, run, {u"{CELL( 2 )} - {CELL(3)}"_qs, false, true});
    EXPECT_EQ(invalid, (QList<int>{3}));
    EXPECT_EQ(column(SG, 1, 4), (QStringList{"out", "Chair - oak", "", "keep"}));

    TableRun again = runOn(SG, 1, 2);
    // With the flags swapped, filled cells are overwritten and empty references give empty text.
    // "{CELL(x)}" becomes nothing.
    generateDescriptions(SG, again, {u"{CELL(2)} - {CELL(3)}{CELL(x)}"_qs, true, false});
    EXPECT_EQ(column(SG, 1, 4), (QStringList{"out", "Chair - oak", "Table - ", "Lamp - x"}));

    bool bad = false;
    StringGrid quoted = makeGrid({{"{a|b}", "{CELL(1)}"}});
    setRandomChoice([](int) { return 1; });
    // Cell text is put in as it stands, with no second expansion. The unclosed "{CELL(9" stays
    // literal.
    EXPECT_EQ(fillDescriptionTemplate(quoted, 1, u"{CELL(2)}|{CELL(9"_qs, bad), u"{CELL(1)}|{CELL(9"_qs);
    TableRun expand = runOn(quoted, 3, 1);
    // Here the "{a|b}" taken from column 1 is expanded, and the hook picks choice 1, "b".
    generateDescriptions(quoted, expand, {u"{CELL(1)}"_qs, true, true});
    EXPECT_EQ(quoted.cell(3, 1), u"b"_qs);
    setRandomChoice({});
}

TEST_F(TableFunctions, GroupLinks)
{
    const StringGrid SG = makeGrid({{"name", "url", "count"}, {" Chairs ", "http://s/c", "25"}, {"", "http://s/x", "5"},
                                    {"Tables", "http://s/t", "0"}, {"Bad", "http://s/b", "many"}});
    TableRun run = runOn(SG, 1, 2);
    // URLs come from column 2 and counts from column 3, at 12 a page: 25 needs 3 pages. The name "
    // Chairs " is trimmed. The row with an empty name is skipped. A count of 0, or an unreadable
    // "many", gives a group line with no links.
    EXPECT_EQ(generateGroupLinks(SG, run, {2, 3, 12, u"[URL]?page={num}"_qs}), GroupLinksResult::Copied);
    EXPECT_EQ(host.clipboard, u"[GROUP]:Chairs\r\nhttp://s/c?page=1\r\nhttp://s/c?page=2\r\nhttp://s/c?page=3"
                              u"\r\n\r\n[GROUP]:Tables\r\n\r\n[GROUP]:Bad"_qs);
    EXPECT_EQ(host.messages.last(), u"Сгенерированная информация скопирована в буфер обмена системы!"_qs);

    host.clipboard = u"untouched"_qs;
    const int messages = int(host.messages.size());
    TableRun empty = runOn(SG, 1, 3, 3);
    // Row 3 alone has no name, so nothing is built: the clipboard keeps its text and no message is
    // added.
    EXPECT_EQ(generateGroupLinks(SG, empty, {}), GroupLinksResult::Empty);
    EXPECT_EQ(host.clipboard, u"untouched"_qs);
    EXPECT_EQ(host.messages.size(), messages);

    // A count read from a wrong column asks for trillions of links: refused at once, nothing built.
    const StringGrid huge = makeGrid({{"name", "url", "count"}, {"All", "u", "9000000000000"}});
    TableRun hugeRun = runOn(huge, 1, 2);
    // The count is checked before anything is built, and the clipboard stays as it was.
    EXPECT_EQ(generateGroupLinks(huge, hugeRun, {2, 3, 1, u"[URL]"_qs}), GroupLinksResult::TooMany);
    EXPECT_EQ(host.clipboard, u"untouched"_qs);
    EXPECT_TRUE(host.messages.last().startsWith(u"Слишком много ссылок для генерации"_qs));
}

TEST_F(TableFunctions, GroupLinksOfABigShopAreBuilt)
{
    // 1,600 categories of 750 products at 12 a page: 1,600 x 63 = 100,800 links.
    StringGrid SG(4, 1602);
    SG.setCell(1, 1, u"name"_qs);
    for (int r = 2; r <= 1601; ++r) {
        SG.setCell(1, r, u"Категория "_qs + QString::number(r));
        SG.setCell(2, r, u"https://shop.example/c"_qs + QString::number(r) + u"/"_qs);
        SG.setCell(3, r, u"750"_qs);
    }
    TableRun run = runOn(SG, 1, 2);
    // 750 / 12 = 62.5, so each category gets 63 pages. Every "{num}" in the template is replaced.
    EXPECT_EQ(generateGroupLinks(SG, run, {2, 3, 12, u"[URL]?page={num}&n={num}"_qs}), GroupLinksResult::Copied);
    const QStringList lines = host.clipboard.split(u"\r\n"_qs);
    // One blank line between each pair of the 1,600 groups.
    EXPECT_EQ(lines.count(u""_qs), 1599);
    EXPECT_EQ(lines.size(), 1600 + 1599 + 100800);
    EXPECT_EQ(lines[1], u"https://shop.example/c2/?page=1&n=1"_qs);
    EXPECT_EQ(lines[63], u"https://shop.example/c2/?page=63&n=63"_qs);
    EXPECT_EQ(lines.last(), u"https://shop.example/c1601/?page=63&n=63"_qs);
    EXPECT_EQ(host.messages.last(), u"Сгенерированная информация скопирована в буфер обмена системы!"_qs);

    // The bound is on the list's length, counted exactly before anything is built.
    const StringGrid small = makeGrid({{"name", "url", "count"}, {"A", "u{num}", "12"}, {"B", "v", "1005"}});
    long long chars = 0, links = 0;
    TableRun all = runOn(small, 1, 2);
    // "A" gets 12 links and "B" 1005, 1017 in all. The "{num}" inside the URL cell "u{num}" is
    // replaced too.
    const QString list = groupLinkList(small, all, {2, 3, 1, u"[URL]/{num}"_qs}, chars, links);
    EXPECT_EQ(links, 1017);
    EXPECT_EQ(chars, list.size());
    EXPECT_TRUE(list.startsWith(u"[GROUP]:A\r\nu1/1\r\nu2/2\r\n"_qs));
    EXPECT_TRUE(list.endsWith(u"\r\nv/1005"_qs));
    TableRun atBound = runOn(small, 1, 2);
    // A bound equal to the list's length still returns the list.
    EXPECT_EQ(groupLinkList(small, atBound, {2, 3, 1, u"[URL]/{num}"_qs}, chars, links, list.size()), list);
    TableRun pastBound = runOn(small, 1, 2);
    // One character less returns an empty string, while chars still reports the full count, past
    // the bound.
    EXPECT_EQ(groupLinkList(small, pastBound, {2, 3, 1, u"[URL]/{num}"_qs}, chars, links, list.size() - 1), QString());
    EXPECT_GT(chars, list.size() - 1);
}

TEST_F(TableFunctions, SkusTitlesAndColours)
{
    StringGrid SG = makeGrid({{"h"}, {"Drill XR-2000 red"}, {"plain words"}});
    TableRun high = runOn(SG, 1, 2);
    // With 777 in place of 1, neither title yields a SKU and both cells are emptied.
    extractSkus(SG, high, 777, 2);
    EXPECT_EQ(column(SG, 1, 3), (QStringList{"h", "", ""}));

    StringGrid skus = makeGrid({{"h"}, {"Drill XR-2000 red"}});
    TableRun skuRun = runOn(skus, 1, 2);
    extractSkus(skus, skuRun, 1, 2);
    EXPECT_EQ(skus.cell(1, 2), u"XR-2000"_qs);

    StringGrid titles = makeGrid({{"h"}, {"Стул  дубовый, ёлка."}});
    TableRun titleRun = runOn(titles, 1, 2);
    processProductTitles(titles, titleRun, u"дубовый|из дуба"_qs);
    // The result is MakeFancyTitle of the original text, and it also holds the replacement from
    // the rule list.
    EXPECT_EQ(titles.cell(1, 2), MakeFancyTitle(u"Стул  дубовый, ёлка."_qs));
    EXPECT_TRUE(titles.cell(1, 2).contains(u"из дуба"_qs));

    StringGrid colours = makeGrid({{"h", "colour"}, {"Стул красный", "old"}, {"Стул", "old"}});
    TableRun colourRun = runOn(colours, 1, 2);
    // Found colours go into column 2. A row with no listed colour keeps "old".
    extractColours(colours, colourRun, u"красный\r\nсиний"_qs, 2);
    EXPECT_EQ(column(colours, 2, 3), (QStringList{"colour", "красный", "old"}));
}

TEST_F(TableFunctions, MergeRows)
{
    StringGrid SG = makeGrid({{"key", "val"}, {"A", "x"}, {"a ", "y"}, {"B", "z"}, {"A", ""}, {"", "k"}, {"", "m"},
                              {"below", "b"}});
    TableRun run = runOn(SG, 1, 2, 7);
    // Rows 3 ("a ") and 5 ("A") fold into row 2. The empty value of row 5 adds nothing to
    // "x\r\ny". Rows with an empty key are not merged. Row 8 lies outside the range.
    EXPECT_EQ(mergeRows(SG, run, {2, {}, u"{b2}"_qs}), 2);
    EXPECT_EQ(column(SG, 1, 8), (QStringList{"key", "A", "B", "", "", "below", "", ""}));
    EXPECT_EQ(column(SG, 2, 6), (QStringList{"val", "x\r\ny", "z", "k", "m", "b"}));
    EXPECT_EQ(host.messages.last(), u"Объединено строк: 2"_qs);

    StringGrid blank = makeGrid({{"key", "val", "extra"}, {" A", "x", "1"}, {"A", "y", "2"}, {"a", "z", "3"}});
    TableRun blankRun = runOn(blank, 1, 2);
    // " A" is not merged with "A" in this run, while "a" is. Columns 2 and 3 are joined with ",".
    EXPECT_EQ(mergeRows(blank, blankRun, {1, u"2-3"_qs, u","_qs}), 1);
    EXPECT_EQ(row(blank, 2, 3), (QStringList{" A", "x", "1"}));
    EXPECT_EQ(row(blank, 3, 3), (QStringList{"A", "y,z", "2,3"}));
}

TEST_F(TableFunctions, MergeRowsJoiningTheKeyColumnStillFoldEveryRowOfAKey)
{
    // The key column is joined too: later rows are compared with the key the first row had, so all
    // rows of one key end in one row, never in pairs.
    StringGrid SG = makeGrid({{"key", "val"}, {"A", "1"}, {"A", "2"}, {"a", "3"}, {"B", "4"}, {"A", "5"}, {"A,A", "6"}});
    TableRun run = runOn(SG, 1, 2);
    EXPECT_EQ(mergeRows(SG, run, {2, u"1"_qs, u","_qs}), 3);
    // Rows with A, A, a and A fold into row 2. "A,A" in row 7 is compared with the original key
    // "A", so it stays a row of its own.
    EXPECT_EQ(row(SG, 2, 2), (QStringList{"A,A,a,A", "1,2,3,5"}));
    EXPECT_EQ(row(SG, 3, 2), (QStringList{"B", "4"}));
    EXPECT_EQ(row(SG, 4, 2), (QStringList{"A,A", "6"}));
    EXPECT_EQ(row(SG, 5, 2), (QStringList{"", ""}));
    EXPECT_EQ(host.messages.last(), u"Объединено строк: 3"_qs);
}

TEST_F(TableFunctions, MultiplyRows)
{
    StringGrid SG = makeGrid({{"name", "colour"}, {"P1", "red, blue,,green,"}, {"P2", ""}, {"below", "b"}}, 4, 8);
    TableRun run = runOn(SG, 2, 2, 3);
    // "red, blue,,green," gives four rows, trimmed: red, blue, an empty part, green. The trailing
    // empty part gives no row. P2's empty cell leaves one row. "below" lies outside the range and
    // moves down.
    multiplyRows(SG, run, u","_qs);
    EXPECT_EQ(column(SG, 1, 8), (QStringList{"name", "P1", "P1", "P1", "P1", "P2", "below", ""}));
    EXPECT_EQ(column(SG, 2, 7), (QStringList{"colour", "red", "blue", "", "green", "", "b"}));
    // Three rows are added, so the grid grows from 8 to 11 rows.
    EXPECT_EQ(SG.rowCount(), 11);
}

// The frame on a sheet: snapshot, changed mark, busy tab.
class TableRunFrame : public ::testing::Test {
protected:
    RecordingHost host;
    Sheets model;
};

TEST_F(TableRunFrame, SnapshotMarkAndBusySheet)
{
    model.CreateBlankSheet();
    const int index = model.t_ActiveDataEntryIndex();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setCell(1, 2, u"before"_qs);
    bool closeRefused = false;
    bool undoRefused = false;
    // The true argument asks for a snapshot and a changed mark. Inside the run, both closing the
    // sheet and undo are refused.
    ASSERT_TRUE(runTableFunction(model, true, [&](StringGrid& SG) {
        SG.setCell(1, 2, u"after"_qs);
        closeRefused = !model.ToolButton10Click();
        undoRefused = !model.ToolButton14Click();
        return true;
    }));
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(undoRefused);
    // HasChanges is stored as the string "1".
    EXPECT_EQ(model.data(index).HasChanges, u"1"_qs);
    // The twin holds the snapshot taken before the function wrote to the grid.
    EXPECT_EQ(model.twin(index)->cell(1, 2), u"before"_qs);
    // Once the run is over, undo works and brings back the snapshot's text.
    EXPECT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid.cell(1, 2), u"before"_qs);
}

TEST_F(TableRunFrame, ReadOnlyRunsTakeNoSnapshotAndNoMark)
{
    model.CreateBlankSheet();
    const int index = model.t_ActiveDataEntryIndex();
    bool busy = false;
    ASSERT_TRUE(runTableFunction(model, false, [&](StringGrid&) {
        // The sheet counts as busy only while the function runs.
        busy = model.isBusy(index);
        return true;
    }));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(model.isBusy(index));
    EXPECT_EQ(model.data(index).HasChanges, u"0"_qs);
    // Nothing was written, so the sheet keeps "0" for both changes and snapshot.
    EXPECT_EQ(model.data(index).HasSnapShot, u"0"_qs);
}

}  // namespace
}  // namespace korvel
