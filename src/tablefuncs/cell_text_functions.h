#pragma once

#include <QString>

// The table functions that rewrite cell texts in place: add text, trim, in-cell duplicates,
// consecutive repeats, HTML to text, listed tags and transliteration. Each works on the cells of the
// run's column and rows (or the whole table where its settings say so), polls the run's stop at every
// row and inside the long loops of a costly cell (a stop there leaves that cell as it was), and never
// reports.
namespace korvel {

class StringGrid;
class TableRun;

struct AddTextSettings {
    QString prefix;               // Edit1; "{br}" = line break
    QString suffix;               // Edit2
    bool onlyEmpty = false;       // CheckBox1
    bool emptyToo = false;        // CheckBox2
    bool wholeTable = false;      // CheckBox3
    bool randomAlternatives = false;  // CheckBox4 (one column only)
};
void addTextToCells(StringGrid& SG, TableRun& run, const AddTextSettings& settings);

// Every cell through ALLSpacesClear; the whole table from row 1, or the run's column and rows.
void trimCells(StringGrid& SG, TableRun& run, bool wholeTable);

// Each cell's values cut at `inputSeparator`, de-duplicated and joined with `outputSeparator`.
void removeInCellDuplicates(StringGrid& SG, TableRun& run, const QString& inputSeparator,
                            const QString& outputSeparator);

// Empties each cell that repeats the one above it (trimmed, letter case ignored); the first row of the
// range is never emptied.
void clearConsecutiveRepeats(StringGrid& SG, TableRun& run);

// HTML to text keeping the tags of `tagsToKeep` (one name a line); `wholeTable`: every filled cell of
// the rows of the range.
void htmlToText(StringGrid& SG, TableRun& run, const QString& tagsToKeep, bool wholeTable);

// Deletes the tags of every name of `tagList` (one a line, blank lines ignored); nothing is written
// with an empty list.
void deleteListedTags(StringGrid& SG, TableRun& run, const QString& tagList);

// Russian and Ukrainian letters to Latin ones.
void transliterateCells(StringGrid& SG, TableRun& run);

}  // namespace korvel
