#include "mainwindow/sort_rows.h"

#include "mainwindow/sort_keys.h"
#include "tablefuncs/title_compare.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace korvel {

namespace {

bool isFilterMode(int mode)
{
    return mode >= FilterStartsWith && mode <= FilterASC;
}

bool isBlankKey(QStringView key)
{
    return std::all_of(key.begin(), key.end(), isBlankChar);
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

// The order of `items` by the mode's order function; rows with equal keys keep their order.
std::vector<qsizetype> sortedOrder(const std::vector<TListSGRow>& items, int mode)
{
    std::vector<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    if (mode == Sort19 || mode == Sort91) {
        // Keys are read once; the order functions read them at every comparison.
        const bool ascending = mode == Sort19;
        std::vector<double> numbers;
        numbers.reserve(items.size());
        for (const TListSGRow& item : items)
            numbers.push_back(GETFloatFromString(item.Key, ascending));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = compareKeyNumbers(numbers[a], numbers[b]);
            return ascending ? c < 0 : c > 0;
        });
    } else {
        const bool descending = mode == SortZA;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = compareKeysAZ(items[a].Key, items[b].Key);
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
    for (int r = s; r <= e; ++r) {
        const QStringView key = SG.cellView(c, r);
        if (isBlankKey(key)) {
            blank.push_back(r);
            continue;
        }
        TListSGRow item{key.toString(), r};
        if (!isFilterMode(mode) || keyMatches(mode, AnsiLowerCase(ClearStringTails(item.Key)), v))
            main.push_back(std::move(item));
        else
            other.push_back(std::move(item));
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
