// The XLS reader on a workbook file made from the input.
// An input starting with the compound file's signature is the file itself (the container is fuzzed);
// any other input is a workbook stream that is put into a compound file here, as "Book" when its
// length is odd and as "Workbook" otherwise, so that the BIFF records are fuzzed past the container.
// What must hold: a failed read says why; every row handed out has a number of a worksheet row (1 to
// 65536), at most 256 cells and a percentage from 0 to 100; the texts handed out stay within the
// read's text budget; the whole-table reader agrees and gives only cells the rows held; a reader
// asked to stop after the first row hands out no other; a read takes less than a time bound.
#include "workbook_checks.h"

#include "support/workbook_writers.h"

using namespace korvel;
using namespace korvel::fuzz;

namespace {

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
    checkWorkbookReads(path, readXlsRows, limits, kMaxRows, kMaxColumns);

    int rowsAfterStop = 0;
    const WorkbookReadResult stopped = readXlsRows(path, [&](int, const QStringList&, int) {
        ++rowsAfterStop;
        return false;
    }, limits);
    check(rowsAfterStop <= 1, "rows after a stop", QString::number(rowsAfterStop));
    check(stopped.stopped == (rowsAfterStop == 1) || !stopped.ok, "stop not reported");
    return 0;
}
