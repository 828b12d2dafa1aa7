#pragma once

#include "workbook/string_grid.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Word frequency: how often each word, or each whole cell value, occurs in a rectangle of a sheet.
namespace korvel {

class Sheets;

enum class WordCountMode {
    Words = 1,   // runs of letters and digits
    Values,      // whole cell values, trimmed and lower-cased
    Words2,      // runs that go on over "-", "_", "+" and "." inside, without a final "."
};

struct WordCount {
    QString item;
    int count = 0;
    friend bool operator==(const WordCount&, const WordCount&) = default;
};

// The listing: most frequent first, equal counts in the order of first appearance.
using WordListing = std::vector<WordCount>;

// Word mode 1 over one text: words lower-cased with "ё" read as "е"; with PassOnlyRus only words of
// Russian letters count, with PassAll every word.
WordListing ExtractF43WordsData(const QString& Title1, bool PassAll, bool PassOnlyRus);
// Word mode 2 over one text.
WordListing ExtractF43WordsData2(const QString& Title1, bool PassAll, bool PassOnlyRus);

// Counts the cells of `rect` in `SG` row by row, left to right. `gauge` gets the progress at every
// 10th row (and at a row after a slow stretch), where events are pumped and `stop` is polled;
// std::nullopt after a stop. Never reports.
std::optional<WordListing> countWordsInGrid(const StringGrid& SG, const GridRect& rect, WordCountMode mode,
                                            bool onlyRussian, const bool& stop,
                                            const std::function<void(int)>& gauge);

// The count over the active sheet's selection of `model`: the cells are read from a copy taken at the
// start, so edits or a closed tab while events run cannot change what is counted; the sheet's cell
// editor is off meanwhile. std::nullopt without an active sheet or after a stop. Never reports.
std::optional<WordListing> countSelectedWords(Sheets& model, WordCountMode mode, bool onlyRussian, const bool& stop,
                                              const std::function<void(int)>& gauge);

}  // namespace korvel
