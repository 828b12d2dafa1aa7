#pragma once

#include "filetools/string_matrix.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <unordered_map>

// Key columns of the compare and the merge of CSV files: the key column list, the header alignment
// and an index of a main column's values.
namespace korvel {

// A main column paired with an additional column (0-based cells).
struct KeyPair {
    int main = 0;
    int additional = 0;
    friend bool operator==(const KeyPair&, const KeyPair&) = default;
};

// An additional column and the main column it was matched to or appended as.
struct ColumnPair {
    int additional = 0;
    int main = 0;
    friend bool operator==(const ColumnPair&, const ColumnPair&) = default;
};

// Cell texts compared as keys: trimmed of blanks and lower-cased unit by unit.
QStringView trimmedKey(QStringView text);
bool keysEqual(QStringView a, QStringView b);
quint64 keyHash(QStringView text);
QString normalisedKey(QStringView text);

// The key pairs of a "|"-separated key column list for the two tables, in list order. Items:
// name + "{ENTRY}" (the first header cells on both sides containing the name), name + "{EXACT}" (equal
// to it), "N-M" (main column N with additional column M, from 1) and "N" (main column N with the first
// additional header cell of the same text). An item that does not resolve is skipped. Never reports.
QList<KeyPair> resolveKeyColumns(const QString& KeyColumnsValues, const StringMatrix& main,
                                 const StringMatrix& additional);

// Pairs each additional header cell with the first main header cell (among those the main header had
// before) of the same non-empty key text; an unmatched one is appended to the main header row as it
// stands. Returns the pairs in additional column order.
QList<ColumnPair> alignHeaders(StringMatrix& main, const StringMatrix& additional);

// The rows from 1 on of one column of a table, found by key text through a hash of the key. The table
// may change: rows it gains or cells written in the column are told through noteCell(); a stale entry
// is found out by comparing the cell and mended by a scan.
class KeyColumnIndex {
public:
    KeyColumnIndex(const StringMatrix& table, int column);

    // The first row from 1 whose key text in the column is not empty and equals that of `value`; -1
    // when there is none.
    int firstRow(QStringView value);
    // Row `row` of the column now holds `text`.
    void noteCell(int row, QStringView text);

private:
    const StringMatrix& table_;
    int column_;
    // Per hash: a row not after any row whose key has that hash.
    std::unordered_map<quint64, int> first_;
};

}  // namespace korvel
