#include "filetools/big_file_split.h"

#include "filetools/csv_tables.h"
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/user_file.h"

#include "support/file_size_limit.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QDir>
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
}

// Every row of a part, the last part's too, ends with one CR LF: the file's own final line break ends
// its last row and adds no empty record, while an empty row of the file stays a row.
TEST_F(BigFileSplit, EveryRowEndsWithOneLineBreak)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int header;
        int rows;
        QList<QByteArray> parts;
    };
    const Case cases[] = {
        {"final line break", "h;x\r\n1;a\r\n2;b\r\n3;c\r\n", 1, 2, {"h;x\r\n1;a\r\n2;b\r\n", "h;x\r\n3;c\r\n"}},
        {"no final line break", "h;x\r\n1;a\r\n2;b\r\n3;c", 1, 2, {"h;x\r\n1;a\r\n2;b\r\n", "h;x\r\n3;c\r\n"}},
        {"final CR alone", "h;x\r\n1;a\r\n2;b\r\n3;c\r", 1, 2, {"h;x\r\n1;a\r\n2;b\r\n", "h;x\r\n3;c\r\n"}},
        {"no header", "r1\r\nr2\r\nr3\r\n", 0, 2, {"r1\r\nr2\r\n", "r3\r\n"}},
        {"exact multiple with final line break", "h\r\nr1\r\nr2\r\nr3\r\nr4\r\n", 1, 2,
         {"h\r\nr1\r\nr2\r\n", "h\r\nr3\r\nr4\r\n"}},
        {"exact multiple without", "h\r\nr1\r\nr2\r\nr3\r\nr4", 1, 2, {"h\r\nr1\r\nr2\r\n", "h\r\nr3\r\nr4\r\n"}},
        {"empty rows of the file stay", "h\r\nr1\r\n\r\nr3\r\n\r\nr5\r\n\r\n", 1, 4,
         {"h\r\nr1\r\n\r\nr3\r\n\r\n", "h\r\nr5\r\n\r\n"}},
        {"quoted line break in the last row", "h\r\nr1;\"a\r\nb\"\r\n", 1, 5, {"h\r\nr1;\"a\r\nb\"\r\n"}},
        {"header rows only", "h1\r\nh2\r\n", 2, 2, {}},
        {"header rows only, no final line break", "h1\r\nh2", 2, 2, {"h1\r\nh2\r\n"}},
        {"more header rows than the file has", " h1\r\nh2\r\n", 5, 2, {" h1\r\nh2\r\n"}},
    };
    for (const Case& c : cases) {
        for (const QString& old : QDir(dir.path()).entryList({u"*_Crafted_*"_qs}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dir.path() + old));
        const QStringList names = split(c.bytes, c.header, c.rows);
        QList<QByteArray> parts;
        for (const QString& name : names)
            parts << dir.readFile(name);
        EXPECT_EQ(parts, c.parts) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList({u"*_Crafted_*"_qs}, QDir::Files).size(), c.parts.size()) << c.name;
    }
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

TEST_F(BigFileSplit, QuotedLineBreaksAndLoneLineFeeds)
{
    // Rows end at LF too; a quoted cell keeps its line break and a doubled quote does not close it.
    split("h\nr1;\"a\nb \"\"x\"\" c\r\nd\"\nr2\rr3\n", 1, 1);
    EXPECT_EQ(part(1), QByteArray("h\r\nr1;\"a\r\nb \"\"x\"\" c\r\nd\"\r\n"));
    EXPECT_EQ(part(2), QByteArray("h\r\nr2\r\n"));
    EXPECT_EQ(part(3), QByteArray("h\r\nr3\r\n"));
}

TEST_F(BigFileSplit, EncodingsAndByteOrderMarks)
{
    split(encodeUtf8(u"Имя\r\nСтол"_qs, true), 1, 5, true, false);
    EXPECT_EQ(part(1), encodeAnsi(u"Имя\r\nСтол\r\n"_qs));
    split(encodeAnsi(u"Имя\r\nСтол"_qs), 1, 5, true, true);
    EXPECT_EQ(part(1), encodeUtf8(u"Имя\r\nСтол\r\n"_qs, true));
    // A UTF-8 byte-order mark is never part of the header, whichever encoding the source is read in: it
    // tells that the file is UTF-8 when its start reads as such.
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct {
        QByteArray source;
        bool readUtf8;
    } marked[] = {{mark + encodeUtf8(u"Имя\r\nСтол"_qs, false), false},
                  {mark + encodeAnsi(u"Имя\r\nСтол"_qs), true},
                  {mark + encodeAnsi(u"Имя\r\nСтол"_qs), false}};
    for (const auto& c : marked) {
        split(c.source, 1, 5, c.readUtf8, false);
        EXPECT_EQ(part(1), encodeAnsi(u"Имя\r\nСтол\r\n"_qs)) << c.source.toHex().toStdString();
    }
}

// A stop is seen as soon as the part in progress is written, not only after the block; each part is
// handed out as it is written.
TEST_F(BigFileSplit, StopAfterAPartEndsTheRunThere)
{
    QByteArray bytes = "h\r\n";
    for (int r = 1; r <= 5000; ++r)
        bytes += "row " + QByteArray::number(r) + "\r\n";
    BigFileSplitSettings s;
    s.fileName = dir.writeFile(u"goods.csv"_qs, bytes);
    s.rowsPerPart = 1000;
    QStringList listed;
    const BigFileSplitResult r = splitBigFile(
        s, [](int, int) {}, stop,
        [&](const QString& part) {
            listed << part;
            EXPECT_TRUE(QFile::exists(part));
            stop = true;
        });
    EXPECT_EQ(r.parts, QStringList{dir.path() + u"goods_Crafted_1.csv"_qs});
    EXPECT_EQ(listed, r.parts);
    EXPECT_FALSE(QFile::exists(dir.path() + u"goods_Crafted_2.csv"_qs));
    EXPECT_TRUE(host.messages.isEmpty());
    stop = false;

    s = {};
    splitBigFile(s, [](int, int) {}, stop);
    s.fileName = dir.path() + u"missing.csv"_qs;
    splitBigFile(s, [](int, int) {}, stop);
    EXPECT_EQ(host.messages, (QStringList{u"Сначала укажите файл для нарезки."_qs,
                                          u"Файла "_qs + dir.path() + u"missing.csv не существует!"_qs}));
}

// A UTF-8 file larger than what the program reads whole is still cut as UTF-8; the whole-file readers
// refuse such a file without trying the other encoding.
TEST_F(BigFileSplit, FilesOverTheReadLimitKeepTheirEncoding)
{
    struct Limit {
        Limit() { setUserFileReadLimitForTests(1024); }
        ~Limit() { setUserFileReadLimitForTests(0); }
    } limit;
    QString text = u"Имя;Цена"_qs;
    for (int r = 1; r <= 200; ++r)
        text += u"\r\nТелевизор "_qs + QString::number(r) + u";100"_qs;
    ASSERT_GT(text.toUtf8().size(), 4096);
    split(text.toUtf8(), 1, 1000, true, true);
    EXPECT_EQ(part(1), encodeUtf8(text + u"\r\n"_qs, true));
    split(text.toUtf8(), 1, 1000, true, false);
    EXPECT_EQ(part(1), encodeAnsi(text + u"\r\n"_qs));

    const QString file = dir.writeFile(u"goods.csv"_qs, text.toUtf8());
    for (const int encoding : {2, 3}) {
        QString read, error;
        LoadFileToStrSL(file, encoding, read, error);
        EXPECT_EQ(error, outOfMemoryText());
        LoadFileToStr(file, encoding, read, error);
        EXPECT_EQ(error, outOfMemoryText());
        EXPECT_TRUE(read.isEmpty());
        StringMatrix table;
        EXPECT_FALSE(loadCsvMatrix(table, file, encoding, u";"_qs, u"\""_qs, nullptr));
        EXPECT_EQ(table.rowCount(), 0);
    }
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

// Onto a full disk: the parts that could not be written are named with the reason, and a file left by
// an earlier run under such a name is said to be none of this run's. Nothing else is touched.
TEST_F(BigFileSplit, FullDiskSaysWhichPartsAreLeftFromAnEarlierRun)
{
    const QByteArray bytes = "h\r\nr1\r\n" + QByteArray(3000, 'x') + "\r\n" + QByteArray(3000, 'y') + "\r\n";
    ASSERT_EQ(split(bytes, 1, 1).size(), 3);
    const QByteArray second = part(2);
    const QByteArray smaller = "h\r\nr0\r\n" + QByteArray(3000, 'z') + "\r\n" + QByteArray(3000, 'w') + "\r\n";
    const QString source = dir.writeFile(u"goods.csv"_qs, smaller);
    const int code = runWithFileSizeLimit(1024, [&] {
        BigFileSplitSettings s;
        s.fileName = source;
        s.rowsPerPart = 1;
        s.writeUtf8 = false;
        const BigFileSplitResult r = splitBigFile(s, [](int, int) {}, stop);
        if (r.parts != QStringList{dir.path() + u"goods_Crafted_1.csv"_qs})
            return 1;
        if (host.messages.size() != 2)
            return 2;
        for (int k = 0; k < 2; ++k) {
            const QString name = dir.path() + QStringLiteral("goods_Crafted_%1.csv").arg(k + 2);
            if (host.messages[k] != u"Ошибка сохранения файла: файл слишком большой ("_qs + name
                                        + u")\r\nФайл с этим именем остался от прежней нарезки и не относится к этой."_qs)
                return 3;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(part(1), QByteArray("h\r\nr0\r\n"));
    EXPECT_EQ(part(2), second);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// A part whose name is a link to the source would replace the file being cut: it is not written, with
// a word; the other parts are.
TEST_F(BigFileSplit, APartNamedLikeALinkToTheSourceIsNotWritten)
{
    const QByteArray bytes = "h\r\nr1\r\nr2\r\n";
    const QString source = dir.writeFile(u"goods.csv"_qs, bytes);
    ASSERT_TRUE(QFile::link(source, dir.path() + u"goods_Crafted_1.csv"_qs));
    BigFileSplitSettings s;
    s.fileName = source;
    s.rowsPerPart = 1;
    s.writeUtf8 = false;
    const BigFileSplitResult r = splitBigFile(s, [](int, int) {}, stop);
    EXPECT_EQ(r.parts, QStringList{dir.path() + u"goods_Crafted_2.csv"_qs});
    EXPECT_EQ(dir.readFile(u"goods.csv"_qs), bytes);
    EXPECT_EQ(part(2), QByteArray("h\r\nr2\r\n"));
    EXPECT_EQ(host.messages, QStringList{u"Ошибка сохранения файла: это имя ведет к нарезаемому файлу ("_qs + dir.path()
                                         + u"goods_Crafted_1.csv)"_qs});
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

// The file is read in blocks of 10,000,000 characters of the encoding it is read in (UTF-16 units, as
// the program counts characters), not bytes; a block does not end among quotes or line breaks, and the
// read that finds the end of the file counts too.
TEST_F(BigFileSplit, BlocksReadAreCountedInCharacters)
{
    constexpr qsizetype kBlock = 10'000'000;
    const QByteArray zhe = u"Ж"_qs.toUtf8();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readUtf8;
        int blocks;
    };
    const Case cases[] = {
        {"one block of two-byte characters behind a BOM", "\xEF\xBB\xBF" + zhe.repeated(kBlock), true, 2},
        {"one character more", zhe.repeated(kBlock) + "x", true, 3},
        {"a CR LF at the block's end stays in it", QByteArray(kBlock - 1, 'x') + "\r\n" + QByteArray(kBlock, 'x'),
         true, 3},
        {"four-byte characters are two units each", u"😀"_qs.toUtf8().repeated(kBlock / 2) + "x", true, 3},
        {"UTF-8 bytes read as ANSI are a character each", zhe.repeated(kBlock), false, 3},
    };
    for (const Case& c : cases) {
        BigFileSplitSettings s;
        s.fileName = dir.writeFile(u"goods.csv"_qs, c.bytes);
        s.readUtf8 = c.readUtf8;
        s.writeUtf8 = c.readUtf8;
        s.headerRows = 0;
        int shown = 0;
        const BigFileSplitResult r = splitBigFile(s, [&](int blocks, int) { shown = blocks; }, stop);
        EXPECT_EQ(r.blocksRead, c.blocks) << c.name;
        EXPECT_EQ(shown, c.blocks) << c.name;
        EXPECT_EQ(r.parts.size(), 1) << c.name;
    }
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
}

TEST(BigFilePartNames, FolderBaseAndExtension)
{
    EXPECT_EQ(bigFilePartName(u"/d/goods.csv"_qs, 2), u"/d/goods_Crafted_2.csv"_qs);
    EXPECT_EQ(bigFilePartName(u"/d/data.2022/goods"_qs, 1), u"/d/data.2022/goods_Crafted_1."_qs);
    EXPECT_EQ(bigFilePartName(u"\\d\\a.b.txt"_qs, 1), u"/d/a.b_Crafted_1.txt"_qs);
}

}  // namespace
