/*
 * Implements the batch actions, each rewriting one StringMatrix in place, and runBatchAction,
 * which picks one by the line's prefix. The removing actions mark rows in a keep vector and
 * rebuild the table once through keepRows, while step moves the gauge and pumps events as rows go
 * by. DelDup and LengthSort treat row 0 as the header and never move or remove it. DelDup keys
 * gather in the context's t_DelDupList across calls unless the scope clears them. Only SplitColumn
 * can refuse; its reason is the only non-empty result runBatchAction passes on.
 */
#include "filetools/batch_actions.h"

#include "workbook/text_helpers.h"

#include <algorithm>
#include <numeric>

namespace korvel {

namespace {

// Header names, keys and filter values are all compared in this form, so matching ignores case and
// the blanks around the text.
QString lowTrim(const QString& text)
{
    return ClearStringTails(text).toLower();
}

// Keeps the rows `keep` marks, in their order.
void keepRows(StringMatrix& table, const std::vector<bool>& keep)
{
    // A new matrix is built instead of erasing rows one by one, so removing many rows costs one
    // pass; `keep` needs one entry per row.
    StringMatrix kept;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (keep[std::size_t(r)])
            kept.appendRowOf(table, r);
    }
    table = std::move(kept);
}

void step(BatchActionContext& context, int row, int rows, int every)
{
    // Reports every `every` rows, or sooner when the pump is overdue; with every 1000 and 10000
    // rows, row 3000 sets the gauge to 30.
    if (row % every == 0 || context.pump.overdue()) {
        // std::max(1, rows) keeps the division defined when the table has no rows.
        context.gauge(int(std::nearbyint(100.0 * row / std::max(1, rows))));
        context.pump.pump();
    }
}

// The column a "[DELDUP]:" item names in the header row, or -1.
int resolveDelDupColumn(const QString& item, const StringMatrix& table)
{
    // Only row 0 is searched, and the first match wins, so of two equal headers the leftmost is
    // taken.
    auto findHeader = [&](const QString& name, bool contains) {
        for (int c = 0; c < table.cellCount(0); ++c) {
            const QString header = lowTrim(table.cellText(0, c));
            if (contains ? header.contains(name) : header == name)
                return c;
        }
        return -1;
    };
    // "{ENTRY}" asks for a header containing the name: "{ENTRY}Price" finds " Old price ", which
    // becomes "old price". The marker alone names no column.
    if (item.contains(QStringLiteral("{ENTRY}"))) {
        const QString name = lowTrim(QString(item).remove(QStringLiteral("{ENTRY}")));
        return name.isEmpty() ? -1 : findHeader(name, true);
    }
    // A number is a column counted from 1: "3" gives 2, "0" gives -1, and digits too many for an
    // int fail toInt and give -1.
    if (IsOnlyDigitStr(item)) {
        bool ok = false;
        const int n = ClearStringTails(item).toInt(&ok);
        return ok && n >= 1 ? n - 1 : -1;
    }
    // Otherwise the header must equal the name; "{EXACT}" is dropped if present, so "Name" and
    // "{EXACT}Name" behave alike.
    const QString name = lowTrim(QString(item).remove(QStringLiteral("{EXACT}")));
    return name.isEmpty() ? -1 : findHeader(name, false);
}

// n × numerator / denominator rounded to the nearest integer, a half to the even neighbour.
qint64 scaledHalfEven(qint64 n, qint64 numerator, qint64 denominator)
{
    const qint64 product = n * numerator;
    qint64 q = product / denominator;
    qint64 r = product % denominator;
    // Division truncates towards zero, so a negative product is turned into the floor: -7 / 2
    // gives q -3, r -1, then r 1, q -4. The callers always pass a positive denominator.
    if (r < 0) {
        r += denominator;
        --q;
    }
    // Past half rounds up; exactly half rounds up only from an odd q: 5 × 1 / 2 gives 2, 7 × 1 / 2
    // gives 4.
    if (2 * r > denominator || (2 * r == denominator && q % 2 != 0))
        ++q;
    return q;
}

}  // namespace

bool IsOnlyDigitStr(const QString& Str)
{
    const QString s = ClearStringTails(Str);
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return isDigitChar(c); });
}

void DoDelDupAction(StringMatrix& table, const QString& ActionString, BatchActionContext& context)
{
    // An empty table returns before the scope is read, so the stored keys survive it.
    if (table.isEmpty())
        return;
    const QString rest = ActionString.mid(QStringLiteral("[DELDUP]:").size());
    const qsizetype bar = rest.indexOf(u'|');
    if (bar < 0)
        return;
    // Any scope other than "mutually" forgets the keys of earlier files, so duplicates are sought
    // within this file only.
    if (lowTrim(rest.left(bar)) != QStringLiteral("mutually"))
        context.t_DelDupList.clear();
    QList<int> columns;
    for (const QString& item : rest.mid(bar + 1).split(u'|')) {
        // Items that name no column are dropped; only when none is left does the action do
        // nothing.
        const int c = resolveDelDupColumn(ClearStringTails(item), table);
        if (c >= 0)
            columns << c;
    }
    if (columns.isEmpty())
        return;
    QStringList numbers;
    for (int c : columns)
        numbers << QString::number(c + 1);
    context.log(QStringLiteral("Номера столбцов для проверки на дубли: ") + numbers.join(u','));

    const int rows = table.rowCount();
    std::vector<bool> keep(std::size_t(rows), true);
    int removed = 0;
    // Starts at 1: the header row is neither keyed nor removed.
    for (int r = 1; r < rows; ++r) {
        step(context, r, rows, 1000);
        QString key;
        for (int i = 0; i < columns.size(); ++i) {
            // CR LF pairs are removed, so a cell broken over lines matches the same text on one
            // line.
            const QString text = table.cellText(r, columns[i]).remove(QStringLiteral("\r\n"));
            // Cells are joined by "|/|" and normalised at each step: " A " and "b" give "a|/|b".
            key = lowTrim(i == 0 ? text : key + QStringLiteral("|/|") + text);
        }
        // An empty key removes the row; it can only come from a single column, since the separator
        // keeps a joined key non-empty.
        const bool duplicate = key.isEmpty() || context.t_DelDupList.contains(key);
        // The key is stored as its first row passes, so the first occurrence stays and later ones
        // go.
        if (!key.isEmpty())
            context.t_DelDupList.insert(key);
        if (duplicate) {
            keep[std::size_t(r)] = false;
            ++removed;
        }
    }
    keepRows(table, keep);
    context.log(QStringLiteral("Удалено дублей: ") + QString::number(removed));
}

void DoFilterRowsAction(StringMatrix& table, BatchActionContext& context)
{
    if (table.isEmpty())
        return;
    const FilterRowsSettings& f = context.filter;
    QStringList values;
    // Values are lower-cased, trimmed and freed of empty lines and repeats; the list serves the
    // partial search, the set the full match.
    for (const QString& line : splitLines(f.values.toLower())) {
        const QString value = ClearStringTails(line);
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
    const QSet<QString> exact(values.cbegin(), values.cend());
    const int rows = table.rowCount();
    std::vector<bool> keep(std::size_t(rows), true);
    int removed = 0;
    for (int r = 0; r < rows; ++r) {
        step(context, r, rows, 1000);
        // The first headerRows rows are kept whatever they hold.
        if (r < f.headerRows)
            continue;
        const QString key = lowTrim(table.cellText(r, f.keyColumn - 1));
        bool matches = false;
        // An empty key cell never matches: it stays in remove mode and goes in keep mode.
        if (!key.isEmpty()) {
            // Partial mode matches when the key contains any value: "red apple" matches "apple".
            // With no values nothing matches.
            matches = f.fullMatch ? exact.contains(key)
                                  : std::any_of(values.cbegin(), values.cend(),
                                                [&](const QString& v) { return key.contains(v); });
        }
        // Removed when the match differs from keepMatching: false removes the matching rows, true
        // all the others.
        if (matches != f.keepMatching) {
            keep[std::size_t(r)] = false;
            ++removed;
        }
    }
    keepRows(table, keep);
    context.log(QStringLiteral("Удалено строк: ") + QString::number(removed));
}

void DoLengthSort(StringMatrix& table, BatchActionContext& context)
{
    const int rows = table.rowCount();
    if (rows == 0)
        return;
    // A row's length is the sum of its cells' text sizes; row 0 is not summed.
    std::vector<qint64> length(std::size_t(rows), 0);
    for (int r = 1; r < rows; ++r) {
        step(context, r, rows, 100);
        for (int c = 0; c < table.cellCount(r); ++c)
            length[std::size_t(r)] += table.cell(r, c).size();
    }
    // Holds rows 1 to rows-1; a table of only a header gives an empty order and comes back
    // unchanged.
    std::vector<int> order(std::size_t(rows - 1));
    std::iota(order.begin(), order.end(), 1);
    // Longest first; of equal lengths the later row first.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        // Ties go to the higher row index, so the order is fully fixed: rows 2 and 5 both of
        // length 10 come out as 5, then 2.
        return length[std::size_t(a)] != length[std::size_t(b)] ? length[std::size_t(a)] > length[std::size_t(b)]
                                                                 : a > b;
    });
    StringMatrix sorted;
    sorted.appendRowOf(table, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The second pass moves the gauge again from zero.
        step(context, int(i), rows, 100);
        sorted.appendRowOf(table, order[i]);
    }
    table = std::move(sorted);
}

QString DoSplitColumnAction(StringMatrix& table, const QString& ActionString)
{
    const QString rest = ActionString.mid(QStringLiteral("[SPLITCOLUMN]:").size());
    const qsizetype bar = rest.indexOf(u'|');
    if (bar < 0 || table.isEmpty())
        return {};
    bool ok = false;
    const int n = ClearStringTails(rest.left(bar)).toInt(&ok);
    // The separator is not trimmed, so blanks around it are part of it.
    const QString separator = rest.mid(bar + 1).replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    // A bad column number or an empty separator does nothing and returns "", which is not a
    // refusal.
    if (!ok || n < 1 || separator.isEmpty())
        return {};
    const int c = n - 1;
    std::vector<QStringList> parts(std::size_t(table.rowCount()));
    qsizetype width = 0;
    // The first pass only splits and measures; a row too short to have column n keeps an empty
    // list.
    for (int r = 0; r < table.rowCount(); ++r) {
        if (c >= table.cellCount(r))
            continue;
        for (const QString& part : table.cellText(r, c).split(separator)) {
            // Parts are trimmed and empty ones dropped: "a;;b" split at ";" gives two parts.
            const QString trimmed = ClearStringTails(part);
            if (!trimmed.isEmpty())
                parts[std::size_t(r)] << trimmed;
        }
        width = std::max(width, parts[std::size_t(r)].size());
    }
    // Every row with a tail grows by the widest cell's parts: one cell of many parts would make the
    // whole table that wide.
    if (width > kMaxSplitColumnParts || qint64(width) * table.rowCount() > kMaxSplitColumnCells) {
        // The limit reported depends on the table: 1000 rows allow min(10000, 5000) = 5000 parts.
        const qint64 allowed =
            std::min<qint64>(kMaxSplitColumnParts, kMaxSplitColumnCells / std::max(1, table.rowCount()));
        return QStringLiteral("слишком много частей в ячейке столбца %1 (%2, допускается не более %3); столбец не "
                              "разбит, проверьте разделитель")
            .arg(n)
            .arg(width)
            .arg(allowed);
    }
    // The table is rewritten only after the check passed, so a refusal leaves it untouched.
    for (int r = 0; r < table.rowCount(); ++r) {
        if (c >= table.cellCount(r))
            continue;
        const QStringList cells = table.rowCells(r);
        const QStringList tail = cells.mid(c + 1);
        // Cells before the column, this row's parts, then padding so the tails line up: c 1, width
        // 3 and the row x, "a;b", t give x, a, b, "", t.
        QStringList row = cells.mid(0, c);
        row << parts[std::size_t(r)];
        if (!tail.isEmpty()) {
            // Cells up to the tail stay empty where this row has fewer parts.
            while (row.size() < c + width)
                row << QString();
            row << tail;
        } else if (width > 0 && row.size() <= c) {
            // A row without tail ends after its last part; cell c stays, emptied, when it had none.
            row << QString();
        }
        table.setRowCells(r, row);
    }
    return {};
}

void DoSpecial1Action(StringMatrix& table)
{
    const int rows = table.rowCount();
    if (rows == 0)
        return;
    // The groups take 15%, 30% and 30% of the data rows: 21 rows give d 20, groups of 3, 6 and 6,
    // rows 16 to 20 untouched.
    const qint64 d = rows - 1;
    const qint64 sizes[3] = {scaledHalfEven(d, 15, 100), scaledHalfEven(d, 30, 100), scaledHalfEven(d, 30, 100)};
    for (int r = 0; r < rows; ++r) {
        // Every row becomes exactly eight cells, padded or cut.
        table.extendRow(r, 8);
        table.truncateRow(r, 8);
    }
    table.setCell(0, 5, QStringLiteral("РАСПРОДАЖА"));
    table.setCell(0, 7, QStringLiteral("ГОД ИЗГОТОВЛЕНИЯ"));
    // Cell 2 becomes cell 1 times numerator tenths, half to even: 125 with 6 gives 75.
    auto price = [&](int r, qint64 numerator) {
        bool ok = false;
        // A 32-bit integer, as the shops' price columns hold; anything else gives "0".
        const qint64 value = table.cellText(r, 1).toInt(&ok);
        table.setCell(r, 2, ok ? QString::number(scaledHalfEven(value, numerator, 10)) : QStringLiteral("0"));
    };
    int r = 1;
    for (int group = 0; group < 3 && r < rows; ++group) {
        qint64 taken = 0;
        while (r < rows) {
            if (group == 0) {
                table.setCell(r, 5, QStringLiteral("-40%"));
                price(r, 6);
            } else {
                table.setCell(r, 7, group == 1 ? QStringLiteral("2019") : QStringLiteral("2020"));
                price(r, 7);
            }
            ++r;
            if (++taken == sizes[group])
                break;
        }
    }
}

// The prefixes are tested in turn; only a SplitColumn refusal comes back.
QString runBatchAction(StringMatrix& table, const QString& line, BatchActionContext& context)
{
    if (line.startsWith(QStringLiteral("[DELDUP]:")))
        DoDelDupAction(table, line, context);
    else if (line.startsWith(QStringLiteral("[FILTERROWS]")))
        DoFilterRowsAction(table, context);
    else if (line.startsWith(QStringLiteral("[LENGTH_SORT_DESCENDING]")))
        DoLengthSort(table, context);
    else if (line.startsWith(QStringLiteral("[SPLITCOLUMN]:")))
        return DoSplitColumnAction(table, line);
    else if (line.startsWith(QStringLiteral("[SPECIAL1]")))
        DoSpecial1Action(table);
    return {};
}

}  // namespace korvel
