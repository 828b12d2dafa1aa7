#include "workbook/compound_file.h"
#include "workbook/grid_primitives.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_reader.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

using namespace korvel;

namespace {

// Little-endian writers.
void put16(QByteArray& b, quint16 v)
{
    char s[2];
    qToLittleEndian(v, s);
    b.append(s, 2);
}
void put32(QByteArray& b, quint32 v)
{
    char s[4];
    qToLittleEndian(v, s);
    b.append(s, 4);
}
void putDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char s[8];
    qToLittleEndian(bits, s);
    b.append(s, 8);
}

QByteArray record(quint16 type, const QByteArray& data)
{
    QByteArray r;
    put16(r, type);
    put16(r, quint16(data.size()));
    return r + data;
}

QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return record(0x0809, d);
}

QByteArray xf(quint16 format)
{
    QByteArray d;
    put16(d, 0);       // font
    put16(d, format);  // number format
    put16(d, 0x0001);  // cell XF, locked
    d.append(14, '\0');
    return record(0x00E0, d);
}

QByteArray cellHead(quint16 row, quint16 col, quint16 xfIndex)
{
    QByteArray d;
    put16(d, row);
    put16(d, col);
    put16(d, xfIndex);
    return d;
}

// A BIFF8 workbook stream with one worksheet:
//   row 0: "Артикул" (shared string), "abc" (shared string), 42 (RK), 1.5 (NUMBER)
//   row 1: 01.01.2024 (date format), 01.01.2024 18:00 (date-time format), -0.25
//   row 2: a formula giving 12.5
//   row 3: (column 1) 1E15, then boolean and error constants and formula results
QByteArray workbookStream()
{
    QByteArray sst;
    put32(sst, 2);
    put32(sst, 2);
    const QString art = u"Артикул"_qs;
    put16(sst, quint16(art.size()));
    sst.append('\x01');  // UTF-16
    for (QChar c : art)
        put16(sst, c.unicode());
    put16(sst, 3);
    sst.append('\0');  // one byte a character
    sst.append("abc");

    QByteArray globals = bof(0x0005);
    QByteArray cp;
    put16(cp, 0x04B0);
    globals += record(0x0042, cp);
    globals += record(0x0022, QByteArray(2, '\0'));  // the 1900 date system
    globals += xf(0) + xf(14) + xf(22);
    globals += record(0x00FC, sst);
    // Filler the reader skips: the stream must be long enough to live outside the mini stream.
    globals += record(0x00E1, QByteArray(5000, '\0'));
    const int boundSheetSize = 4 + 4 + 2 + 2 + 6;
    const int eofSize = 4;
    const quint32 sheetOffset = quint32(globals.size() + boundSheetSize + eofSize);
    QByteArray bs;
    put32(bs, sheetOffset);
    bs.append('\0');  // visible
    bs.append('\0');  // worksheet
    bs.append('\x06');
    bs.append('\0');
    bs.append("Sheet1");
    globals += record(0x0085, bs);
    globals += record(0x000A, {});

    QByteArray sheet = bof(0x0010);
    QByteArray dim;
    put32(dim, 0);
    put32(dim, 4);
    put16(dim, 0);
    put16(dim, 8);
    put16(dim, 0);
    sheet += record(0x0200, dim);
    auto labelSst = [](quint16 r, quint16 c, quint32 index) {
        QByteArray d = cellHead(r, c, 0);
        put32(d, index);
        return record(0x00FD, d);
    };
    auto number = [](quint16 r, quint16 c, quint16 x, double v) {
        QByteArray d = cellHead(r, c, x);
        putDouble(d, v);
        return record(0x0203, d);
    };
    QByteArray rk = cellHead(0, 2, 0);
    put32(rk, (42u << 2) | 0x02u);
    sheet += labelSst(0, 0, 0) + labelSst(0, 1, 1) + record(0x027E, rk) + number(0, 3, 0, 1.5);
    sheet += number(1, 0, 1, 45292) + number(1, 1, 2, 45292.75) + number(1, 2, 0, -0.25);
    sheet += number(3, 1, 0, 1e15);
    QByteArray boolErr = cellHead(3, 2, 0);
    boolErr.append('\x01');
    boolErr.append('\0');
    sheet += record(0x0205, boolErr);
    QByteArray errCell = cellHead(3, 3, 0);
    errCell.append('\x07');
    errCell.append('\x01');
    sheet += record(0x0205, errCell);
    auto formula = [](quint16 r, quint16 c, quint8 kind, quint8 value) {
        QByteArray d = cellHead(r, c, 0);
        d.append(char(kind));
        d.append('\0');
        d.append(char(value));
        d.append(3, '\0');
        d.append("\xFF\xFF", 2);
        put16(d, 0);
        put32(d, 0);
        put16(d, 3);
        d.append('\x1E');
        put16(d, 7);
        return record(0x0006, d);
    };
    sheet += formula(3, 4, 2, 0x2A) + formula(3, 5, 1, 1) + formula(3, 6, 1, 0) + formula(3, 7, 0, 0);
    {
        // The text result follows in a STRING record, its end in a CONTINUE record.
        QByteArray d;
        put16(d, 5);
        d.append('\x01');
        for (QChar c : u"Ито"_qs)
            put16(d, c.unicode());
        sheet += record(0x0207, d);
        QByteArray rest;
        rest.append('\x01');
        for (QChar c : u"го"_qs)
            put16(rest, c.unicode());
        sheet += record(0x003C, rest);
    }
    {
        QByteArray d = cellHead(2, 0, 0);
        putDouble(d, 12.5);
        put16(d, 0);
        put32(d, 0);
        put16(d, 3);
        d.append('\x1E');
        put16(d, 7);
        sheet += record(0x0006, d);
    }
    sheet += record(0x000A, {});
    return globals + sheet;
}

// A directory entry of a compound file.
QByteArray entry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    for (QChar c : name)
        put16(e, c.unicode());
    e.append(64 - e.size(), '\0');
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
    while (header.size() < 512)
        put32(header, 0xFFFFFFFF);
    return header;
}

QByteArray paddedSector(QByteArray b, char fill)
{
    b.append(512 - b.size() % 512 == 512 ? 0 : 512 - b.size() % 512, fill);
    return b;
}

// The stream in a compound file: sector 0 the FAT, sector 1 the directory, then the stream.
QByteArray compoundFile(const QByteArray& stream)
{
    const int sectors = int((stream.size() + 511) / 512);
    const QByteArray header = compoundHeader(0xFFFFFFFE, 0);
    QByteArray fat;
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    for (int i = 0; i < sectors; ++i)
        put32(fat, i + 1 < sectors ? quint32(i + 3) : 0xFFFFFFFE);
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);

    QByteArray dir = entry(u"Root Entry"_qs, 5, 1, 0xFFFFFFFE, 0)
                     + entry(u"Workbook"_qs, 2, 0xFFFFFFFF, 2, quint32(stream.size()))
                     + entry(QString(), 0, 0xFFFFFFFF, 0, 0) + entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    QByteArray body = stream;
    body.append(sectors * 512 - stream.size(), '\0');
    return header + fat + dir + body;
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
    QByteArray mini(512, '-');
    mini.replace(64, 64, payload.left(64));
    mini.replace(192, 36, payload.mid(64));
    const QByteArray dir = entry(u"Root Entry"_qs, 5, 1, 3, 512) + entry(u"Workbook"_qs, 2, 0xFFFFFFFF, 1, 100);
    const QByteArray file = compoundHeader(2, 1) + paddedSector(fat, '\xFF') + paddedSector(dir, '\0')
                            + paddedSector(miniFat, '\xFF') + mini;
    EXPECT_EQ(compoundFileStream(file, u"workbook"_qs), payload);
    EXPECT_FALSE(compoundFileStream(file, u"Book"_qs));
    EXPECT_FALSE(compoundFileStream(file.left(1000), u"Workbook"_qs));  // cut short
    EXPECT_FALSE(compoundFileStream("PK\x03\x04 not a compound file", u"Workbook"_qs));
}

TEST(XlsImport, FirstWorksheetValuesAsTheUserSeesThem)
{
    TempConfig dir;
    RecordingHost rec;
    const QString file = dir.writeFile(u"old.xls"_qs, compoundFile(workbookStream()));
    StringGrid grid(33, 33);
    ASSERT_TRUE(Xls_To_StringGrid(grid, file)) << rec.messages.join(u'\n').toStdString();
    EXPECT_EQ(grid.rowCells(1), (QStringList{u"1"_qs, u"Артикул"_qs, u"abc"_qs, u"42"_qs, u"1,5"_qs}));
    EXPECT_EQ(grid.rowCells(2), (QStringList{u"2"_qs, u"01.01.2024"_qs, u"01.01.2024 18:00:00"_qs, u"-0,25"_qs}));
    EXPECT_EQ(grid.rowCells(3), (QStringList{u"3"_qs, u"12,5"_qs}));
    // Constants TRUE and #DIV/0!, then formulas giving #N/A, TRUE, FALSE and a text.
    EXPECT_EQ(grid.rowCells(4), (QStringList{u"4"_qs, u""_qs, u"1E15"_qs, u"True"_qs, u""_qs, u""_qs, u"True"_qs,
                                             u"False"_qs, u"Итого"_qs}));
    EXPECT_EQ(GETLastRow(grid), 4);
    EXPECT_EQ(GETLastColumn(grid), 8);

    QString error;
    const QList<QStringList> rows = readWorkbookTable(file, &error);
    EXPECT_EQ(error, u"");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].value(6), u"False");
}

}  // namespace
