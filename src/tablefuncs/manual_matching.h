#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Manual matching of product titles: the titles of the added table that share words with a chosen
// title of the main table, best first, and the copy of one added row's mapped cells into every main
// row holding the chosen title.
namespace korvel {

class ListRows;
class Sheets;
class StringGrid;

// The trimmed cells of column `col` from row headerRows + 1 to the last row where that column is
// filled; empty cells are kept only with `keepEmpty`.
QStringList matchingTitles(const StringGrid& SG, int col, int headerRows, bool keepEmpty);

// One word of a candidate title as written, and whether the chosen title shares it.
struct TitleWordMark {
    QString word;
    bool shared = false;
};

// Splits Title2 (a candidate) into its title words as spelled there, each marked when it pairs with
// an equal word of Title1 (look-alike letters read as Latin, each word of Title1 paired once); returns
// the number of pairs.
int CountSimilarWords777888(const QString& Title1, const QString& Title2, QList<TitleWordMark>& words);

struct RankedTitle {
    int count = 0;  // shared words with the chosen title
    QString title;
    QList<TitleWordMark> words;
    // The list item's text: the count, "|" and the title.
    QString line() const { return QString::number(count) + u'|' + title; }
};

// The added titles sharing at least one word with `mainTitle`, by shared-word count, highest first;
// among equal counts a later title stands before an earlier one.
std::vector<RankedTitle> rankTitles(const QString& mainTitle, const QStringList& addedTitles);

struct ManualCopySettings {
    int addedTitleColumn = 1;
    int addedHeaderRows = 1;
    int mainTitleColumn = 1;
    int mainHeaderRows = 1;
    QString mapping;  // column mapping lines
};

// Copies the mapped cells of the first added row whose title equals `addedTitle` into every main row
// whose title equals `mainTitle` (trimmed, case ignored, empty titles never equal); a main cell is
// written only when it is empty or its line carries "o", and never with an empty source. `written`
// gets each written cell (row, column). Returns the main rows that received the data, ascending.
// Never reports.
QList<int> copyMatchedRow(StringGrid& SG, const StringGrid& added, const ManualCopySettings& settings,
                          const QString& mainTitle, const QString& addedTitle,
                          const std::function<void(int, int)>& written);

// The copy into `main`, the sheet the main titles were taken from, in the change frame: that sheet's
// tab is made active first. Written cells get colour 5, and the sheet is marked changed when a row
// received the data. std::nullopt after a word when the sheet is closed or a run holds it
// (ListRows::goToSheet); its rows are found by title, so they may have moved since.
std::optional<QList<int>> copyMatchedRowIntoSheet(Sheets& model, const ListRows& main, const StringGrid& added,
                                                  const ManualCopySettings& settings, const QString& mainTitle,
                                                  const QString& addedTitle);

// "Данные вставлены в строки основной таблицы: " and the rows joined by ", ", or "-" for none.
QString manualCopyResultText(const QList<int>& rows);

}  // namespace korvel
