// The XLS reader on a workbook file made from the input.
// An input starting with the compound file's signature is the file itself (the container is fuzzed);
// any other input is a workbook stream that is put into a compound file here, as "Book" when its
// length is odd and as "Workbook" otherwise, so that the BIFF records are fuzzed past the container.
// What must hold: a failed read says why; every row handed out has a number of a worksheet row (1 to
// 65536), at most 256 cells and a percentage from 0 to 100; the texts handed out stay within the
// read's text budget; the whole-table reader agrees and gives only cells the rows held; a reader
// asked to stop after the first row hands out no other; a read takes less than a time bound.
#include "fuzz_support.h"

#include "support/workbook_writers.h"
#include "workbook/workbook_reader.h"

#include <QHash>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

constexpr double kTimeBoundMs = 2000;
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray file = input.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
                                ? input
                                : workbooks::compoundFile({{size % 2 ? QStringLiteral("Book") : QStringLiteral("Workbook"), input}});
    const QString path = writeScratchFile(QStringLiteral("book.xls"), file);

    WorkbookReadLimits limits;
    limits.maxUnpackedBytes = 1 << 22;
    limits.maxTextBytes = 1 << 20;
    QHash<int, QStringList> seen;
    qint64 chars = 0;
    WorkbookReadResult result;
    const double ms = millisecondsOf([&] {
        result = readXlsRows(path, [&](int row, const QStringList& cells, int percent) {
            check(row >= 1 && row <= kMaxRows, "row number", QString::number(row));
            check(cells.size() <= kMaxColumns, "cells in a row", QString::number(cells.size()));
            check(percent >= 0 && percent <= 100, "percentage", QString::number(percent));
            QStringList& merged = seen[row];
            for (qsizetype c = 0; c < cells.size(); ++c) {
                chars += cells[c].size();
                if (cells[c].isEmpty())
                    continue;
                while (merged.size() <= c)
                    merged << QString();
                merged[c] = cells[c];
            }
            return true;
        }, limits);
    });
    check(ms < kTimeBoundMs, "workbook read too slow", QString::number(ms) + QStringLiteral(" ms"));
    check(result.ok || !result.error.isEmpty(), "failure without a reason");
    check(!result.stopped, "stopped without being asked");
    check(chars * 2 <= limits.maxTextBytes, "texts past the budget", QString::number(chars));

    QString error;
    const QList<QStringList> table = readWorkbookTable(path, &error, limits);
    check(result.ok == error.isEmpty(), "the two readers disagree", error);
    for (int r = 0; r < table.size(); ++r) {
        for (int c = 0; c < table[r].size(); ++c) {
            if (!table[r][c].isEmpty())
                check(seen.value(r + 1).value(c) == table[r][c], "table cell never read",
                      QStringLiteral("(%1, %2)").arg(c + 1).arg(r + 1));
        }
    }

    int rowsAfterStop = 0;
    const WorkbookReadResult stopped = readXlsRows(path, [&](int, const QStringList&, int) {
        ++rowsAfterStop;
        return false;
    }, limits);
    check(rowsAfterStop <= 1, "rows after a stop", QString::number(rowsAfterStop));
    check(stopped.stopped == (rowsAfterStop == 1) || !stopped.ok, "stop not reported");
    return 0;
}
