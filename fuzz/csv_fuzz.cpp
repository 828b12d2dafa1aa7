// The CSV parser and loader with a separator, a container and a text taken from the input.
// What must hold:
// - without containers, every line splits into its cells at each separator, as written;
// - a CSV file read from disk in UTF-8 gives the cells of its text parsed directly;
// - the streamed loader, fed the file in blocks of any size, on one thread or several, gives the grid
//   of its whole text parsed in one piece, sizes and numbers included;
// - a table saved by the writer and read back with the same options gives the same cells, where the
//   format can carry them: the writer trims values and writes rows up to their last non-blank cell,
//   and a line break inside a value comes back as CR LF.
// Input: one flag byte (bits 0-1 separator length in bytes, 2-3 container length, 4 bare numbers,
// 5 byte-order mark, 6-7 load encoding), the separator and container as UTF-8, then the CSV text.
#include "grid_checks.h"

#include "workbook/csv_reader.h"
#include "workbook/csv_stream_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QStringList>
#include <QThreadPool>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

Sheets* model = nullptr;
int sheetIndex = -1;

bool isBareValue(QStringView value)
{
    for (const QChar c : value) {
        if (!isDigitChar(c) && c != u'_' && c != u'-' && c != u' ')
            return false;
    }
    return true;
}

// Without containers a line is its cells joined by the separator.
void checkPlainSplit(const QString& text, const QString& separator, const StringGrid& grid)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int r = 1; r <= lines.size(); ++r) {
        const QStringList fields = lines[r - 1].split(separator);
        for (int c = 1; c <= fields.size(); ++c)
            check(grid.cellView(c, r) == fields[c - 1], "plain cell", QStringLiteral("(%1, %2)").arg(c).arg(r));
        check(grid.cellView(int(fields.size()) + 1, r).isEmpty(), "cell beyond the line", QString::number(r));
    }
    for (int r = int(lines.size()) + 1; r < grid.rowCount(); ++r)
        check(grid.lastFilledColumn(r) <= 0, "row beyond the text", QString::number(r));
}

// Whether the format can carry these cells with these options: a single-character container that is
// no line break and stands in no separator, or no container and no value holding a separator or a
// line break (nor the start of one at its end). A value written bare holds neither separator nor
// container either.
bool roundTripDefined(const QList<QStringList>& rows, const QString& S, const QString& C, bool bare)
{
    if (S.contains(u'\r') || S.contains(u'\n'))
        return false;
    if (!C.isEmpty() && (C.size() != 1 || C == u"\r" || C == u"\n" || S.contains(C)))
        return false;
    for (const QStringList& cells : rows) {
        for (const QString& v : cells) {
            const bool plain = C.isEmpty() || (bare && isBareValue(v));
            // The next separator found after a plain value must be the one written after it.
            if (plain && ((v + S).indexOf(S) != v.size() || v.contains(u'\r') || v.contains(u'\n')
                          || (!C.isEmpty() && v.contains(C))))
                return false;
        }
    }
    return true;
}

void checkIdentical(const StringGrid& a, const StringGrid& b, const char* what)
{
    check(a.rowCount() == b.rowCount() && a.colCount() == b.colCount(), what,
          QStringLiteral("sizes %1 x %2, %3 x %4").arg(a.colCount()).arg(a.rowCount()).arg(b.colCount()).arg(b.rowCount()));
    for (int r = 0; r < a.rowCount(); ++r) {
        for (int c = 0; c < a.colCount(); ++c) {
            if (a.cellView(c, r) != b.cellView(c, r))
                fail(what, QStringLiteral("(%1, %2)").arg(c).arg(r));
        }
    }
}

// The file's text as the whole-file reader decodes it, when the streamed loader takes that file.
std::optional<QString> streamedText(const QByteArray& bytes, int encoding)
{
    std::optional<QString> text;
    if (encoding == 3)
        text = decodeUtf8Strict(bytes);
    else if (detectBom(bytes) == Bom::None)
        text = decodeAnsi(bytes);
    if (text) {
        normaliseLineBreaks(*text);
        if (text->isEmpty())
            text.reset();
    }
    return text;
}

void checkStreamed(const QString& path, const QByteArray& bytes, int encoding, const QString& separator,
                   const QString& container)
{
    const std::optional<QString> text = streamedText(bytes, encoding);
    if (!text)
        return;
    StringGrid whole;
    ClearGrid(whole, 33, 33);
    LoadCSVStringToStringGridTable(*text, separator, container, whole);
    // One thread parses block after block; with more, runs of rows are parsed side by side.
    for (const int threads : {1, 3}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        for (const std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), std::size_t(64), std::size_t(1) << 20}) {
            StringGrid streamed;
            ClearGrid(streamed, 33, 33);
            check(streamCsvFileToGrid(path, encoding, separator, container, streamed, block) == StreamedLoad::Done,
                  "streamed load not done", QString::number(block));
            checkIdentical(whole, streamed, "streamed and whole parse differ");
        }
    }
}

void checkRoundTrip(const StringGrid& source, const QString& S, const QString& C, bool bare, bool bom)
{
    const QList<QStringList> rows = writtenCells(source);
    if (!roundTripDefined(rows, S, C, bare))
        return;
    const QString path = scratchDir() + QStringLiteral("written.csv");
    check(SaveCSVFileFromStringGrid(path, 3, S, C, bare, source, bom), "save failed");
    // A text that itself starts with U+FEFF cannot be told from a byte-order mark.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    if (file.readAll().mid(bom ? 3 : 0).startsWith("\xEF\xBB\xBF"))
        return;

    StringGrid& back = *model->grid(sheetIndex);
    check(LoadCSVFileToStringGrid(path, 3, S, C, back), "reading the written file failed");
    checkReadBack(rows, back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    model = new Sheets;
    sheetIndex = model->CreateBlankSheet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const QString separator = QString::fromUtf8(in.bytes(flags & 3));
    const QString container = QString::fromUtf8(in.bytes((flags >> 2) & 3));
    const bool bare = flags & 0x10;
    const bool bom = flags & 0x20;
    const int encoding = std::max(1, std::min(3, flags >> 6));
    const QByteArray bytes = in.rest();
    const QString text = QString::fromUtf8(bytes);
    const QString S = separator.isEmpty() ? QStringLiteral(";") : separator;

    StringGrid parsed;
    ClearGrid(parsed, 33, 33);
    check(LoadCSVStringToStringGridTable(text, separator, container, parsed), "parse stopped");
    checkNumbering(parsed);
    if (container.isEmpty() && !S.contains(u'\r') && !S.contains(u'\n'))
        checkPlainSplit(text, S, parsed);

    // The same bytes through the file loader.
    StringGrid& loaded = *model->grid(sheetIndex);
    const QString path = writeScratchFile(QStringLiteral("input.csv"), bytes);
    check(LoadCSVFileToStringGrid(path, encoding, separator, container, loaded), "loading failed");
    checkNumbering(loaded);
    if (encoding == 3 && !bytes.isEmpty()) {
        if (std::optional<QString> decoded = decodeUtf8Strict(bytes)) {
            normaliseLineBreaks(*decoded);
            StringGrid direct;
            ClearGrid(direct, 33, 33);
            LoadCSVStringToStringGridTable(*decoded, separator, container, direct);
            checkSameCells(direct, loaded, "file and text parse differ");
        }
    }

    checkStreamed(path, bytes, encoding, separator, container);

    checkRoundTrip(parsed, S, container, bare, bom);
    return 0;
}
