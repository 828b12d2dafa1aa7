/*
 * Builds spreadsheet files for tests as bytes. XlsStreamWriter collects cell records into one work
 * sheet in call order and keeps number formats, styles and, for BIFF8, a table of shared strings.
 * stream() then lays out the workbook stream: globals, then the optional chart sheet and the work
 * sheet. compoundFile() wraps named streams into a compound file, and writeXlsx() writes a minimal
 * zipped XML workbook from a row callback.
 */
#include "workbook_writers.h"

#include "workbook/encoding.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringEncoder>
#include <QtEndian>

#include <zip.h>

#include <cstring>

namespace korvel::workbooks {

// Appends v low byte first, whatever the host's byte order: 0x0600 becomes the bytes 00 06.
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

namespace {

// The helpers in this namespace are local to this file; put16 and put32 above are not.
void put8(QByteArray& b, quint8 v)
{
    b.append(char(v));
}
// The double's bit pattern is copied into an integer so that it can be swapped like one; memcpy
// keeps this within the aliasing rules.
void putDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char s[8];
    qToLittleEndian(bits, s);
    b.append(s, 8);
}

// A record is a 2-byte type, a 2-byte data length and the data, so a record with no data is 4
// bytes long. stream() relies on this for the end-of-file record.
QByteArray record(quint16 type, const QByteArray& data)
{
    QByteArray r;
    put16(r, type);
    put16(r, quint16(data.size()));
    return r + data;
}

// Empty text fits.
bool fitsOneByte(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The characters of a BIFF8 string: one byte each when they all fit, else UTF-16.
QByteArray chars8(QStringView text, bool wide)
{
    // Callers pick `wide` from fitsOneByte, so in the one-byte case the low byte is the whole
    // character.
    QByteArray b;
    for (QChar c : text) {
        if (wide)
            put16(b, c.unicode());
        else
            put8(b, quint8(c.unicode()));
    }
    return b;
}

// Callers pass 0x0005 for the globals, 0x0010 for the work sheet and 0x0020 for the chart sheet.
// BIFF8 adds eight bytes that the older layout lacks.
QByteArray bof(bool biff8, quint16 kind)
{
    QByteArray d;
    put16(d, biff8 ? 0x0600 : 0x0500);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    if (biff8) {
        put32(d, 0);
        put32(d, 0x06);
    }
    return record(0x0809, d);
}

}  // namespace

// Custom format ids count up from 164 with each call, and equal codes are not merged, so the
// second call gets 165.
quint16 XlsStreamWriter::styleWithFormat(const QString& code)
{
    const quint16 id = quint16(164 + formats_.size());
    formats_.append({id, code});
    return styleWithBuiltinFormat(id);
}

// The returned index is 15 plus the new count, so the first call returns 16. This matches
// stream(), which writes 16 style records with format 0 before those of styleFormats_.
quint16 XlsStreamWriter::styleWithBuiltinFormat(quint16 builtinId)
{
    styleFormats_.append(builtinId);
    return quint16(15 + styleFormats_.size());
}

// BIFF8 counts characters and adds a flags byte, 0 or 1, ahead of one- or two-byte characters.
// Other versions count the bytes encoded in codePage_. In BIFF8 with a 2-byte count, "abc" gives
// 03 00 00 61 62 63.
QByteArray XlsStreamWriter::string(const QString& text, bool shortCount) const
{
    QByteArray chars;
    qsizetype count = text.size();
    if (version_ == Biff::V8) {
        const bool wide = !fitsOneByte(text);
        chars = char(wide ? 1 : 0) + chars8(text, wide);
    } else {
        QStringEncoder encoder(("windows-" + QByteArray::number(codePage_)).constData());
        chars = encoder.isValid() ? QByteArray(encoder.encode(text)) : encodeAnsi(text);
        count = chars.size();
    }
    QByteArray b;
    if (shortCount)
        put8(b, quint8(count));
    else
        put16(b, quint16(count));
    return b + chars;
}

// The row, column and style words that every cell record here begins with.
QByteArray XlsStreamWriter::cellHead(quint16 row, quint16 col, quint16 style) const
{
    QByteArray d;
    put16(d, row);
    put16(d, col);
    put16(d, style);
    return d;
}

// Every cell record goes to the single work sheet's substream, in the order of the calls.
void XlsStreamWriter::record(quint16 type, const QByteArray& data)
{
    sheet_ += korvel::workbooks::record(type, data);
}

void XlsStreamWriter::number(quint16 row, quint16 col, double value, quint16 style)
{
    QByteArray d = cellHead(row, col, style);
    putDouble(d, value);
    record(0x0203, d);
}

// The integer is stored shifted left by two, with bit 1 set and bit 0 set for hundredths. For
// example, 5 with hundredths gives 0x17. Only values that fit in 30 signed bits keep their value.
void XlsStreamWriter::rk(quint16 row, quint16 col, qint32 integer, bool hundredths, quint16 style)
{
    QByteArray d = cellHead(row, col, style);
    put32(d, (quint32(integer) << 2) | 0x02u | (hundredths ? 0x01u : 0u));
    record(0x027E, d);
}

// One style and one value per column. The record ends with the last column, so three values from
// column 2 end with 4.
void XlsStreamWriter::mulRk(quint16 row, quint16 firstCol, const QList<qint32>& integers, quint16 style)
{
    QByteArray d;
    put16(d, row);
    put16(d, firstCol);
    for (qint32 v : integers) {
        put16(d, style);
        put32(d, (quint32(v) << 2) | 0x02u);
    }
    put16(d, quint16(firstCol + integers.size() - 1));
    record(0x00BD, d);
}

// Outside BIFF8 the text is written inline. In BIFF8 the cell holds an index into sst_, and equal
// texts share one entry and one index.
void XlsStreamWriter::text(quint16 row, quint16 col, const QString& text)
{
    if (version_ != Biff::V8)
        return label(row, col, text);
    QByteArray d = cellHead(row, col, 0);
    auto it = sstIndex_.constFind(text);
    if (it == sstIndex_.constEnd()) {
        it = sstIndex_.insert(text, quint32(sst_.size()));
        sst_.append(text);
    }
    put32(d, it.value());
    record(0x00FD, d);
}

void XlsStreamWriter::label(quint16 row, quint16 col, const QString& text)
{
    record(0x0204, cellHead(row, col, 0) + string(text, false));
}

// After the string come three fields, each two bytes wide in BIFF8 and one byte wide otherwise.
void XlsStreamWriter::richText(quint16 row, quint16 col, const QString& text)
{
    QByteArray d = cellHead(row, col, 0) + string(text, false);
    if (version_ == Biff::V8) {
        put16(d, 1);
        put16(d, 0);
        put16(d, 1);
    } else {
        put8(d, 1);
        put8(d, 0);
        put8(d, 1);
    }
    record(0x00D6, d);
}

// Booleans and errors share this record type. The byte after the value is 0 here and 1 in error().
void XlsStreamWriter::boolean(quint16 row, quint16 col, bool value)
{
    QByteArray d = cellHead(row, col, 0);
    put8(d, value ? 1 : 0);
    put8(d, 0);
    record(0x0205, d);
}

void XlsStreamWriter::error(quint16 row, quint16 col, quint8 code)
{
    QByteArray d = cellHead(row, col, 0);
    put8(d, code);
    put8(d, 1);
    record(0x0205, d);
}

// The cell head is followed by the 8-byte cached result, then a fixed expression.
QByteArray XlsStreamWriter::formula(quint16 row, quint16 col, quint16 style, const QByteArray& result) const
{
    QByteArray d = cellHead(row, col, style) + result;
    put16(d, 0);   // flags
    put32(d, 0);   // chn
    put16(d, 3);   // the expression: one integer constant
    put8(d, 0x1E);
    put16(d, 7);
    return d;
}

void XlsStreamWriter::formulaNumber(quint16 row, quint16 col, double value, quint16 style)
{
    QByteArray result;
    putDouble(result, value);
    record(0x0006, formula(row, col, style, result));
}

// The cached text is not in the formula record. It follows in its own string record, which may be
// split.
void XlsStreamWriter::formulaText(quint16 row, quint16 col, const QString& text, int splitAt)
{
    record(0x0006, formula(row, col, 0, QByteArray("\0\0\0\0\0\0\xFF\xFF", 8)));
    if (version_ != Biff::V8) {
        record(0x0207, string(text, false));
        return;
    }
    // Without a usable split point, the whole text goes into the first record. With "abcdef" and
    // splitAt 4, the first record holds a count of 6 and "abcd", and the continuation holds "ef".
    const int split = splitAt > 0 ? std::min<int>(splitAt, int(text.size())) : int(text.size());
    QByteArray d;
    put16(d, quint16(text.size()));
    // Each part gets its own flags byte, chosen from its own characters, so a one-byte head may
    // precede a wide tail.
    const bool wideHead = !fitsOneByte(QStringView(text).left(split));
    put8(d, wideHead ? 1 : 0);
    record(0x0207, d + chars8(QStringView(text).left(split), wideHead));
    if (split < text.size()) {
        const QStringView rest = QStringView(text).mid(split);
        const bool wide = !fitsOneByte(rest);
        record(0x003C, QByteArray(1, wide ? '\x01' : '\0') + chars8(rest, wide));
    }
}

void XlsStreamWriter::formulaBoolean(quint16 row, quint16 col, bool value)
{
    // Byte 2 of the result holds the value.
    QByteArray result("\x01\0\0\0\0\0\xFF\xFF", 8);
    result[2] = value ? 1 : 0;
    record(0x0006, formula(row, col, 0, result));
}

void XlsStreamWriter::formulaError(quint16 row, quint16 col)
{
    record(0x0006, formula(row, col, 0, QByteArray("\x02\0\x07\0\0\0\xFF\xFF", 8)));
}

// The shared strings: an SST record and as many CONTINUE records as its size needs. A string's
// header stays whole; its characters may go on in the next record behind a fresh flags byte.
QByteArray XlsStreamWriter::sstRecords() const
{
    // Both counts are the size of sst_. text() adds each text only once, so the two are equal.
    QByteArray out, body;
    quint16 type = 0x00FC;
    put32(body, quint32(sst_.size()));
    put32(body, quint32(sst_.size()));
    // The first flush writes the SST record and every later one a CONTINUE record. The final flush
    // writes the SST record even when sst_ is empty.
    auto flush = [&] {
        out += korvel::workbooks::record(type, body);
        body.clear();
        type = 0x003C;
    };
    for (const QString& s : sst_) {
        // A string's 3-byte head, its count and flags, is never split across records.
        if (body.size() + 3 > maxRecordData_)
            flush();
        put16(body, quint16(s.size()));
        bool wide = !fitsOneByte(s);
        put8(body, wide ? 1 : 0);
        qsizetype at = 0;
        while (at < s.size()) {
            // The room is counted in characters: with 10 bytes left, 5 wide characters fit.
            const qsizetype room = (maxRecordData_ - body.size()) / (wide ? 2 : 1);
            // When the record is full, the characters go on in a fresh record whose flags byte is
            // judged only from the characters still to come.
            if (room <= 0) {
                flush();
                wide = !fitsOneByte(QStringView(s).mid(at));
                put8(body, wide ? 1 : 0);
                continue;
            }
            const qsizetype n = std::min(room, s.size() - at);
            body += chars8(QStringView(s).mid(at, n), wide);
            at += n;
        }
    }
    flush();
    return out;
}

// Calls after stream() do not change the bytes it has already returned.
QByteArray XlsStreamWriter::stream() const
{
    const bool biff8 = version_ == Biff::V8;
    QByteArray globals = bof(biff8, 0x0005);
    QByteArray d;
    // BIFF8 records 1200 here instead of codePage_.
    put16(d, biff8 ? 1200 : codePage_);
    globals += korvel::workbooks::record(0x0042, d);
    d.clear();
    put16(d, date1904_ ? 1 : 0);
    globals += korvel::workbooks::record(0x0022, d);
    for (const auto& [id, code] : formats_) {
        d.clear();
        put16(d, id);
        // FORMAT strings carry a 1-byte count before BIFF8 and a 2-byte count in BIFF8.
        globals += korvel::workbooks::record(0x041E, d + string(code, !biff8));
    }
    // The 16 leading records give the first index that styleWithBuiltinFormat() returns, which is
    // 16.
    const QList<quint16> styleFormats = QList<quint16>(16, 0) + styleFormats_;
    for (quint16 format : styleFormats) {
        d.clear();
        put16(d, 0);
        put16(d, format);
        put16(d, 0x0001);
        // The remaining data is zero: 14 bytes in BIFF8, 10 otherwise.
        d.append(biff8 ? 14 : 10, '\0');
        globals += korvel::workbooks::record(0x00E0, d);
    }
    if (biff8)
        globals += sstRecords();

    // The chart sheet, when present, is an empty substream placed before the work sheet.
    QList<std::pair<quint8, QByteArray>> sheets;  // type, substream
    if (chartFirst_)
        sheets.append({0x02, bof(biff8, 0x0020) + korvel::workbooks::record(0x000A, {})});
    sheets.append({0x00, bof(biff8, 0x0010) + sheet_ + korvel::workbooks::record(0x000A, {})});

    QList<QByteArray> boundSheets;
    // Each sheet's offset is known only once the globals, their EOF and every bound-sheet record
    // are counted. For example, with 1000 bytes of globals and one 12-byte entry, the work sheet
    // starts at 1000 + 4 + 16 = 1020.
    qsizetype size = globals.size() + 4;  // the EOF of the globals
    for (int i = 0; i < sheets.size(); ++i) {
        // The first 4 bytes hold the substream's offset and are filled in by the next loop.
        QByteArray b(4, '\0');
        put8(b, 0);
        put8(b, sheets[i].first);
        // Sheet names are numbered from 1 and carry a 1-byte count.
        b += string(QStringLiteral("Лист%1").arg(i + 1), true);
        boundSheets.append(b);
        size += 4 + b.size();
    }
    for (int i = 0; i < sheets.size(); ++i) {
        qToLittleEndian(quint32(size), boundSheets[i].data());
        globals += korvel::workbooks::record(0x0085, boundSheets[i]);
        size += sheets[i].second.size();
    }
    globals += korvel::workbooks::record(0x000A, {});
    for (const auto& sheet : sheets)
        globals += sheet.second;
    return globals;
}

// Streams of 4096 bytes or more get regular sectors of their own. Smaller ones share the mini
// stream in 64-byte sectors.
QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    qsizetype total = 0;
    for (const auto& s : streams)
        total += s.second.size();
    // Above 6 MiB (6291456 bytes), the file uses the 4096-byte sectors of version 4; otherwise it
    // uses 512-byte sectors.
    const bool big = total > (6 << 20);
    const quint32 sector = big ? 4096 : 512;
    auto sectorsOf = [&](qsizetype bytes) { return quint32((bytes + sector - 1) / sector); };

    // The small streams one after another in 64-byte sectors: the mini stream.
    QByteArray mini;
    QList<quint32> miniFat;
    QList<quint32> starts;
    for (const auto& s : streams) {
        // A large stream's start is taken later from chainStart[3 + i]. The 0 here only keeps
        // starts aligned with streams.
        if (s.second.size() >= 4096) {
            starts.append(0);
            continue;
        }
        const quint32 first = quint32(mini.size() / 64);
        // An empty stream uses no mini sectors and starts at kEnd.
        starts.append(s.second.isEmpty() ? kEnd : first);
        const quint32 count = quint32((s.second.size() + 63) / 64);
        for (quint32 i = 0; i < count; ++i)
            miniFat.append(i + 1 < count ? first + i + 1 : kEnd);
        mini += s.second;
        // Padding to 64 bytes makes the next stream start on a mini sector boundary.
        mini.append((64 - mini.size() % 64) % 64, '\0');
    }

    // The chains of the regular sectors, after the FAT: directory, mini FAT, mini stream, big streams.
    QList<QByteArray> chains;
    const quint32 entriesPerSector = sector / 128;
    // Directory entries are 128 bytes, and the +1 is the root entry. With 512-byte sectors, three
    // streams and the root fill exactly one sector.
    const quint32 dirSectors = (quint32(streams.size()) + 1 + entriesPerSector - 1) / entriesPerSector;
    chains.append(QByteArray(qsizetype(dirSectors) * sector, '\0'));
    QByteArray miniFatBytes;
    for (quint32 v : miniFat)
        put32(miniFatBytes, v);
    // The chains are, by index: 0 the directory, 1 the mini FAT, 2 the mini stream, and 3 + i
    // stream i, which is left empty when the stream is small.
    chains.append(miniFatBytes);
    chains.append(mini);
    for (const auto& s : streams)
        chains.append(s.second.size() >= 4096 ? s.second : QByteArray());
    quint32 body = 0;
    for (const QByteArray& c : chains)
        body += sectorsOf(c.size());
    quint32 fatSectors = 1;
    // The FAT must also hold entries for its own sectors. With a body of 200 sectors, one 512-byte
    // FAT sector (128 entries) is too few and two (256) suffice.
    while (qsizetype(fatSectors) * (sector / 4) < fatSectors + body)
        ++fatSectors;
    // The header has slots for only 109 FAT sectors, and no DIFAT sectors are written.
    if (fatSectors > 109)
        qFatal("compoundFile: streams too large");

    QList<quint32> fat(qsizetype(fatSectors) * (sector / 4), kFree);
    // The FAT sectors come first, at sectors 0 to fatSectors - 1, and the chains follow in the
    // order of `chains`.
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[i] = kFatSector;
    QList<quint32> chainStart;
    quint32 next = fatSectors;
    for (const QByteArray& c : chains) {
        const quint32 n = sectorsOf(c.size());
        // An empty chain starts at kEnd.
        chainStart.append(n ? next : kEnd);
        for (quint32 i = 0; i < n; ++i)
            fat[next + i] = i + 1 < n ? next + i + 1 : kEnd;
        next += n;
    }

    // The name is UTF-16, padded to 64 bytes, and its length counts the terminator: "Root Entry"
    // has 10 characters and gives 22. Every entry is black, and only right siblings are linked.
    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 right, quint32 start, quint64 size) {
        QByteArray e;
        for (QChar c : name)
            put16(e, c.unicode());
        e.append(64 - e.size(), '\0');
        put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        put8(e, type);
        put8(e, 1);         // black
        put32(e, kFree);    // left sibling
        put32(e, right);
        put32(e, child);
        e.append(16 + 4 + 16, '\0');
        put32(e, start);
        put32(e, quint32(size));
        put32(e, quint32(size >> 32));
        return e;
    };
    // The root's child is entry 1, and each stream entry's right sibling is the next entry. The
    // root itself points at the mini stream chain and its size.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, streams.isEmpty() ? kFree : 1, kFree, chainStart[2],
                           quint64(mini.size()));
    for (int i = 0; i < streams.size(); ++i) {
        const bool small = streams[i].second.size() < 4096;
        dir += entry(streams[i].first, 2, kFree, i + 1 < streams.size() ? quint32(i + 2) : kFree,
                     small ? starts[i] : chainStart[3 + i], quint64(streams[i].second.size()));
    }
    // The rest of the directory sectors are filled with empty entries, type 0.
    while (dir.size() < chains[0].size())
        dir += entry(QString(), 0, kFree, kFree, kEnd, 0);
    chains[0] = dir;

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, big ? 4 : 3);
    put16(header, 0xFFFE);
    put16(header, big ? 12 : 9);
    put16(header, 6);
    header.append(6, '\0');
    // The directory sector count is written only for the version 4 layout. Version 3 has 0 there.
    put32(header, big ? dirSectors : 0);
    put32(header, fatSectors);
    put32(header, chainStart[0]);
    put32(header, 0);
    // This cutoff matches the 4096 test used when placing streams.
    put32(header, 4096);
    put32(header, chainStart[1]);
    put32(header, sectorsOf(miniFatBytes.size()));
    put32(header, kEnd);  // no DIFAT sectors
    put32(header, 0);
    for (quint32 i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? i : kFree);
    // The header takes one whole sector, so regular sector n starts at byte (n + 1) times the
    // sector size.
    header.append(qsizetype(sector) - header.size(), '\0');

    QByteArray file = header;
    for (quint32 v : fat)
        put32(file, v);
    for (const QByteArray& c : chains) {
        file += c;
        // Each chain is padded to a whole sector, which keeps the positions in line with the FAT
        // numbering.
        file.append((sector - c.size() % sector) % sector, '\0');
    }
    return file;
}

namespace {

// A text as XML content: markup escaped, CR and other control characters as "_xHHHH_" (which an
// XML reader would otherwise change or refuse) and an underscore that would start such an escape as
// "_x005F_".
QByteArray xmlEscaped(const QString& text)
{
    // For example, "a_xb" becomes "a_x005F_xb" and a CR becomes "_x000D_". Newline and tab stay as
    // they are.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool escapeStart = c == u'_' && i + 1 < text.size() && text.at(i + 1) == u'x';
        if (escapeStart || (c.unicode() < 0x20 && c != u'\n' && c != u'\t'))
            out += u"_x"_qs + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0') + u'_';
        else
            out += c;
    }
    // Markup is escaped last, and the "_xHHHH_" escapes contain no markup characters.
    return out.toHtmlEscaped().toUtf8();
}

}  // namespace

// row(r) is called once for each r from 1 to rowCount. Cells have no reference attribute, so each
// one takes the next column.
bool writeXlsx(const QString& path, int rowCount, const std::function<QList<XlsxCell>(int)>& row, QString* error)
{
    QHash<QString, int> index;
    QByteArray strings, sheet;
    sheet.reserve(qsizetype(rowCount) * 200);
    sheet += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; r <= rowCount; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        const QList<XlsxCell> cells = row(r);
        for (const XlsxCell& cell : cells) {
            if (const double* number = std::get_if<double>(&cell)) {
                // The shortest form that reads back as the same double.
                sheet += "<c><v>" + QByteArray::number(*number, 'g', QLocale::FloatingPointShortest) + "</v></c>";
                continue;
            }
            const QString& text = std::get<QString>(cell);
            // Empty text becomes an empty cell and does not enter the shared strings.
            if (text.isEmpty()) {
                sheet += "<c/>";
                continue;
            }
            auto it = index.constFind(text);
            if (it == index.constEnd()) {
                // Shared-string indexes follow the order in which texts first appear, and repeats
                // reuse them.
                it = index.insert(text, int(index.size()));
                strings += "<si><t xml:space=\"preserve\">" + xmlEscaped(text) + "</t></si>";
            }
            sheet += "<c t=\"s\"><v>" + QByteArray::number(it.value()) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QList<std::pair<QByteArray, QByteArray>> parts = {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel
                            + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rel.chopped(1)
                                + "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    bool ok = z != nullptr;
    for (const auto& [name, data] : parts) {
        // A buffer source with freep 0 neither copies nor frees the bytes, and libzip reads them
        // at zip_close. parts therefore lives past the close.
        zip_source_t* src = ok ? zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0) : nullptr;
        ok = src && zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
        // A source that zip_file_add refused still belongs to the caller.
        if (src && !ok)
            zip_source_free(src);
    }
    if (ok)
        ok = zip_close(z) == 0;
    // When adding fails, the archive is still open. zip_strerror reports on it, and zip_discard
    // drops it without writing a file.
    if (!ok) {
        if (error)
            *error = z ? QString::fromLocal8Bit(zip_strerror(z)) : QStringLiteral("cannot create ") + path;
        if (z)
            zip_discard(z);
    }
    return ok;
}

}  // namespace korvel::workbooks
