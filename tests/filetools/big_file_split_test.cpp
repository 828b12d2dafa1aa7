#include "filetools/big_file_split.h"

#include "workbook/encoding.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace korvel;

namespace {

struct BigFileSplit : ::testing::Test {
    RecordingHost host;
    TempConfig dir;
    bool stop = false;
    int progressCalls = 0;

    QStringList split(const QByteArray& bytes, int header, int rows, bool readUtf8 = true, bool writeUtf8 = false)
    {
        BigFileSplitSettings s;
        s.fileName = dir.writeFile(u"goods.csv"_qs, bytes);
        s.headerRows = header;
        s.rowsPerPart = rows;
        s.readUtf8 = readUtf8;
        s.writeUtf8 = writeUtf8;
        QStringList names;
        for (const QString& part : splitBigFile(s, [this](int, int) { ++progressCalls; }, stop).parts)
            names << part.mid(dir.path().size());
        return names;
    }
    QByteArray part(int k) { return dir.readFile(QStringLiteral("goods_Crafted_%1.csv").arg(k)); }
};

TEST_F(BigFileSplit, PartsOfRRowsBehindTheHeader)
{
    EXPECT_EQ(split("h1;h2 \r\nr1\r\nr2\r\nr3\r\nr4\r\nr5", 1, 2),
              (QStringList{u"goods_Crafted_1.csv"_qs, u"goods_Crafted_2.csv"_qs, u"goods_Crafted_3.csv"_qs}));
    EXPECT_EQ(part(1), QByteArray("h1;h2\r\nr1\r\nr2\r\n"));
    EXPECT_EQ(part(2), QByteArray("h1;h2\r\nr3\r\nr4\r\n"));
    EXPECT_EQ(part(3), QByteArray("h1;h2\r\nr5\r\n"));
    EXPECT_GT(progressCalls, 0);
    // A final line break stays in the last part, which then ends with an empty line.
    split("h\r\nr1\r\nr2\r\nr3\r\n", 1, 2);
    EXPECT_EQ(part(2), QByteArray("h\r\nr3\r\n\r\n"));
}

TEST_F(BigFileSplit, ExactMultiplesGiveNoEmptyLastPart)
{
    EXPECT_EQ(split("h\r\nr1\r\nr2\r\nr3\r\nr4", 1, 2).size(), 2);
    EXPECT_EQ(split("h\r\nr1\r\nr2\r\nr3\r\nr4\r\n", 1, 2).size(), 2);
    EXPECT_EQ(part(2), QByteArray("h\r\nr3\r\nr4\r\n"));
}

TEST_F(BigFileSplit, QuotedLineBreaksAndLoneLineFeeds)
{
    // Rows end at LF too; a quoted cell keeps its line break and a doubled quote does not close it.
    split("h\nr1;\"a\nb \"\"x\"\" c\r\nd\"\nr2\rr3\n", 1, 1);
    EXPECT_EQ(part(1), QByteArray("h\r\nr1;\"a\r\nb \"\"x\"\" c\r\nd\"\r\n"));
    EXPECT_EQ(part(2), QByteArray("h\r\nr2\r\n"));
    EXPECT_EQ(part(3), QByteArray("h\r\nr3\r\n"));
}

TEST_F(BigFileSplit, HeaderRowsZeroOrBeyondTheFile)
{
    split("r1\r\nr2\r\nr3", 0, 2);
    EXPECT_EQ(part(1), QByteArray("r1\r\nr2\r\n"));
    EXPECT_EQ(part(2), QByteArray("r3\r\n"));
    EXPECT_EQ(split(" h1\r\nh2\r\n", 5, 2), QStringList{u"goods_Crafted_1.csv"_qs});
    EXPECT_EQ(part(1), QByteArray(" h1\r\nh2\r\n\r\n"));
}

TEST_F(BigFileSplit, EncodingsAndByteOrderMarks)
{
    split(encodeUtf8(u"Имя\r\nСтол"_qs, true), 1, 5, true, false);
    EXPECT_EQ(part(1), encodeAnsi(u"Имя\r\nСтол\r\n"_qs));
    split(encodeAnsi(u"Имя\r\nСтол"_qs), 1, 5, true, true);
    EXPECT_EQ(part(1), encodeUtf8(u"Имя\r\nСтол\r\n"_qs, true));
}

TEST_F(BigFileSplit, StopKeepsWrittenPartsAndMessages)
{
    stop = true;
    EXPECT_EQ(split("h\r\nr1\r\nr2\r\nr3", 1, 1).size(), 2);
    EXPECT_FALSE(QFile::exists(dir.path() + u"goods_Crafted_3.csv"_qs));
    stop = false;

    BigFileSplitSettings s;
    splitBigFile(s, [](int, int) {}, stop);
    s.fileName = dir.path() + u"missing.csv"_qs;
    splitBigFile(s, [](int, int) {}, stop);
    EXPECT_EQ(host.messages, (QStringList{u"Сначала укажите файл для нарезки."_qs,
                                          u"Файла "_qs + dir.path() + u"missing.csv не существует!"_qs}));
}

TEST_F(BigFileSplit, RunawayQuoteEndsTheRun)
{
    QByteArray bytes = "h\r\nr1\r\n\"";
    bytes += QByteArray(kMaxQuotedRunBytes + 10, 'x');
    EXPECT_EQ(split(bytes, 1, 1), QStringList{u"goods_Crafted_1.csv"_qs});
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(u"кавычка"_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"goods_Crafted_2.csv"_qs));
}

TEST_F(BigFileSplit, HeaderWithoutLineBreaksIsCapped)
{
    EXPECT_TRUE(split(QByteArray(kMaxQuotedRunBytes + 10, 'x'), 1, 1).isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(u"шапка"_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"goods_Crafted_1.csv"_qs));
}

TEST(BigFilePartNames, FolderBaseAndExtension)
{
    EXPECT_EQ(bigFilePartName(u"/d/goods.csv"_qs, 2), u"/d/goods_Crafted_2.csv"_qs);
    EXPECT_EQ(bigFilePartName(u"/d/data.2022/goods"_qs, 1), u"/d/data.2022/goods_Crafted_1."_qs);
    EXPECT_EQ(bigFilePartName(u"\\d\\a.b.txt"_qs, 1), u"/d/a.b_Crafted_1.txt"_qs);
}

}  // namespace
