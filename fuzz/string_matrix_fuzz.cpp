// The CSV file tools' scanner and their block loader, with a separator, a container and a text taken
// from the input. What must hold:
// - the file loader, handed the text in blocks of any size, gives the table the scanner gives on the
//   whole text as the file is read;
// - without a container, every line splits into its cells at each separator, as written, and only the
//   trailing lines without a non-empty cell are dropped (all kept when no line has one);
// - the scan and each load take time in proportion to the text: a container without a partner costs
//   one search to the end of the text, not one a block.
// Input: one flag byte (bits 0-1 separator length in bytes, 2-3 container length, 4-6 the smallest
// block tried), the separator and container as UTF-8, then the file.
#include "fuzz_support.h"

#include "filetools/csv_tables.h"
#include "workbook/csv_reader.h"

#include <QStringList>

#include <algorithm>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

// A fixed allowance for each call and a bound per byte of the file; a scan that went back over the
// text once a block takes many times this on the seeds made for it.
constexpr double kCallBoundMs = 500;
constexpr double kMsPerByte = 0.002;
// Each input is timed in five calls: the scan and four block loads. Larger inputs are left out, so that
// the bound has a maximum below libFuzzer's timeout.
constexpr int kTimedCalls = 5;
constexpr std::size_t kMaxInputBytes = 131072;
// libFuzzer: -timeout=20
static_assert(timeoutCovers(20, kTimedCalls * kMaxTimedRuns * (kCallBoundMs + kMsPerByte * kMaxInputBytes)));

QList<QStringList> rowsOf(const StringMatrix& m)
{
    QList<QStringList> rows;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.cellCount(r); ++c)
            cells << m.cellText(r, c);
        check(!cells.isEmpty(), "row without cells", QString::number(r));
        rows << cells;
    }
    return rows;
}

void checkPlainSplit(const QString& text, const QString& separator, const QList<QStringList>& rows)
{
    QList<QStringList> expected;
    if (!text.isEmpty()) {
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            expected << line.split(separator);
    }
    auto blank = [](const QStringList& cells) {
        return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
    };
    qsizetype keep = expected.size();
    while (keep > 0 && blank(expected[keep - 1]))
        --keep;
    if (keep > 0)
        expected = expected.mid(0, keep);
    check(rows == expected, "plain lines and cells");
}

// Runs `call` (again when it was slow) and checks that it kept within the bound for `bytes`.
template <typename F>
void checkTime(F&& call, qsizetype bytes, const char* what)
{
    const double bound = kCallBoundMs + kMsPerByte * double(bytes);
    const double ms = fastestMillisecondsOf(call, bound);
    check(ms < bound, what, QStringLiteral("%1 ms for %2 bytes").arg(ms).arg(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const QString separator = QString::fromUtf8(in.bytes(flags & 3));
    const QString container = QString::fromUtf8(in.bytes((flags >> 2) & 3));
    const qsizetype smallestBlock = 1 + ((flags >> 4) & 7);
    const QByteArray bytes = in.rest();

    const QString path = writeScratchFile(QStringLiteral("input.csv"), bytes);
    QString whole, error;
    LoadFileToStr(path, 3, whole, error);

    StringMatrix scanned;
    checkTime([&] {
        scanned = StringMatrix();
        scanCsvText(whole, separator, container, scanned);
    }, bytes.size(), "scan too slow");
    const QList<QStringList> expected = rowsOf(scanned);
    const QString S = separator.isEmpty() ? QStringLiteral(";") : separator;
    if (container.isEmpty() && !S.contains(u'\r') && !S.contains(u'\n'))
        checkPlainSplit(whole, S, expected);

    for (const qsizetype block : {smallestBlock, smallestBlock + 5, qsizetype(64), qsizetype(1) << 19}) {
        StringMatrix loaded;
        bool ok = false;
        checkTime([&] {
            loaded = StringMatrix();
            ok = loadCsvMatrix(loaded, path, 3, separator, container, nullptr, block);
        }, bytes.size(), "block load too slow");
        check(ok, "load failed", QString::number(block));
        check(rowsOf(loaded) == expected, "blocks and whole text differ", QString::number(block));
    }
    return 0;
}
