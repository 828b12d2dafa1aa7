#include "filetools/csv_tables.h"

#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"

#include "matrix_support.h"
#include "support/file_size_limit.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvel;

namespace {

using Rows = QList<QStringList>;

Rows scan(const QString& text, const QString& sep = u";"_qs, const QString& cont = u"~"_qs)
{
    StringMatrix m;
    scanCsvText(text, sep, cont, m);
    return rowsOf(m);
}

struct ScanCase {
    const char* name;
    QString text;
    QString sep;
    QString cont;
    Rows rows;
};

TEST(CsvScanner, TableOfCases)
{
    const ScanCase cases[] = {
        {"trailing separator gives an empty cell", u"a;b;"_qs, u";"_qs, u"~"_qs, {{u"a"_qs, u"b"_qs, u""_qs}}},
        {"text around a quoted run is dropped", u"ab~cd~ef;x"_qs, u";"_qs, u"~"_qs, {{u"cd"_qs, u"x"_qs}}},
        {"doubled container inside a run", u"~x~~y~"_qs, u";"_qs, u"~"_qs, {{u"x~y"_qs}}},
        {"run goes over separators and rows", u"1;5~ screen;3\r\n4;~6;7"_qs, u";"_qs, u"~"_qs,
         {{u"1"_qs, u" screen;3\r\n4;"_qs, u"7"_qs}}},
        {"unclosed container is ordinary text", u"1;5~ screen;3\r\n4;6"_qs, u";"_qs, u"~"_qs,
         {{u"1"_qs, u"5~ screen"_qs, u"3"_qs}, {u"4"_qs, u"6"_qs}}},
        {"last quoted run counts", u"~a~x~b~;c"_qs, u";"_qs, u"~"_qs, {{u"b"_qs, u"c"_qs}}},
        {"empty run takes the text after it", u"~~abc;d"_qs, u";"_qs, u"~"_qs, {{u"abc"_qs, u"d"_qs}}},
        {"two-character separator", u"a||b|c"_qs, u"||"_qs, u""_qs, {{u"a"_qs, u"b|c"_qs}}},
        {"no quoting without a container", u"\"a;b\""_qs, u";"_qs, u""_qs, {{u"\"a"_qs, u"b\""_qs}}},
        {"empty separator means semicolon", u"a;b"_qs, u""_qs, u""_qs, {{u"a"_qs, u"b"_qs}}},
        {"lone CR and LF are ordinary text", u"a\rb\nc"_qs, u";"_qs, u""_qs, {{u"a\rb\nc"_qs}}},
        {"trailing rows without text dropped", u"a;b\r\n;;\r\n\r\n"_qs, u";"_qs, u""_qs, {{u"a"_qs, u"b"_qs}}},
        {"rows only of separators are kept", u";\r\n;;"_qs, u";"_qs, u""_qs,
         {{u""_qs, u""_qs}, {u""_qs, u""_qs, u""_qs}}},
        {"empty text gives no rows", u""_qs, u";"_qs, u"\""_qs, {}},
        {"multi-character container", u"x<<a;b<<<<c<<y;d"_qs, u";"_qs, u"<<"_qs, {{u"a;b<<c"_qs, u"d"_qs}}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(scan(c.text, c.sep, c.cont), c.rows) << c.name;
}

class CsvTableFiles : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;

    Rows load(const QByteArray& bytes, int encoding = 3, const QString& sep = u";"_qs,
              const QString& cont = u"\""_qs)
    {
        StringMatrix m;
        EXPECT_TRUE(loadCsvMatrix(m, dir.writeFile(u"in.csv"_qs, bytes), encoding, sep, cont));
        return rowsOf(m);
    }
};

TEST_F(CsvTableFiles, LoaderNormalisesLinesAndSkipsLeadingEmptyOnes)
{
    EXPECT_EQ(load("\r\n\nName;Price\r\n\"a\nb\";2\n"),
              (Rows{{u"Name"_qs, u"Price"_qs}, {u"a\r\nb"_qs, u"2"_qs}}));
}

TEST_F(CsvTableFiles, LoaderEncodings)
{
    const QString text = u"Артикул;Цена"_qs;
    EXPECT_EQ(load(encodeUtf8(text, true), 3), (Rows{{u"Артикул"_qs, u"Цена"_qs}}));
    EXPECT_EQ(load(encodeAnsi(text), 2), (Rows{{u"Артикул"_qs, u"Цена"_qs}}));
    // Not UTF-8 at all: read once more as ANSI.
    EXPECT_EQ(load(encodeAnsi(text), 3), (Rows{{u"Артикул"_qs, u"Цена"_qs}}));
}

// A UTF-8 byte-order mark at the start of a file is never read as text, whatever the encoding index:
// it tells that the file is UTF-8, and a file of the mark alone is an empty table.
TEST_F(CsvTableFiles, ByteOrderMarkIsNeverText)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        QByteArray bytes;
        Rows rows;
    } cases[] = {
        {"the mark alone", mark, {}},
        {"the mark and empty lines", mark + "\r\n\r\n", {}},
        {"the mark before the first cell", mark + "A;B\r\n1;2", {{u"A"_qs, u"B"_qs}, {u"1"_qs, u"2"_qs}}},
        {"the mark before a quoted cell", mark + "\"A\";B", {{u"A"_qs, u"B"_qs}}},
        {"the mark before UTF-8 text", mark + encodeUtf8(u"Артикул;Цена"_qs, false), {{u"Артикул"_qs, u"Цена"_qs}}},
        {"the mark before text that is not UTF-8", mark + encodeAnsi(u"Артикул;Цена"_qs),
         {{u"Артикул"_qs, u"Цена"_qs}}},
    };
    for (const auto& c : cases) {
        for (const int encoding : {1, 2, 3})
            EXPECT_EQ(load(c.bytes, encoding), c.rows) << c.name << ", encoding " << encoding;
    }
}

TEST_F(CsvTableFiles, LoaderStreamsBigFilesLikeOneText)
{
    // Quoted runs across many blocks, and an unclosed container near the end.
    QByteArray bytes;
    QString text;
    for (int i = 0; i < 60000; ++i) {
        const QString line = QStringLiteral("%1;\"x\r\n%1\";Товар номер %1").arg(i);
        bytes += line.toUtf8() + "\r\n";
        text += line + u"\r\n"_qs;
    }
    bytes += "end;\"open";
    text += u"end;\"open"_qs;
    StringMatrix whole;
    scanCsvText(text, u";"_qs, u"\""_qs, whole);
    StringMatrix streamed;
    ASSERT_TRUE(loadCsvMatrix(streamed, dir.writeFile(u"big.csv"_qs, bytes), 3, u";"_qs, u"\""_qs));
    ASSERT_EQ(streamed.rowCount(), 60001);
    EXPECT_EQ(rowsOf(streamed), rowsOf(whole));
    EXPECT_EQ(streamed.cellText(60000, 1), u"\"open"_qs);
}

// Random texts of separators, containers and line breaks, read in blocks of a few characters, give
// what the scanner gives on the whole text; a table written by the writer reads back as it was.
TEST_F(CsvTableFiles, BlockSeamsAndWriterRoundTrip)
{
    QRandomGenerator rng(5);
    const QString pieces[] = {u"a"_qs, u"Ж"_qs, u";"_qs, u"||"_qs, u"~"_qs, u"~~"_qs, u"\r\n"_qs, u"\n"_qs, u"\r"_qs, u" "_qs};
    const QString separators[] = {u";"_qs, u"||"_qs};
    const QString containers[] = {u"~"_qs, u""_qs, u"~~"_qs};
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = 0, n = int(rng.bounded(40)); i < n; ++i)
            text += pieces[rng.bounded(10)];
        const QString sep = separators[rng.bounded(2)];
        const QString cont = containers[rng.bounded(3)];
        const QString file = dir.writeFile(u"r.csv"_qs, text.toUtf8());
        QString whole, error;
        LoadFileToStr(file, 3, whole, error);
        StringMatrix expected;
        scanCsvText(whole, sep, cont, expected);
        StringMatrix blocks;
        ASSERT_TRUE(loadCsvMatrix(blocks, file, 3, sep, cont, nullptr, 1 + rng.bounded(6)));
        ASSERT_EQ(rowsOf(blocks), rowsOf(expected)) << "round " << round;

        // Written with a one-character container and read back: the same cells, where a first row of
        // one empty cell (a leading empty line, which readers skip) does not make it undefined.
        const bool firstRowBlank = expected.rowCount() > 0 && expected.cellCount(0) == 1 && expected.cell(0, 0).isEmpty();
        if (expected.isEmpty() || firstRowBlank)
            continue;
        ASSERT_TRUE(saveCsvMatrix(expected, dir.path() + u"w.csv"_qs, 3, sep, u"~"_qs, false));
        StringMatrix back;
        ASSERT_TRUE(loadCsvMatrix(back, dir.path() + u"w.csv"_qs, 3, sep, u"~"_qs));
        QList<QStringList> cells = rowsOf(expected);
        // The reader makes every line break CR LF, inside quoted cells too.
        for (QStringList& row : cells)
            for (QString& cell : row)
                cell.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').replace(u"\n"_qs, u"\r\n"_qs);
        ASSERT_EQ(rowsOf(back), cells) << "round " << round;
    }
}

// Texts where the blocks' seams fall on containers: an unclosed container whose search runs over many
// blocks (alone, with a second one after it, at the very end), partners found several blocks later,
// doubled containers at line ends, multi-character containers. Read in blocks of every size from one
// character up, each gives what the scanner gives on the whole text, and the cells named here.
TEST_F(CsvTableFiles, BlockwiseLoadEqualsWholeScanOnTrickyTexts)
{
    QString manyLines, plainLines;
    for (int i = 0; i < 40; ++i) {
        manyLines += QStringLiteral("r%1;x~~y;z\r\n").arg(i);
        plainLines += QStringLiteral("r%1||x||||z\r\n\r\n").arg(i);
    }
    struct Case {
        const char* name;
        QString text;
        QString sep;
        QString cont;
        int row;  // a cell the text must give
        int col;
        QString cell;
    };
    const Case cases[] = {
        {"unclosed container then many lines", u"a;b~c;d\r\n"_qs + manyLines + u"e;f"_qs, u";"_qs, u"~"_qs, 0, 1,
         u"b~c"_qs},
        {"unclosed container on the last line", manyLines + u"e;~f"_qs, u";"_qs, u"~"_qs, 40, 1, u"~f"_qs},
        {"container as the last character", manyLines + u"e;f~"_qs, u";"_qs, u"~"_qs, 40, 1, u"f~"_qs},
        {"partner many lines later", u"a;~b\r\n"_qs + manyLines + u"c~;d\r\ne"_qs, u";"_qs, u"~"_qs, 0, 2, u"d"_qs},
        {"unclosed container after a run closed late", u"~a\r\n"_qs + manyLines + u"~;b\r\n"_qs + manyLines +
         u"c~d;e"_qs, u";"_qs, u"~"_qs, 0, 1, u"b"_qs},
        {"doubled container ends a line inside a run", u"~a~~\r\nb~~\r\n~;c\r\nd"_qs, u";"_qs, u"~"_qs, 0, 0,
         u"a~\r\nb~\r\n"_qs},
        {"doubled container ends a line, no partner", u"~a~~\r\nb~~\r\nc;d"_qs, u";"_qs, u"~"_qs, 0, 0,
         u""_qs},
        {"multi-character container unclosed", u"x<<a;b\r\n"_qs + manyLines + u"<<<<c;d"_qs, u";"_qs, u"<<"_qs, 0,
         1, u"b"_qs},
        {"multi-character container closed late", u"x<<a;b\r\n"_qs + manyLines + u"<c<<;d"_qs, u";"_qs, u"<<"_qs,
         0, 1, u"d"_qs},
        {"partner after many lines without containers", u"a||b~c||d\r\n"_qs + plainLines + u"e~||f"_qs, u"||"_qs,
         u"~"_qs, 0, 2, u"f"_qs},
        {"no partner after many lines without containers", u"a||b~c||d\r\n"_qs + plainLines + u"e||f"_qs, u"||"_qs,
         u"~"_qs, 0, 1, u"b~c"_qs},
        {"container holding the separator", u"a;[;b\r\n"_qs + manyLines + u"c"_qs, u";"_qs, u"[;"_qs, 0, 1,
         u"["_qs},
    };
    for (const Case& c : cases) {
        const QString file = dir.writeFile(u"t.csv"_qs, c.text.toUtf8());
        StringMatrix whole;
        scanCsvText(c.text, c.sep, c.cont, whole);
        EXPECT_EQ(whole.cellText(c.row, c.col), c.cell) << c.name;
        for (qsizetype block = 1; block <= c.text.size() + 1; block += block < 40 ? 1 : 37) {
            StringMatrix blocks;
            ASSERT_TRUE(loadCsvMatrix(blocks, file, 3, c.sep, c.cont, nullptr, block)) << c.name;
            ASSERT_EQ(rowsOf(blocks), rowsOf(whole)) << c.name << ", blocks of " << block;
        }
    }
}

// A line of several MB is decoded a piece at a time as it is read: a character cut by a read block and
// a U+FEFF at the start of a piece are kept as the whole-line decoding keeps them.
TEST_F(CsvTableFiles, LongLinesDecodeLikeWholeLines)
{
    constexpr qsizetype MB = 1 << 20;
    // The file is read 1 MB at a time; this line starts at byte 8 and is cut into pieces at bytes 5 MB
    // and 9 MB of the file.
    QByteArray longLine(5 * MB - 8, 'a');
    longLine += "\xEF\xBB\xBF";  // U+FEFF where the first piece ends
    longLine += QByteArray(4 * MB - 4, 'b');
    for (int i = 0; i < 1000; ++i)
        longLine += "Ж";  // the first one spans the end of the second piece
    const QByteArray bytes = "head;x\r\n" + longLine + ";tail\r\nlast";
    const QString file = dir.writeFile(u"long.csv"_qs, bytes);
    QString whole, error;
    LoadFileToStr(file, 3, whole, error);
    StringMatrix expected;
    scanCsvText(whole, u";"_qs, u"\""_qs, expected);
    StringMatrix loaded;
    ASSERT_TRUE(loadCsvMatrix(loaded, file, 3, u";"_qs, u"\""_qs));
    ASSERT_EQ(loaded.rowCount(), 3);
    const QStringView cell = loaded.cell(1, 0);
    EXPECT_EQ(cell.size(), 9 * MB - 11 + 1000);
    EXPECT_EQ(cell.indexOf(QChar(0xFEFF)), 5 * MB - 8);
    EXPECT_TRUE(cell.endsWith(QString(1000, u'Ж')));
    EXPECT_EQ(loaded.cellText(1, 1), u"tail"_qs);
    EXPECT_TRUE(rowsOf(loaded) == rowsOf(expected));

    // A big cell alone on its line, in the middle, at the end, and holding doubled containers.
    const QByteArray big(2 * MB, 'x');
    const struct {
        QByteArray text;
        int rows;
        int bigRow;  // a row of the big cell alone, or -1
    } bigCells[] = {{"a\r\n" + big + "\r\nb;c", 3, 1},
                    {"a\r\n" + big, 2, 1},
                    {"a\r\n" + big + "\r\n", 2, 1},
                    {"a\r\n" + big + "\"\"y\r\nb", 3, -1},
                    {big + "\r\n\r\n" + big, 3, 2}};
    for (const auto& c : bigCells) {
        const QString path = dir.writeFile(u"big.csv"_qs, c.text);
        LoadFileToStr(path, 3, whole, error);
        StringMatrix wholeScan;
        scanCsvText(whole, u";"_qs, u"\""_qs, wholeScan);
        StringMatrix streamed;
        ASSERT_TRUE(loadCsvMatrix(streamed, path, 3, u";"_qs, u"\""_qs));
        EXPECT_TRUE(rowsOf(streamed) == rowsOf(wholeScan)) << c.text.size();
        EXPECT_EQ(streamed.rowCount(), c.rows);
        if (c.bigRow >= 0) {
            EXPECT_EQ(streamed.cell(c.bigRow, 0), QString::fromLatin1(big));
        }
    }

    // A byte that is not UTF-8 after the first piece: the whole file is read as ANSI, no line left out.
    QByteArray bad(6 * MB, 'c');
    bad[5 * MB + 100] = char(0xFF);
    StringMatrix ansi;
    ASSERT_TRUE(loadCsvMatrix(ansi, dir.writeFile(u"bad.csv"_qs, "first\r\n" + bad + "\r\nok"), 3, u";"_qs,
                              u"\""_qs));
    ASSERT_EQ(ansi.rowCount(), 3);
    EXPECT_EQ(ansi.cell(0, 0), u"first"_qs);
    EXPECT_TRUE(ansi.cell(1, 0) == decodeAnsi(bad));
    EXPECT_EQ(ansi.cell(2, 0), u"ok"_qs);
}

TEST_F(CsvTableFiles, LoaderFailuresAndShortNames)
{
    StringMatrix m = matrixOf({{u"old"_qs}});
    EXPECT_FALSE(loadCsvMatrix(m, dir.path() + u"missing.csv"_qs, 3, u";"_qs, u"\""_qs));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(loadCsvMatrix(m, dir.writeFile(u"empty.csv"_qs, ""), 3, u";"_qs, u"\""_qs));
    EXPECT_TRUE(loadCsvMatrix(m, u" a.c "_qs, 3, u";"_qs, u"\""_qs));
    EXPECT_EQ(m.rowCount(), 0);
    // A FIFO is refused at once instead of blocking the read.
    const QString fifo = dir.path() + u"pipe.csv"_qs;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(loadCsvMatrix(m, fifo, 3, u";"_qs, u"\""_qs));
    EXPECT_FALSE(loadCsvMatrix(m, dir.path(), 3, u";"_qs, u"\""_qs));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(CsvTableFiles, WriterDialectAndEncoding)
{
    CsvFileTables t;
    t.t_MainCSV = matrixOf({{u"a"_qs, u""_qs, u"b~c"_qs}, {u"Цена"_qs}});
    const QString out = dir.path() + u"sub/out.csv"_qs;
    ASSERT_TRUE(t.SaveMainCSV(out, 3, u";"_qs, u"~"_qs));
    EXPECT_EQ(dir.readFile(u"sub/out.csv"_qs), u"~a~;;~b~~c~\r\n~Цена~"_qs.toUtf8());
    ASSERT_TRUE(t.SaveMainCSV(out, 2, u";"_qs, u""_qs));
    EXPECT_EQ(dir.readFile(u"sub/out.csv"_qs), encodeAnsi(u"a;;b~c\r\nЦена"_qs));
}

TEST_F(CsvTableFiles, EmptyTablesAndNamesWithoutFolder)
{
    CsvFileTables t;
    EXPECT_FALSE(t.SaveMainCSV(dir.path() + u"main.csv"_qs, 3, u";"_qs, u"\""_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"main.csv"_qs));
    ASSERT_TRUE(t.SaveResultCSV(dir.path() + u"result.csv"_qs, 3, u";"_qs, u"\""_qs));
    EXPECT_EQ(dir.readFile(u"result.csv"_qs), QByteArray());
    t.t_ResultCSV = matrixOf({{u"x"_qs}});
    EXPECT_FALSE(t.SaveResultCSV(u"result.csv"_qs, 3, u";"_qs, u"\""_qs));
}

TEST_F(CsvTableFiles, FailedWriteIsReported)
{
    // The folder cannot be made: a file stands where it would be.
    const QString blocker = dir.writeFile(u"blocker"_qs, "x");
    CsvFileTables t;
    t.t_MainCSV = matrixOf({{u"new"_qs}});
    EXPECT_FALSE(t.SaveMainCSV(blocker + u"/out.csv"_qs, 3, u";"_qs, u"\""_qs));
    EXPECT_EQ(host.messages, QStringList{saveFailureMessage(blocker + u"/out.csv"_qs,
                                                            u"нет папки "_qs + blocker + u": часть пути — файл, а не папка"_qs)});
}

// A read-only file, or a folder the results cannot be made in, is named with the reason, in Russian.
TEST_F(CsvTableFiles, ReadOnlyFileOrFolderIsNamedWithTheReason)
{
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther);
    const QString locked = dir.writeFile(u"locked.csv"_qs, "old");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadOther);
    QDir().mkpath(dir.path() + u"ro"_qs);
    QFile::setPermissions(dir.path() + u"ro"_qs, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const int code = runUnprivileged([&] {
        CsvFileTables t;
        t.t_MainCSV = matrixOf({{u"new"_qs}});
        if (t.SaveMainCSV(locked, 3, u";"_qs, u"\""_qs) || t.SaveMainCSV(dir.path() + u"ro/Result/a.csv"_qs, 3, u";"_qs, u"\""_qs))
            return 1;
        const QStringList expected = {
            saveFailureMessage(locked, u"файл только для чтения"_qs),
            saveFailureMessage(dir.path() + u"ro/Result/a.csv"_qs,
                               u"нет папки "_qs + dir.path() + u"ro/Result: доступ запрещён"_qs)};
        return host.messages == expected ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.readFile(u"locked.csv"_qs), QByteArray("old"));
}

TEST_F(CsvTableFiles, StoppedWriteKeepsTheOldFile)
{
    const QString out = dir.writeFile(u"keep.csv"_qs, "old");
    CsvFileTables t;
    for (int r = 0; r < 200000; ++r) {
        t.t_MainCSV.appendEmptyRow();
        t.t_MainCSV.setCell(r, 0, u"row"_qs);
    }
    const bool stop = true;
    t.stop = &stop;
    EXPECT_FALSE(t.SaveMainCSV(out, 3, u";"_qs, u"\""_qs));
    EXPECT_EQ(dir.readFile(u"keep.csv"_qs), QByteArray("old"));
}

TEST_F(CsvTableFiles, ResultNames)
{
    const QString data = dir.path() + u"data/"_qs;
    QDir().mkpath(data);
    EXPECT_EQ(GETUnoccupiedFNForCSVResult(data + u"goods.csv"_qs), data + u"goods_Result1.csv"_qs);
    dir.writeFile(u"data/goods_Result1.csv"_qs, "");
    EXPECT_EQ(GETUnoccupiedFNForCSVResult(data + u"goods.csv"_qs), data + u"goods_Result2.csv"_qs);
    EXPECT_EQ(GETUnoccupiedFNForCSVMerging(data + u"goods.csv"_qs), data + u"goods_Merged1.csv"_qs);
    const QString dotted = dir.path() + u"data.2022/"_qs;
    EXPECT_EQ(GETUnoccupiedFNForCSVResult(dotted + u"goods"_qs), dotted + u"goods_Result1.csv"_qs);
    EXPECT_TRUE(QFileInfo(dotted).isDir());
    EXPECT_EQ(GETUnoccupiedFNForCSVResult(data + u".csv"_qs), data + u"CSVFile_Result1.csv"_qs);
}

}  // namespace
