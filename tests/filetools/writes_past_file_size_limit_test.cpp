#include "filetools/csv_tables.h"
#include "images/image_reencoding.h"
#include "net/downloads.h"
#include "net/transfer.h"
#include "workbook/safe_file.h"

#include "support/file_size_limit.h"
#include "support/fixture_server.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

using namespace korvel;

namespace {

const QString kTooLarge = QStringLiteral("файл слишком большой");
constexpr qint64 kLimit = 8 * 1024;

// A write past the process's file-size limit fails as on a full disk, for every writer of the file
// tools' results and of the image download: each says why in the program's words and leaves the file
// that was there whole. The child takes the limit's signal as the program's start-up does.
struct WritesPastFileSizeLimit : ::testing::Test {
    RecordingHost host;
    TempConfig dir;
    FixtureServer server{u"web_server.py"_qs};
};

// A table whose text is larger than the limit.
StringMatrix largeTable()
{
    StringMatrix table;
    for (int r = 0; r < 2000; ++r) {
        table.appendEmptyRow();
        table.setCell(r, 0, u"Шапка зимняя"_qs);
        table.setCell(r, 1, QString::number(r));
    }
    return table;
}

// A small picture that takes far more room than the limit as a bitmap.
QByteArray smallPng()
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

TEST_F(WritesPastFileSizeLimit, EveryWriterSaysWhyAndKeepsTheOldFile)
{
    ASSERT_GT(server.port(), 0);
    const QByteArray table = "old;contents\r\n";
    struct Case {
        const char* name;
        QByteArray old;
        // Writes past the limit over `target`; whether it failed and said why.
        std::function<bool(const QString& target)> write;
    };
    const Case cases[] = {
        {"ResultOfCompareOrMerge", table,
         [this](const QString& target) {
             CsvFileTables t;
             t.t_ResultCSV = largeTable();
             return !t.SaveResultCSV(target, 3, u";"_qs, u"\""_qs)
                    && host.messages == QStringList{saveFailureMessage(target, kTooLarge)};
         }},
        {"BatchRewrite", table,
         [this](const QString& target) {
             CsvFileTables t;
             t.t_MainCSV = largeTable();
             return !t.SaveMainCSV(target, 2, u";"_qs, u"\""_qs)
                    && host.messages == QStringList{saveFailureMessage(target, kTooLarge)};
         }},
        {"ImageDownload", "old picture",
         [this](const QString& target) {
             Transfer transfer;
             QString error;
             return !downloadToFile(transfer, server.http(u"/endless"_qs), target, {}, &error) && error == kTooLarge;
         }},
        {"ImageProcessing", smallPng(),
         [](const QString& target) {
             ImageProcessingSettings settings;
             settings.resize = false;
             QString note;
             ReCompressDownloadedImage(settings, target, u"bmp"_qs, &note);
             return note == saveFailureMessage(target, kTooLarge);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.old.size(), kLimit);
        host.messages.clear();
        const QString name = QLatin1String(c.name);
        const QString target = dir.writeFile(name, c.old);
        const int code = runWithFileSizeLimit(kLimit, [&] { return c.write(target) ? 0 : 1; });
        EXPECT_EQ(code, 0) << "-1: the write past the limit ended the process; 1: the writer did not say why";
        EXPECT_EQ(dir.readFile(name), c.old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}) << "a file was left";
        QFile::remove(target);
    }
}

}  // namespace
