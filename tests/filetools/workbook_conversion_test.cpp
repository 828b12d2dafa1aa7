#include "filetools/workbook_conversion.h"

#include "workbook/encoding.h"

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
    bool stop = false;
};

TEST_F(WorkbookConversion, FirstSheetBesideTheWorkbookUnderAFreeName)
{
    const QString book = dir.path() + u"Prices.XLSX"_qs;
    writeWorkbook(book, "<row r=\"1\">" + cell("A1", u"Имя"_qs) + cell("B1", u" Цена \"руб\" "_qs) + "</row>" +
                            "<row r=\"3\">" + cell("B3", u"5"_qs) + cell("C3", u"  "_qs) + "</row>" +
                            "<row r=\"4\">" + cell("A4", u" "_qs) + "</row>");
    dir.writeFile(u"Prices.csv"_qs, "taken");
    dir.writeFile(u"notes.txt"_qs, "x");
    const QStringList written = convertWorkbooks({u" "_qs + book + u" "_qs, dir.path() + u"notes.txt"_qs,
                                                  dir.path() + u"data.csv"_qs},
                                                 {}, {}, stop);
    ASSERT_EQ(written, QStringList{dir.path() + u"Prices_1.csv"_qs});
    EXPECT_EQ(dir.readFile(u"Prices_1.csv"_qs),
              u"\uFEFF\"Имя\";\"Цена \"\"руб\"\"\"\r\n\r\n\"\";\"5\"\r\n"_qs.toUtf8());
    EXPECT_TRUE(host.messages.isEmpty());

    WorkbookConversionSettings ansi;
    ansi.utf8 = false;
    ansi.container.clear();
    ansi.separator = u"|"_qs;
    EXPECT_EQ(convertWorkbookToCsv(book, ansi, [](int) {}, stop), dir.path() + u"Prices_2.csv"_qs);
    EXPECT_EQ(dir.readFile(u"Prices_2.csv"_qs), encodeAnsi(u"Имя|Цена \"руб\"\r\n\r\n|5\r\n"_qs));
}

TEST_F(WorkbookConversion, FailedOrStoppedWorkbookWritesNothing)
{
    const QString broken = dir.writeFile(u"broken.xlsx"_qs, "not a workbook");
    EXPECT_TRUE(convertWorkbooks({broken}, {}, {}, stop).isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(u"Ошибка открытия XLSX файла ("_qs));

    const QString book = dir.path() + u"big.xlsx"_qs;
    QByteArray rows;
    for (int r = 1; r <= 1000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\">" + cell(("A" + std::to_string(r)).c_str(), u"x"_qs) + "</row>";
    writeWorkbook(book, rows);
    bool stopFlag = false;
    EXPECT_TRUE(convertWorkbookToCsv(book, {}, [&](int) { stopFlag = true; }, stopFlag).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + u"big.csv"_qs));
    EXPECT_TRUE(convertWorkbooks({}, {}, {}, stop).isEmpty());
    EXPECT_EQ(host.messages.last(), u"Добавьте хотя бы один файл для конвертации!"_qs);
}

}  // namespace
