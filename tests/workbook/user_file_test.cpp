#include "workbook/csv_reader.h"
#include "workbook/error_texts.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/user_file.h"
#include "workbook/workbook_import.h"

#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

using namespace korvel;

namespace {

const QString kNotRegular = QStringLiteral("это не обычный файл (канал или устройство)");

struct SpecialPath {
    const char* what;
    QString path;
    QString problem;
};

class UserFiles : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    QString fifo = dir.path() + u"pipe.csv"_qs;

    void SetUp() override
    {
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QDir(dir.path()).mkdir(u"folder.csv"_qs);
    }

    // A FIFO without a writer (open() would wait for one for good), a device that never ends, a
    // folder and a name that is not there.
    QList<SpecialPath> specials() const
    {
        return {
            {"fifo", fifo, kNotRegular},
            {"endless device", u"/dev/zero"_qs, kNotRegular},
            {"folder", dir.path() + u"folder.csv"_qs, u"это папка, а не файл"_qs},
            {"missing", dir.path() + u"missing.csv"_qs, u"файл не найден"_qs},
        };
    }

    // Runs `reader` in a child that is killed when it blocks; its code 0 means it behaved.
    static int refusesInTime(const std::function<bool()>& reader)
    {
        return runInChild([&] { return reader() ? 0 : 1; }, 10);
    }
};

// Every reader of a user-named path returns at once with a clear message, opening nothing it cannot
// read whole.
TEST_F(UserFiles, EveryReaderRefusesSpecialFilesWithoutBlocking)
{
    for (const SpecialPath& s : specials()) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(regularFileProblem(s.path), s.problem);
        EXPECT_EQ(refusesInTime([&] {
                      QString error;
                      return !readUserFile(s.path, error) && error == s.problem;
                  }),
                  0);
        // The open command, the command line and a project's file list all load through here.
        EXPECT_EQ(refusesInTime([&] {
                      Sheets model;
                      const int index = model.CreateBlankSheet();
                      host.messages.clear();
                      const bool loaded = LoadCSVFileToStringGrid(s.path, 3, u";"_qs, u"\""_qs, *model.grid(index));
                      const QString told = u"Ошибка открытия файла "_qs + s.path + u" ("_qs + s.problem + u")!"_qs;
                      // A missing file is tried in the other encoding too, a special one is not.
                      const qsizetype messages = s.problem == u"файл не найден" ? 3 : 1;
                      return !loaded && model.data(index).FileName.isEmpty() && host.messages.size() == messages
                             && host.messages.last() == told;
                  }),
                  0);
        EXPECT_EQ(refusesInTime([&] {
                      QString text, error;
                      LoadFileToStr(s.path, 3, text, error);
                      return text.isEmpty() && error == s.problem && !TryReadUTF8(s.path);
                  }),
                  0);
        EXPECT_EQ(refusesInTime([&] {
                      StringGrid grid;
                      host.messages.clear();
                      const bool read = Xls_To_StringGrid(grid, s.path);
                      return !read && host.messages == QStringList{u"Ошибка открытия XLSX файла ("_qs + s.problem + u")!"_qs};
                  }),
                  0);
    }
}

// A file over the bound is refused at the open; one that grows past it while it is read stops there.
TEST_F(UserFiles, ReadsAreBounded)
{
    const QString file = dir.writeFile(u"big.csv"_qs, QByteArray(100, 'a'));
    QString error;
    EXPECT_EQ(readUserFile(file, error, 100), QByteArray(100, 'a'));
    EXPECT_FALSE(readUserFile(file, error, 99));
    EXPECT_EQ(error, outOfMemoryText());

    UserFileReader reader(file, 150);
    ASSERT_TRUE(reader.open());
    QFile grow(file);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(QByteArray(100, 'b'));
    grow.close();
    const QByteArray head = reader.readAll();
    EXPECT_LE(head.size(), 150);
    EXPECT_TRUE(reader.failed());
    EXPECT_TRUE(reader.tooLarge());
    EXPECT_EQ(reader.errorString(), outOfMemoryText());

    EXPECT_GE(userFileReadLimit(), qint64(256) << 20);
}

TEST(ErrorTexts, CommonSystemErrorsAreRussian)
{
    EXPECT_EQ(systemErrorText(ENOSPC), u"на диске нет места");
    EXPECT_EQ(systemErrorText(EROFS), u"файловая система только для чтения");
    EXPECT_EQ(russianErrorText(qt_error_string(EACCES)), u"доступ запрещён");
    EXPECT_EQ(russianErrorText(qt_error_string(ENOENT)), u"файл не найден");
    EXPECT_EQ(russianErrorText(u"Invalid UTF-8 byte sequence"_qs), invalidUtf8Text());
    EXPECT_EQ(russianErrorText(u"something else"_qs), u"something else");
}

}  // namespace
