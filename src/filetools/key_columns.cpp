/*
 * Resolves the key columns and the header alignment of two CSV tables, and indexes the rows of a
 * main column by key text. Keys are compared after trimming blanks and lower-casing unit by unit.
 * keysEqual, keyHash and normalisedKey all start from trimmedKey, so texts that are equal as keys
 * hash alike. resolveKeyColumns hands each non-empty list item to resolveItem, which matches
 * header cells in row 0. KeyColumnIndex maps key hashes to rows, and noteCell keeps it current as
 * the table grows.
 */
#include "filetools/key_columns.h"

#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

const QString kEntry = QStringLiteral("{ENTRY}");
const QString kExact = QStringLiteral("{EXACT}");

// A decimal number of 1 or more, or std::nullopt.
std::optional<int> columnNumber(const QString& text)
{
    bool ok = false;
    const int n = ClearStringTails(text).toInt(&ok, 10);
    return ok && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

bool containsKey(QStringView cell, const QString& name)
{
    return normalisedKey(cell).contains(name);
}

// The first header cell (row 0) matching `test`; -1 when none.
template <typename Test>
int findHeader(const StringMatrix& table, Test test)
{
    for (int c = 0; c < table.cellCount(0); ++c) {
        if (test(table.cell(0, c)))
            return c;
    }
    return -1;
}

// The form of an item is chosen in this order: a "{ENTRY}" or "{EXACT}" mark, then a dash, then a
// plain number. With both marks, "{ENTRY}" wins and only that mark is removed. The "N-M" form
// needs no rows and checks no bounds, so "2-3" gives {1, 2} even for empty tables. The "N" form
// needs main header N to be non-empty, and "0" or "x" fails columnNumber.
std::optional<KeyPair> resolveItem(const QString& item, const StringMatrix& main, const StringMatrix& additional)
{
    const bool haveRows = main.rowCount() > 0 && additional.rowCount() > 0;
    if (item.contains(kEntry) || item.contains(kExact)) {
        const bool entry = item.contains(kEntry);
        const QString name = normalisedKey(QString(item).remove(entry ? kEntry : kExact));
        if (!haveRows || name.isEmpty())
            return std::nullopt;
        auto test = [&](QStringView cell) { return entry ? containsKey(cell, name) : keysEqual(cell, name); };
        const int m = findHeader(main, test);
        const int a = findHeader(additional, test);
        return m >= 0 && a >= 0 ? std::optional<KeyPair>(KeyPair{m, a}) : std::nullopt;
    }
    if (const qsizetype dash = item.indexOf(u'-'); dash >= 0) {
        const std::optional<int> n = columnNumber(item.left(dash));
        const std::optional<int> m = columnNumber(item.mid(dash + 1));
        return n && m ? std::optional<KeyPair>(KeyPair{*n - 1, *m - 1}) : std::nullopt;
    }
    const std::optional<int> n = columnNumber(item);
    if (!n || !haveRows || *n > main.cellCount(0))
        return std::nullopt;
    const QStringView header = main.cell(0, *n - 1);
    if (trimmedKey(header).isEmpty())
        return std::nullopt;
    const int a = findHeader(additional, [&](QStringView cell) { return keysEqual(cell, header); });
    return a >= 0 ? std::optional<KeyPair>(KeyPair{*n - 1, a}) : std::nullopt;
}

}  // namespace

QStringView trimmedKey(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlankChar(text[start]))
        ++start;
    while (end > start && isBlankChar(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool keysEqual(QStringView a, QStringView b)
{
    a = trimmedKey(a);
    b = trimmedKey(b);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && lowerUnit(a[i]) != lowerUnit(b[i]))
            return false;
    }
    return true;
}

quint64 keyHash(QStringView text)
{
    // FNV-1a over the lower-cased units of the trimmed key; this matches the unit-wise comparison
    // in keysEqual, so keys that compare equal share a hash.
    quint64 h = 14695981039346656037ull;
    for (const QChar c : trimmedKey(text)) {
        h ^= lowerUnit(c).unicode();
        h *= 1099511628211ull;
    }
    return h;
}

QString normalisedKey(QStringView text)
{
    return AnsiLowerCase(trimmedKey(text).toString());
}

QList<KeyPair> resolveKeyColumns(const QString& KeyColumnsValues, const StringMatrix& main,
                                 const StringMatrix& additional)
{
    QList<KeyPair> pairs;
    for (const QString& item : KeyColumnsValues.split(u'|')) {
        const QString trimmed = ClearStringTails(item);
        if (trimmed.isEmpty())
            continue;
        if (const std::optional<KeyPair> pair = resolveItem(trimmed, main, additional))
            pairs << *pair;
    }
    return pairs;
}

QList<ColumnPair> alignHeaders(StringMatrix& main, const StringMatrix& additional)
{
    QList<ColumnPair> pairs;
    if (main.rowCount() == 0 || additional.rowCount() == 0)
        return pairs;
    // Only the header cells present before the loop are matched. Two equal unmatched additional
    // headers are therefore appended as two columns, and a header with an empty key is always
    // appended. Example: main [A, B] with additional [b, C, C] gives pairs {0,1}, {1,2}, {2,3} and
    // main header [A, B, C, C].
    const int before = main.cellCount(0);
    for (int a = 0; a < additional.cellCount(0); ++a) {
        const QStringView header = additional.cell(0, a);
        int m = -1;
        if (!trimmedKey(header).isEmpty()) {
            for (int c = 0; c < before && m < 0; ++c) {
                if (keysEqual(main.cell(0, c), header))
                    m = c;
            }
        }
        if (m < 0) {
            m = main.cellCount(0);
            main.setCell(0, m, header.toString());
        }
        pairs << ColumnPair{a, m};
    }
    return pairs;
}

KeyColumnIndex::KeyColumnIndex(const StringMatrix& table, int column) : table_(table), column_(column)
{
    first_.reserve(std::size_t(std::max(0, table.rowCount())));
    // Walking from the last row up to row 1 overwrites each hash's entry, so every entry ends at
    // the smallest row with that hash; header row 0 is never indexed.
    for (int r = table.rowCount() - 1; r >= 1; --r) {
        const QStringView cell = table.cell(r, column);
        if (!trimmedKey(cell).isEmpty())
            first_[keyHash(cell)] = r;
    }
}

int KeyColumnIndex::firstRow(QStringView value)
{
    if (trimmedKey(value).isEmpty())
        return -1;
    const quint64 h = keyHash(value);
    const auto it = first_.find(h);
    if (it == first_.end())
        return -1;
    if (keysEqual(table_.cell(it->second, column_), value))
        return it->second;
    // A collision, or the cell changed since: look again from that row on.
    int firstOfHash = -1;
    int found = -1;
    for (int r = it->second; r < table_.rowCount() && found < 0; ++r) {
        const QStringView cell = table_.cell(r, column_);
        if (trimmedKey(cell).isEmpty() || keyHash(cell) != h)
            continue;
        if (firstOfHash < 0)
            firstOfHash = r;
        if (keysEqual(cell, value))
            found = r;
    }
    // The entry moves to the first row from the cached one on that still has the hash, so no
    // earlier row holds it. With no such row left, the entry is dropped. The scan stops at the
    // first match.
    if (firstOfHash < 0)
        first_.erase(it);
    else
        it->second = firstOfHash;
    return found;
}

void KeyColumnIndex::noteCell(int row, QStringView text)
{
    if (row < 1 || trimmedKey(text).isEmpty())
        return;
    // Keeps the smaller row when the hash is already listed, so a later row never hides an earlier
    // one.
    const auto [it, inserted] = first_.try_emplace(keyHash(text), row);
    if (!inserted && row < it->second)
        it->second = row;
}

}  // namespace korvel
