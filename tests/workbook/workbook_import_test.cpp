/*
 * Tests the workbook import: Xls_To_StringGrid, which fills a StringGrid and reports through the
 * recording host, readWorkbookTable and readWorkbookRows, which hand back rows or an error, and
 * the value formatters they use. The inputs are XLSX archives written with libzip from hand-made
 * XML parts, plus one XLS built as a compound file; WorkbookReadLimits are lowered so bounds trip
 * on small inputs. The tests check the texts a user sees, that a failure leaves the grid untouched
 * with one Russian message, and that a stop keeps the rows already read.
 */
#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_values.h"

#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/workbook_writers.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QList>

#include <zip.h>

#include <new>
#include <utility>

using namespace korvel;

namespace {

// Writes a zip archive of the given entries (name, content) with libzip, deflated or stored as they are.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries, bool stored = false)
{
    int err = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only at
        // zip_close, so the entries must live until then, which they do as an argument.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        if (stored) {
            // Stored entries keep their bytes as written in the file, which the damaged-book test
            // relies on.
            ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
        }
    }
    // The archive is written only here.
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray sheetXml(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

// A workbook whose first sheet in workbook order is stored as sheet2.xml; sheet1.xml is the second.
QList<std::pair<QString, QByteArray>> workbookParts(const QByteArray& firstSheetRows)
{
    // Base of the relationship types; the workbook's r namespace is the same URI without its last
    // slash.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // "First" is rId7 with an absolute target, sheet2.xml, while "Second" is rId1 and sheet1.xml,
    // whose "wrong sheet" cell shows up if a reader goes by file name. Shared string 1 is two runs
    // plus a phonetic run to be left out ("Цена руб."); string 2 keeps its blanks and unescapes
    // &amp;.
    return {
        {u"[Content_Types].xml"_qs, "<?xml version=\"1.0\"?><Types/>"},
        {u"_rels/.rels"_qs, "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel
                                + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {u"xl/workbook.xml"_qs,
         "<workbook xmlns:r=\"" + rel.chopped(1) + "\"><workbookPr/><sheets>"
         "<sheet name=\"First\" sheetId=\"2\" r:id=\"rId7\"/><sheet name=\"Second\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {u"xl/_rels/workbook.xml.rels"_qs,
         "<Relationships>"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId7\" Type=\"" + rel + "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId4\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
         "</Relationships>"},
        {u"xl/sharedStrings.xml"_qs,
         "<sst><si><t>Артикул</t></si><si><r><t>Цена </t></r><r><t>руб.</t></r>"
         "<rPh><t>phonetic</t></rPh></si><si><t xml:space=\"preserve\"> a &amp; b </t></si></sst>"},
        // Style 1: built-in date; 2: custom date-time; 3: custom number; 4: quoted "d" is no date.
        {u"xl/styles.xml"_qs,
         "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/><numFmt numFmtId=\"166\" formatCode=\"0&quot;d&quot;\"/>"
         "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
         "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>"},
        {u"xl/worksheets/sheet1.xml"_qs, sheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>wrong sheet</t></is></c></row>")},
        {u"xl/worksheets/sheet2.xml"_qs, sheetXml(firstSheetRows)},
    };
}

// Expected readings: 1.5 as "1,5", booleans as True and False, 10^15 as "1E15"; serial 45292 under
// style 1 is 01.01.2024 and .75 of a day adds 18:00:00; format 0.00 still gives "2,5"; the error
// value and "abc" read as empty, and cells without r go on from column C.
const QByteArray kRows =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
    "<c r=\"C1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c><c r=\"D1\" t=\"s\"><v>2</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>1.5</v></c><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\" t=\"b\"><v>0</v></c>"
    "<c r=\"D2\"><v>1000000000000000</v></c></row>"
    // Row 3 is left out of the file. Row 4: dates, a number format and a quoted "d".
    "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>45292</v></c><c r=\"B4\" s=\"2\"><v>45292.75</v></c>"
    "<c r=\"C4\" s=\"3\"><v>2.5</v></c><c r=\"D4\" s=\"4\"><v>7</v></c></row>"
    // Row 5: an error value and an unreadable number, then cells without references go on.
    "<row r=\"5\"><c r=\"A5\" t=\"e\"><v>#DIV/0!</v></c><c r=\"B5\"><v>abc</v></c><c><v>3</v></c>"
    "<c t=\"str\"><f>A1</f><v>formula text</v></c></row>"
    "<row r=\"10\"><c r=\"B10\" s=\"1\"><v>0.5</v></c><c r=\"D10\"><v>-0.25</v></c></row>";

struct WorkbookFixture : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
};

TEST_F(WorkbookFixture, XlsxImportFillsTheGridWithTheTextsAUserSees)
{
    const QString file = dir.path() + u"прайс книга.xlsx"_qs;
    writeZip(file, workbookParts(kRows));
    StringGrid grid(33, 33);
    // An old cell outside the imported area must be gone afterwards.
    grid.setCell(5, 20, u"old"_qs);
    ASSERT_TRUE(Xls_To_StringGrid(grid, file));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();

    const QStringList expected[] = {
        {u"Артикул"_qs, u"Цена руб."_qs, u"inline"_qs, u" a & b "_qs},
        {u"1,5"_qs, u"True"_qs, u"False"_qs, u"1E15"_qs},
        {u""_qs, u""_qs, u""_qs, u""_qs},
        {u"01.01.2024"_qs, u"01.01.2024 18:00:00"_qs, u"2,5"_qs, u"7"_qs},
        {u""_qs, u""_qs, u"3"_qs, u"formula text"_qs},
    };
    // Grid cells are (column, row) counted from 1; row and column 0 hold the numbering.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.cell(c + 1, r + 1), expected[r][c]) << "row " << r + 1 << " col " << c + 1;
    // B10 has style 1 and 0.5, a serial with no whole days, so only the time shows.
    EXPECT_EQ(grid.cell(2, 10), u"12:00:00");
    EXPECT_EQ(grid.cell(4, 10), u"-0,25");
    // Last used cell D10: data in columns 1-4 and rows 1-10, numbered, nothing left of the old grid.
    EXPECT_EQ(GETLastRow(grid), 10);
    EXPECT_EQ(GETLastColumn(grid), 4);
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(grid.rowCount(), 13);
    EXPECT_EQ(grid.cell(0, 10), u"10");
    // One progress display, hidden at the end, and the global stop flag is left clear.
    EXPECT_EQ(rec.progressShows, 1);
    EXPECT_FALSE(rec.progressVisible);
    EXPECT_FALSE(t_MainGaugeStop);
}

TEST_F(WorkbookFixture, TableReaderGivesRowsUpToTheLastUsedCell)
{
    const QString file = dir.path() + u"book.xlsx"_qs;
    writeZip(file, workbookParts(kRows));
    QString error;
    const QList<QStringList> rows = readWorkbookTable(file, &error);
    EXPECT_EQ(error, u"");
    // Rows run to the last used one, 10; the absent row 3 is an empty list rather than four empty
    // strings, while row 5 keeps its leading empty cells.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[1], (QStringList{u"1,5"_qs, u"True"_qs, u"False"_qs, u"1E15"_qs}));
    EXPECT_TRUE(rows[2].isEmpty());
    EXPECT_EQ(rows[4], (QStringList{u""_qs, u""_qs, u"3"_qs, u"formula text"_qs}));
    EXPECT_EQ(rows[9], (QStringList{u""_qs, u"12:00:00"_qs, u""_qs, u"-0,25"_qs}));
}

TEST_F(WorkbookFixture, ZipBombIsRefusedWithAMessageAndAnEmptyGrid)
{
    const QString file = dir.path() + u"bomb.xlsx"_qs;
    // 4000 rows of 1000 letters unpack to about 4 MB, over the 1 MiB bound set below and under the
    // 8 MiB one.
    QByteArray row = "<row><c t=\"inlineStr\"><is><t>" + QByteArray(1000, 'x') + "</t></is></c></row>";
    writeZip(file, workbookParts(row.repeated(4000)));  // about 4 MB unpacked, a few KB packed
    StringGrid grid(33, 33);
    WorkbookReadLimits limits;
    limits.maxUnpackedBytes = 1 << 20;
    EXPECT_FALSE(Xls_To_StringGrid(grid, file, limits));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith(u"Ошибка открытия XLSX файла (книга распаковывается"))
        << rec.messages[0].toStdString();
    EXPECT_EQ(GETLastRow(grid), 0);
    // With room enough the same workbook reads.
    limits.maxUnpackedBytes = 8 << 20;
    EXPECT_TRUE(Xls_To_StringGrid(grid, file, limits));
    EXPECT_EQ(GETLastRow(grid), 4000);
}

TEST_F(WorkbookFixture, StopKeepsTheRowsReadSoFar)
{
    const QString file = dir.path() + u"long.xlsx"_qs;
    QByteArray rows;
    for (int r = 1; r <= 1000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r) + "</v></c></row>";
    writeZip(file, workbookParts(rows));
    // The stop comes at the first pump (at row 300, or earlier should the machine stall the reading).
    rec.stopAfterPumps = 1;
    StringGrid grid;
    int readAtStop = -1;
    rec.onPump = [&] { readAtStop = GETLastRow(grid); };
    // A stop is no failure: the call succeeds and the rows read so far stay; row r holds r, so the
    // last row can be checked by its value.
    EXPECT_TRUE(Xls_To_StringGrid(grid, file));
    ASSERT_GT(readAtStop, 0);
    EXPECT_LE(readAtStop, 300);
    EXPECT_EQ(GETLastRow(grid), readAtStop);
    EXPECT_EQ(grid.cell(1, readAtStop), QString::number(readAtStop));
    EXPECT_TRUE(rec.messages.isEmpty());
}

// A file that is no workbook, or a broken one, leaves the grid as it was, also when the reading fails
// after rows had come, and the message says why in Russian.
TEST_F(WorkbookFixture, UnreadableFilesLeaveTheGridAsItWasAndSayWhyInRussian)
{
    const QString broken = dir.path() + u"broken.xlsx"_qs;
    // The last row is never closed, so the parse of this part fails and the message names it.
    writeZip(broken, workbookParts("<row><c><v>1</v></c>"));  // unterminated XML
    // Stored, so that one byte of a row can be changed: the rows before it come, then the CRC fails.
    const QString damaged = dir.path() + u"damaged.xlsx"_qs;
    writeZip(damaged, workbookParts("<row><c><v>1</v></c></row><row><c><v>2</v></c></row>"), true);
    QByteArray bytes = dir.readFile(u"damaged.xlsx"_qs);
    const qsizetype at = bytes.indexOf("<v>2</v>");
    ASSERT_GT(at, 0);
    // at points at "<v>", three characters long, so at + 3 is the digit 2; the changed byte breaks
    // the CRC only after the first row has been read.
    bytes[at + 3] = '3';
    dir.writeFile(u"damaged.xlsx"_qs, bytes);

    // A CSV, plain text named .xlsx, junk named .xls, which gets the XLS reason, and a missing
    // file join the two broken books.
    const std::pair<QString, const char16_t*> cases[] = {
        {dir.writeFile(u"goods.csv"_qs, "a;b\r\n1;2\r\n"), u"файл не является книгой XLSX"},
        {dir.writeFile(u"text.xlsx"_qs, "just text"), u"файл не является книгой XLSX"},
        {dir.writeFile(u"old.xls"_qs, "not a workbook"), u"файл не является книгой XLS"},
        {dir.path() + u"missing.xlsx"_qs, u"файл не найден"},
        {broken, u"xl/worksheets/sheet2.xml: неожиданный конец документа"},
        {damaged, u"книга XLSX повреждена"},
    };
    for (const auto& [file, reason] : cases) {
        rec.messages.clear();
        // Each case starts with a 6×4 grid, one old cell and a selection, all of which must
        // survive the failure.
        StringGrid grid(6, 4);
        grid.setCell(2, 3, u"old"_qs);
        grid.setCurrentCell(2, 3);
        EXPECT_FALSE(Xls_To_StringGrid(grid, file)) << file.toStdString();
        // The message keeps the XLSX wording for every reason, the XLS one included.
        EXPECT_EQ(rec.messages, QStringList{u"Ошибка открытия XLSX файла ("_qs + QString::fromUtf16(reason) + u")!"_qs});
        EXPECT_EQ(grid.colCount(), 6) << file.toStdString();
        EXPECT_EQ(grid.rowCount(), 4) << file.toStdString();
        EXPECT_EQ(grid.cell(2, 3), u"old"_qs) << file.toStdString();
        EXPECT_EQ(grid.selection(), (GridRect{2, 3, 2, 3})) << file.toStdString();
    }
}

TEST_F(WorkbookFixture, XlsxEscapesAndPartNamesInAnyCase)
{
    // _xHHHH_ escapes are decoded in inline strings and in cached formula results: _x000d_ becomes
    // a CR and _x0041_ an "A".
    auto parts = workbookParts(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>in_x000d_line</t></is></c>"
        "<c r=\"D1\" t=\"str\"><f>A1</f><v>f_x0041_</v></c></row>");
    // The part names now differ in case from the relationship targets, so parts must be found
    // without regard to case.
    for (auto& [name, data] : parts) {
        if (name == u"xl/sharedStrings.xml")
            name = u"xl/SharedStrings.xml"_qs;
        if (name == u"xl/worksheets/sheet2.xml")
            name = u"XL/Worksheets/Sheet2.XML"_qs;
    }
    // Index 4 is the shared strings part. _x000D_ followed by a real LF gives CR LF; _x005F_
    // escapes the underscore, so "_x005F_x000D_" keeps the literal "_x000D_"; "_x12_" with two
    // digits and a bare "_x" stay as written.
    parts[4].second = "<sst><si><t>ABC_x000D_\nDEF</t></si><si><r><t>_x005F_x000D_ a_x12_b _x</t></r><r><t>_x0432_</t></r></si></sst>";
    const QString file = dir.path() + u"cased.xlsx"_qs;
    writeZip(file, parts);
    QString error;
    const QList<QStringList> rows = readWorkbookTable(file, &error);
    EXPECT_EQ(error, u"");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{u"ABC\r\nDEF"_qs, u"_x000D_ a_x12_b _xв"_qs, u"in\rline"_qs, u"fA"_qs}));
}

// One string of 100,000 characters in 500 cells: 100 MB of cell text from a small file.
TEST_F(WorkbookFixture, ImportsPastTheTextBoundAreRefusedAsOutOfMemory)
{
    // Every cell refers to the same shared string, so the grid text far exceeds the file; the XLS
    // repeats a 60,000-character text in each row.
    const QString big(100000, u'ж');
    QByteArray rows;
    for (int r = 1; r <= 500; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"s\"><v>0</v></c></row>";
    auto parts = workbookParts(rows);
    parts[4].second = "<sst><si><t>" + big.toUtf8() + "</t></si></sst>";
    const QString xlsx = dir.path() + u"strings bomb.xlsx"_qs;
    writeZip(xlsx, parts);
    workbooks::XlsStreamWriter w;
    for (quint16 r = 0; r < 500; ++r)
        w.text(r, 0, big.left(60000));
    const QString xls = dir.writeFile(u"strings bomb.xls"_qs, workbooks::compoundFile({{u"Workbook"_qs, w.stream()}}));

    WorkbookReadLimits limits;
    // 20 MiB refuses both books with the out-of-memory message; 200 MiB then lets the XLS one read
    // whole.
    limits.maxTextBytes = 20 << 20;
    for (const QString& file : {xlsx, xls}) {
        rec.messages.clear();
        StringGrid grid(33, 33);
        EXPECT_FALSE(Xls_To_StringGrid(grid, file, limits));
        EXPECT_EQ(rec.messages, QStringList{u"Ошибка открытия XLSX файла (недостаточно памяти)!"_qs});
        EXPECT_EQ(GETLastRow(grid), 0);
    }
    // Room enough for the same workbooks.
    limits.maxTextBytes = 200 << 20;
    StringGrid grid(33, 33);
    EXPECT_TRUE(Xls_To_StringGrid(grid, xls, limits));
    EXPECT_EQ(GETLastRow(grid), 500);
}

// Rows of one cell in the last column: little text, but every row keeps 16,384 cell offsets.
TEST_F(WorkbookFixture, FarRightCellsCountAgainstTheBound)
{
    const QString file = dir.path() + u"far right.xlsx"_qs;
    QByteArray rows;
    // XFD is column 16384, the last; each row has its one cell there.
    for (int r = 1; r <= 200; ++r)
        rows += "<row><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    writeZip(file, workbookParts(rows));
    WorkbookReadLimits limits;
    // 4 MiB refuses the book, and 64 MiB reads all 200 rows.
    limits.maxTextBytes = 4 << 20;
    StringGrid grid(33, 33);
    EXPECT_FALSE(Xls_To_StringGrid(grid, file, limits));
    EXPECT_EQ(rec.messages, QStringList{u"Ошибка открытия XLSX файла (недостаточно памяти)!"_qs});
    limits.maxTextBytes = 64 << 20;
    EXPECT_TRUE(Xls_To_StringGrid(grid, file, limits));
    EXPECT_EQ(GETLastRow(grid), 200);
    EXPECT_EQ(GETLastColumn(grid), 16384);
}

TEST_F(WorkbookFixture, AllocationFailureWhileReadingIsAnOutOfMemoryError)
{
    const QString file = dir.path() + u"book.xlsx"_qs;
    writeZip(file, workbookParts(kRows));
    // A row callback that throws bad_alloc must end the read with ok false and the out-of-memory
    // text instead of letting the exception out.
    const WorkbookReadResult r = readWorkbookRows(file, [](int, const QStringList&, int) -> bool {
        throw std::bad_alloc();
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, outOfMemoryText());
}

TEST(WorkbookValues, DatesBooleansAndFormats)
{
    EXPECT_EQ(booleanCellText(true), u"True");
    // Serial 45292 is 01.01.2024; half a day and one second on it give 12:00:01.
    EXPECT_EQ(dateCellText(45292), u"01.01.2024");
    EXPECT_EQ(dateCellText(45292.5 + 1.0 / 86400), u"01.01.2024 12:00:01");
    EXPECT_EQ(dateCellText(45292.99999999), u"02.01.2024");  // rounds to the next midnight
    // With the second argument set, serials count from 1904, so 0 is 01.01.1904; a negative serial
    // is printed as the number.
    EXPECT_EQ(dateCellText(0, true), u"01.01.1904");
    EXPECT_EQ(dateCellText(-1), u"-1");
    // ISO dates, as XLSX date cells (t="d") hold them.
    EXPECT_EQ(isoDateCellText(u"2024-03-05"_qs), u"05.03.2024");
    // A midnight time is dropped, a time alone is kept, and text that is no date gives empty.
    EXPECT_EQ(isoDateCellText(u"2024-03-05 00:00:00"_qs), u"05.03.2024");
    EXPECT_EQ(isoDateCellText(u"2024-03-05 07:08:09"_qs), u"05.03.2024 07:08:09");
    EXPECT_EQ(isoDateCellText(u"2024-03-05T07:08:09"_qs), u"05.03.2024 07:08:09");
    EXPECT_EQ(isoDateCellText(u"07:08:09"_qs), u"07:08:09");
    EXPECT_EQ(isoDateCellText(u"junk"_qs), u"");

    // Expected dates: built-ins 14, 22 and 46 with no code, and custom codes with year, month, day
    // or hour parts, also behind a locale tag, as elapsed [h] or after a colour.
    const std::pair<int, const char16_t*> dateFormats[] = {
        {14, u""}, {22, u""}, {46, u""}, {164, u"yyyy-mm-dd"}, {164, u"[$-419]d mmmm yyyy"},
        {164, u"[h]:mm"}, {164, u"[Red]dd.mm.yy"}};
    for (const auto& [id, code] : dateFormats)
        EXPECT_TRUE(isDateNumberFormat(id, QString::fromUtf16(code))) << id << " " << QString::fromUtf16(code).toStdString();
    // Not dates: built-ins 0, 2 and 49, and custom codes whose letters sit only in quotes or a
    // colour tag, or form an exponent.
    const std::pair<int, const char16_t*> numberFormats[] = {
        {0, u""}, {2, u""}, {49, u""}, {164, u"0.00"}, {164, u"#,##0\\ \"руб.\""}, {164, u"0\"d\""},
        {164, u"[Red]0.00"}, {164, u"0.00E+00"}, {164, u"0;[Red]-0;\"dd\""}};
    for (const auto& [id, code] : numberFormats)
        EXPECT_FALSE(isDateNumberFormat(id, QString::fromUtf16(code))) << id << " " << QString::fromUtf16(code).toStdString();
}

TEST_F(WorkbookFixture, FreeCsvNameForAWorkbook)
{
    const QString in = dir.path() + u"in/"_qs;
    QDir().mkpath(in);
    // Blanks and CR LF around the name are trimmed and .xlsx becomes .csv; a name already taken
    // gets _1, then _2.
    EXPECT_EQ(GETUnocuppiedCSVFNFromXLSXFN(u"  "_qs + in + u"book.xlsx\r\n"_qs), in + u"book.csv"_qs);
    dir.writeFile(u"in/book.csv"_qs, "");
    EXPECT_EQ(GETUnocuppiedCSVFNFromXLSXFN(in + u"book.xlsx"_qs), in + u"book_1.csv"_qs);
    dir.writeFile(u"in/book_1.csv"_qs, "");
    EXPECT_EQ(GETUnocuppiedCSVFNFromXLSXFN(in + u"book.xlsx"_qs), in + u"book_2.csv"_qs);
    // This relative name keeps .xlsx and gets .csv added; in /some.dir/book the folder's dot is
    // not taken for an extension.
    EXPECT_EQ(GETUnocuppiedCSVFNFromXLSXFN(u"nonexistent_dir_book.xlsx"_qs), u"nonexistent_dir_book.xlsx.csv");
    EXPECT_EQ(GETUnocuppiedCSVFNFromXLSXFN(u"/some.dir/book"_qs), u"/some.dir/book.csv");
}

}  // namespace
