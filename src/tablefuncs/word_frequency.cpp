/*
 * Counts how often each word, or each whole cell value, occurs in a text or in a rectangle of a
 * sheet. A private Counter looks each item up in a hash from item to its slot in a growing list,
 * so the list keeps the order of first appearance. It then sorts that list once, by falling count.
 * The grid count walks rows, pumping events and polling a stop flag at intervals. The selection
 * count runs it on a copy of the active sheet while that sheet's cell editor is switched off.
 */
#include "tablefuncs/word_frequency.h"

#include "tablefuncs/title_words.h"
#include "workbook/cell_editor.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/numbers.h"
#include "workbook/run_pump.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <QHash>

#include <algorithm>

namespace korvel {

namespace {

// "ё" is folded into "е", so "ёж" and "еж" count as one word.
constexpr char16_t kYo = u'ё';
constexpr char16_t kYe = u'е';

bool isWord2Char(QChar c)
{
    return isWordChar(c) || c == u'-' || c == u'_' || c == u'+' || c == u'.';
}

// Distinct items in order of first appearance with their counts; one hash look-up per item.
class Counter {
public:
    Counter(bool passAll, bool passOnlyRus) : passAll_(passAll), passOnlyRus_(passOnlyRus) {}

    void add(const QString& item)
    {
        // Empty items are dropped. When passAll_ is false, only items that ISOnlyRUSCharsInString
        // accepts pass, and only if passOnlyRus_ is set; with both flags false nothing is counted.
        if (item.isEmpty() || !(passAll_ || (passOnlyRus_ && ISOnlyRUSCharsInString(item))))
            return;
        const auto found = index_.constFind(item);
        if (found != index_.cend()) {
            ++items_[std::size_t(*found)].count;
            return;
        }
        // The hash stores the slot the item is about to take, which stays valid because items_
        // only grows until listing() moves it out.
        index_.insert(item, int(items_.size()));
        items_.push_back({item, 1});
    }

    // Words of `text` in word mode 1 or 2.
    void addWords(QStringView text, bool mode2)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            // A word must begin with a letter or digit even in mode 2, so a leading "-" or "." is
            // skipped: "-a.b." in mode 2 gives "a.b" once the final dot is chopped.
            if (!isWordChar(text[i])) {
                ++i;
                continue;
            }
            // The buffer is reused for every word; resizing to zero keeps its capacity.
            word_.resize(0);
            for (; i < n && (mode2 ? isWord2Char(text[i]) : isWordChar(text[i])); ++i) {
                const QChar c = lowerUnit(text[i]);
                word_ += c.unicode() == kYo ? QChar(kYe) : c;
            }
            if (mode2 && word_.endsWith(u'.'))
                word_.chop(1);
            add(word_);
        }
    }

    // Most frequent first; the stable sort keeps the order of first appearance among equal counts.
    WordListing listing()
    {
        // The items are moved out, so listing() is meant to be the Counter's last call.
        WordListing list = std::move(items_);
        std::stable_sort(list.begin(), list.end(),
                         [](const WordCount& a, const WordCount& b) { return a.count > b.count; });
        return list;
    }

private:
    const bool passAll_;
    const bool passOnlyRus_;
    QHash<QString, int> index_;
    WordListing items_;
    QString word_;
};

}  // namespace

WordListing ExtractF43WordsData(const QString& Title1, bool PassAll, bool PassOnlyRus)
{
    Counter counter(PassAll, PassOnlyRus);
    counter.addWords(Title1, false);
    return counter.listing();
}

WordListing ExtractF43WordsData2(const QString& Title1, bool PassAll, bool PassOnlyRus)
{
    Counter counter(PassAll, PassOnlyRus);
    counter.addWords(Title1, true);
    return counter.listing();
}

std::optional<WordListing> countWordsInGrid(const StringGrid& SG, const GridRect& rect, WordCountMode mode,
                                            bool onlyRussian, const bool& stop,
                                            const std::function<void(int)>& gauge)
{
    Counter counter(!onlyRussian, onlyRussian);
    QString scratch;  // Latin-1 cells are widened here, one allocation for the whole count
    if (rect.isEmpty())
        return counter.listing();
    // The rectangle is clamped to the grid; one lying wholly outside leaves top above bottom or
    // left beyond right, and nothing is counted.
    const int left = std::max(0, rect.Left), right = std::min(rect.Right, SG.colCount() - 1);
    const int top = std::max(0, rect.Top), bottom = std::min(rect.Bottom, SG.rowCount() - 1);
    RunPump pump(10);
    for (int row = top; row <= bottom; ++row) {
        // The bottom > 0 test keeps the division off zero; row 50 with bottom 200 reports 25.
        if (pump.due(row) && bottom > 0) {
            if (gauge)
                gauge(roundToInt(double(row) / bottom * 100.0));
            pump.pump();
            if (stop)
                return std::nullopt;
        }
        for (int col = left; col <= right; ++col) {
            if (mode == WordCountMode::Values)
                counter.add(AnsiLowerCase(ClearStringTails(SG.cell(col, row))));
            else
                counter.addWords(SG.cellView(col, row).view(scratch), mode == WordCountMode::Words2);
        }
    }
    return counter.listing();
}

std::optional<WordListing> countSelectedWords(Sheets& model, WordCountMode mode, bool onlyRussian, const bool& stop,
                                              const std::function<void(int)>& gauge)
{
    const StringGrid* active = model.GETActiveStringGrid();
    if (!active)
        return std::nullopt;
    const int index = model.GETActiveDataIndex();
    // Rows share their text with the sheet, so the copy costs little.
    const StringGrid cells(*active);
    // The editor stays off while events are pumped during the count.
    disableeditcelltext(model.editor(index));
    std::optional<WordListing> listing = countWordsInGrid(cells, cells.selection(), mode, onlyRussian, stop, gauge);
    // The editor is switched back on only if a grid still sits at that index once the count is
    // over.
    if (const StringGrid* grid = model.grid(index))
        enableeditcelltext(model.editor(index), *grid);
    return listing;
}

}  // namespace korvel
