#include "tablefuncs/row_filter.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/numbers.h"
#include "workbook/regexp.h"
#include "workbook/run_pump.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <QRegularExpression>

#include <vector>

namespace korvel {

namespace {

// The filter's one use of regular expressions: an entry "re:..." compiled once per run. Letter case
// is left to the engine's option, so "\D" keeps its meaning whatever the Case box says.
std::optional<QRegularExpression> entryRegExp(const QString& entry, bool caseSensitive)
{
    // Without "Case" the prefix may be written "RE:" too: the entry's letter case does not count.
    QString expression;
    if (!isRegExpEntry(caseSensitive ? entry : AnsiLowerCase(entry), &expression))
        return std::nullopt;
    // The expression as typed (one unit lower-cased to one, so its length holds in the original).
    return makeUserRegExp(entry.right(expression.size()), !caseSensitive);
}


// One entry as the run tests it.
struct Entry {
    QString text;  // lower-cased unless letter case counts
    QString trimmed;
    std::optional<QRegularExpression> regExp;
};

class Matcher {
public:
    explicit Matcher(const RowFilterSettings& s) : s_(s), lowerCase_(!s.caseSensitive && !s.asc)
    {
        for (const QString& line : rowFilterEntries(s.entries)) {
            Entry e;
            e.text = lowerCase_ ? AnsiLowerCase(line) : line;
            e.trimmed = ClearStringTails(e.text);
            if (!s.asc)
                e.regExp = entryRegExp(line, s.caseSensitive);
            entries_.push_back(std::move(e));
        }
    }

    // Why a regular expression gave up on a cell ("" while none did): the row's test is then
    // unfinished.
    const QString& abandoned() const { return abandoned_; }

    // Whether the row of `cell` goes.
    bool removes(const QString& cell) const
    {
        switch (s_.mode) {
        case RowFilterMode::Empty:
            return ClearStringTails(cell).isEmpty();
        case RowFilterMode::NotEmpty:
            return !ClearStringTails(cell).isEmpty();
        case RowFilterMode::Contains:
            return anyMatches(cell);
        case RowFilterMode::ContainsNone:
            if (s_.skipEmpty && ClearStringTails(cell).isEmpty())
                return false;
            return !anyMatches(cell);
        }
        return false;
    }

private:
    bool anyMatches(const QString& cell) const
    {
        if (s_.asc) {
            const TitleCompareSettings& a = s_.ascSettings;
            for (const Entry& e : entries_) {
                if (CompareTwoTitles(cell, e.text, a.WordsMatchType, a.SKUMatchType, a.MinWordsToMatch))
                    return true;
            }
            return false;
        }
        const QString text = lowerCase_ ? AnsiLowerCase(cell) : cell;
        QString trimmed;
        if (s_.full)
            trimmed = ClearStringTails(text);
        for (const Entry& e : entries_) {
            if (e.regExp) {
                // Each cell gets the time budget of a rule step.
                RegExpBudget budget;
                if (userRegExpSearch(*e.regExp, cell, budget))
                    return true;
                if (budget.exhausted()) {
                    abandoned_ = budget.reason();
                    return false;
                }
            } else if (s_.full ? e.trimmed == trimmed : text.contains(e.text)) {
                return true;
            }
        }
        return false;
    }

    const RowFilterSettings& s_;
    const bool lowerCase_;
    std::vector<Entry> entries_;
    mutable QString abandoned_;
};

bool needsEntries(RowFilterMode mode)
{
    return mode == RowFilterMode::Contains || mode == RowFilterMode::ContainsNone;
}

}  // namespace

QStringList rowFilterEntries(const QString& text)
{
    QStringList entries;
    for (const QString& line : splitLines(text)) {
        if (!ClearStringTails(line).isEmpty())
            entries << line;
    }
    return entries;
}

bool rowFilterLacksEntries(const RowFilterSettings& settings)
{
    return needsEntries(settings.mode) && rowFilterEntries(settings.entries).isEmpty();
}

int filterRowsOnGrid(StringGrid& SG, const RowFilterSettings& settings, const std::function<void(int)>& gauge,
                     QString* abandoned)
{
    const int last = GETLastRow(SG);
    const int first = std::max(1, settings.firstRow);
    if (last < first)
        return 0;
    const Matcher matcher(settings);
    const bool deleting = settings.action == RowFilterAction::DeleteRows;
    std::vector<int> kept, removed;
    RunPump pump(100);
    int r = first;
    for (; r <= last; ++r) {
        if (pump.due(r)) {
            if (gauge)
                gauge(roundToInt(double(r) / last * 100.0));
            pump.pump();
        }
        const bool goes = matcher.removes(SG.cell(settings.column, r));
        if (!matcher.abandoned().isEmpty()) {
            // The pass ends: this row and the rows after it stay untested.
            if (abandoned)
                *abandoned = matcher.abandoned();
            break;
        }
        if (!goes) {
            kept.push_back(r);
            continue;
        }
        removed.push_back(r);
        if (!deleting)
            SG.setCell(settings.column, r, QString());
    }
    if (!deleting || removed.empty())
        return int(removed.size());
    // Rows a regular expression left untested stay, after the kept ones.
    for (; r <= last; ++r)
        kept.push_back(r);
    std::vector<int> order = kept;
    order.insert(order.end(), removed.begin(), removed.end());
    SG.reorderRows(first, order);
    for (int row = first + int(kept.size()); row <= last; ++row)
        SG.clearRow(row);
    redrawrows(SG);
    return int(removed.size());
}

std::optional<int> runRowFilter(Sheets& model, const RowFilterSettings& settings, const RowFilterGauge& gauge)
{
    const StringGrid* active = model.GETActiveStringGrid();
    if (!active || GETLastRow(*active) == 0)
        return std::nullopt;
    LoadCompareTwoTitlesRules(settings.ascSettings);
    if (rowFilterLacksEntries(settings)) {
        host().message(QStringLiteral("Сначала заполните текстовое поле"));
        return std::nullopt;
    }
    int removed = 0;
    QString abandoned;
    if (gauge.show)
        gauge.show();
    model.changeActiveSheetIf([&](StringGrid& SG) {
        removed = filterRowsOnGrid(SG, settings, gauge.set, &abandoned);
        return removed > 0;
    });
    if (gauge.hide)
        gauge.hide();
    QString text = QStringLiteral("Удалено - ") + QString::number(removed);
    if (!abandoned.isEmpty())
        text += QStringLiteral("\r\nФильтр остановлен: ") + abandoned;
    host().message(text);
    return removed;
}

}  // namespace korvel
