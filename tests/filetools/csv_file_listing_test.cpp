/*
 * Checks how CSV files in a folder are listed, sorted and marked against the shared list of
 * checked files. `SetUp` writes four CSV files with chosen sizes and modification times, plus a
 * text file, a folder named `.csv` and a pipe, which the listing must leave out. The checked list
 * is shared state, so it is cleared before and after every test.
 */
#include "filetools/checked_csv_files.h"
#include "filetools/csv_file_listing.h"

#include "support/printers.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvel;

namespace {

QStringList namesOf(const QList<CsvFileRecord>& records)
{
    QStringList names;
    for (const CsvFileRecord& r : records)
        names << r.name;
    return names;
}

// The file is opened for writing because `setFileTime` needs an open file. Times are set so the
// sorts have ties to break.
void setTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

class Listing : public ::testing::Test {
protected:
    TempConfig dir;
    const QDateTime base = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0));

    // `b.csv` (1001 bytes) and `a.CSV` (1 byte) share a time. `B.csv` (1000 bytes) is a minute
    // later and the empty `c.csv` a minute earlier.
    void SetUp() override
    {
        t_CheckedCSVFilesList().clear();
        setTime(dir.writeFile(u"b.csv"_qs, QByteArray(1001, 'x')), base);
        setTime(dir.writeFile(u"B.csv"_qs, QByteArray(1000, 'x')), base.addSecs(60));
        setTime(dir.writeFile(u"a.CSV"_qs, QByteArray(1, 'x')), base);
        setTime(dir.writeFile(u"c.csv"_qs, QByteArray()), base.addSecs(-60));
        dir.writeFile(u"notes.txt"_qs, "x");
        QDir(dir.path()).mkdir(u"folder.csv"_qs);
        ::mkfifo(QFile::encodeName(dir.path() + u"pipe.csv"_qs).constData(), 0600);
    }
    void TearDown() override { t_CheckedCSVFilesList().clear(); }
};

TEST_F(Listing, RegularCsvFilesWithSizesInThousands)
{
    const QList<CsvFileRecord> records = listCsvFiles(dir.path(), 1);
    // The extension matches in any case. Names compare by code point, so `B.csv` comes before
    // `a.CSV`.
    EXPECT_EQ(namesOf(records), (QStringList{u"B.csv"_qs, u"a.CSV"_qs, u"b.csv"_qs, u"c.csv"_qs}));
    QList<int> sizes;
    for (const CsvFileRecord& r : records)
        sizes << r.sizeKb;
    // Sizes are in thousands of bytes, rounded up: 1001 gives 2, 1000 and 1 give 1, and 0 gives 0.
    EXPECT_EQ(sizes, (QList<int>{1, 1, 2, 0}));
    EXPECT_EQ(records[2].fullPath, dir.path() + u"b.csv"_qs);
    EXPECT_TRUE(listCsvFiles(dir.path() + u"missing"_qs, 1).isEmpty());
}

TEST_F(Listing, SortsBreakTiesByName)
{
    const struct {
        int type;
        QStringList names;
    } cases[] = {
        {2, {u"c.csv"_qs, u"b.csv"_qs, u"a.CSV"_qs, u"B.csv"_qs}},
        {3, {u"B.csv"_qs, u"a.CSV"_qs, u"b.csv"_qs, u"c.csv"_qs}},
        {4, {u"c.csv"_qs, u"a.CSV"_qs, u"b.csv"_qs, u"B.csv"_qs}},
        {5, {u"b.csv"_qs, u"B.csv"_qs, u"a.CSV"_qs, u"c.csv"_qs}},
        {6, {u"c.csv"_qs, u"a.CSV"_qs, u"B.csv"_qs, u"b.csv"_qs}},
        {9, {u"B.csv"_qs, u"a.CSV"_qs, u"b.csv"_qs, u"c.csv"_qs}},
    };
    // In each order, files equal in the sorted value follow one another by name.
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(listCsvFiles(dir.path(), c.type)), c.names) << "sort type " << c.type;
}

TEST_F(Listing, MarksComparePathsExactly)
{
    // Paths are trimmed and normalised, so this and the next call name the same file and it is
    // kept once. A blank path is not added.
    ADDItemToCheckedCSVFilesList(u"  "_qs + dir.path() + u"/b.csv "_qs);
    ADDItemToCheckedCSVFilesList(dir.path() + u"b.csv"_qs);
    ADDItemToCheckedCSVFilesList(u" "_qs);
    EXPECT_EQ(t_CheckedCSVFilesList().items(), QStringList{dir.path() + u"b.csv"_qs});
    const QList<CsvFileRecord> records = listCsvFiles(dir.path(), 1);
    EXPECT_FALSE(records[0].marked);  // B.csv
    EXPECT_TRUE(records[2].marked);   // b.csv
    // Removal matches case exactly, so `B.csv` does not remove `b.csv`.
    RemoveItemFromCheckedCSVFilesList(dir.path() + u"B.csv"_qs);
    EXPECT_EQ(t_CheckedCSVFilesList().items().size(), 1);
    RemoveItemFromCheckedCSVFilesList(dir.path() + u"b.csv"_qs);
    EXPECT_TRUE(t_CheckedCSVFilesList().items().isEmpty());

    // Loading from text replaces the list. It trims lines, skips blank ones, drops duplicates and
    // keeps the paths sorted.
    LoadCSVFilesListFromStr(u"/z/b.csv\r\n\r\n  /a/B.csv \r\n/z/b.csv"_qs);
    EXPECT_EQ(t_CheckedCSVFilesList().items(), (QStringList{u"/a/B.csv"_qs, u"/z/b.csv"_qs}));
}

}  // namespace
