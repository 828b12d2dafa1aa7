#include "tablefuncs/table_merge.h"

#include "tablefuncs/column_mapping.h"
#include "tablefuncs/table_run.h"
#include "workbook/colour_overlay.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/numbers.h"
#include "workbook/run_pump.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

constexpr int kHighlightColour = 5;

// Gauge steps (rows between two gauge updates and event pumps): the exact test is cheap, the title
// comparison slow.
constexpr int kExactAddedStep = 1000;
constexpr int kExactMainStep = 100000;
constexpr int kTitlesMainStep = 1000;

int percent(long long done, long long total)
{
    return total > 0 ? roundToInt(double(done) / double(total) * 100.0) : 0;
}

void report(const std::function<void(int)>& gauge, int value)
{
    if (gauge)
        gauge(value);
}

// The trimmed key cells of rows first..last of column `col`, lower-cased unless `keepCase`.
std::vector<QString> keyList(const StringGrid& grid, int col, int first, int last, bool keepCase)
{
    std::vector<QString> keys;
    keys.reserve(std::size_t(std::max(last - first + 1, 0)));
    for (int row = first; row <= last; ++row) {
        const QString key = ClearStringTails(grid.cell(col, row));
        keys.push_back(keepCase ? key : AnsiLowerCase(key));
    }
    return keys;
}

class TableMerge {
public:
    TableMerge(StringGrid& SG, const StringGrid& added, const TableMergeSettings& s, const bool& stop,
               const TableMergeProgress& progress, const std::function<void(int, int)>& highlight)
        : SG_(SG), added_(added), s_(s), stop_(stop), progress_(progress), highlight_(highlight),
          separator_(withLineBreaks(s.separator))
    {
        for (const ColumnMapping& m : readColumnMappings(s.mapping)) {
            if (m.isValid())
                mappings_ << m;
        }
    }

    TableMergeResult run();

private:
    bool hasKeys() const { return s_.addedKeyColumn != 0 && s_.mainKeyColumn != 0; }
    int mainRow(int j) const { return j + 1 + s_.mainHeaderRows; }
    int addedRow(int i) const { return i + 1 + s_.addedHeaderRows; }

    void buildExactIndex();
    void buildTitleIndex();
    // Main keys matching added key i, in main-row order; false when a stop cut the search short.
    bool findExact(int i);
    bool findByTitle(int i);
    // The word of `words` that the fewest main titles hold.
    QString rarestWord(const QStringList& words) const;
    QString joined(const QString& old, const QString& source) const;
    void setCell(int col, int row, const QString& text);
    void fillMatchedRow(int addedRow, int row);
    void appendRow(int addedRow);

    StringGrid& SG_;
    const StringGrid& added_;
    const TableMergeSettings& s_;
    const bool& stop_;
    const TableMergeProgress& progress_;
    const std::function<void(int, int)>& highlight_;
    // Events at the loops' own counts, and by time where a single comparison is slow.
    RunPump pump_;
    const QString separator_;
    QList<ColumnMapping> mappings_;

    std::vector<QString> mainKeys_;
    std::vector<QString> addedKeys_;
    // Exact index: the first main key of each distinct key, and for each main key the next equal one.
    QHash<QString, int> firstOfKey_;
    std::vector<int> nextOfKey_;
    // Title index: the main keys holding each compared word and each SKU, and the main keys under
    // their rarest word only; all ascending.
    QHash<QString, std::vector<int>> byWord_;
    QHash<QString, std::vector<int>> byRarestWord_;
    QHash<QString, std::vector<int>> bySku_;
    std::vector<TitleCompareKeys> mainTitleKeys_;
    std::vector<int> seen_;
    std::vector<int> found_;

    int appendAt_ = 0;
    TableMergeResult result_;
};

TableMergeResult TableMerge::run()
{
    const int mainLast = GETLastRow(SG_);
    const int addedLast = GETLastRow(added_);
    mainKeys_ = keyList(SG_, s_.mainKeyColumn, s_.mainHeaderRows + 1, mainLast, s_.byTitles);
    addedKeys_ = keyList(added_, s_.addedKeyColumn, s_.addedHeaderRows + 1, addedLast, s_.byTitles);
    appendAt_ = mainLast + 1;
    report(progress_.addedRows, 0);
    report(progress_.mainRows, 0);
    if (hasKeys()) {
        if (s_.byTitles)
            buildTitleIndex();
        else
            buildExactIndex();
    }

    const int count = int(addedKeys_.size());
    const int step = s_.byTitles ? 1 : kExactAddedStep;
    for (int i = 0; i < count && !stop_; ++i) {
        if (i % step == 0 || pump_.overdue()) {
            report(progress_.addedRows, percent(i, count));
            pump_.pump();
            if (stop_)
                break;
        }
        ++result_.processed;
        found_.clear();
        const bool searched = !hasKeys() || (s_.byTitles ? findByTitle(i) : findExact(i));
        for (int j : found_)
            fillMatchedRow(addedRow(i), mainRow(j));
        result_.matched += int(found_.size());
        // A search cut short by the stop: appending the row could duplicate a product it matches.
        if (!searched)
            break;
        if ((found_.empty() && s_.appendRows) || !hasKeys())
            appendRow(addedRow(i));
    }
    result_.stopped = stop_;
    report(progress_.addedRows, 100);
    return result_;
}

void TableMerge::buildExactIndex()
{
    const int count = int(mainKeys_.size());
    nextOfKey_.assign(std::size_t(count), -1);
    firstOfKey_.reserve(count);
    // Filled from the bottom, so each chain runs down the table in row order.
    for (int j = count - 1; j >= 0; --j) {
        if (j % kExactMainStep == 0)
            report(progress_.mainRows, percent(count - j, count));
        const QString& key = mainKeys_[std::size_t(j)];
        if (key.isEmpty())
            continue;
        auto it = firstOfKey_.find(key);
        if (it == firstOfKey_.end()) {
            firstOfKey_.insert(key, j);
        } else {
            nextOfKey_[std::size_t(j)] = *it;
            *it = j;
        }
    }
}

bool TableMerge::findExact(int i)
{
    const QString& key = addedKeys_[std::size_t(i)];
    if (key.isEmpty())
        return true;
    const auto it = firstOfKey_.constFind(key);
    for (int j = it == firstOfKey_.cend() ? -1 : *it; j >= 0; j = nextOfKey_[std::size_t(j)]) {
        if (stop_)
            return false;
        found_.push_back(j);
    }
    return true;
}

void TableMerge::buildTitleIndex()
{
    const int count = int(mainKeys_.size());
    const TitleCompareSettings& a = s_.asc;
    mainTitleKeys_.assign(std::size_t(count), TitleCompareKeys{});
    for (int j = 0; j < count; ++j) {
        if (j % kTitlesMainStep == 0 || pump_.overdue()) {
            report(progress_.mainRows, percent(j, count));
            pump_.pump();
            if (stop_)
                return;  // no added row is taken after a stop
        }
        const QString& key = mainKeys_[std::size_t(j)];
        if (key.isEmpty())
            continue;
        TitleCompareKeys& keys = mainTitleKeys_[std::size_t(j)];
        keys = titleCompareKeys(key, a.WordsMatchType, a.SKUMatchType);
        for (const QString& word : keys.words)
            byWord_[word].push_back(j);
        if (!keys.sku.isEmpty())
            bySku_[keys.sku].push_back(j);
    }
    for (int j = 0; j < count; ++j) {
        const QString rarest = rarestWord(mainTitleKeys_[std::size_t(j)].words);
        if (!rarest.isEmpty())
            byRarestWord_[rarest].push_back(j);
    }
    seen_.assign(std::size_t(count), -1);
}

QString TableMerge::rarestWord(const QStringList& words) const
{
    QString rarest;
    qsizetype fewest = -1;
    for (const QString& word : words) {
        const auto it = byWord_.constFind(word);
        const qsizetype n = it == byWord_.cend() ? 0 : qsizetype(it->size());
        if (fewest < 0 || n < fewest) {
            fewest = n;
            rarest = word;
        }
    }
    return rarest;
}

bool TableMerge::findByTitle(int i)
{
    const QString& key = addedKeys_[std::size_t(i)];
    const TitleCompareSettings& a = s_.asc;
    // The comparison accepts a pair only when they share the SKU or when one title's words are all
    // found in the other's: then the main title holds the added title's rarest word, or the added
    // title holds the main title's rarest word. Only those main titles are compared.
    std::vector<int> candidates;
    const auto gather = [&](const QHash<QString, std::vector<int>>& index, const QString& key) {
        const auto it = index.constFind(key);
        if (it == index.cend())
            return;
        for (int j : *it) {
            if (seen_[std::size_t(j)] != i) {
                seen_[std::size_t(j)] = i;
                candidates.push_back(j);
            }
        }
    };
    const TitleCompareKeys keys = titleCompareKeys(key, a.WordsMatchType, a.SKUMatchType);
    if (!keys.words.isEmpty()) {
        gather(byWord_, rarestWord(keys.words));
        for (const QString& word : keys.words)
            gather(byRarestWord_, word);
    }
    if (!keys.sku.isEmpty())
        gather(bySku_, keys.sku);
    std::sort(candidates.begin(), candidates.end());

    const int total = int(candidates.size());
    for (int k = 0; k < total; ++k) {
        if ((k % kTitlesMainStep == 0 && k > 0) || pump_.overdue()) {
            report(progress_.mainRows, percent(k, total));
            pump_.pump();
        }
        if (stop_)
            return false;
        const int j = candidates[std::size_t(k)];
        // The keys rule out most pairs sharing only a common word before the full comparison.
        if (!titleKeysMayMatch(mainTitleKeys_[std::size_t(j)], keys, a.WordsMatchType, a.SKUMatchType,
                               a.MinWordsToMatch))
            continue;
        if (CompareTwoTitles(mainKeys_[std::size_t(j)], key, a.WordsMatchType, a.SKUMatchType, a.MinWordsToMatch))
            found_.push_back(j);
    }
    report(progress_.mainRows, 100);
    return true;
}

QString TableMerge::joined(const QString& old, const QString& source) const
{
    if (!s_.appendToCells || old.isEmpty())
        return source;
    return s_.prependToCells ? source + separator_ + old : old + separator_ + source;
}

void TableMerge::setCell(int col, int row, const QString& text)
{
    // A mapping may name a column the main table does not have yet.
    if (col >= SG_.colCount()) {
        SG_.setColCount(col + 1);
        ReNumerateColumns(SG_);
    }
    SG_.setCell(col, row, text);
}

void TableMerge::fillMatchedRow(int addedRow, int row)
{
    for (const ColumnMapping& m : mappings_) {
        const QString source = added_.cell(m.added, addedRow);
        if (source.isEmpty())
            continue;
        const QString old = SG_.cell(m.main, row);
        if (!m.overwrite && !old.isEmpty() && !s_.appendToCells)
            continue;
        if (s_.highlight && highlight_)
            highlight_(row, m.main);
        setCell(m.main, row, joined(old, source));
    }
}

void TableMerge::appendRow(int addedRow)
{
    if (mappings_.isEmpty())
        return;
    if (appendAt_ >= SG_.rowCount()) {
        SG_.setRowCount(appendAt_ + 1);
        SG_.setCell(0, appendAt_, QString::number(appendAt_));
    }
    bool filled = false;
    for (const ColumnMapping& m : mappings_) {
        const QString source = added_.cell(m.added, addedRow);
        filled = filled || !source.isEmpty();
        setCell(m.main, appendAt_, joined(SG_.cell(m.main, appendAt_), source));
    }
    // A row that received nothing is reused by the next appended row.
    if (filled) {
        ++result_.appended;
        ++appendAt_;
    }
}

}  // namespace

TableMergeResult mergeTables(StringGrid& SG, const StringGrid& added, const TableMergeSettings& settings,
                             const bool& stop, const TableMergeProgress& progress,
                             const std::function<void(int, int)>& highlight)
{
    return TableMerge(SG, added, settings, stop, progress, highlight).run();
}

std::optional<TableMergeResult> mergeIntoActiveSheet(Sheets& model, const StringGrid& added,
                                                     const TableMergeSettings& settings,
                                                     const TableMergeProgress& progress)
{
    const StringGrid* active = model.GETActiveStringGrid();
    if (!active || !model.mayChange(model.indexOfGrid(active)))
        return std::nullopt;
    LoadCompareTwoTitlesRules(settings.asc);

    // The progress window keeps the sheet on its tab while the merge lets events through; closing it
    // stops the merge like the window's stop button.
    host().showProgress();
    TableMergeProgress shown = progress;
    shown.addedRows = [&progress](int value) {
        host().setProgress(value);
        report(progress.addedRows, value);
    };
    TableMergeResult result;
    const bool ran = model.changeActiveSheetIf([&](StringGrid& SG) {
        const int index = model.indexOfGrid(&SG);
        // Only a merge that runs clears the old fills: a refused one changes nothing.
        if (settings.highlight)
            model.colors(index).clear();
        bool coloured = false;
        result = mergeTables(SG, added, settings, t_MainGaugeStop, shown, [&](int row, int col) {
            setOverlayColor(model.colors(index), row, col, kHighlightColour);
            coloured = true;
        });
        if (coloured)
            model.data(index).HasColors = QStringLiteral("1");
        return true;
    });
    host().closeProgress();
    if (!ran)
        return std::nullopt;
    return result;
}

QStringList columnHeaderNames(const StringGrid& SG)
{
    QStringList names;
    const int last = GETLastColumn(SG);
    for (int col = 1; col <= last; ++col) {
        const QString name = ClearStringTails(SG.cell(col, 1));
        names << (name.isEmpty() ? QStringLiteral("N/A") : name);
    }
    return names;
}

QString tableMergeSummary(const TableMergeResult& result)
{
    return QStringLiteral("Всего строк добавляемой таблицы обработано: ") + QString::number(result.processed) +
           QStringLiteral("\r\nСовпало по ключевым столбцам: ") + QString::number(result.matched) +
           QStringLiteral("\r\nСтрок добавлено в низ таблицы: ") + QString::number(result.appended);
}

}  // namespace korvel
