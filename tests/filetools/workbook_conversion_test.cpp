/*
 * Drives the workbook-to-CSV conversion end to end. Each test writes an XLSX package through
 * writeWorkbook or an XLS compound file through the XLS stream writer. It converts that file with
 * convertWorkbooks or convertWorkbookToCsv, then compares the CSV bytes and the messages the
 * RecordingHost collected. The fixture gives a temporary folder whose path ends in a separator, so
 * names are appended to it directly, and a stop flag passed by reference to each conversion. The
 * expected files show the rules the conversion keeps: a BOM for UTF-8, CRLF line ends, a free name
 * beside the workbook with _1 or _2 added, and no output file when reading fails or is stopped.
 */
#include "filetools/workbook_conversion.h"

#include "workbook/encoding.h"
#include "workbook/safe_file.h"
#include "workbook/workbook_reader.h"

#include "support/file_size_limit.h"
#include "support/workbook_writers.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "workbook_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


using namespace korvel;

namespace {

struct WorkbookConversion : ::testing::Test {
    RecordingHost host;
    TempConfig dir;
    // Passed by reference to each conversion and never set here, so the conversions that use it
    // run to the end.
    bool stop = false;
};

TEST_F(WorkbookConversion, FirstSheetBesideTheWorkbookUnderAFreeName)
{
    const QString book = dir.path() + u"Prices.XLSX"_qs;
    // Row 2 is absent and row 4 holds only a space, and the expected CSV gives an empty line for
    // each. C3's blank after B3 adds no field to row 3.
    writeWorkbook(book, "<row r=\"1\">" + cell("A1", u"Имя"_qs) + cell("B1", u" Цена \"руб\" "_qs) + "</row>" +
                            "<row r=\"3\">" + cell("B3", u"5"_qs) + cell("C3", u"  "_qs) + "</row>" +
                            "<row r=\"4\">" + cell("A4", u" "_qs) + "</row>");
    // Prices.csv is taken, so the first conversion writes Prices_1.csv. The later one, with
    // Prices_1.csv taken too, writes Prices_2.csv.
    dir.writeFile(u"Prices.csv"_qs, "taken");
    dir.writeFile(u"notes.txt"_qs, "x");
    // The spaces around the first path are trimmed. notes.txt is no workbook and data.csv does not
    // exist; neither gives a path, and the empty host.messages below shows neither raises a
    // message.
    const QStringList written = convertWorkbooks({u" "_qs + book + u" "_qs, dir.path() + u"notes.txt"_qs,
                                                  dir.path() + u"data.csv"_qs},
                                                 {}, {}, stop);
    ASSERT_EQ(written, QStringList{dir.path() + u"Prices_1.csv"_qs});
    // Traced: the BOM, then each value quoted and trimmed with inner quotes doubled (Цена "руб"
    // becomes "Цена ""руб"""), ';' between fields, and the empty A3 written as "" before "5".
    EXPECT_EQ(dir.readFile(u"Prices_1.csv"_qs),
              u"\uFEFF\"Имя\";\"Цена \"\"руб\"\"\"\r\n\r\n\"\";\"5\"\r\n\r\n"_qs.toUtf8());
    EXPECT_TRUE(host.messages.isEmpty());

    WorkbookConversionSettings ansi;
    ansi.utf8 = false;
    ansi.container.clear();
    ansi.separator = u"|"_qs;
    // With utf8 off, the container cleared and '|' as separator, the same rows come out unquoted
    // in the ANSI encoding.
    EXPECT_EQ(convertWorkbookToCsv(book, ansi, [](int) {}, stop), dir.path() + u"Prices_2.csv"_qs);
    EXPECT_EQ(dir.readFile(u"Prices_2.csv"_qs), encodeAnsi(u"Имя|Цена \"руб\"\r\n\r\n|5\r\n\r\n"_qs));
}

// A row holding only blanks holds a value: it gives its line, empty, also after the last row with
// text. Rows without any value give lines only before a row that has one.
TEST_F(WorkbookConversion, RowsOfBlanksGiveTheirEmptyLines)
{
    // Builds one <row> element numbered r from (reference, text) pairs, each pair one
    // inline-string cell.
    auto row = [](int r, const QList<std::pair<const char*, QString>>& cells) {
        QByteArray xml = "<row r=\"" + QByteArray::number(r) + "\">";
        for (const auto& [ref, text] : cells)
            xml += cell(ref, text);
        return xml + "</row>";
    };
    struct Case {
        const char* name;
        QByteArray rows;
        QByteArray csv;
    };
    const Case cases[] = {
        {"a blank row last", row(1, {{"A1", u"x"_qs}}) + row(2, {{"A2", u" "_qs}}), "\"x\"\r\n\r\n"},
        {"blank rows last, one after a gap",
         row(1, {{"A1", u"x"_qs}}) + row(2, {{"B2", u"  "_qs}}) + row(4, {{"C4", u"\t"_qs}}),
         "\"x\"\r\n\r\n\r\n\r\n"},
        {"a blank row between", row(1, {{"A1", u"x"_qs}}) + row(2, {{"A2", u" "_qs}}) + row(3, {{"A3", u"y"_qs}}),
         "\"x\"\r\n\r\n\"y\"\r\n"},
        {"blanks only", row(1, {{"A1", u" "_qs}}), "\r\n"},
        {"cells without a value after the text", row(1, {{"A1", u"x"_qs}}) + "<row r=\"2\"><c r=\"A2\" s=\"0\"/><c r=\"B2\"/></row>",
         "\"x\"\r\n"},
    };
    WorkbookConversionSettings ansi;
    ansi.utf8 = false;
    for (const Case& c : cases) {
        // Each case gets its own workbook named after it, so the CSV names of the cases do not
        // collide.
        const QString book = dir.path() + QString::fromLatin1(c.name) + u".xlsx"_qs;
        writeWorkbook(book, c.rows);
        const QString csv = convertWorkbookToCsv(book, ansi, [](int) {}, stop);
        ASSERT_FALSE(csv.isEmpty()) << c.name;
        // The returned path is absolute; cutting off the folder prefix gives the name readFile
        // expects.
        EXPECT_EQ(dir.readFile(csv.mid(dir.path().size())), c.csv) << c.name;
    }

    // An XLS sheet stored column by column, its rows merged before they are written.
    workbooks::XlsStreamWriter w;
    // label takes row then column. Column 0 gets a and b in rows 0 and 1, and column 1 gets c and
    // a blank in rows 0 and 2, so row 0 arrives in two pieces and row 2 holds only a blank.
    w.label(0, 0, u"a"_qs);
    w.label(1, 0, u"b"_qs);
    w.label(0, 1, u"c"_qs);
    w.label(2, 1, u" "_qs);
    const QString xls = dir.writeFile(u"columns.xls"_qs, workbooks::compoundFile({{u"Workbook"_qs, w.stream()}}));
    EXPECT_EQ(convertWorkbookToCsv(xls, ansi, [](int) {}, stop), dir.path() + u"columns.csv"_qs);
    // Row 0 merges to "a";"c", row 1 has only "b", and the blank row 2 gives the last, empty line.
    EXPECT_EQ(dir.readFile(u"columns.csv"_qs), "\"a\";\"c\"\r\n\"b\"\r\n\r\n");
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

TEST_F(WorkbookConversion, FailedOrStoppedWorkbookWritesNothing)
{
    // Text that is no ZIP package gives no path and one message about the failed open.
    const QString broken = dir.writeFile(u"broken.xlsx"_qs, "not a workbook");
    EXPECT_TRUE(convertWorkbooks({broken}, {}, {}, stop).isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(u"Ошибка открытия XLSX файла ("_qs));

    const QString book = dir.path() + u"big.xlsx"_qs;
    QByteArray rows;
    // A thousand rows keep the conversion going long enough to reach the progress callback, which
    // here sets the stop flag.
    for (int r = 1; r <= 1000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\">" + cell(("A" + std::to_string(r)).c_str(), u"x"_qs) + "</row>";
    writeWorkbook(book, rows);
    bool stopFlag = false;
    // The first progress call sets the very flag this conversion watches, so it returns an empty
    // path and leaves no big.csv.
    EXPECT_TRUE(convertWorkbookToCsv(book, {}, [&](int) { stopFlag = true; }, stopFlag).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + u"big.csv"_qs));
    // An empty list converts nothing and only asks, through the host, for at least one file.
    EXPECT_TRUE(convertWorkbooks({}, {}, {}, stop).isEmpty());
    EXPECT_EQ(host.messages.last(), u"Добавьте хотя бы один файл для конвертации!"_qs);
}

// An XLS sheet whose cells are stored column by column hands each row out in pieces and out of order:
// the file holds the same rows as the import shows.
TEST_F(WorkbookConversion, RowsHandedOutInPiecesAreMergedAsTheImportMergesThem)
{
    workbooks::XlsStreamWriter w;
    // Cells go in column by column: r1c1, r2c1, r3c1, then r1c2 to r3c2. r5 alone sits at row
    // index 4, which leaves row index 3 empty.
    for (quint16 col = 0; col < 2; ++col)
        for (quint16 row = 0; row < 3; ++row)
            w.label(row, col, QStringLiteral("r%1c%2").arg(row + 1).arg(col + 1));
    w.label(4, 0, u"r5"_qs);  // a blank row 4 between
    const QString book = dir.writeFile(u"columns.xls"_qs, workbooks::compoundFile({{u"Workbook"_qs, w.stream()}}));
    // readWorkbookTable is the import's reading of the file. Its 5 rows, the empty fourth
    // included, are what the CSV must match.
    const QList<QStringList> imported = readWorkbookTable(book);
    ASSERT_EQ(imported.size(), 5);
    ASSERT_EQ(imported[0], (QStringList{u"r1c1"_qs, u"r1c2"_qs}));

    WorkbookConversionSettings plain;
    // The container is cleared but utf8 stays on, so the fields come out unquoted after the UTF-8
    // BOM.
    plain.container.clear();
    EXPECT_EQ(convertWorkbookToCsv(book, plain, [](int) {}, stop), dir.path() + u"columns.csv"_qs);
    EXPECT_EQ(dir.readFile(u"columns.csv"_qs), "\xEF\xBB\xBFr1c1;r1c2\r\nr2c1;r2c2\r\nr3c1;r3c2\r\n\r\nr5\r\n");
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

// The disk fills while the rows are read: the run says why and leaves no file behind.
TEST_F(WorkbookConversion, FullDiskWhileRowsAreReadIsReported)
{
    const QString book = dir.path() + u"big.xlsx"_qs;
    // 20000 rows of long text are far more than the 64 KiB the writes may reach.
    ASSERT_TRUE(workbooks::writeXlsx(book, 20000, [](int r) {
        return QList<workbooks::XlsxCell>{QStringLiteral("Строка номер %1 с довольно длинным текстом").arg(r)};
    }));
    // The checks run inside the lambda and return 0 only if all hold. 1, 2 and 3 tell which check
    // failed: a path returned, a message count other than one, or another message.
    const int code = runWithFileSizeLimit(64 * 1024, [&] {
        bool noStop = false;
        if (!convertWorkbookToCsv(book, {}, [](int) {}, noStop).isEmpty())
            return 1;
        if (host.messages.size() != 1)
            return 2;
        return host.messages[0] == saveFailureMessage(dir.path() + u"big.csv"_qs, u"файл слишком большой"_qs) ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QFile::exists(dir.path() + u"big.csv"_qs));
    // Only the workbook remains, so neither a temporary nor a partial CSV is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"big.xlsx"_qs});
}

}  // namespace
