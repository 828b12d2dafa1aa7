#include "tablefuncs/near_duplicates.h"
#include "workbook/list_rows.h"
#include "tablefuncs/title_words.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvel;

namespace {

// The grades as the one-thread pass of the window computes them, straight from the word lists.
std::vector<int> referenceGrades(const NearDupTitles& t)
{
    std::vector<int> grades(std::size_t(t.size()), 0);
    for (int i = 0; i < t.size(); ++i) {
        for (int j = i + 1; j < t.size(); ++j) {
            int s = 0;
            for (const QString& w : t.words(i))
                s += t.words(j).contains(w) ? 1 : 0;
            const int g = nearDupPairGrade(s, int(t.words(i).size()), int(t.words(j).size()));
            for (int k : {i, j}) {
                int& grade = grades[std::size_t(k)];
                if (g != 0 && (grade == 0 || g < grade))
                    grade = g;
            }
        }
    }
    return grades;
}

std::vector<int> grade(const NearDupTitles& t, std::vector<int> base = {}, int threads = 1)
{
    const bool stop = false;
    const NearDupGradingResult result = gradeNearDuplicates(t, base, stop, {}, threads);
    EXPECT_FALSE(result.stopped);
    return result.grades;
}

TEST(NearDuplicates, PairGrades)
{
    struct Case {
        int s, a, b, grade;
    };
    const Case cases[] = {{3, 3, 3, 1}, {0, 0, 0, 1}, {2, 2, 5, 2}, {2, 5, 2, 2}, {0, 0, 4, 2}, {2, 3, 1, 3},
                          {1, 3, 5, 4}, {1, 4, 5, 5}, {1, 5, 6, 6}, {1, 6, 6, 0}, {0, 7, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(nearDupPairGrade(c.s, c.a, c.b), c.grade) << c.s << " " << c.a << " " << c.b;
}

TEST(NearDuplicates, RepeatedWordsCountEachTimeInTheEarlierTitle)
{
    const NearDupTitles forward({u"a a b"_qs, u"A"_qs}, {});
    int a = 0, b = 0;
    EXPECT_EQ(forward.F52CountSimilarWords(0, 1, a, b), 2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(grade(forward), (std::vector<int>{3, 3}));
    EXPECT_EQ(grade(NearDupTitles({u"a"_qs, u"a a b"_qs}, {})), (std::vector<int>{2, 2}));
}

TEST(NearDuplicates, WordsThroughTheLatinOnlyFilter)
{
    const auto alike = [](const char16_t* word) {
        return ReplaceRUtoENSimillarChars(QString::fromUtf16(word));
    };
    EXPECT_EQ(nearDupTitleWords(u"Стул ЁЖИК-2, Chair"_qs, {}),
              (QStringList{alike(u"стул"), alike(u"ежик"), u"2"_qs, u"chair"_qs}));
    NearDupWordFilter filter;
    filter.latinOnly = true;
    EXPECT_EQ(nearDupTitleWords(u"Красный стул Chair 5"_qs, filter), (QStringList{u"chair"_qs, u"5"_qs}));
    filter.keep = BuildStopWordsSL(true, u" Красный \r\nзелёный"_qs, true, QString());
    EXPECT_EQ(nearDupTitleWords(u"Красный Зелёный стул"_qs, filter), (QStringList{alike(u"красный"), alike(u"зеленый")}));
    EXPECT_TRUE(BuildStopWordsSL(false, u"красный"_qs, false, u"x"_qs).isEmpty());

    // Titles left without words share none: grade 2 against a title with words, 1 with each other.
    filter.keep.clear();
    EXPECT_EQ(grade(NearDupTitles({u"стул"_qs, u"Chair 5"_qs}, filter)), (std::vector<int>{2, 2}));
    EXPECT_EQ(grade(NearDupTitles({u"стул"_qs, u"кресло"_qs}, filter)), (std::vector<int>{1, 1}));
}

TEST(NearDuplicates, GradingMatchesTheOneByOnePassOnAnyThreadCount)
{
    const char* words[] = {"chair", "table", "oak", "white", "black", "2", "lamp", "стул", "дуб", "set"};
    std::mt19937 random(7);
    QStringList titles;
    for (int i = 0; i < 300; ++i) {
        QStringList t;
        const int n = int(random() % 7);
        for (int w = 0; w < n; ++w)
            t << QString::fromUtf8(words[random() % std::size(words)]);
        titles << t.join(u' ');
    }
    const NearDupTitles t(titles, {});
    const std::vector<int> expected = referenceGrades(t);
    EXPECT_EQ(grade(t, {}, 1), expected);
    EXPECT_EQ(grade(t, {}, 4), expected);

    // Recorded duplicates keep -1 and take part in no pair.
    std::vector<int> base(std::size_t(t.size()), 5);
    base[0] = -1;
    const std::vector<int> withRecorded = grade(t, base, 3);
    EXPECT_EQ(withRecorded[0], -1);
    const NearDupTitles rest(titles.mid(1), {});
    const std::vector<int> restGrades = referenceGrades(rest);
    EXPECT_EQ(std::vector<int>(withRecorded.begin() + 1, withRecorded.end()), restGrades);
}

TEST(NearDuplicates, AStopKeepsTheGradesOfTheTitlesComparedSoFar)
{
    // Enough titles that one thread cannot finish before the pass hears the stop.
    const char* words[] = {"chair", "table", "oak", "white", "black", "2", "lamp", "set", "pine", "grey", "desk", "x1"};
    std::mt19937 random(11);
    QStringList titles;
    for (int i = 0; i < 30000; ++i) {
        QStringList t;
        const int n = 1 + int(random() % 5);
        for (int w = 0; w < n; ++w)
            t << QString::fromUtf8(words[random() % std::size(words)]);
        titles << t.join(u' ');
    }
    const NearDupTitles t(titles, {});
    RecordingHost host;
    bool stop = false;
    // The stop comes once the gauge shows the pass under way.
    const NearDupGradingResult result = gradeNearDuplicates(t, {}, stop, [&](int percent) { stop = stop || percent >= 1; }, 1);
    ASSERT_TRUE(result.stopped);
    EXPECT_EQ(result.compared, t.size());
    ASSERT_GT(result.graded, 0);
    ASSERT_LT(result.graded, t.size());

    // One thread takes the titles in order: the first `graded` titles were compared with every later
    // title, and both titles of each of those pairs keep the pair's grade; no other pair counts.
    std::vector<int> expected(std::size_t(t.size()), 0);
    for (int i = 0; i < result.graded; ++i) {
        for (int j = i + 1; j < t.size(); ++j) {
            int a = 0, b = 0;
            const int s = t.F52CountSimilarWords(i, j, a, b);
            const int g = nearDupPairGrade(s, a, b);
            for (int k : {i, j}) {
                int& grade = expected[std::size_t(k)];
                if (g != 0 && (grade == 0 || g < grade))
                    grade = g;
            }
        }
    }
    EXPECT_EQ(result.grades, expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), t.size());

    // Several threads: whatever was finished is merged; a recorded duplicate keeps -1.
    std::vector<int> base(std::size_t(t.size()), 0);
    base[1] = -1;
    bool stopNow = true;
    const NearDupGradingResult many = gradeNearDuplicates(t, base, stopNow, {}, 4);
    EXPECT_TRUE(many.stopped);
    EXPECT_EQ(many.compared, t.size() - 1);
    EXPECT_LT(many.graded, many.compared);
    EXPECT_EQ(many.grades[1], -1);
    EXPECT_EQ(many.grades.size(), std::size_t(t.size()));
}

TEST(NearDuplicates, CandidatesMostSharedFirstThenLaterTitlesFirst)
{
    const NearDupTitles t({u"oak table white"_qs, u"oak chair"_qs, u"white oak table"_qs, u"oak lamp"_qs,
                           u"glass"_qs, u"oak stool"_qs},
                          {});
    const std::vector<NearDupCandidate> c = nearDupCandidates(t, 0, [](int row) { return row == 4; });
    QStringList lines;
    for (const NearDupCandidate& x : c)
        lines << x.line();
    EXPECT_EQ(lines, (QStringList{u"3|3|3| white oak table"_qs, u"1|3|6| oak stool"_qs, u"1|3|2| oak chair"_qs}));
    EXPECT_EQ(c[0].grade, 1);
    EXPECT_EQ(c[1].grade, 4);
}

TEST(NearDuplicates, WordComparison)
{
    const WordComparison c = compareTitleWords(u" Стол дуб, стол"_qs, u"CTOЛ белый Дуб"_qs);
    EXPECT_EQ(c.pairedTop, (QStringList{u"стол"_qs, u"дуб"_qs}));
    EXPECT_EQ(c.pairedBottom, (QStringList{u"ctoл"_qs, u"дуб"_qs}));
    EXPECT_EQ(c.restTop, QStringList{u"стол"_qs});
    EXPECT_EQ(c.restBottom, QStringList{u"белый"_qs});
}

TEST(NearDuplicates, GroupsMergeWhenTheirHeadIsRecorded)
{
    NearDuplicateGroups g;
    g.F52AddDup(15, 12);
    g.F52AddDup(40, 12);
    EXPECT_EQ(g.ListDupsData(), QStringList{u"12: 15, 40"_qs});
    g.F52AddDup(12, 30);  // the head of a group becomes a duplicate of a title in no group
    EXPECT_EQ(g.ListDupsData(), QStringList{u"30: 12, 15, 40"_qs});
    ASSERT_EQ(g.groups().size(), 2u);
    EXPECT_EQ(g.groups()[0].front(), -1);
    g.F52AddDup(50, 15);  // a duplicate of a recorded duplicate joins its live group
    g.F52AddDup(50, 7);   // already recorded: nothing
    g.F52AddDup(8, 7);
    EXPECT_EQ(g.ListDupsData(), (QStringList{u"30: 12, 15, 40, 50"_qs, u"7: 8"_qs}));
    EXPECT_TRUE(g.InExcludedElements(50));
    EXPECT_FALSE(g.InExcludedElements(30));
    EXPECT_FALSE(g.InExcludedElements(-1));
}

class NearDuplicateMarking : public ActiveSheetTest {};

TEST_F(NearDuplicateMarking, MarksTheSheetTheTitlesCameFrom)
{
    setColumn(3, 1, {u"h"_qs, u"oak table"_qs, u"Oak table"_qs, u"  ДУБЛЬ. oak"_qs, u"oak"_qs});
    const NearDupTitles titles(grid(), 3, 1, {});
    ListRows taken(sheet, grid());
    EXPECT_EQ(titles.size(), 4);
    EXPECT_EQ(titles.row(0), 2);
    EXPECT_EQ(titles.indexOfRow(4), 2);
    NearDuplicateGroups groups;
    groups.F52AddDup(3, 2);
    groups.F52AddDup(4, 2);
    groups.F52AddDup(999, 2);  // beyond the grid: skipped

    const int loaded = sheet;
    model.CreateBlankSheet();  // another sheet is active now
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), 1);
    EXPECT_EQ(model.GETActiveDataIndex(), loaded);
    EXPECT_EQ(column(3, 2, 5),
              (QStringList{u"oak table"_qs, u"Дубль. Oak table"_qs, u"  ДУБЛЬ. oak"_qs, u"oak"_qs}));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid().cell(3, 3), u"Oak table");

    // The undo replaced the rows: nothing is marked until the titles are read again.
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), -1);
    EXPECT_EQ(grid().cell(3, 3), u"Oak table");
    EXPECT_EQ(host.messages, QStringList{kRowsChangedSinceRun});
    taken = ListRows(loaded, grid());
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 99), 0);  // beyond the columns: nothing written
    // Its own marks move no row: marking again is taken.
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), 1);
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), 0);
    EXPECT_EQ(host.messages.size(), 1);

    host.answers.push_back(Host::Answer::Yes);
    ASSERT_TRUE(model.ToolButton10Click());  // the loaded sheet goes
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), -1);
    EXPECT_EQ(host.messages.last(), kListOfClosedSheet);
}

// With a run showing the progress window, the titles' sheet is not switched to: the user is told to
// wait, not that the sheet is closed, and the sheet that is active stays so.
TEST_F(NearDuplicateMarking, WaitsForTheRunBeforeSwitchingToTheSheet)
{
    setColumn(3, 1, {u"h"_qs, u"oak table"_qs, u"Oak table"_qs});
    ListRows taken(sheet, grid());
    NearDuplicateGroups groups;
    groups.F52AddDup(3, 2);
    const int loaded = sheet;
    const int other = model.CreateBlankSheet();
    host.progressVisible = true;
    EXPECT_EQ(markNearDuplicates(model, taken, groups, 3), -1);
    EXPECT_EQ(host.messages, QStringList{u"Дождитесь окончания текущей обработки."_qs});
    EXPECT_EQ(model.GETActiveDataIndex(), other);
    EXPECT_EQ(model.grid(loaded)->cell(3, 3), u"Oak table");
}

}  // namespace
