#include "workbook/safe_file.h"

#include "support/file_size_limit.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace korvel;

namespace {

class SafeFile : public ::testing::Test {
protected:
    TempConfig dir;
    const QByteArray old = "the old file, whole\r\n";
    QString target = dir.writeFile(u"t.txt"_qs, old);

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

// A full disk at any step (the first write, a later one, the final flush) fails the save with the
// reason, and the old file stays whole with no temporary file left.
TEST_F(SafeFile, FullDiskKeepsTheOldFile)
{
    for (const qsizetype size : {qsizetype(100), qsizetype(100000), qsizetype(3000000)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'x');
        const int code = runWithFileSizeLimit(50, [&] {
            QString error;
            if (saveFileSafely(target, bytes, &error))
                return 1;
            return error == u"файл слишком большой" ? 0 : 2;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(dir.readFile(u"t.txt"_qs), old);
        EXPECT_EQ(files(), QStringList{u"t.txt"_qs});
    }
    // Piece by piece: every later write fails too, and the commit refuses.
    const int code = runWithFileSizeLimit(100000, [&] {
        SafeFileWriter writer(target);
        if (!writer.open() || !writer.write(QByteArray(80000, 'a')))
            return 1;
        if (writer.write(QByteArray(80000, 'b')))
            return 4;
        if (writer.write("c") || writer.commit())
            return 2;
        return writer.errorString() == u"файл слишком большой" ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), old);
    EXPECT_EQ(files(), QStringList{u"t.txt"_qs});
}

// A big file is handed to the disk every few megabytes while it is written: small pieces that the file
// buffers come out whole, and a full disk met at such a step fails the write there.
TEST_F(SafeFile, BigFileWrittenInSmallPieces)
{
    const QByteArray piece = QByteArray(999, 'p') + '\n';
    constexpr int kPieces = 20000;  // 20 MB
    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.open());
    for (int k = 0; k < kPieces; ++k)
        ASSERT_TRUE(writer.write(piece)) << k;
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), piece.repeated(kPieces));

    const int code = runWithFileSizeLimit(12 << 20, [&] {
        SafeFileWriter limited(target);
        if (!limited.open())
            return 1;
        int k = 0;
        while (k < kPieces && limited.write(piece))
            ++k;
        if (k == kPieces || limited.commit())
            return 2;
        return limited.errorString() == u"файл слишком большой" ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), piece.repeated(kPieces));
    EXPECT_EQ(files(), QStringList{u"t.txt"_qs});
}

TEST_F(SafeFile, CancelAndUnwritablePlacesKeepTheOldFile)
{
    {
        SafeFileWriter writer(target);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("new"));
        writer.cancel();
    }
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), old);
    EXPECT_EQ(files(), QStringList{u"t.txt"_qs});

    QString error;
    EXPECT_FALSE(saveFileSafely(target + u"/inside.txt"_qs, "x", &error));
    EXPECT_EQ(error, u"нет папки "_qs + target + u": часть пути — файл, а не папка"_qs);
    EXPECT_FALSE(saveFileSafely(dir.path(), "x", &error));
    EXPECT_EQ(error, u"это папка, а не файл");

    ASSERT_TRUE(saveFileSafely(target, "new", &error));
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), "new");
}

TEST_F(SafeFile, CopyIsWholeOrNothing)
{
    QByteArray big(3 << 20, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const QString source = dir.writeFile(u"big.bin"_qs, big);
    QString error;
    ASSERT_TRUE(copyFileSafely(source, dir.path() + u"copy.bin"_qs, &error)) << error.toStdString();
    EXPECT_EQ(dir.readFile(u"copy.bin"_qs), big);
    EXPECT_EQ(QFile::permissions(dir.path() + u"copy.bin"_qs) & QFile::ReadOther, 0);

    const int code = runWithFileSizeLimit(1 << 20, [&] { return copyFileSafely(source, target) ? 1 : 0; });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), old);
    EXPECT_FALSE(copyFileSafely(u"/dev/zero"_qs, target, &error));
    EXPECT_EQ(dir.readFile(u"t.txt"_qs), old);
}

}  // namespace
