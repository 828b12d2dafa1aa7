// The batch script reader and the script's actions on a table taken from the input.
// What must hold:
// - the reader gives the script's lines in order, each trimmed, none empty, each with its number;
// - a line that names no action changes nothing;
// - "[DELDUP]:" and "[FILTERROWS]" keep some of the rows in their order and never the same row twice;
//   the first row stays; "[FILTERROWS]" keeps its header rows and logs the number it removed;
// - "[LENGTH_SORT_DESCENDING]" keeps the first row and orders the others by their length, longest
//   first, rows of equal length in reverse order;
// - "[SPLITCOLUMN]:" leaves rows shorter than the column and the cells before it as they were, puts the
//   trimmed non-empty parts of the cell in its place, keeps the tail behind them and pads no row without
//   a tail; a column spread too wide is refused (and only such) and changes nothing;
// - "[SPECIAL1]" makes every row 8 cells wide and keeps the cells it does not write.
// Input: one flag byte (bit 0 full match, bit 1 keep mode, bits 2-3 header rows, bits 4-5 key column
// - 1), a length byte and that many bytes of the filter's value list, two bytes (little-endian) of
// script length and the script, then the table: rows at "\n", cells at ";", all UTF-8.
#include "fuzz_support.h"

#include "filetools/batch_actions.h"
#include "filetools/batch_run.h"
#include "workbook/text_helpers.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

using Rows = QList<QStringList>;

// Enough rows and lines for every action's paths, few enough to keep a run short.
constexpr int kMaxRows = 64;
constexpr int kMaxLines = 16;

Rows rowsOf(const StringMatrix& m)
{
    Rows rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows << m.rowCells(r);
    return rows;
}

// `after` holds rows of `before`, each at most once, in their order.
bool isSubsequence(const Rows& after, const Rows& before)
{
    qsizetype i = 0;
    for (const QStringList& row : after) {
        while (i < before.size() && before[i] != row)
            ++i;
        if (i == before.size())
            return false;
        ++i;
    }
    return true;
}

qsizetype lengthOf(const QStringList& row)
{
    return std::accumulate(row.cbegin(), row.cend(), qsizetype(0),
                           [](qsizetype sum, const QString& cell) { return sum + cell.size(); });
}

void checkLengthSort(const Rows& before, const Rows& after)
{
    check(after.size() == before.size(), "length sort lost rows");
    if (before.isEmpty())
        return;
    check(after[0] == before[0], "length sort moved the first row");
    std::vector<int> order(std::size_t(before.size() - 1));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const qsizetype la = lengthOf(before[a]), lb = lengthOf(before[b]);
        return la != lb ? la > lb : a > b;
    });
    for (std::size_t k = 0; k < order.size(); ++k)
        check(after[qsizetype(k) + 1] == before[order[k]], "length sort order", QString::number(k + 1));
}

void checkSplitColumn(const QString& line, const Rows& before, const Rows& after, const QString& refusal)
{
    check(after.size() == before.size(), "split column changed the row count");
    const QString rest = line.mid(QStringLiteral("[SPLITCOLUMN]:").size());
    const qsizetype bar = rest.indexOf(u'|');
    bool ok = false;
    const int n = bar < 0 ? 0 : ClearStringTails(rest.left(bar)).toInt(&ok);
    const QString separator = rest.mid(bar + 1).replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    if (bar < 0 || !ok || n < 1 || separator.isEmpty()) {
        check(after == before && refusal.isEmpty(), "split column changed a table or refused on a bad argument");
        return;
    }
    const int c = n - 1;
    QList<QStringList> parts;
    qsizetype width = 0;
    for (const QStringList& row : before) {
        QStringList p;
        if (c < row.size()) {
            for (const QString& part : row[c].split(separator)) {
                if (const QString t = ClearStringTails(part); !t.isEmpty())
                    p << t;
            }
        }
        width = std::max(width, p.size());
        parts << p;
    }
    const bool tooWide = width > kMaxSplitColumnParts || qint64(width) * before.size() > kMaxSplitColumnCells;
    check(tooWide != refusal.isEmpty(), "split column refused exactly the spreads too wide");
    if (tooWide) {
        check(after == before, "split column spread too wide");
        return;
    }
    for (qsizetype r = 0; r < before.size(); ++r) {
        const QStringList& b = before[r];
        const QStringList& a = after[r];
        if (c >= b.size()) {
            check(a == b, "split column changed a short row", QString::number(r));
            continue;
        }
        const QStringList tail = b.mid(c + 1);
        check(a.mid(0, c) == b.mid(0, c), "split column changed the cells before it", QString::number(r));
        check(a.mid(c, parts[r].size()) == parts[r], "split column parts", QString::number(r));
        if (width == 0) {
            check(a == b.mid(0, c) + tail, "split column of no parts keeps the row less the column");
        } else if (tail.isEmpty()) {
            // A row without tail ends after its last part; cell c stays, emptied, when it has none.
            check(a.size() == c + std::max<qsizetype>(1, parts[r].size()), "split column padded a row without tail",
                  QString::number(r));
        } else {
            check(a.size() == c + width + tail.size() && a.mid(c + width) == tail, "split column tail",
                  QString::number(r));
            for (qsizetype k = c + parts[r].size(); k < c + width; ++k)
                check(a[k].isEmpty(), "split column padding", QString::number(r));
        }
    }
}

void checkSpecial1(const Rows& before, const Rows& after)
{
    check(after.size() == before.size(), "[SPECIAL1] changed the row count");
    for (qsizetype r = 0; r < after.size(); ++r) {
        check(after[r].size() == 8, "[SPECIAL1] row width", QString::number(r));
        for (const int kept : {0, 1, 3, 4, 6})
            check(after[r][kept] == before[r].value(kept), "[SPECIAL1] changed a cell it does not write");
    }
    if (!after.isEmpty())
        check(after[0][5] == u"РАСПРОДАЖА" && after[0][7] == u"ГОД ИЗГОТОВЛЕНИЯ", "[SPECIAL1] header");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    BatchActionContext context;
    QStringList log;
    context.log = [&log](const QString& line) { log << line; };
    context.filter.fullMatch = (flags & 1) != 0;
    context.filter.keepMatching = (flags & 2) != 0;
    context.filter.headerRows = (flags >> 2) & 3;
    context.filter.keyColumn = ((flags >> 4) & 3) + 1;
    context.filter.values = QString::fromUtf8(in.bytes(in.byte()));
    const std::size_t scriptLength = in.byte() | std::size_t(in.byte()) << 8;
    const QString script = QString::fromUtf8(in.bytes(scriptLength));
    const QString text = QString::fromUtf8(in.rest());

    const QList<BatchScriptLine> scriptLines = batchActionList(script);
    const QStringList scriptText = splitLines(script);
    QStringList lines;
    for (const BatchScriptLine& line : scriptLines) {
        check(line.number >= 1 && line.number <= scriptText.size()
                  && ClearStringTails(scriptText[line.number - 1]) == line.text,
              "script line number");
        lines << line.text;
    }
    QStringList expectedLines;
    for (const QString& line : scriptText) {
        if (const QString t = ClearStringTails(line); !t.isEmpty())
            expectedLines << t;
    }
    check(lines == expectedLines, "script lines");

    StringMatrix table;
    if (!text.isEmpty()) {
        for (const QString& row : text.split(u'\n').mid(0, kMaxRows)) {
            table.appendEmptyRow();
            table.setRowCells(table.rowCount() - 1, row.split(u';'));
        }
    }
    for (const QString& line : lines.mid(0, kMaxLines)) {
        const Rows before = rowsOf(table);
        log.clear();
        const QString refusal = runBatchAction(table, line, context);
        const Rows after = rowsOf(table);
        check(refusal.isEmpty() || line.startsWith(QStringLiteral("[SPLITCOLUMN]:")), "an action refused", line);
        if (line.startsWith(QStringLiteral("[DELDUP]:"))) {
            check(isSubsequence(after, before), "[DELDUP] rows");
            check(before.isEmpty() || (!after.isEmpty() && after[0] == before[0]), "[DELDUP] first row");
        } else if (line.startsWith(QStringLiteral("[FILTERROWS]"))) {
            check(isSubsequence(after, before), "[FILTERROWS] rows");
            const qsizetype header = std::min<qsizetype>(context.filter.headerRows, before.size());
            check(after.mid(0, header) == before.mid(0, header), "[FILTERROWS] header rows");
            if (!before.isEmpty())
                check(log == QStringList{QStringLiteral("Удалено строк: ") + QString::number(before.size() - after.size())},
                      "[FILTERROWS] log");
        } else if (line.startsWith(QStringLiteral("[LENGTH_SORT_DESCENDING]"))) {
            checkLengthSort(before, after);
        } else if (line.startsWith(QStringLiteral("[SPLITCOLUMN]:"))) {
            checkSplitColumn(line, before, after, refusal);
        } else if (line.startsWith(QStringLiteral("[SPECIAL1]"))) {
            checkSpecial1(before, after);
        } else {
            check(after == before, "a line without an action changed the table", line);
        }
    }
    return 0;
}
