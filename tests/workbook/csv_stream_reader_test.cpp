/*
 * Checks that streamCsvFileToGrid, which reads a CSV file in blocks on the global thread pool,
 * fills a grid exactly as LoadCSVStringToStringGridTable does for the whole decoded text. It also
 * checks that the reader returns NotHandled for files it leaves to the whole-text reader, and
 * Stopped when a row is too wide or the progress host asks it to stop. The maximum thread count is
 * process-wide, so each test sets it to one or several threads and then restores
 * QThread::idealThreadCount. RecordingHost collects the messages, progress visibility and pump
 * counts that the tests inspect.
 */
#include "workbook/csv_reader.h"
#include "workbook/csv_stream_reader.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

using namespace korvel;

namespace {

// Every cell, row and column 0 included, and the grid's size.
QStringList everything(const StringGrid& g)
{
    // The column and row counts lead the list, so two grids of different sizes never compare equal
    // even when every shared cell matches. For example, a grid 2 columns wide and 1 row tall gives
    // {"2", "1", cell(0,0), cell(1,0)}.
    QStringList cells{QString::number(g.colCount()), QString::number(g.rowCount())};
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(c, r);
    }
    return cells;
}

// One input file, with its encoding code, separator and container passed unchanged to both
// readers; name only labels failure output.
struct StreamCase {
    const char* name;
    QByteArray bytes;
    int encoding;
    QString separator;
    QString container;
};

// Cut into blocks of any size, a file gives the grid of its whole text parsed in one piece.
TEST(CsvStreamReader, BlocksOfAnySizeGiveTheWholeTextGrid)
{
    RecordingHost host;
    TempConfig dir;
    // Forty rows, each with a quoted value holding a doubled container, a CRLF and the separator,
    // so small blocks cut through every one of these.
    QByteArray many;
    for (int r = 0; r < 40; ++r)
        many += "\"Куртка " + QByteArray::number(r) + "\";\"с \"\"капюшоном\"\"\r\nи; всё\";" + QByteArray::number(r) + "\r\n";
    // Adds five rows of 32, 35, 38, 41 and 44 fields ahead of the usual rows, so both grids must
    // grow past the 33 by 33 size they start with.
    QByteArray wide = many;
    for (int r = 0; r < 5; ++r)
        wide += QByteArrayList(32 + r * 3, "x" + QByteArray::number(r)).join(';') + "\r\n";
    const QString q = QStringLiteral("\"");
    const std::vector<StreamCase> cases = {
        {"rows, Cyrillic cut anywhere, byte-order mark", "\xEF\xBB\xBF" "а;бв\r\nгде;ж\r\n" + many, 3, u";"_qs, q},
        {"lone CR and LF, CR at a block edge", "a\rb\nc\r\n\rd;e\r\r\nf", 3, u";"_qs, q},
        {"lone breaks after many rows without", many + "x\ry;\"a\rb\"\nz\r\n" + many + "\n", 3, u";"_qs, q},
        {"LF line ends", QByteArray(many).replace("\r\n", "\n"), 3, u";"_qs, q},
        {"line breaks and doubled containers in values", many, 3, u";"_qs, q},
        {"container never closed", "a;b\r\n\"c;d\r\ne\r\nf\"\"g\r\n", 3, u";"_qs, q},
        {"text around containers", "x\"a\"y;\"\"\"\";\"\"z\r\n\"a\"x\"b\";c\r\n", 3, u";"_qs, q},
        {"no containers", "\"a\";b\r\nc\"\r\nd", 3, u";"_qs, QString()},
        {"tab separator, other container", "'a\tb'\tc\r\n'd\r\ne''f'\r\n" + many, 3, u"\t"_qs, u"'"_qs},
        {"two-character separator", "a||b\r\n\"c||d\"||e\r\n", 3, u"||"_qs, q},
        {"two-character container", "##a;b##;c\r\n##d\r\n####e##\r\n", 3, u";"_qs, u"##"_qs},
        {"ANSI", encodeAnsi(u"Привет;\"мир\r\nЁж\"\r\nа"_qs), 2, u";"_qs, q},
        {"rows wider than the grid, far down", wide + many, 3, u";"_qs, q},
        {"no final line break", "a;b\r\nc", 3, u";"_qs, q},
        {"one line break", "\r\n", 3, u";"_qs, q},
    };
    for (const StreamCase& c : cases) {
        const QString file = dir.writeFile(u"stream.csv"_qs, c.bytes);
        // The expected text is decoded the way the stream reader must decode it: strictly as UTF-8
        // for code 3 and with decodeAnsi otherwise. Line breaks are normalised before the
        // whole-text parse, so the lone CR and lone LF cases expect the streamed grid to hold
        // normalised breaks too.
        QString text = c.encoding == 3 ? *decodeUtf8Strict(c.bytes) : decodeAnsi(c.bytes);
        normaliseLineBreaks(text);
        StringGrid whole;
        ClearGrid(whole, 33, 33);
        ASSERT_TRUE(LoadCSVStringToStringGridTable(text, c.separator, c.container, whole)) << c.name;
        // One thread parses block after block; more parse runs of rows side by side.
        for (const int threads : {1, 4}) {
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
            // Blocks of 1, 2 and 3 bytes split two-byte Cyrillic letters, the three-byte mark and
            // the two-character marks. A block of 1 << 20 (1048576) bytes holds every file here in
            // one piece.
            for (const std::size_t block : {1, 2, 3, 5, 16, 1 << 20}) {
                StringGrid streamed;
                ClearGrid(streamed, 33, 33);
                // Each run starts from a fresh grid, so nothing is left over from the previous
                // block size.
                ASSERT_EQ(streamCsvFileToGrid(file, c.encoding, c.separator, c.container, streamed, block),
                          StreamedLoad::Done) << c.name << " " << block << " " << threads;
                EXPECT_EQ(everything(streamed), everything(whole)) << c.name << " " << block << " " << threads;
            }
        }
    }
    // Restores the pool size, because the global pool outlives this test.
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    // The progress window must be hidden again after every load, whether streamed or not.
    EXPECT_FALSE(host.progressVisible);
}

// What the whole-text reader must handle: its messages and its second encoding.
TEST(CsvStreamReader, LeavesOtherFilesToTheWholeTextReader)
{
    RecordingHost host;
    TempConfig dir;
    // Each pair is the file's bytes and the encoding code to read it with. None of these may be
    // streamed, so each must come back as NotHandled for the caller to pass on.
    const std::vector<std::pair<QByteArray, int>> files = {
        {"a;\xC0\xC1;b\r\n", 3},      // invalid UTF-8
        {"a;b\r\n\xD0", 3},           // a sequence cut by the end of the file
        {"\xEF\xBB\xBF" "a;b", 2},    // a UTF-8 mark read as ANSI
        {"\xFF\xFE" "a\0;\0", 1},     // UTF-16
        {"\xEF\xBB\xBF", 3},          // no text
        {"", 2},
    };
    for (const int threads : {1, 4}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        for (const auto& [bytes, encoding] : files) {
            const QString file = dir.writeFile(u"other.csv"_qs, bytes);
            StringGrid g;
            ClearGrid(g, 33, 33);
            // The 2-byte block means even short files are read in several blocks before the reader
            // decides.
            EXPECT_EQ(streamCsvFileToGrid(file, encoding, u";"_qs, u"\""_qs, g, 2), StreamedLoad::NotHandled)
                << bytes.toHex().toStdString() << " " << threads;
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    StringGrid g;
    // A file that does not exist is also NotHandled rather than an error; here the default block
    // size is used.
    EXPECT_EQ(streamCsvFileToGrid(dir.path() + u"missing.csv"_qs, 3, u";"_qs, u"\""_qs, g), StreamedLoad::NotHandled);
    // NotHandled posts nothing itself, leaving any message to the whole-text reader.
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_FALSE(host.progressVisible);
}

// A row wider than the view can lay out ends the load there, on one thread or several: the rows
// before it stay, none after it is loaded, and the user is told.
TEST(CsvStreamReader, ARowTooWideEndsTheLoad)
{
    TempConfig dir;
    QByteArray text;
    for (int r = 0; r < 200; ++r)
        text += "before" + QByteArray::number(r) + ";x\r\n";
    text += QByteArray(kMaxGridColumns + 3, ';') + "wide\r\n";
    for (int r = 0; r < 200; ++r)
        text += "after;y\r\n";
    const QString file = dir.writeFile(u"wide.csv"_qs, text);
    for (const int threads : {1, 4}) {
        // A new host for each thread count, so messages from the first run never count toward the
        // second.
        RecordingHost host;
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        StringGrid g;
        ClearGrid(g, 33, 33);
        EXPECT_EQ(streamCsvFileToGrid(file, 3, u";"_qs, u"\""_qs, g, 4096), StreamedLoad::Stopped) << threads;
        ASSERT_EQ(host.messages.size(), 1) << threads;
        EXPECT_EQ(host.messages[0], u"Таблица загружена не полностью: в строке 201 больше 1000000 столбцов.");
        EXPECT_EQ(g.cell(1, 200), u"before199");
        EXPECT_LE(g.colCount(), kMaxGridColumns + 2);
        // Row 201 is the wide row itself and may be partly filled, so the check starts at row 202,
        // the first "after" row.
        for (int r = 202; r < g.rowCount(); ++r)
            ASSERT_TRUE(g.cell(1, r).isEmpty()) << r << " " << threads;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

// A file big enough for the loader to cut its rows from pages of their own: every row reads as written,
// held in any of the three forms or too long for a page's share, and a copy of the grid (as the undo
// keeps) holds its rows after the loaded grid has been written and is gone.
TEST(CsvStreamReader, RowsOfABigLoadReadAsWrittenAndOutliveTheGrid)
{
    TempConfig dir;
    std::vector<QStringList> rows;
    QByteArray bytes;
    // Rows are added until the file reaches 14 << 20 bytes (14 MiB), so the 1 << 20 block size
    // below gives about fourteen blocks.
    for (int r = 0; bytes.size() < (14 << 20); ++r) {
        const QString n = QString::number(r);
        QStringList cells;
        // r % 4 cycles through four kinds of row. Case 0 is accented Latin text, case 1 Cyrillic,
        // case 2 text that needs UTF-16, and the default short ASCII. Whenever r % 400 == 3 (also
        // an r % 4 == 3 row), the default case holds a cell of 17 × 5000 = 85000 characters.
        switch (r % 4) {
        case 0:
            cells = {u"Crème brûlée "_qs + n, u"Sony WH-1000XM"_qs + n, u"ü"_qs.repeated(r % 300)};
            break;
        case 1:
            cells = {u"Кабель "_qs + n, QString(), u"Ёмкость для хранения, объём "_qs + n + u" л"_qs};
            break;
        case 2:  // neither Latin-1 nor Windows-1251: UTF-16
            cells = {u"Размер 30 × 40 → "_qs + n, u"x"_qs.repeated(r % 500)};
            break;
        default:
            cells = {n, r % 400 == 3 ? u"Длинное описание "_qs.repeated(5000) : u"z"_qs};
            break;
        }
        bytes += cells.join(u';').toUtf8() + "\r\n";
        rows.push_back(cells);
    }
    const QString file = dir.writeFile(u"rows.csv"_qs, bytes);
    // File line r + 1 is expected in grid row r + 1 and field c in column c + 1. Row 0 and column
    // 0 are not filled from the file.
    auto readsAsWritten = [&rows](const StringGrid& g) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (qsizetype c = 0; c < rows[r].size(); ++c) {
                if (g.cell(int(c) + 1, int(r) + 1) != rows[r][c])
                    return testing::AssertionFailure() << "row " << r + 1 << ", column " << c + 1;
            }
        }
        return testing::AssertionSuccess();
    };
    for (const int threads : {1, 2}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        StringGrid g;
        ClearGrid(g, 33, 33);
        ASSERT_EQ(streamCsvFileToGrid(file, 3, u";"_qs, u"\""_qs, g, 1 << 20), StreamedLoad::Done) << threads;
        EXPECT_TRUE(readsAsWritten(g)) << threads;
        // The copy is taken before the original is written to and then replaced. This checks that
        // its rows stay intact once the grid they came from is gone.
        const StringGrid copy(g);
        for (int r = 1; r < g.rowCount(); r += 2)
            g.setCell(1, r, u"changed"_qs);
        g = StringGrid();
        EXPECT_TRUE(readsAsWritten(copy)) << threads;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

TEST(CsvStreamReader, StopsFromTheProgressWindow)
{
    RecordingHost host;
    TempConfig dir;
    QByteArray text;
    // 3000 rows of 17 bytes each make 51000 bytes, about fifty blocks of 1024, so the load is
    // still running when the host asks to stop.
    for (int r = 0; r < 3000; ++r)
        text += "product;\"100,5\"\r\n";
    const QString file = dir.writeFile(u"big.csv"_qs, text);
    for (const int threads : {1, 4}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        // The pump count is reset for each thread count, so the stop request comes at the same
        // point in both runs.
        host.pumps = 0;
        host.stopAfterPumps = 3;
        StringGrid g;
        ClearGrid(g, 33, 33);
        EXPECT_EQ(streamCsvFileToGrid(file, 3, u";"_qs, u"\""_qs, g, 1024), StreamedLoad::Stopped) << threads;
        // The load must stop part way: more than 100 rows but fewer than 3000. The row before the
        // last one must be complete, and column 0 of the last row must hold its number.
        const int last = GETLastRow(g);
        EXPECT_GT(last, 100) << threads;
        EXPECT_LT(last, 3000) << threads;
        EXPECT_EQ(g.cell(2, last - 1), u"100,5") << threads;
        EXPECT_EQ(g.cell(0, last), QString::number(last)) << threads;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

}  // namespace
