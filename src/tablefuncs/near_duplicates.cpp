/*
 * Finds near-duplicate product titles in one grid column. Each title is split into normalised
 * words, and every word gets an integer id shared by all titles; each title also gets a 64-bit
 * signature. Worker threads then grade every pair of titles, and each title keeps its lowest
 * non-zero grade. For one chosen title, the titles sharing words with it are listed by shared-word
 * count. The user's recorded duplicates are kept as groups under a head row, and those rows are
 * marked with a "Дубль. " prefix in the change frame. A NearDupTitles must be fully built, with
 * buildIds run after its last add, before grading or listing candidates.
 */
#include "tablefuncs/near_duplicates.h"

#include "tablefuncs/title_words.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace korvel {

namespace {

// "ё" is folded into "е" only after the Latin-only filter, so the filter and the keep list see the
// word as written.
constexpr char16_t kYo = u'ё';
constexpr char16_t kYe = u'е';

// Runs of letters and digits, lower-cased one unit to one ("ё" kept).
QStringList lowerWordRuns(const QString& text)
{
    // Any character that is neither a letter nor a digit ends a word and is dropped, so "Case-2шт"
    // gives "case" and "2шт".
    QStringList words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isLetterChar(text[i]) && !isDigitChar(text[i])) {
            ++i;
            continue;
        }
        QString word;
        for (; i < n && (isLetterChar(text[i]) || isDigitChar(text[i])); ++i)
            word += lowerUnit(text[i]);
        words << word;
    }
    return words;
}

// A grade of 0 means none yet; otherwise the lowest wins. Starting from 0, the grades 3, 1 and 5
// leave 1. Callers never pass g = 0.
void keepBest(int& grade, int g)
{
    if (grade == 0 || g < grade)
        grade = g;
}

}  // namespace

QSet<QString> BuildStopWordsSL(bool keepColours, const QString& colours, bool keepWords, const QString& words)
{
    QSet<QString> keep;
    const auto addLines = [&keep](const QString& text) {
        for (const QString& line : splitLines(text)) {
            // Blank lines are skipped, so the keep set never holds an empty word.
            const QString word = AnsiLowerCase(ClearStringTails(line));
            if (!word.isEmpty())
                keep.insert(word);
        }
    };
    if (keepColours)
        addLines(colours);
    if (keepWords)
        addLines(words);
    return keep;
}

QString PerformF52WordsArrayFilter(const QString& Str, const NearDupWordFilter& filter)
{
    // The keep list is checked against the lower-cased word before "ё" is folded and look-alike
    // letters are replaced.
    if (!filter.latinOnly || filter.keep.contains(Str))
        return Str;
    // A single Russian letter anywhere drops the whole word.
    return std::any_of(Str.begin(), Str.end(), isRusLetterChar) ? QString() : Str;
}

QStringList nearDupTitleWords(const QString& Title, const NearDupWordFilter& filter)
{
    QStringList words;
    for (const QString& raw : lowerWordRuns(Title)) {
        QString word = PerformF52WordsArrayFilter(raw, filter);
        if (word.isEmpty())
            continue;
        word.replace(QChar(kYo), QChar(kYe));
        words << ReplaceRUtoENSimillarChars(word);
    }
    return words;
}

// s never exceeds a, because shared words are counted with the earlier title's repeats. For
// example, a=5, b=7, s=3 gives 2 missing and grade 4, while a=8, s=2 gives 6 missing and grade 0.
int nearDupPairGrade(int s, int a, int b)
{
    if (s == a && s == b)
        return 1;
    if (s == a || s == b)
        return 2;
    const int missing = a - s;
    return missing >= 1 && missing <= 4 ? missing + 2 : 0;
}

NearDupTitles::NearDupTitles(const StringGrid& SG, int column, int headerRows, const NearDupWordFilter& filter)
{
    const int last = getlastcellinrow(SG, column);
    // Blank cells are skipped, so rows_ keeps the real grid row of each title and indexes stop
    // matching rows after the first gap.
    for (int row = std::max(1, headerRows + 1); row <= last; ++row) {
        const QString title = ClearStringTails(SG.cell(column, row));
        if (!title.isEmpty())
            add(title, row, filter);
    }
    // Ids can only be assigned once every title's words are known.
    buildIds();
}

NearDupTitles::NearDupTitles(const QStringList& titles, const NearDupWordFilter& filter)
{
    for (int i = 0; i < titles.size(); ++i)
        add(titles[i], i + 1, filter);
    buildIds();
}

void NearDupTitles::add(const QString& title, int row, const NearDupWordFilter& filter)
{
    titles_ << title;
    rows_.push_back(row);
    words_.push_back(nearDupTitleWords(title, filter));
}

void NearDupTitles::buildIds()
{
    // Ids are numbered in first-seen order across all titles, so an equal word gets the same id in
    // every title.
    QHash<QString, int> dictionary;
    ids_.clear();
    // The leading 0 lets title t's range always be read as idStart_[t] to idStart_[t + 1], the
    // first title included.
    idStart_.assign(1, 0);
    wordCounts_.resize(words_.size());
    signatures_.resize(words_.size());
    for (std::size_t t = 0; t < words_.size(); ++t) {
        std::vector<int> ids;
        for (const QString& word : words_[t]) {
            auto found = dictionary.constFind(word);
            if (found == dictionary.cend())
                found = dictionary.insert(word, int(dictionary.size()));
            ids.push_back(*found);
        }
        // Sorting puts repeats side by side, so each can collapse into one IdCount. It also lets
        // two titles be compared by a merge walk.
        std::sort(ids.begin(), ids.end());
        std::uint64_t signature = 0;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (k > 0 && ids[k - 1] == ids[k]) {
                ++ids_.back().count;
                continue;
            }
            ids_.push_back({ids[k], 1});
            // Distinct ids may fall on the same bit (for example 3 and 67), so a common bit only
            // allows a shared word. No common bit rules one out.
            signature |= std::uint64_t(1) << (ids[k] % 64);
        }
        idStart_.push_back(int(ids_.size()));
        // The word count includes repeats, matching how shared words are counted.
        wordCounts_[t] = int(ids.size());
        signatures_[t] = signature;
    }
}

int NearDupTitles::indexOfRow(int row) const
{
    // This is a linear search; the first title of that row wins.
    const auto it = std::find(rows_.begin(), rows_.end(), row);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

int NearDupTitles::F52CountSimilarWords(int Index1, int Index2, int& TotalWordsC1, int& TotalWordsC2) const
{
    TotalWordsC1 = wordCounts_[std::size_t(Index1)];
    TotalWordsC2 = wordCounts_[std::size_t(Index2)];
    const IdCount* a = ids_.data() + idStart_[std::size_t(Index1)];
    const IdCount* aEnd = ids_.data() + idStart_[std::size_t(Index1) + 1];
    const IdCount* b = ids_.data() + idStart_[std::size_t(Index2)];
    const IdCount* bEnd = ids_.data() + idStart_[std::size_t(Index2) + 1];
    int shared = 0;
    // This is a merge walk over two sorted id lists. On an equal id, only the count from Index1 is
    // added, so the result depends on order: "a a b" against "a" gives 2, the reverse gives 1.
    while (a != aEnd && b != bEnd) {
        if (a->id < b->id) {
            ++a;
        } else if (b->id < a->id) {
            ++b;
        } else {
            shared += a->count;
            ++a;
            ++b;
        }
    }
    return shared;
}

// The all-pairs pass, spread over worker threads that each keep the best grade of every title they
// saw; the best of those is the grade the one-thread pass gives.
class NearDupGrading {
public:
    // Only references are held: the titles and base must outlive run().
    NearDupGrading(const NearDupTitles& t, const std::vector<int>& base) : t_(t), base_(base), n_(t.size()) {}

    NearDupGradingResult run(const bool& stop, const std::function<void(int)>& gauge, int threads)
    {
        // When hardware_concurrency reports 0, one thread is used.
        if (threads <= 0)
            threads = int(std::max(1u, std::thread::hardware_concurrency()));
        // Each worker writes only its own vector, so grading needs no lock. The vectors are merged
        // after join.
        std::vector<std::vector<int>> best(std::size_t(threads), std::vector<int>(std::size_t(n_), 0));
        std::vector<std::thread> workers;
        for (int w = 0; w < threads; ++w)
            workers.emplace_back([this, &best, w] { work(best[std::size_t(w)]); });
        // With n=100 there are 4950 pairs. The floor of 1 keeps the gauge from dividing by zero
        // when n is 0 or 1.
        const double total = std::max(1.0, double(n_) * (n_ - 1) / 2);
        // The calling thread keeps the window alive and hears the stop button meanwhile.
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // Waits at most 20 ms for every worker to report. The predicate guards against
                // spurious wake-ups.
                if (done_.wait_for(lock, std::chrono::milliseconds(20), [&] { return finished_ == threads; }))
                    break;
            }
            if (gauge)
                gauge(int(double(pairsDone_.load()) / total * 100.0));
            host().pump();
            // The plain bool is read only on this thread and passed to the workers through the
            // atomic cancel_.
            if (stop)
                cancel_ = true;
        }
        for (std::thread& w : workers)
            w.join();
        // A stop ends the pass between titles only, so every worker's grades come from finished
        // titles: merged, they are the grades of the pairs of those titles.
        NearDupGradingResult result;
        result.stopped = cancel_ || stop;
        result.graded = finishedTitles_.load();
        result.grades.assign(std::size_t(n_), 0);
        for (int i = 0; i < n_; ++i) {
            // Recorded titles keep -1 and are left out of `compared`.
            if (base_[std::size_t(i)] == -1) {
                result.grades[std::size_t(i)] = -1;
                continue;
            }
            ++result.compared;
            // The merge takes the minimum over the workers' vectors. Minimum does not depend on
            // how pairs were split, so any thread count gives the same grades.
            for (const std::vector<int>& b : best) {
                if (b[std::size_t(i)] != 0)
                    keepBest(result.grades[std::size_t(i)], b[std::size_t(i)]);
            }
        }
        if (gauge)
            gauge(100);
        return result;
    }

private:
    static constexpr int kChunk = 16;

    void work(std::vector<int>& best)
    {
        // Titles are handed out in chunks of 16 by fetch_add. A worker claims no further chunk
        // once cancel_ is set, and stops inside a chunk only between titles.
        for (int first = next_.fetch_add(kChunk); first < n_ && !cancel_; first = next_.fetch_add(kChunk)) {
            const int end = std::min(n_, first + kChunk);
            for (int i = first; i < end && !cancel_; ++i) {
                if (base_[std::size_t(i)] != -1) {
                    pairsOf(i, best);
                    ++finishedTitles_;
                }
                // Pairs are counted for skipped recorded titles too, so the gauge reaches the full
                // total when every index has been passed.
                pairsDone_ += n_ - 1 - i;
            }
        }
        // finished_ changes under the mutex before the notify, so the waiting predicate cannot
        // miss the last worker.
        std::lock_guard lock(mutex_);
        ++finished_;
        done_.notify_one();
    }

    // Title i with every later title; never cut short, so a stop leaves no title half compared.
    void pairsOf(int i, std::vector<int>& best) const
    {
        const std::uint64_t signature = t_.signatures_[std::size_t(i)];
        int a = 0, b = 0;
        const int wordsOfI = t_.wordCounts_[std::size_t(i)];
        for (int j = i + 1; j < n_; ++j) {
            if (base_[std::size_t(j)] == -1)
                continue;
            int shared = 0;
            // The merge walk runs only when the signatures share a bit. Otherwise shared stays 0.
            if (signature & t_.signatures_[std::size_t(j)])
                shared = t_.F52CountSimilarWords(i, j, a, b);
            const int g = nearDupPairGrade(shared, wordsOfI, t_.wordCounts_[std::size_t(j)]);
            if (g != 0) {
                // Both titles of the pair keep the grade. Writing j in this worker's own vector is
                // fine even when j belongs to another chunk.
                keepBest(best[std::size_t(i)], g);
                keepBest(best[std::size_t(j)], g);
            }
        }
    }

    const NearDupTitles& t_;
    const std::vector<int>& base_;
    const int n_;
    // The next unclaimed title index, shared by all workers.
    std::atomic<int> next_{0};
    std::mutex mutex_;
    std::condition_variable done_;
    int finished_ = 0;  // under mutex_
    std::atomic<bool> cancel_{false};
    // Pairs passed so far, read only for the gauge.
    std::atomic<long long> pairsDone_{0};
    // Titles fully compared, reported as `graded`.
    std::atomic<int> finishedTitles_{0};
};

NearDupGradingResult gradeNearDuplicates(const NearDupTitles& titles, const std::vector<int>& grades,
                                         const bool& stop, const std::function<void(int)>& gauge, int threads)
{
    // Titles beyond the given grades start at 0, and extra grades are cut off.
    std::vector<int> base = grades;
    base.resize(std::size_t(titles.size()), 0);
    return NearDupGrading(titles, base).run(stop, gauge, threads);
}

QString NearDupCandidate::line() const
{
    // For shared 3, larger 5, row 12 and title "X", this gives "3|5|12| X".
    return QString::number(shared) + u'|' + QString::number(larger) + u'|' + QString::number(row) + u"| "_qs + title;
}

std::vector<NearDupCandidate> nearDupCandidates(const NearDupTitles& titles, int current,
                                                const std::function<bool(int row)>& recorded)
{
    std::vector<NearDupCandidate> candidates;
    // An index outside the titles gives no candidates.
    if (current < 0 || current >= titles.size())
        return candidates;
    const QString& currentTitle = titles.title(current);
    for (int k = 0; k < titles.size(); ++k) {
        if (k == current)
            continue;
        int a = 0, b = 0;
        const int shared = titles.F52CountSimilarWords(current, k, a, b);
        // Titles sharing no word, or whose row is already recorded as a duplicate, are skipped.
        if (shared < 1 || (recorded && recorded(titles.row(k))))
            continue;
        int a3 = 0, b3 = 0;
        // The grade comes from CountSimilarWords3 on the two texts, not from the filtered ids
        // behind `shared`, so it can differ from the pass's grade.
        const int s3 = CountSimilarWords3(currentTitle, titles.title(k), a3, b3);
        candidates.push_back(
            {k, shared, std::max(a, b), titles.row(k), nearDupPairGrade(s3, a3, b3), titles.title(k)});
    }
    // The indexes are distinct, so the order is fully fixed even though std::sort is not stable.
    std::sort(candidates.begin(), candidates.end(), [](const NearDupCandidate& x, const NearDupCandidate& y) {
        return x.shared != y.shared ? x.shared > y.shared : x.index > y.index;
    });
    return candidates;
}

WordComparison compareTitleWords(const QString& Title1, const QString& Title2)
{
    const QStringList top = titleWords(Title1), bottom = titleWords(Title2);
    QStringList bottomKeys;
    for (const QString& w : bottom)
        bottomKeys << ReplaceRUtoENSimillarChars(w);
    std::vector<bool> paired(std::size_t(bottom.size()), false);
    WordComparison c;
    QStringList topRest;
    for (const QString& word : top) {
        const QString key = ReplaceRUtoENSimillarChars(word);
        qsizetype found = -1;
        // Only the first unpaired bottom word with an equal key is taken, so repeats pair one to
        // one. Top "a a" against bottom "a" pairs one "a" and leaves one in restTop.
        for (qsizetype j = 0; j < bottomKeys.size() && found < 0; ++j) {
            if (!paired[std::size_t(j)] && bottomKeys[j] == key)
                found = j;
        }
        if (found < 0) {
            c.restTop << word;
            continue;
        }
        paired[std::size_t(found)] = true;
        c.pairedTop << word;
        c.pairedBottom << bottom[found];
    }
    for (qsizetype j = 0; j < bottom.size(); ++j) {
        if (!paired[std::size_t(j)])
            c.restBottom << bottom[j];
    }
    return c;
}

bool NearDuplicateGroups::InExcludedElements(int row) const
{
    for (const std::vector<int>& g : groups_) {
        // The search starts at element 1, so a head row alone does not count as a recorded
        // duplicate.
        if (std::find(g.begin() + 1, g.end(), row) != g.end())
            return true;
    }
    return false;
}

void NearDuplicateGroups::F52AddDup(int DupRow, int ParentRow)
{
    // A row already recorded as a duplicate is never added a second time.
    if (InExcludedElements(DupRow))
        return;
    for (std::vector<int>& g : groups_) {
        // When the parent is itself a duplicate in a live group, the new row joins that group, so
        // chains stay under one head. Group {3,5} plus F52AddDup(9,5) gives {3,5,9}.
        if (g.front() != -1 && std::find(g.begin() + 1, g.end(), ParentRow) != g.end()) {
            g.push_back(DupRow);
            return;
        }
    }
    for (std::vector<int>& g : groups_) {
        if (g.front() == ParentRow) {
            g.push_back(DupRow);
            return;
        }
    }
    // When DupRow already heads a group, that group is retired and its members move into the new
    // one without repeats. From {9,4,6}, F52AddDup(9,2) gives {2,9,4,6} and retires the old group
    // as {-1,4,6}.
    std::vector<int> group = {ParentRow, DupRow};
    for (std::vector<int>& old : groups_) {
        if (old.front() != DupRow)
            continue;
        old.front() = -1;
        for (auto it = old.begin() + 1; it != old.end(); ++it) {
            if (std::find(group.begin(), group.end(), *it) == group.end())
                group.push_back(*it);
        }
        break;
    }
    groups_.push_back(std::move(group));
}

QStringList NearDuplicateGroups::ListDupsData() const
{
    QStringList lines;
    for (const std::vector<int>& g : groups_) {
        // Retired groups are left out of the listing.
        if (g.front() == -1)
            continue;
        QStringList dups;
        for (auto it = g.begin() + 1; it != g.end(); ++it)
            dups << QString::number(*it);
        lines << QString::number(g.front()) + QStringLiteral(": ") + dups.join(QStringLiteral(", "));
    }
    return lines;
}

int markNearDuplicatesOnGrid(StringGrid& SG, const NearDuplicateGroups& groups, int column)
{
    // Column 0 and columns past the grid mark nothing.
    if (column < 1 || column >= SG.colCount())
        return 0;
    int written = 0;
    for (const std::vector<int>& g : groups.groups()) {
        if (g.front() == -1)
            continue;
        for (auto it = g.begin() + 1; it != g.end(); ++it) {
            if (*it < 1 || *it >= SG.rowCount())
                continue;
            const QString cell = SG.cell(column, *it);
            // The check uses the trimmed, lower-cased cell, while the prefix goes before the cell
            // exactly as stored.
            if (AnsiLowerCase(ClearStringTails(cell)).startsWith(QStringLiteral("дубль")))
                continue;
            SG.setCell(column, *it, QStringLiteral("Дубль. ") + cell);
            ++written;
        }
    }
    return written;
}

int markNearDuplicates(Sheets& model, ListRows& taken, const NearDuplicateGroups& groups, int column)
{
    // When ListRows::goToGrid fails, nothing in the sheet is touched.
    if (!taken.goToGrid(model))
        return -1;
    int written = 0;
    // `written` is set inside the callback the change frame runs.
    model.changeActiveSheet([&](StringGrid& SG) { written = markNearDuplicatesOnGrid(SG, groups, column); });
    // The marks moved no row: the titles still name the rows they were read from.
    taken.renew(model);
    return written;
}

}  // namespace korvel
