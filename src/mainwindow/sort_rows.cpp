#include "mainwindow/sort_rows.h"

#include "mainwindow/sort_keys.h"
#include "tablefuncs/title_compare.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/parallel.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <numeric>
#include <vector>

namespace korvel {

namespace {

bool isFilterMode(int mode)
{
    return mode >= FilterStartsWith && mode <= FilterASC;
}

bool isBlankKey(CellText key)
{
    return key.visit([](auto text) { return isBlankText(text); });
}

// The filter test of a key k (trimmed, lower-cased) against the value v (trimmed, lower-cased).
bool keyMatches(int mode, const QString& k, const QString& v)
{
    switch (mode) {
    case FilterStartsWith:
        return k.startsWith(v);
    case FilterEquals:
        return k == v;
    case FilterContains:
        return k.contains(v);
    case FilterEndsWith:
        return k.endsWith(v);
    case FilterNotEquals:
        return k != v;
    case FilterNotContains:
        return !k.contains(v);
    case FilterASC:
        return CompareTwoTitles(v, k, 1, 0, 1);
    default:
        return false;
    }
}

// The A-Z keys prepared once: every character folded as compareKeysAZ folds it and stored as its
// UTF-16 unit, high byte first, so that memcmp orders two keys as compareKeysAZ does and a key gives
// the same bytes whether its row is held in Latin-1 or in UTF-16.
class FoldedKeys {
public:
    void add(CellText key)
    {
        key.visit([this](auto text) {
            for (qsizetype i = 0; i < text.size(); ++i)
                append(QChar(text[i]).unicode());
        });
        starts_.push_back(bytes_.size());
    }

    // The keys of `other` after these.
    void add(const FoldedKeys& other)
    {
        const std::size_t offset = bytes_.size();
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        for (auto start = other.starts_.begin() + 1; start != other.starts_.end(); ++start)
            starts_.push_back(offset + *start);
    }

    int compare(qsizetype a, qsizetype b) const
    {
        const std::size_t la = starts_[a + 1] - starts_[a], lb = starts_[b + 1] - starts_[b];
        if (const int c = std::memcmp(bytes_.data() + starts_[a], bytes_.data() + starts_[b], std::min(la, lb)))
            return c;
        return la < lb ? -1 : (la > lb ? 1 : 0);
    }

private:
    void append(char16_t u)
    {
        const char16_t folded = (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
        bytes_.push_back(static_cast<unsigned char>(folded >> 8));
        bytes_.push_back(static_cast<unsigned char>(folded & 0xFF));
    }

    std::vector<unsigned char> bytes_;
    std::vector<std::size_t> starts_{0};
};

// The rows taking part in a sort, in row order, with their keys prepared for the mode's order
// function while the row is read: a number for 1-9 and 9-1, the folded text for the others.
class SortKeys {
public:
    explicit SortKeys(int mode) : numeric_(mode == Sort19 || mode == Sort91), ascending_(mode != Sort91) {}

    bool numeric() const { return numeric_; }
    bool ascending() const { return ascending_; }
    std::size_t size() const { return rows_.size(); }
    int row(std::size_t i) const { return rows_[i]; }
    const std::vector<double>& numbers() const { return numbers_; }
    const FoldedKeys& folded() const { return folded_; }

    void add(CellText key, int row)
    {
        rows_.push_back(row);
        if (numeric_) {
            // A UTF-16 key is read in place; a Latin-1 one widened into the scratch.
            const QStringView text = key.view(scratch_);
            numbers_.push_back(GETFloatFromString(QString::fromRawData(text.data(), text.size()), ascending_));
        } else {
            folded_.add(key);
        }
    }

    // The rows of `other` after these.
    void add(const SortKeys& other)
    {
        rows_.insert(rows_.end(), other.rows_.begin(), other.rows_.end());
        numbers_.insert(numbers_.end(), other.numbers_.begin(), other.numbers_.end());
        folded_.add(other.folded_);
    }

private:
    bool numeric_, ascending_;
    std::vector<int> rows_;
    std::vector<double> numbers_;
    FoldedKeys folded_;
    QString scratch_;
};

// std::stable_sort of `order` on workerThreads(): runs sorted side by side, then merged
// pairwise, the left run first among equals. For an order without ties between unequal keys (a strict
// weak order) this gives exactly the sequential result.
template <typename Less>
void parallelStableSort(std::vector<qsizetype>& order, Less less)
{
    const std::size_t n = order.size();
    const std::size_t threads = std::size_t(workerThreads());
    if (threads == 1 || n < 65536) {
        std::stable_sort(order.begin(), order.end(), less);
        return;
    }
    std::vector<std::size_t> bounds;
    for (std::size_t k = 0; k <= threads; ++k)
        bounds.push_back(n * k / threads);
    runInParallel(threads, [&](std::size_t k) {
        std::stable_sort(order.begin() + std::ptrdiff_t(bounds[k]), order.begin() + std::ptrdiff_t(bounds[k + 1]), less);
    });
    std::vector<qsizetype> merged(n);
    while (bounds.size() > 2) {
        const std::size_t pairs = (bounds.size() - 1) / 2;
        runInParallel(pairs, [&](std::size_t k) {
            const auto first = order.begin() + std::ptrdiff_t(bounds[2 * k]);
            const auto middle = order.begin() + std::ptrdiff_t(bounds[2 * k + 1]);
            const auto last = order.begin() + std::ptrdiff_t(bounds[2 * k + 2]);
            std::merge(first, middle, middle, last, merged.begin() + std::ptrdiff_t(bounds[2 * k]), less);
        });
        // An odd run at the end stays where it is.
        if ((bounds.size() - 1) % 2 == 1)
            std::copy(order.begin() + std::ptrdiff_t(bounds[bounds.size() - 2]), order.end(),
                      merged.begin() + std::ptrdiff_t(bounds[bounds.size() - 2]));
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k < bounds.size(); k += 2)
            next.push_back(bounds[k]);
        if (next.back() != n)
            next.push_back(n);
        bounds = std::move(next);
        order.swap(merged);
    }
}

// The keys of rows s .. e of column c: rows with a key in `main`, rows with a blank one in `blank`,
// both in row order. The grid is only read, on workerThreads().
void readSortKeys(const StringGrid& SG, int c, int s, int e, int mode, SortKeys& main, std::vector<int>& blank)
{
    const std::size_t n = e < s ? 0 : std::size_t(e - s + 1);
    const std::size_t parts = n < 65536 ? 1 : std::size_t(workerThreads());
    std::vector<SortKeys> mains(parts, SortKeys(mode));
    std::vector<std::vector<int>> blanks(parts);
    runInParallel(parts, [&](std::size_t k) {
        for (std::size_t i = n * k / parts; i < n * (k + 1) / parts; ++i) {
            const int r = s + int(i);
            const CellText key = SG.cellView(c, r);
            if (isBlankKey(key))
                blanks[k].push_back(r);
            else
                mains[k].add(key, r);
        }
    });
    main = std::move(mains[0]);
    for (std::size_t k = 0; k < parts; ++k) {
        if (k > 0)
            main.add(mains[k]);
        blank.insert(blank.end(), blanks[k].begin(), blanks[k].end());
    }
}

// The order of `keys` by the mode's order function; rows with equal keys keep their order.
std::vector<qsizetype> sortedOrder(const SortKeys& keys, int mode)
{
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (keys.numeric()) {
        // Keys are read once; the order functions read them at every comparison.
        const bool ascending = keys.ascending();
        const std::vector<double>& numbers = keys.numbers();
        // Sorted by the exact numbers on the threads first. Where no two different numbers lie within
        // compareKeyNumbers's tolerance of each other (neighbours in that order tell), the tolerance
        // changes nothing and this is the one stable result. Otherwise "equal" may be intransitive and
        // the one sequential sort the program has always used decides.
        parallelStableSort(order, [&](qsizetype a, qsizetype b) {
            return ascending ? numbers[a] < numbers[b] : numbers[a] > numbers[b];
        });
        const auto nearTie = [&](qsizetype a, qsizetype b) {
            return numbers[a] != numbers[b] && compareKeyNumbers(numbers[a], numbers[b]) == 0;
        };
        if (std::adjacent_find(order.begin(), order.end(), nearTie) != order.end()) {
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                const int c = compareKeyNumbers(numbers[a], numbers[b]);
                return ascending ? c < 0 : c > 0;
            });
        }
    } else {
        const bool descending = mode == SortZA;
        const FoldedKeys& folded = keys.folded();
        parallelStableSort(order, [&](qsizetype a, qsizetype b) {
            const int c = folded.compare(a, b);
            return descending ? c > 0 : c < 0;
        });
    }
    return order;
}

}  // namespace

QString SortRangeCaption(const SortRange& range)
{
    const QString caption = QStringLiteral("Диапазон номеров строк полученной выборки: ");
    if (range.t_PrevSGSortDiapasonStartValue == -1)
        return caption + QStringLiteral("N/A");
    return caption + QString::number(range.t_PrevSGSortDiapasonStartValue) + u'-' +
           QString::number(range.t_PrevSGSortDiapasonEndValue);
}

namespace {

// SortSGByColumn, raising std::bad_alloc where memory runs out.
bool sortByColumn(StringGrid& SG, int sheet, bool UsePrevDiapason, const SortSettings& settings, SortRange& range,
                  const std::function<bool()>& beforeWrite)
{
    if (UsePrevDiapason) {
        if (range.t_PrevSGSortDiapasonStartValue == -1)
            return false;
        if (range.sheet != sheet) {
            host().message(kSortRangeOfOtherSheet);
            return false;
        }
    }
    const int c = settings.column;
    int s = UsePrevDiapason ? range.t_PrevSGSortDiapasonStartValue : std::max(settings.firstRow, 1);
    int e = UsePrevDiapason ? range.t_PrevSGSortDiapasonEndValue : GETLastRow(SG);
    // Rows removed since the range was taken are not part of it.
    s = std::max(s, 1);
    e = std::min(e, SG.rowCount() - 1);

    const int mode = std::clamp(settings.mode, int(SortAZ), int(FilterASC));
    const QString v = AnsiLowerCase(ClearStringTails(settings.value));
    if (isFilterMode(mode) && v.isEmpty())
        return false;
    if (mode == FilterASC) {
        LoadCompareTwoTitlesReplaceRules(QString());
        LoadCompareTwoTitlesRemoveWordsRules(QString());
    }

    range.sheet = sheet;
    range.t_PrevSGSortDiapasonStartValue = s;
    SortKeys main(mode);
    std::vector<int> other, blank;
    if (!isFilterMode(mode)) {
        readSortKeys(SG, c, s, e, mode, main, blank);
    } else {
        for (int r = s; r <= e; ++r) {
            const CellText key = SG.cellView(c, r);
            if (isBlankKey(key)) {
                blank.push_back(r);
                continue;
            }
            if (keyMatches(mode, AnsiLowerCase(ClearStringTails(key.toString())), v))
                main.add(key, r);
            else
                other.push_back(r);
        }
    }
    range.t_PrevSGSortDiapasonEndValue = isFilterMode(mode) ? s + int(main.size()) - 1 : e;
    if (e < s)
        return false;

    std::vector<int> sourceRows;
    sourceRows.reserve(std::size_t(e - s + 1));
    for (qsizetype i : sortedOrder(main, mode))
        sourceRows.push_back(main.row(std::size_t(i)));
    sourceRows.insert(sourceRows.end(), other.begin(), other.end());
    sourceRows.insert(sourceRows.end(), blank.begin(), blank.end());

    if (!beforeWrite())
        return false;
    GridUpdate update(SG);
    SG.reorderRows(s, sourceRows);
    SG.numberRows(s, e);
    return true;
}

}  // namespace

bool SortSGByColumn(StringGrid& SG, int sheet, bool UsePrevDiapason, const SortSettings& settings,
                    SortRange& range, const std::function<bool()>& beforeWrite)
{
    bool writing = false;
    try {
        return sortByColumn(SG, sheet, UsePrevDiapason, settings, range, [&] {
            writing = !beforeWrite || beforeWrite();
            return writing;
        });
    } catch (const std::bad_alloc&) {
        // Before the first write the table is as it was; after it, the undo copy holds it.
        host().message(writing ? kSortFailedPartWay : kSortOutOfMemory);
        return writing;
    }
}

}  // namespace korvel
