#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The near-duplicate finder: product titles of one column that share words, graded by how many they
// share, and the duplicate groups the user records among them.
namespace korvel {

class ListRows;
class Sheets;
class StringGrid;

// The Latin-only word filter: with `latinOnly`, only words without a Russian letter pass, and the
// words of the keep list (lower-case) whatever they hold.
struct NearDupWordFilter {
    bool latinOnly = false;
    QSet<QString> keep;
};

// The keep list: the trimmed, lower-cased lines of the colour list and of the word list, each only
// when its box is on.
QSet<QString> BuildStopWordsSL(bool keepColours, const QString& colours, bool keepWords, const QString& words);
// One lower-cased word through the filter: the word, or "" when it is dropped.
QString PerformF52WordsArrayFilter(const QString& Str, const NearDupWordFilter& filter);
// The kept words of a title: runs of letters and digits, lower-cased, filtered, "ё" read as "е" and
// look-alike Cyrillic letters read as Latin ones; in order, repeats kept.
QStringList nearDupTitleWords(const QString& Title, const NearDupWordFilter& filter);

// The grade of a pair from its shared words s and the word counts a (the earlier title) and b:
// 1 .. 6, or 0 for none.
int nearDupPairGrade(int s, int a, int b);

// The loaded titles with their words as integer ids.
class NearDupTitles {
public:
    NearDupTitles() = default;
    // The trimmed non-empty cells of column `column` from row headerRows + 1 to the column's last
    // filled row, with their words through `filter`.
    NearDupTitles(const StringGrid& SG, int column, int headerRows, const NearDupWordFilter& filter);
    // Titles given directly (their rows are 1, 2, ...), for tests and benchmarks.
    NearDupTitles(const QStringList& titles, const NearDupWordFilter& filter);

    int size() const { return int(titles_.size()); }
    const QString& title(int i) const { return titles_[std::size_t(i)]; }
    int row(int i) const { return rows_[std::size_t(i)]; }
    const QStringList& words(int i) const { return words_[std::size_t(i)]; }
    // The index of the first title of grid row `row`, -1 when none.
    int indexOfRow(int row) const;

    // F52CountSimilarWords: the words of title i (repeats counted) that title j also has.
    int F52CountSimilarWords(int Index1, int Index2, int& TotalWordsC1, int& TotalWordsC2) const;

private:
    void add(const QString& title, int row, const NearDupWordFilter& filter);
    void buildIds();

    // A title's words as sorted distinct ids with the number of times each occurs.
    struct IdCount {
        int id;
        int count;
    };
    friend class NearDupGrading;

    QStringList titles_;
    std::vector<int> rows_;
    std::vector<QStringList> words_;
    // All titles' ids one after another (title t from idStart_[t] to idStart_[t + 1]): the pass reads
    // them in order.
    std::vector<IdCount> ids_;
    std::vector<int> idStart_;
    std::vector<int> wordCounts_;
    std::vector<std::uint64_t> signatures_;  // one bit per id modulo 64: no common bit, no shared word
};

// What a grading pass leaves: the grade of every title (0 for a title no finished comparison reached)
// and how many titles were compared with every later title before the pass ended.
struct NearDupGradingResult {
    std::vector<int> grades;
    int graded = 0;  // titles whose comparisons with all later titles finished (recorded ones left out)
    int compared = 0;  // titles that take part in the pass (recorded ones left out)
    bool stopped = false;
};

// The grade of every title: the best (lowest non-zero) grade of all pairs it is in, each pair graded
// with its earlier title first; titles graded -1 (recorded duplicates) keep -1 and are left out of
// every pair. The pairs are spread over `threads` worker threads (0: as many as the machine has);
// the result is the same for any number. `gauge` gets the progress on the calling thread, which pumps
// events meanwhile and polls `stop`. A stop ends the pass after the titles under way: the grades of
// every pair of the titles whose comparisons finished are kept (`stopped` set, `graded` counting
// them). Never reports.
NearDupGradingResult gradeNearDuplicates(const NearDupTitles& titles, const std::vector<int>& grades,
                                         const bool& stop, const std::function<void(int)>& gauge, int threads = 0);

// One candidate line of the current title.
struct NearDupCandidate {
    int index;  // title index
    int shared;
    int larger;  // the larger word count of the two
    int row;
    int grade;  // the pair's grade by CountSimilarWords3 of the two texts
    QString title;
    // s, "|", the larger word count, "|", the row, "| " and the title.
    QString line() const;
};

// The titles sharing a word with title `current`, rows recorded as duplicates left out: most shared
// words first, among equal counts the later title first.
std::vector<NearDupCandidate> nearDupCandidates(const NearDupTitles& titles, int current,
                                                const std::function<bool(int row)>& recorded);

// The words of two titles side by side: first the pairs of equal words (look-alike letters read as
// Latin) in the order of the first title, then the unpaired words of each, as the drawing shows them.
struct WordComparison {
    QStringList pairedTop, pairedBottom;
    QStringList restTop, restBottom;
};
WordComparison compareTitleWords(const QString& Title1, const QString& Title2);

// The duplicate groups: rows recorded as duplicates of a head row.
class NearDuplicateGroups {
public:
    // t_ExcludedElementsData: element 0 the head (-1 once retired), then the duplicates in order.
    const std::vector<std::vector<int>>& groups() const { return groups_; }
    void clear() { groups_.clear(); }
    // InExcludedElements: the row is a recorded duplicate (element 1 or later of any group).
    bool InExcludedElements(int row) const;
    // F52AddDup: records DupRow as a duplicate of ParentRow (merging the group DupRow heads).
    void F52AddDup(int DupRow, int ParentRow);
    // One line per live group: the head, ": " and the duplicates joined by ", ".
    QStringList ListDupsData() const;

private:
    std::vector<std::vector<int>> groups_;
};

// Prefixes "Дубль. " to the cells of column `column` in every recorded duplicate row of the live
// groups (heads excepted), unless the trimmed cell already begins with "дубль" in any case; rows and
// columns beyond the grid are skipped. Returns the number of cells written.
int markNearDuplicatesOnGrid(StringGrid& SG, const NearDuplicateGroups& groups, int column);

// The marking in the sheet the titles came from (`taken`, with its rows then): it is made the active
// sheet and marked in the change frame (undo snapshot, editor off and reloaded, the sheet marked
// changed). Marks nothing, after ListRows::goToGrid's word, when that sheet is gone, its rows changed
// or it cannot be made active; `taken` follows the marks it writes. Returns the number of cells
// written, -1 when nothing ran.
int markNearDuplicates(Sheets& model, ListRows& taken, const NearDuplicateGroups& groups, int column);

}  // namespace korvel
