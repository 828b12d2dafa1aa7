#include "mainwindow/sort_keys.h"
#include "mainwindow/sort_rows.h"
#include "tablefuncs/title_compare.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include "support/allocation_failures.h"
#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

using namespace korvel;

namespace {

// A numbered grid with a header row; data rows from row 2, their cells separated by "|".
StringGrid makeGrid(const QStringList& data, int cols = 5)
{
    StringGrid g;
    ClearGrid(g, int(data.size()) + 4, cols);
    g.setCell(1, 1, u"Заголовок"_qs);
    for (int r = 0; r < data.size(); ++r) {
        const QStringList cells = data[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            g.setCell(c + 1, r + 2, cells[c]);
    }
    return g;
}

// Column `col` of rows 2 .. 2 + count - 1.
QStringList column(const StringGrid& g, int col, int count)
{
    QStringList cells;
    for (int r = 2; r < 2 + count; ++r)
        cells << g.cell(col, r);
    return cells;
}

// The row numbers of `data` ("key|..." lines, numbered from 0) in the order one stable sort with
// `compare` gives them; with `dropBlankKeys` the rows of blank keys are left out.
QStringList stableOrder(const QStringList& data, int (*compare)(const TListSGRow&, const TListSGRow&),
                        bool dropBlankKeys)
{
    std::vector<TListSGRow> expected;
    for (int r = 0; r < data.size(); ++r)
        expected.push_back({data[r].section(u'|', 0, 0), r});
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const TListSGRow& a, const TListSGRow& b) { return compare(a, b) < 0; });
    QStringList order;
    for (const TListSGRow& item : expected) {
        if (!dropBlankKeys || !item.Key.isEmpty())
            order << QString::number(item.Row);
    }
    return order;
}

// A run that counts the calls of its snapshot hook.
struct SortRun {
    SortRange range;
    int snapshots = 0;

    bool operator()(StringGrid& g, int mode, const QString& value = {}, bool prev = false, int sheet = 0,
                    int keyColumn = 1)
    {
        SortSettings s;
        s.column = keyColumn;
        s.mode = mode;
        s.value = value;
        return SortSGByColumn(g, sheet, prev, s, range, [this] {
            ++snapshots;
            return true;
        });
    }
};

bool sameLetterPair(const QString& a, const QString& b, const QString& letter)
{
    return a.compare(letter, Qt::CaseInsensitive) == 0 && b.compare(letter, Qt::CaseInsensitive) == 0 && a != b;
}

TEST(SortKeys, NumberReader)
{
    struct Case {
        QString key;
        double value;
    };
    const Case cases[] = {
        {u"-5"_qs, -5},           {u"5-10"_qs, 510},      {u"1.234,56"_qs, 1.23456}, {u"1e5"_qs, 15},
        {u"10 руб."_qs, 10},      {u" 9,5 "_qs, 9.5},     {u"1.200"_qs, 1.2},        {u"--5"_qs, -5},
        {u"цена: -3,5"_qs, -3.5}, {u",5"_qs, 5},          {u"1,2,3"_qs, 1.23},       {u"5-"_qs, 5},
        {u"0,000001"_qs, 1e-6},
        {u"- 5"_qs, -5},  // blanks are dropped before the walk
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GETFloatFromString(c.key, true), c.value) << c.key.toStdString();
        EXPECT_DOUBLE_EQ(GETFloatFromString(c.key, false), c.value) << c.key.toStdString();
    }
    for (const QString& unreadable : {u""_qs, u"нет"_qs, u"-"_qs, u" , - . "_qs}) {
        EXPECT_EQ(GETFloatFromString(unreadable, true), 2147483647.0);
        EXPECT_EQ(GETFloatFromString(unreadable, false), -2147483647.0);
    }
}

// Short keys are read without QString; keys over 40 units the long way. Letters in front change
// nothing, so both ways must give the same number to the last bit.
TEST(SortKeys, ShortAndLongKeysReadAlike)
{
    const QStringList parts = {u"1"_qs, u"0"_qs, u"9"_qs, u","_qs, u"."_qs, u"-"_qs, u" "_qs, u"руб"_qs,
                               u"e"_qs, u"123456789"_qs, u"\u00A0"_qs};
    std::uint32_t seed = 4242;
    const QString padding(48, u'x');
    for (int round = 0; round < 5000; ++round) {
        QString key;
        const int count = 1 + int((seed = seed * 1664525u + 1013904223u) % 9);
        for (int k = 0; k < count; ++k)
            key += parts[qsizetype((seed = seed * 1664525u + 1013904223u) % parts.size())];
        for (const bool ascending : {true, false}) {
            const double shortWay = GETFloatFromString(key, ascending);
            const double longWay = GETFloatFromString(padding + key, ascending);
            ASSERT_EQ(std::memcmp(&shortWay, &longWay, sizeof(double)), 0) << key.toStdString();
        }
    }
}

TEST(SortKeys, OrderFunctions)
{
    EXPECT_LT(compareKeysAZ(u"a", u"B"), 0);
    EXPECT_EQ(compareKeysAZ(u"abc", u"ABC"), 0);
    EXPECT_LT(compareKeysAZ(u"ab", u"abc"), 0);
    EXPECT_LT(compareKeysAZ(u" z", u"a"), 0);
    EXPECT_LT(compareKeysAZ(u"z", u"а"), 0);     // Latin before Cyrillic
    EXPECT_LT(compareKeysAZ(u"Я", u"а"), 0);     // only a-z are folded
    EXPECT_GT(compareKeysAZ(u"я", u"Я"), 0);
    EXPECT_EQ(compareKeyNumbers(1.0, 1.0 + 1e-13), 0);
    EXPECT_LT(compareKeyNumbers(1.0, 1.0 + 1e-9), 0);
    EXPECT_EQ(compareKeyNumbers(1e6, 1e6 + 1e-7), 0);  // relative tolerance
    const TListSGRow ten{u"10 руб."_qs, {}}, nine{u"9,5"_qs, {}}, none{u"нет"_qs, {}};
    EXPECT_GT(SGSort01(ten, nine), 0);
    EXPECT_LT(SGSort10(ten, nine), 0);
    EXPECT_LT(SGSort01(ten, none), 0);
    EXPECT_LT(SGSort10(ten, none), 0);  // unreadable keys come last both ways
    EXPECT_LT(SGSortAZ(ten, nine), 0);  // "1" before "9"
    EXPECT_GT(SGSortZA(ten, nine), 0);
}

TEST(SortRows, AlphabeticalModes)
{
    StringGrid g = makeGrid({u"b|1"_qs, u"A|2"_qs, u"a|3"_qs, u"B|4"_qs});
    SortRun run;
    ASSERT_TRUE(run(g, SortAZ));
    QStringList keys = column(g, 1, 4);
    EXPECT_TRUE(sameLetterPair(keys[0], keys[1], u"a"_qs)) << keys.join(u',').toStdString();
    EXPECT_TRUE(sameLetterPair(keys[2], keys[3], u"b"_qs)) << keys.join(u',').toStdString();
    EXPECT_EQ(g.cell(1, 1), u"Заголовок");  // the first row of a run is 2 by default
    EXPECT_EQ(run.snapshots, 1);
    EXPECT_EQ(SortRangeCaption(run.range), u"Диапазон номеров строк полученной выборки: 2-5");

    ASSERT_TRUE(run(g, SortZA));
    keys = column(g, 1, 4);
    EXPECT_TRUE(sameLetterPair(keys[0], keys[1], u"b"_qs));
    EXPECT_TRUE(sameLetterPair(keys[2], keys[3], u"a"_qs));
    // Rows travel whole, with their other cells.
    for (int r = 2; r <= 5; ++r) {
        const QString expected = QStringList{u"b"_qs, u"A"_qs, u"a"_qs, u"B"_qs}.at(g.cell(2, r).toInt() - 1);
        EXPECT_EQ(g.cell(1, r), expected);
    }

    StringGrid cyr = makeGrid({u"яблоко"_qs, u"Арбуз"_qs, u"арбуз"_qs, u"Яблоко"_qs});
    ASSERT_TRUE(run(cyr, SortAZ));
    EXPECT_EQ(column(cyr, 1, 4), (QStringList{u"Арбуз"_qs, u"Яблоко"_qs, u"арбуз"_qs, u"яблоко"_qs}));
}

// A big range is sorted on several threads; rows with equal keys (letter case apart) must still keep
// their order, exactly as one stable sort with the order function gives it.
TEST(SortRows, AlphabeticalOrderOnAnyNumberOfThreads)
{
    const int rows = 70000;
    const QStringList words = {u"куртка"_qs, u"Куртка"_qs, u"kedy"_qs, u"KEDY"_qs, u"Ёж"_qs, u"ёж"_qs, u"a"_qs,
                               u"ab"_qs, u"aB"_qs, u"Б"_qs, u""_qs, u"z"_qs};
    QStringList data;
    std::uint32_t seed = 99;
    for (int r = 0; r < rows; ++r) {
        seed = seed * 1664525u + 1013904223u;
        data << words[qsizetype(seed % words.size())] + words[qsizetype((seed >> 8) % words.size())] + u'|'
                    + QString::number(r);
    }
    const int threadsBefore = QThreadPool::globalInstance()->maxThreadCount();
    for (const int mode : {int(SortAZ), int(SortZA)}) {
        const QStringList order = stableOrder(data, mode == SortAZ ? SGSortAZ : SGSortZA, true);
        for (const int threads : {1, 3, 8}) {
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
            StringGrid g = makeGrid(data, 3);
            SortRun run;
            ASSERT_TRUE(run(g, mode));
            // Blank keys go last, in their order.
            EXPECT_EQ(column(g, 2, int(order.size())), order) << mode << " " << threads;
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(threadsBefore);
}

// Numeric sorts of a big range on several threads give the order of one stable sort with the order
// functions, also where numbers lie within the comparison's tolerance of each other.
TEST(SortRows, NumericOrderOnAnyNumberOfThreads)
{
    const int rows = 70000;
    const QStringList plain = {u"12,50"_qs, u"12,5"_qs, u"-3"_qs, u"1 200 руб."_qs, u"нет"_qs, u"0,01"_qs, u"7"_qs};
    const QStringList nearTies = {u"1"_qs, u"1,0000000000001"_qs, u"1,0000000000002"_qs, u"2"_qs, u"x"_qs};
    const int threadsBefore = QThreadPool::globalInstance()->maxThreadCount();
    for (const QStringList& values : {plain, nearTies}) {
        QStringList data;
        std::uint32_t seed = 7;
        for (int r = 0; r < rows; ++r) {
            seed = seed * 1664525u + 1013904223u;
            data << values[qsizetype((seed >> 8) % values.size())] + u'|' + QString::number(r);
        }
        for (const int mode : {int(Sort19), int(Sort91)}) {
            const QStringList order = stableOrder(data, mode == Sort19 ? SGSort01 : SGSort10, false);
            for (const int threads : {1, 3, 8}) {
                QThreadPool::globalInstance()->setMaxThreadCount(threads);
                StringGrid g = makeGrid(data, 3);
                SortRun run;
                ASSERT_TRUE(run(g, mode));
                EXPECT_EQ(column(g, 2, rows), order) << values.size() << " " << mode << " " << threads;
            }
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(threadsBefore);
}

// The grid holds a row of Latin-1 text one byte a character and any other row in UTF-16: keys of the
// same text must sort alike in either, so a column mixing both gives the order of the texts alone.
TEST(SortRows, RowsOfEitherWidthSortAlike)
{
    const QStringList keys = {u"café"_qs,  u"Café"_qs,  u"cafe"_qs,   u"CAFÉ"_qs,  u"éclair"_qs, u"Éclair"_qs,
                              u"zoë"_qs,   u"Zoe"_qs,   u"\u00FF"_qs, u"©"_qs,     u"12,5 €"_qs, u"12,50"_qs,
                              u"-3,5"_qs,  u"1 200"_qs, u"naïve"_qs,  u"\u00A0"_qs, u"арбуз"_qs, u"Арбуз"_qs,
                              u"«ёлка»"_qs, u"Ёлка №2"_qs};
    QStringList data;
    std::uint32_t seed = 5;
    for (int r = 0; r < 400; ++r) {
        seed = seed * 1664525u + 1013904223u;
        // A Cyrillic cell in the row's third column makes the whole row Windows-1251, or UTF-16 with a
        // key that Windows-1251 lacks.
        const bool wide = (seed >> 30) & 1;
        data << keys[qsizetype((seed >> 8) % keys.size())] + u'|' + QString::number(r) + (wide ? u"|Ж"_qs : u""_qs);
    }
    struct Mode {
        int mode;
        int (*compare)(const TListSGRow&, const TListSGRow&);
    };
    for (const Mode& m : {Mode{SortAZ, SGSortAZ}, Mode{SortZA, SGSortZA}, Mode{Sort19, SGSort01}, Mode{Sort91, SGSort10}}) {
        StringGrid g = makeGrid(data, 4);
        int narrow = 0;
        for (int r = 2; r < 2 + data.size(); ++r)
            narrow += g.cellView(1, r).isLatin1() ? 1 : 0;
        ASSERT_GT(narrow, 50);
        ASSERT_LT(narrow, 350);
        SortRun run;
        ASSERT_TRUE(run(g, m.mode));
        // Blank keys go last, in their order.
        QStringList order = stableOrder(data, m.compare, false);
        std::stable_partition(order.begin(), order.end(), [&](const QString& row) {
            return !ClearStringTails(data[row.toInt()].section(u'|', 0, 0)).isEmpty();
        });
        EXPECT_EQ(column(g, 2, int(data.size())), order) << m.mode;
    }
}

TEST(SortRows, NumericModesPutUnreadableAndBlankKeysLast)
{
    const QStringList data{u"10 руб.|a"_qs, u"|blank"_qs, u"9,5|b"_qs, u"нет|c"_qs, u"1.200|d"_qs};
    StringGrid g = makeGrid(data);
    SortRun run;
    ASSERT_TRUE(run(g, Sort19));
    EXPECT_EQ(column(g, 1, 5), (QStringList{u"1.200"_qs, u"9,5"_qs, u"10 руб."_qs, u"нет"_qs, u""_qs}));
    EXPECT_EQ(g.cell(2, 6), u"blank");

    g = makeGrid(data);
    ASSERT_TRUE(run(g, Sort91));
    EXPECT_EQ(column(g, 1, 5), (QStringList{u"10 руб."_qs, u"9,5"_qs, u"1.200"_qs, u"нет"_qs, u""_qs}));
    // Column 0 holds the row numbers again.
    for (int r = 1; r < g.rowCount(); ++r)
        EXPECT_EQ(g.cell(0, r), QString::number(r));
}

TEST(SortRows, ContainsFilterGathersMatchesThenOthersThenBlanks)
{
    StringGrid g = makeGrid({u"zz other"_qs, u"Dark RED"_qs, u" \r\n "_qs, u"blue"_qs, u"red apple"_qs,
                             u"a other"_qs});
    SortRun run;
    ASSERT_TRUE(run(g, FilterContains, u" Red "_qs));
    EXPECT_EQ(column(g, 1, 6), (QStringList{u"Dark RED"_qs, u"red apple"_qs, u"zz other"_qs, u"blue"_qs,
                                           u"a other"_qs, u" \r\n "_qs}));
    EXPECT_EQ(SortRangeCaption(run.range), u"Диапазон номеров строк полученной выборки: 2-3");

    // The re-run works on the gathered rows only.
    ASSERT_TRUE(run(g, SortZA, {}, true));
    EXPECT_EQ(column(g, 1, 6), (QStringList{u"red apple"_qs, u"Dark RED"_qs, u"zz other"_qs, u"blue"_qs,
                                           u"a other"_qs, u" \r\n "_qs}));
    EXPECT_EQ(run.snapshots, 2);
}

TEST(SortRows, FilterTests)
{
    struct Case {
        int mode;
        QString value;
        QStringList gathered;
    };
    const QStringList keys{u"xab"_qs, u"b"_qs, u"ABAB"_qs, u"ab"_qs, u"cab c"_qs};
    const Case cases[] = {
        {FilterStartsWith, u"AB"_qs, {u"ab"_qs, u"ABAB"_qs}},
        {FilterEquals, u"ab"_qs, {u"ab"_qs}},
        {FilterEndsWith, u"ab"_qs, {u"ab"_qs, u"ABAB"_qs, u"xab"_qs}},
        {FilterNotEquals, u"ab"_qs, {u"ABAB"_qs, u"b"_qs, u"cab c"_qs, u"xab"_qs}},
        {FilterNotContains, u"ab"_qs, {u"b"_qs}},
    };
    for (const Case& c : cases) {
        StringGrid g = makeGrid(keys);
        SortRun run;
        ASSERT_TRUE(run(g, c.mode, c.value));
        const QStringList result = column(g, 1, int(keys.size()));
        EXPECT_EQ(result.mid(0, c.gathered.size()), c.gathered) << c.mode;
        QStringList rest = keys;
        for (const QString& k : c.gathered)
            rest.removeOne(k);
        EXPECT_EQ(result.mid(c.gathered.size()), rest) << c.mode;  // in their old order
        EXPECT_EQ(run.range.t_PrevSGSortDiapasonEndValue, 2 + int(c.gathered.size()) - 1) << c.mode;
    }
}

TEST(SortRows, FilterMatchingNothingAndEmptyValue)
{
    StringGrid g = makeGrid({u"b"_qs, u"a"_qs});
    SortRun run;
    EXPECT_FALSE(run(g, FilterEquals, u"  "_qs));  // an empty value does nothing at all
    EXPECT_EQ(run.snapshots, 0);
    EXPECT_EQ(run.range.t_PrevSGSortDiapasonStartValue, -1);
    EXPECT_FALSE(run(g, SortAZ, {}, true));  // no run yet: nothing to re-run

    ASSERT_TRUE(run(g, FilterEquals, u"c"_qs));
    EXPECT_EQ(column(g, 1, 2), (QStringList{u"b"_qs, u"a"_qs}));
    EXPECT_EQ(SortRangeCaption(run.range), u"Диапазон номеров строк полученной выборки: 2-1");
    EXPECT_FALSE(run(g, SortAZ, {}, true));
    EXPECT_EQ(column(g, 1, 2), (QStringList{u"b"_qs, u"a"_qs}));
    EXPECT_EQ(run.snapshots, 1);
}

TEST(SortRows, RangeOfAnotherSheetIsRefused)
{
    RecordingHost recorder;
    StringGrid first = makeGrid({u"b"_qs, u"a"_qs, u"c"_qs});
    StringGrid second = makeGrid({u"z"_qs, u"y"_qs, u"x"_qs});
    SortRun run;
    ASSERT_TRUE(run(first, FilterNotEquals, u"c"_qs, false, 1));
    EXPECT_FALSE(run(second, SortAZ, {}, true, 2));
    EXPECT_EQ(recorder.messages, QStringList{kSortRangeOfOtherSheet});
    EXPECT_EQ(column(second, 1, 3), (QStringList{u"z"_qs, u"y"_qs, u"x"_qs}));
    EXPECT_EQ(run.snapshots, 1);
    // A full run on the second sheet takes the range over.
    ASSERT_TRUE(run(second, SortAZ, {}, false, 2));
    EXPECT_TRUE(run(second, SortZA, {}, true, 2));
}

TEST(SortRows, CellsKeepTheirExactText)
{
    StringGrid g = makeGrid({u"b| x |||tail"_qs, u"a||  "_qs, u" |only\r\nbreak"_qs});
    const QStringList before{g.rowCells(2).mid(1).join(u'|'), g.rowCells(3).mid(1).join(u'|'),
                             g.rowCells(4).mid(1).join(u'|')};
    SortRun run;
    ASSERT_TRUE(run(g, SortAZ));
    EXPECT_EQ(g.rowCells(2).mid(1).join(u'|'), before[1]);
    EXPECT_EQ(g.rowCells(3).mid(1).join(u'|'), before[0]);
    EXPECT_EQ(g.rowCells(4).mid(1).join(u'|'), before[2]);  // a key of blanks counts as blank
}

TEST(SortRows, KeyColumnOutsideTheGridKeepsTheOrder)
{
    StringGrid g = makeGrid({u"b"_qs, u"a"_qs});
    SortRun run;
    ASSERT_TRUE(run(g, SortAZ, {}, false, 0, 99));
    EXPECT_EQ(column(g, 1, 2), (QStringList{u"b"_qs, u"a"_qs}));
}

TEST(SortRows, TitleModeRunsWithoutRuleLists)
{
    LoadCompareTwoTitlesReplaceRules(u"чехол|"_qs);
    LoadCompareTwoTitlesRemoveWordsRules(u"iphone"_qs);
    StringGrid g = makeGrid({u"Samsung Galaxy S21"_qs, u"Чехол iPhone 12"_qs, u"IPHONE 12 Pro"_qs,
                             u"iphone 13"_qs});
    SortRun run;
    ASSERT_TRUE(run(g, FilterASC, u"12 iPhone"_qs));
    EXPECT_TRUE(compareTitlesRules().t_CompareTitlesReplaceRulesData.isEmpty());
    EXPECT_TRUE(compareTitlesRules().t_CompareTitlesRemoveWordsRulesData.isEmpty());
    EXPECT_EQ(column(g, 1, 4), (QStringList{u"IPHONE 12 Pro"_qs, u"Чехол iPhone 12"_qs,
                                           u"Samsung Galaxy S21"_qs, u"iphone 13"_qs}));
    EXPECT_EQ(run.range.t_PrevSGSortDiapasonEndValue, 3);
}

TEST(SortRows, SnapshotComesBeforeTheFirstWrite)
{
    StringGrid g = makeGrid({u"b"_qs, u"a"_qs});
    SortRange range;
    QString keyAtSnapshot;
    SortSettings s;
    s.column = 1;
    ASSERT_TRUE(SortSGByColumn(g, 0, false, s, range, [&] {
        keyAtSnapshot = g.cell(1, 2);
        return true;
    }));
    EXPECT_EQ(keyAtSnapshot, u"b");
    EXPECT_EQ(g.cell(1, 2), u"a");
    // A snapshot that failed stops the run before it writes.
    EXPECT_FALSE(SortSGByColumn(g, 0, false, s, range, [] { return false; }));
    s.mode = SortZA;
    EXPECT_FALSE(SortSGByColumn(g, 0, false, s, range, [] { return false; }));
    EXPECT_EQ(g.cell(1, 2), u"a");
}

// A sort of many rows reads its keys and numbers its rows on several threads; memory that runs out on
// them is reported, and the table is left as it was or to the undo copy.
TEST(SortRows, RunningOutOfMemoryOnItsThreadsIsReported)
{
    RecordingHost recorder;
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    QStringList data;
    for (int r = 0; r < 70'000; ++r)
        data << QString::number(70'000 - r);
    SortSettings s;
    s.column = 1;
    s.mode = Sort19;
    SortRange range;

    // While the keys are read: nothing is written.
    StringGrid g = makeGrid(data, 2);
    bool snapshot = false;
    failAllocationsOffThread(std::this_thread::get_id());
    const bool sorted = SortSGByColumn(g, 0, false, s, range, [&] { return snapshot = true; });
    failAllocationsOffThread({});
    EXPECT_FALSE(sorted);
    EXPECT_FALSE(snapshot);
    EXPECT_EQ(recorder.messages, QStringList{kSortOutOfMemory});
    EXPECT_EQ(column(g, 1, 70'000), data);

    // While the rows are written: the undo copy (sharing the rows) still holds the table as it was.
    recorder.messages.clear();
    StringGrid undo;
    ASSERT_TRUE(SortSGByColumn(g, 0, false, s, range, [&] {
        undo = g;
        failAllocationsOffThread(std::this_thread::get_id());
        return true;
    }));
    failAllocationsOffThread({});
    EXPECT_EQ(recorder.messages, QStringList{kSortFailedPartWay});
    EXPECT_EQ(column(undo, 1, 70'000), data);
    QStringList ascending = data;
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(column(g, 1, 70'000), ascending);  // the rows moved before the numbering failed
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

}  // namespace
