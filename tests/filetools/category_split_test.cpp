/*
 * Tests cutting a sheet held in a StringGrid into one CSV file per category, the category stamp
 * that names those files, and the removal of empty columns from a StringMatrix. The fixture fills
 * the grid from zero-based row lists, runs splitByCategory into a temporary folder and records
 * every gauge value it reports. RecordingHost collects the messages shown and the questions asked,
 * so each test can check what the user would have seen. Files are checked by their raw bytes, or
 * as text with the leading byte-order mark skipped.
 */
#include "filetools/category_split.h"
#include "filetools/csv_tables.h"

#include "workbook/encoding.h"
#include "workbook/string_grid.h"

#include "matrix_support.h"
#include "support/file_size_limit.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Rows = QList<QStringList>;

TEST(CategoryStamp, KeepsLettersDigitsBlanksDashesAndBrackets)
{
    // Each case pairs a raw category cell with the stamp expected from it: slashes and dots go, an
    // underscore becomes a dash, a line break becomes one blank, and blanks at either end are
    // trimmed.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"Сумки/Кожа"_qs, u"СумкиКожа"_qs},
        {u"  Обувь_муж. (42)\r\nновая  "_qs, u"Обувь-муж (42) новая"_qs},
        {u"../../etc/passwd"_qs, u"etcpasswd"_qs},
        {u"!!!"_qs, u""_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeCatNameStamp(c.in), c.out);
}

// StringGrid{6, 12} is wide and tall enough for every sheet these tests fill; rows() only sets
// cells, so a test that fills several sheets must rebuild the grid first.
struct CategorySplit : ::testing::Test {
    RecordingHost host;
    TempConfig dir;
    StringGrid grid{6, 12};
    std::vector<int> gauges;

    void rows(const Rows& data)
    {
        // The grid is one-based and takes the column before the row, so data[r][c] lands in cell
        // (c + 1, r + 1).
        for (int r = 0; r < data.size(); ++r)
            for (int c = 0; c < data[r].size(); ++c)
                grid.setCell(c + 1, r + 1, data[r][c]);
    }
    CategorySplitResult split(CategorySplitSettings s = {})
    {
        return splitByCategory(grid, dir.path(), s, [this](int g) { gauges.push_back(g); });
    }
    // Skips the three bytes of the UTF-8 byte-order mark that the default settings write, as the
    // raw bytes checked in the first test show.
    QString text(const QString& name) { return QString::fromUtf8(dir.readFile(name).mid(3)); }
};

TEST_F(CategorySplit, OneFilePerCategoryWithTheHeader)
{
    rows({{u"Рубрика"_qs, u"Имя"_qs},
          {u"Обувь"_qs, u"a"_qs},
          {u"Сумки/Кожа"_qs, u"b"_qs},
          {u"обувь"_qs, u"c\nd"_qs},
          {u""_qs, u""_qs},
          {u"ОБУВЬ "_qs, u"e"_qs},
          {u""_qs, u"f"_qs},
          {u"Сумки/Кожа"_qs, u""_qs}});
    // Categories match without regard to letter case or a trailing blank, and each file is named
    // from the first cell that opened it. rowsWritten is 6: a, b, "c\nd", e, f and the last
    // "Сумки/Кожа" row; the fully empty row is not counted.
    const CategorySplitResult r = split();
    const QString d = dir.path();
    EXPECT_EQ(r.files, (QStringList{d + u"Обувь_1.csv"_qs, d + u"СумкиКожа_1.csv"_qs, d + u"Unassigned_1.csv"_qs}));
    EXPECT_EQ(r.rowsWritten, 6);
    EXPECT_EQ(dir.readFile(u"Обувь_1.csv"_qs),
              u"\uFEFF\"Рубрика\";\"Имя\"\r\n\"Обувь\";\"a\"\r\n\"обувь\";\"c\r\nd\"\r\n\"ОБУВЬ \";\"e\"\r\n"_qs.toUtf8());
    EXPECT_EQ(text(u"СумкиКожа_1.csv"_qs), u"\"Рубрика\";\"Имя\"\r\n\"Сумки/Кожа\";\"b\"\r\n\"Сумки/Кожа\"\r\n"_qs);
    // The empty row opened "Unassigned" first; the row with an empty category filled it.
    EXPECT_EQ(text(u"Unassigned_1.csv"_qs), u"\"Рубрика\";\"Имя\"\r\n\"\";\"f\"\r\n"_qs);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(CategorySplit, PartsOfAtMostMaxRowsSkipExistingNames)
{
    // Five "X" rows with maxRows 2 give parts of 2, 2 and 1 rows; the number 1 is taken by the
    // file written beforehand, so the parts are numbered from 2.
    rows({{u"h"_qs}, {u"X"_qs}, {u"X"_qs}, {u"X"_qs}, {u"X"_qs}, {u"X"_qs}, {u""_qs, u""_qs}});
    grid.setCell(2, 7, u""_qs);
    dir.writeFile(u"X_1.csv"_qs, "old");
    CategorySplitSettings s;
    s.maxRows = 2;
    // Encoding 2 with an empty container writes no byte-order mark and no quotes, so the expected
    // bytes can be written out plainly.
    s.saveEncoding = 2;
    s.container.clear();
    const CategorySplitResult r = split(s);
    const QString d = dir.path();
    EXPECT_EQ(r.files, (QStringList{d + u"X_2.csv"_qs, d + u"X_3.csv"_qs, d + u"X_4.csv"_qs}));
    EXPECT_EQ(dir.readFile(u"X_1.csv"_qs), QByteArray("old"));
    EXPECT_EQ(dir.readFile(u"X_4.csv"_qs), QByteArray("h\r\nX\r\n"));
    EXPECT_EQ(dir.readFile(u"X_2.csv"_qs), QByteArray("h\r\nX\r\nX\r\n"));
}

// Parts of one category opened by cells in other letter case, and files already in the folder, never
// give two names that differ only in letter case: such files would overwrite one another on a disk or a
// server that ignores case. The numbers go on past every name taken in any case.
TEST_F(CategorySplit, NamesNeverDifferOnlyInLetterCase)
{
    rows({{u"h"_qs}, {u"Обувь"_qs}, {u"обувь"_qs}, {u"ОБУВЬ "_qs}, {u"Обувь"_qs}, {u"обувь"_qs}, {u"ОБУВЬ"_qs}});
    dir.writeFile(u"ОБУВЬ_2.CSV"_qs, "old");
    CategorySplitSettings s;
    s.maxRows = 1;
    // With one row per file the six rows take the numbers 1 and 3 to 7, skipping 2, which is held
    // by ОБУВЬ_2.CSV even though its extension is in capitals.
    split(s);
    QStringList listing = QDir(dir.path()).entryList(QDir::Files);
    // Sorting makes the comparison independent of the order in which the folder is listed.
    listing.sort();
    EXPECT_EQ(listing, (QStringList{u"ОБУВЬ_2.CSV"_qs, u"ОБУВЬ_4.csv"_qs, u"ОБУВЬ_7.csv"_qs, u"Обувь_1.csv"_qs,
                                    u"Обувь_5.csv"_qs, u"обувь_3.csv"_qs, u"обувь_6.csv"_qs}));
    EXPECT_EQ(dir.readFile(u"ОБУВЬ_2.CSV"_qs), QByteArray("old"));
    EXPECT_EQ(text(u"обувь_3.csv"_qs), u"\"h\"\r\n\"обувь\"\r\n"_qs);
}

// A file the full disk refused is reported with the reason and neither listed nor counted; the others
// are written.
TEST_F(CategorySplit, FullDiskNamesTheFileAndTheReason)
{
    rows({{u"h"_qs}, {u"A"_qs, u"x"_qs}, {u"B"_qs, QString(20000, u'y')}, {u"A"_qs, u"z"_qs}});
    const QString d = dir.path();
    // The limit of 4096 bytes admits A_1.csv but not B_1.csv, whose one cell holds 20000
    // characters. The checks return a code from inside the lambda rather than using EXPECT there,
    // and the test compares that code with 0 afterwards.
    const int code = runWithFileSizeLimit(4096, [&] {
        const CategorySplitResult r = split();
        if (r.files != QStringList{d + u"A_1.csv"_qs} || r.rowsWritten != 2)
            return 1;
        if (host.messages != QStringList{u"Ошибка сохранения файла "_qs + d + u"B_1.csv (файл слишком большой)"_qs})
            return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QFile::exists(d + u"A_1.csv"_qs));
    EXPECT_FALSE(QFile::exists(d + u"B_1.csv"_qs));
}

TEST_F(CategorySplit, ACategoryWithoutRowsWritesNoFile)
{
    // The empty row opens "Unassigned", which then receives nothing.
    rows({{u"h"_qs}, {u"A"_qs}, {}, {u"A"_qs}});
    const CategorySplitResult r = split();
    EXPECT_EQ(r.files, QStringList{dir.path() + u"A_1.csv"_qs});
    EXPECT_FALSE(QFile::exists(dir.path() + u"Unassigned_1.csv"_qs));
}

TEST_F(CategorySplit, HeaderRowsBeyondTheTableWriteNothing)
{
    rows({{u"a"_qs}, {u"b"_qs}});
    CategorySplitSettings s;
    s.headerRows = 2;
    const CategorySplitResult r = split(s);
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_EQ(r.rowsWritten, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList({u"*.csv"_qs}).isEmpty());
}

TEST_F(CategorySplit, ThousandthFileAsksOnce)
{
    // Rows 1 to 1099 each hold a category of their own and row 1100 stays empty; with headerRows 0
    // every filled row is data.
    StringGrid big(2, 1100);
    for (int r = 1; r < 1100; ++r)
        big.setCell(1, r, QStringLiteral("c%1").arg(r));
    // The host answers No to the one question asked at the thousandth file, so the run stops after
    // 1000 files of one row each.
    host.answers = {Host::Answer::No};
    CategorySplitSettings s;
    s.headerRows = 0;
    const CategorySplitResult r = splitByCategory(big, dir.path(), s, [](int) {});
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(r.files.size(), 1000);
    EXPECT_EQ(r.rowsWritten, 1000);
}

TEST_F(CategorySplit, EmptyColumnsAreRemovedFromTheFiles)
{
    rows({{u"Рубрика"_qs, u"Пусто"_qs, u"Имя"_qs, u""_qs, u"Цена"_qs},
          {u"A"_qs, u""_qs, u"x"_qs, u""_qs, u""_qs},
          {u"A"_qs, u""_qs, u""_qs, u""_qs, u"5"_qs},
          {u"B"_qs, u"q"_qs}});
    CategorySplitSettings s;
    s.removeEmptyColumns = true;
    s.saveEncoding = 2;
    split(s);
    // Empty columns are judged file by file and header cells do not count: for A the columns Пусто
    // and the unnamed one go, for B Имя and Цена go. Trailing empty cells of a row are not
    // written.
    EXPECT_EQ(dir.readFile(u"A_1.csv"_qs), encodeAnsi(u"\"Рубрика\";\"Имя\";\"Цена\"\r\n\"A\";\"x\"\r\n\"A\";;\"5\"\r\n"_qs));
    EXPECT_EQ(dir.readFile(u"B_1.csv"_qs), encodeAnsi(u"\"Рубрика\";\"Пусто\"\r\n\"B\";\"q\"\r\n"_qs));
}

// Empty sheet rows before the first filled header row give the files no line, so the removal of empty
// columns takes as header lines only those the file holds: a column filled only in the first data row
// stays, and a column with nothing but its header still goes.
TEST_F(CategorySplit, EmptyHeaderRowsLeaveTheFirstDataRowData)
{
    const struct {
        const char* name;
        Rows sheet;
        int headerRows;
        QString file;
        QString text;
    } cases[] = {
        {"one empty row above the header",
         {{}, {u"Cat"_qs, u"Name"_qs, u"Extra"_qs}, {u"A"_qs, u"n1"_qs, u"only-in-first-row"_qs}, {u"A"_qs, u"n2"_qs}},
         2, u"A_1.csv"_qs,
         u"\"Cat\";\"Name\";\"Extra\"\r\n\"A\";\"n1\";\"only-in-first-row\"\r\n\"A\";\"n2\"\r\n"_qs},
        {"two empty rows above the header, a header-only column",
         {{}, {}, {u"Cat"_qs, u"Gone"_qs, u"Extra"_qs}, {u"B"_qs, u""_qs, u"first"_qs}, {u"B"_qs}},
         3, u"B_1.csv"_qs, u"\"Cat\";\"Extra\"\r\n\"B\";\"first\"\r\n\"B\"\r\n"_qs},
        {"an empty row below the header is a header line",
         {{}, {u"Cat"_qs, u"Name"_qs, u"Extra"_qs}, {}, {u"C"_qs, u"n1"_qs, u"first"_qs}, {u"C"_qs, u"n2"_qs}},
         3, u"C_1.csv"_qs,
         u"\"Cat\";\"Name\";\"Extra\"\r\n\r\n\"C\";\"n1\";\"first\"\r\n\"C\";\"n2\"\r\n"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case, since rows() leaves cells from the previous sheet in place.
        grid = StringGrid(6, 12);
        rows(c.sheet);
        CategorySplitSettings s;
        s.headerRows = c.headerRows;
        s.removeEmptyColumns = true;
        const CategorySplitResult r = split(s);
        EXPECT_EQ(r.files, QStringList{dir.path() + c.file});
        EXPECT_EQ(text(c.file), c.text);
    }
}

TEST(RemoveEmptyColumns, ColumnsCloseUpInTheirOrder)
{
    StringMatrix m = matrixOf({{u"h1"_qs, u"h2"_qs, u"h3"_qs, u"h4"_qs, u"h5"_qs},
                               {u""_qs, u"a"_qs, u""_qs, u""_qs, u"b"_qs},
                               {u""_qs, u""_qs, u""_qs, u"c"_qs},
                               {u""_qs}});
    // The 1 is the number of header rows. h1 and h3 have nothing below their header, so they go;
    // the remaining columns keep their order, and a short row stays short.
    removeEmptyColumns(m, 1);
    EXPECT_EQ(rowsOf(m), (Rows{{u"h2"_qs, u"h4"_qs, u"h5"_qs}, {u"a"_qs, u""_qs, u"b"_qs}, {u""_qs, u"c"_qs}}));
}

}  // namespace
