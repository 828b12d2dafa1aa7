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
#include <iterator>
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

// The A-Z keys prepared once: every unit folded as compareKeysAZ folds it and stored high byte first,
// so that memcmp orders two keys as compareKeysAZ does.
class FoldedKeys {
public:
    explicit FoldedKeys(const std::vector<TListSGRow>& items)
    {
        std::size_t total = 0;
        for (const TListSGRow& item : items)
            total += std::size_t(item.Key.size());
        bytes_.reserve(2 * total);
        starts_.reserve(items.size() + 1);
        starts_.push_back(0);
        for (const TListSGRow& item : items) {
            for (const QChar c : item.Key) {
                const char16_t u = c.unicode();
                const char16_t folded = (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
                bytes_.push_back(static_cast<unsigned char>(folded >> 8));
                bytes_.push_back(static_cast<unsigned char>(folded & 0xFF));
            }
            starts_.push_back(bytes_.size());
        }
    }

    int compare(qsizetype a, qsizetype b) const
    {
        const std::size_t la = starts_[a + 1] - starts_[a], lb = starts_[b + 1] - starts_[b];
        if (const int c = std::memcmp(bytes_.data() + starts_[a], bytes_.data() + starts_[b], std::min(la, lb)))
            return c;
        return la < lb ? -1 : (la > lb ? 1 : 0);
    }

private:
    std::vector<unsigned char> bytes_;
    std::vector<std::size_t> starts_;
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

// Calls work(from, to) for parts of [0, n) side by side on workerThreads() when n is big enough to
// pay for the threads.
void inParts(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t parts = n < 65536 ? 1 : std::size_t(workerThreads());
    runInParallel(parts, [&](std::size_t k) { work(n * k / parts, n * (k + 1) / parts); });
}

// The keys of rows s .. e of column c: rows with a key in `main`, rows with a blank one in `blank`,
// both in row order. The grid is only read, on workerThreads().
void readSortKeys(const StringGrid& SG, int c, int s, int e, std::vector<TListSGRow>& main, std::vector<int>& blank)
{
    const std::size_t n = e < s ? 0 : std::size_t(e - s + 1);
    const std::size_t parts = n < 65536 ? 1 : std::size_t(workerThreads());
    std::vector<std::vector<TListSGRow>> mains(parts);
    std::vector<std::vector<int>> blanks(parts);
    runInParallel(parts, [&](std::size_t k) {
        for (std::size_t i = n * k / parts; i < n * (k + 1) / parts; ++i) {
            const int r = s + int(i);
            const CellText key = SG.cellView(c, r);
            if (isBlankKey(key))
                blanks[k].push_back(r);
            else
                mains[k].push_back({key.toString(), r});
        }
    });
    for (std::size_t k = 0; k < parts; ++k) {
        main.insert(main.end(), std::make_move_iterator(mains[k].begin()), std::make_move_iterator(mains[k].end()));
        blank.insert(blank.end(), blanks[k].begin(), blanks[k].end());
    }
}

// The order of `items` by the mode's order function; rows with equal keys keep their order.
std::vector<qsizetype> sortedOrder(const std::vector<TListSGRow>& items, int mode)
{
    std::vector<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (mode == Sort19 || mode == Sort91) {
        // Keys are read once; the order functions read them at every comparison.
        const bool ascending = mode == Sort19;
        std::vector<double> numbers(items.size());
        inParts(items.size(), [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                numbers[i] = GETFloatFromString(items[i].Key, ascending);
        });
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
        const FoldedKeys keys(items);
        parallelStableSort(order, [&](qsizetype a, qsizetype b) {
            const int c = keys.compare(a, b);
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

bool SortSGByColumn(StringGrid& SG, int sheet, bool UsePrevDiapason, const SortSettings& settings,
                    SortRange& range, const std::function<bool()>& beforeWrite)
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
    std::vector<TListSGRow> main, other;
    std::vector<int> blank;
    if (!isFilterMode(mode)) {
        readSortKeys(SG, c, s, e, main, blank);
    } else {
        for (int r = s; r <= e; ++r) {
            const CellText key = SG.cellView(c, r);
            if (isBlankKey(key)) {
                blank.push_back(r);
                continue;
            }
            TListSGRow item{key.toString(), r};
            if (keyMatches(mode, AnsiLowerCase(ClearStringTails(item.Key)), v))
                main.push_back(std::move(item));
            else
                other.push_back(std::move(item));
        }
    }
    range.t_PrevSGSortDiapasonEndValue = isFilterMode(mode) ? s + int(main.size()) - 1 : e;
    if (e < s)
        return false;

    std::vector<int> sourceRows;
    sourceRows.reserve(std::size_t(e - s + 1));
    for (qsizetype i : sortedOrder(main, mode))
        sourceRows.push_back(main[std::size_t(i)].Row);
    for (const TListSGRow& item : other)
        sourceRows.push_back(item.Row);
    sourceRows.insert(sourceRows.end(), blank.begin(), blank.end());

    if (beforeWrite && !beforeWrite())
        return false;
    GridUpdate update(SG);
    SG.reorderRows(s, sourceRows);
    for (int row = s; row <= e; ++row)
        SG.setCell(0, row, QString::number(row));
    return true;
}

}  // namespace korvel
