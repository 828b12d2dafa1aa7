/*
 * Tests the compound-file reader and the XLS worksheet import. Compound files built byte by byte
 * check mini-stream chains, case-insensitive stream lookup and that looping or broken tables end
 * in std::nullopt. BIFF5 and BIFF8 streams from XlsStreamWriter, wrapped by
 * workbooks::compoundFile, go through readWorkbookTable, Xls_To_StringGrid and readBiffWorksheet.
 * everyKindOfCell builds one sheet and kEveryKindOfCell holds the text rows several tests expect
 * from it. The last test flips bits in, and cuts, a valid file and requires each read to succeed
 * or give a reason.
 */
#include "workbook/biff_reader.h"
#include "workbook/compound_file.h"
#include "workbook/grid_primitives.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_reader.h"

#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/workbook_writers.h"
#include "workbook/workbook_values.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <cstring>

using namespace korvel;
using workbooks::put16;
using workbooks::put32;

namespace {

// A directory entry of a compound file.
QByteArray entry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // Builds a 128-byte entry: 64 bytes of UTF-16 name, then length, type, sibling and child
    // links, start sector and size, so four entries fill a 512-byte sector.
    QByteArray e;
    for (QChar c : name)
        put16(e, c.unicode());
    e.append(64 - e.size(), '\0');
    // The length counts the terminator in bytes: "Workbook" gives (8 + 1) * 2 = 18; an empty name
    // gives 0.
    put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    e.append(char(type));
    e.append('\x01');
    put32(e, 0xFFFFFFFF);
    put32(e, 0xFFFFFFFF);
    put32(e, child);
    e.append(16 + 4 + 8 + 8, '\0');
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

// A compound file header with one FAT sector (sector 0) and the directory in sector 1.
QByteArray compoundHeader(quint32 firstMiniFat, quint32 miniFatSectors)
{
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(6, '\0');
    put32(header, 0);           // directory sectors (version 3)
    put32(header, 1);           // FAT sectors
    put32(header, 1);           // first directory sector
    put32(header, 0);
    put32(header, 0x1000);      // mini stream cutoff
    put32(header, firstMiniFat);
    put32(header, miniFatSectors);
    put32(header, 0xFFFFFFFE);  // no DIFAT sectors
    put32(header, 0);
    put32(header, 0);  // the FAT is sector 0
    // The fields above take 80 bytes; the rest of the 512-byte sector is filled with 0xFFFFFFFF
    // entries.
    while (header.size() < 512)
        put32(header, 0xFFFFFFFF);
    return header;
}

QByteArray paddedSector(QByteArray b, char fill)
{
    // Rounds up to whole 512-byte sectors: 16 bytes get 496 bytes of fill, while 512 bytes, or an
    // empty array, get none.
    b.append(512 - b.size() % 512 == 512 ? 0 : 512 - b.size() % 512, fill);
    return b;
}

TEST(CompoundFile, SmallStreamsLiveInTheMiniStream)
{
    // Sector 2 the mini FAT, sector 3 the root entry's mini stream; the 100-byte stream takes mini
    // sectors 1 and 3 (a chain out of order).
    QByteArray payload;
    for (int i = 0; i < 100; ++i)
        payload.append(char('a' + i % 26));
    QByteArray fat;
    for (quint32 v : {0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFEu})
        put32(fat, v);
    QByteArray miniFat;
    for (quint32 v : {0xFFFFFFFEu, 3u, 0xFFFFFFFEu, 0xFFFFFFFEu})
        put32(miniFat, v);
    // Mini sectors are 64 bytes, so offset 64 is mini sector 1 and offset 192 is mini sector 3,
    // matching the mini FAT chain 1 -> 3; the 100 bytes split into 64 and 36.
    QByteArray mini(512, '-');
    mini.replace(64, 64, payload.left(64));
    mini.replace(192, 36, payload.mid(64));
    // The root's child 1 is the Workbook entry; Workbook starts at mini sector 1, and its 100
    // bytes are below the 0x1000 cutoff written by compoundHeader.
    const QByteArray dir = entry(u"Root Entry"_qs, 5, 1, 3, 512) + entry(u"Workbook"_qs, 2, 0xFFFFFFFF, 1, 100);
    const QByteArray file = compoundHeader(2, 1) + paddedSector(fat, '\xFF') + paddedSector(dir, '\0')
                            + paddedSector(miniFat, '\xFF') + mini;
    // The lookup ignores case, so "workbook" finds the entry named "Workbook".
    EXPECT_EQ(compoundFileStream(file, u"workbook"_qs), payload);
    EXPECT_FALSE(compoundFileStream(file, u"Book"_qs));
    // The whole file is five 512-byte sectors (2560 bytes); 1000 bytes end partway through the
    // directory sector.
    EXPECT_FALSE(compoundFileStream(file.left(1000), u"Workbook"_qs));  // cut short
    EXPECT_FALSE(compoundFileStream("PK\x03\x04 not a compound file", u"Workbook"_qs));
}

TEST(CompoundFile, WrittenStreamsReadBack)
{
    QByteArray big(10000, '\0'), small(100, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    for (int i = 0; i < small.size(); ++i)
        small[i] = char('a' + i % 26);
    const QByteArray file = workbooks::compoundFile({{u"Book"_qs, small}, {u"Workbook"_qs, big}, {u"Empty"_qs, {}}});
    EXPECT_EQ(compoundFileStream(file, u"WORKBOOK"_qs), big);
    EXPECT_EQ(compoundFileStream(file, u"Book"_qs), small);
    EXPECT_EQ(compoundFileStream(file, u"Empty"_qs), QByteArray());
    // Past a few MB the sectors are 4096 bytes long.
    const QByteArray huge = big.repeated(700);
    // 10000 bytes repeated 700 times gives 7,000,000 bytes.
    EXPECT_EQ(compoundFileStream(workbooks::compoundFile({{u"Workbook"_qs, huge}}), u"Workbook"_qs), huge);
}

TEST(CompoundFile, HostileTablesAreBounded)
{
    QByteArray file = workbooks::compoundFile({{u"Workbook"_qs, QByteArray(5000, 'x')}});
    // A DIFAT chain pointing at itself that names sector 0 over and over: the FAT stays one table.
    qToLittleEndian<quint32>(1, file.data() + 0x44);
    QByteArray difat;
    for (int i = 0; i < 127; ++i)
        put32(difat, 0);
    put32(difat, 1);
    // Sector n starts at byte (n + 1) * 512, so bytes 1024..1535 are replaced with sector 1: 127
    // entries naming sector 0, and a last entry naming sector 1 itself.
    EXPECT_EQ(compoundFileStream(file.left(1024) + difat + file.mid(1536), u"Workbook"_qs), std::nullopt);
    // A mini FAT entry of 0xFFFFFFFF.
    QByteArray mini = workbooks::compoundFile({{u"Workbook"_qs, QByteArray(100, 'x')}});
    // The first mini FAT sector is read from header offset 0x3C and turned into a byte offset past
    // the 512-byte header.
    const qsizetype miniFat = (qFromLittleEndian<quint32>(mini.constData() + 0x3C) + 1) * 512;
    qToLittleEndian<quint32>(0xFFFFFFFF, mini.data() + miniFat);
    EXPECT_EQ(compoundFileStream(mini, u"Workbook"_qs), std::nullopt);
}

// Rows of the whole-table reader, or the error.
QList<QStringList> tableOf(const QString& file, QString* error = nullptr)
{
    // The error is copied out only when the caller passes a pointer.
    QString e;
    const QList<QStringList> rows = readWorkbookTable(file, &e);
    if (error)
        *error = e;
    return rows;
}

QByteArray bofRecord(quint16 kind)
{
    QByteArray r;
    put16(r, 0x0809);
    put16(r, 8);
    put16(r, 0x0600);
    put16(r, kind);
    put32(r, 0);
    // mid(4) drops the id and length just written, leaving the 8 data bytes; the caller passes the
    // id to w.record separately.
    return r.mid(4);
}

// One worksheet of every kind of cell; the same cells in BIFF5 and BIFF8.
QByteArray everyKindOfCell(workbooks::Biff version)
{
    workbooks::XlsStreamWriter w(version);
    w.setMaxRecordData(64);  // the shared strings cross several CONTINUE records
    w.addChartSheetFirst();
    const quint16 date = w.styleWithBuiltinFormat(14);
    const quint16 dateTime = w.styleWithFormat(u"dd.mm.yyyy hh:mm"_qs);
    w.text(0, 0, u"Артикул"_qs);
    w.text(0, 1, u"abc"_qs);
    w.rk(0, 2, 42);
    w.number(0, 3, 1.5);
    w.label(0, 4, u"метка"_qs);
    w.richText(0, 5, u"жирный"_qs);
    w.number(1, 0, 45292, date);
    w.number(1, 1, 45292.75, dateTime);
    w.number(1, 2, -0.25);
    w.rk(1, 3, -1234, true);
    w.mulRk(1, 4, {7, 8, 9});
    w.formulaNumber(2, 0, 12.5);
    w.formulaNumber(2, 1, 45292, date);
    w.formulaBoolean(2, 2, true);
    w.formulaBoolean(2, 3, false);
    w.formulaError(2, 4);
    w.formulaText(2, 5, u"Итого: ok"_qs, 5);
    w.boolean(3, 0, true);
    w.error(3, 1, 7);
    w.number(3, 2, 1e15);
    w.text(3, 3, u"Длинный текст, который не уместится в одну запись: "_qs + QString(40, u'я') + u" end"_qs);
    // An embedded chart with a cell of its own: neither its cell nor its end count.
    w.record(0x0809, bofRecord(0x0020));
    // Row 9 sits inside the embedded chart, so it must not appear among the expected rows.
    w.number(9, 0, 99);
    w.record(0x000A, {});
    w.number(4, 0, 5);
    w.text(0, 8, u"позже"_qs);  // a cell of row 1 stored after the others
    return w.stream();
}

// Numbers use a decimal comma, booleans read True or False, and error cells are empty. 45292 shows
// as 01.01.2024 and its fraction .75 as 18:00:00; the rk value -1234 written with the flag shows
// as -12,34. Row 0 has empty columns 6 and 7 before the cell stored last.
const QList<QStringList> kEveryKindOfCell = {
    {u"Артикул"_qs, u"abc"_qs, u"42"_qs, u"1,5"_qs, u"метка"_qs, u"жирный"_qs, u""_qs, u""_qs, u"позже"_qs},
    {u"01.01.2024"_qs, u"01.01.2024 18:00:00"_qs, u"-0,25"_qs, u"-12,34"_qs, u"7"_qs, u"8"_qs, u"9"_qs},
    {u"12,5"_qs, u"01.01.2024"_qs, u"True"_qs, u"False"_qs, u""_qs, u"Итого: ok"_qs},
    {u"True"_qs, u""_qs, u"1E15"_qs, u"Длинный текст, который не уместится в одну запись: "_qs + QString(40, u'я') + u" end"_qs},
    {u"5"_qs},
};

TEST(XlsImport, Biff8AndBiff5WorkbooksInEitherStream)
{
    TempConfig dir;
    const QByteArray biff8 = everyKindOfCell(workbooks::Biff::V8);
    const QByteArray biff5 = everyKindOfCell(workbooks::Biff::V5);
    // The last two cases expect Workbook to win over Book, and an empty Workbook to fall back to
    // Book.
    const std::pair<const char*, QList<std::pair<QString, QByteArray>>> files[] = {
        {"BIFF8 in Workbook", {{u"Workbook"_qs, biff8}}},
        {"BIFF5 in Book", {{u"Book"_qs, biff5}}},
        {"BIFF5 in Workbook", {{u"Workbook"_qs, biff5}}},
        {"BIFF8 in Workbook beside an old Book", {{u"Book"_qs, QByteArray("\x09\x08 old")}, {u"Workbook"_qs, biff8}}},
        {"BIFF5 in Book beside an empty Workbook", {{u"Workbook"_qs, {}}, {u"Book"_qs, biff5}}},
    };
    for (const auto& [what, streams] : files) {
        const QString file = dir.writeFile(u"book.xls"_qs, workbooks::compoundFile(streams));
        QString error;
        EXPECT_EQ(tableOf(file, &error), kEveryKindOfCell) << what;
        EXPECT_EQ(error, u"") << what;
    }
}

TEST(XlsImport, ImportFillsTheGridAsTheUserSeesIt)
{
    TempConfig dir;
    RecordingHost rec;
    const QString file = dir.writeFile(u"old.xls"_qs, workbooks::compoundFile({{u"Workbook"_qs, everyKindOfCell(workbooks::Biff::V8)}}));
    StringGrid grid(33, 33);
    ASSERT_TRUE(Xls_To_StringGrid(grid, file)) << rec.messages.join(u'\n').toStdString();
    EXPECT_TRUE(rec.messages.isEmpty());
    // Each grid row begins with its row number, followed by the imported cells.
    EXPECT_EQ(grid.rowCells(1), QStringList{u"1"_qs} + kEveryKindOfCell[0]);
    EXPECT_EQ(grid.rowCells(4), QStringList{u"4"_qs} + kEveryKindOfCell[3]);
    // Five data rows are imported, and row 1 has nine columns.
    EXPECT_EQ(GETLastRow(grid), 5);
    EXPECT_EQ(GETLastColumn(grid), 9);
    EXPECT_EQ(grid.rowCount(), 8);
}

TEST(XlsImport, DateTimesKeepTheirDaysAsInXlsx)
{
    TempConfig dir;
    for (const bool date1904 : {false, true}) {
        workbooks::XlsStreamWriter w;
        w.setDate1904(date1904);
        const quint16 elapsed = w.styleWithFormat(u"[hh]:mm:ss"_qs);
        const quint16 timeOnly = w.styleWithBuiltinFormat(21);
        // 0.632060185 days * 86400 = 54610 seconds, shown as 15:10:10; day 10 reads as 09.01.1900
        // in the 1900 system and 11.01.1904 in the 1904 system.
        w.number(0, 0, 10.632060185, elapsed);
        w.number(0, 1, 0.632060185, timeOnly);
        const QString xls = dir.writeFile(u"dates.xls"_qs, workbooks::compoundFile({{u"Workbook"_qs, w.stream()}}));
        const QString expected = date1904 ? u"11.01.1904 15:10:10"_qs : u"09.01.1900 15:10:10"_qs;
        const QList<QStringList> rows = tableOf(xls);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(0), expected);
        // In the 1904 system a time-only value still shows its base date.
        EXPECT_EQ(rows[0].value(1), date1904 ? u"01.01.1904 15:10:10"_qs : u"15:10:10"_qs);
        EXPECT_EQ(dateCellText(10.632060185, date1904), expected);  // what the XLSX reader shows
    }
}

TEST(XlsImport, UnreadableWorkbooksSayWhy)
{
    TempConfig dir;
    QByteArray filePass;
    // Record id 0x002F with 2 bytes of data.
    put16(filePass, 0x002F);
    put16(filePass, 2);
    put16(filePass, 1);
    QByteArray encrypted = everyKindOfCell(workbooks::Biff::V8);
    encrypted.insert(20, filePass);  // after the BOF
    // Each case pairs the file bytes with the exact error text the reader must return, and no
    // rows.
    const std::pair<QByteArray, const char16_t*> cases[] = {
        {workbooks::compoundFile({{u"Workbook"_qs, encrypted}}), u"книга защищена паролем"},
        {QByteArray("\x09\x04\x06\x00\x00\x00\x10\x00", 8), u"книги XLS старше Excel 5 не поддерживаются"},
        {workbooks::compoundFile({{u"Other"_qs, QByteArray(10, 'x')}}), u"файл не является книгой XLS"},
        {workbooks::compoundFile({{u"Workbook"_qs, QByteArray("\x09\x08\x04\x00\x00\x05\x05\x00", 8)}}),
         u"в книге нет листов"},
    };
    for (const auto& [bytes, error] : cases) {
        QString e;
        EXPECT_TRUE(tableOf(dir.writeFile(u"bad.xls"_qs, bytes), &e).isEmpty());
        EXPECT_EQ(e, QString::fromUtf16(error));
    }
}

// Every one-byte change and every cut of a valid workbook reads or fails with a reason, within the
// worksheet's bounds (the sanitized build also checks every read).
TEST(XlsImport, MutatedWorkbooksNeverCrash)
{
    const QByteArray valid = workbooks::compoundFile({{u"Workbook"_qs, everyKindOfCell(workbooks::Biff::V8)}});
    int failures = 0;
    // Counts a failure from either layer: a missing stream, or a worksheet read that returns not
    // ok.
    auto readOne = [&](const QByteArray& bytes) {
        const std::optional<QByteArray> stream = compoundFileStream(bytes, u"Workbook"_qs);
        if (!stream) {
            ++failures;
            return;
        }
        const WorkbookReadResult r = readBiffWorksheet(*stream, [](int row, const QStringList& cells, int percent) {
            // Every row handed back must stay within 1..65536, hold at most 256 cells, and give a
            // progress value from 0 to 100.
            EXPECT_TRUE(row >= 1 && row <= 65536 && cells.size() <= 256 && percent >= 0 && percent <= 100);
            return true;
        }, 1 << 20);
        EXPECT_TRUE(r.ok || !r.error.isEmpty());
        failures += r.ok ? 0 : 1;
    };
    for (qsizetype at = 0; at < valid.size(); ++at) {
        // XOR with 0xFF flips every bit of the byte; XOR with 0x01 flips only the lowest bit.
        for (const char change : {'\xFF', '\x01'}) {
            QByteArray mutant = valid;
            mutant[at] = char(mutant[at] ^ change);
            readOne(mutant);
        }
    }
    // Cuts every 13 bytes, starting with an empty file.
    for (qsizetype size = 0; size < valid.size(); size += 13)
        readOne(valid.left(size));
    // At least one mutant must be refused, which shows the changes reach the checked parts.
    EXPECT_GT(failures, 0);
}
}  // namespace
