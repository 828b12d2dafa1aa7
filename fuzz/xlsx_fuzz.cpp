// The XLSX reader on a workbook file made from the input.
// An input starting with "PK" is the file itself (the zip layer is fuzzed); any other input is a list
// of parts, each "name\ncontent", separated by NUL bytes, packed into a zip here so that the XML of
// the parts is fuzzed past the archive's checksums.
// What must hold: a failed read says why; every row handed out has a number of a worksheet row (1 to
// 1048576) and a percentage from 0 to 100; the texts handed out stay within the read's text budget; the
// whole-table reader gives only cells the rows held (a row that comes twice adds its cells); a read
// takes less than a time bound within a small unpacking budget.
#include "workbook_checks.h"

#include <zip.h>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

constexpr int kMaxRows = 1048576;

bool packParts(const QByteArray& input, const QString& path)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        fail("cannot create the workbook", path);
    // libzip reads the buffers when the archive is closed: `parts` holds them until then.
    const QList<QByteArray> parts = input.split('\0');
    for (const QByteArray& part : parts) {
        const qsizetype nl = part.indexOf('\n');
        if (nl <= 0)
            continue;
        const QByteArray name = part.left(nl);
        zip_source_t* src = zip_source_buffer(z, part.constData() + nl + 1, zip_uint64_t(part.size() - nl - 1), 0);
        if (src && zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
            zip_source_free(src);
    }
    const bool ok = zip_close(z) == 0;
    if (!ok)
        zip_discard(z);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = scratchDir() + QStringLiteral("book.xlsx");
    if (input.startsWith("PK"))
        writeScratchFile(QStringLiteral("book.xlsx"), input);
    else if (!packParts(input, path))
        return 0;

    WorkbookReadLimits limits;
    limits.maxUnpackedBytes = 1 << 20;
    limits.maxTextBytes = 1 << 20;
    checkWorkbookReads(path, readXlsxRows, limits, kMaxRows, std::nullopt);
    return 0;
}
