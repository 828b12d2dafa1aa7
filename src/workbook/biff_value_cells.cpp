/*
 * Collects formula results and boolean or error cells from the first worksheet of a BIFF8 stream
 * into a hash keyed by biffCellKey. readGlobals walks the globals with RecordReader, gathering the
 * date system, XF formats, format codes and the first worksheet's offset. biffValueCells then
 * walks that worksheet's records up to the first EOF record. Each record's data is copied out with
 * mid, and the u16/u32 helpers give 0 for any field past a record's end. A formula with a text
 * result takes its text from the STRING record that follows it, passing over the records in
 * between and reading into CONTINUE records.
 */
#include "workbook/biff_value_cells.h"

#include "workbook/numbers.h"
#include "workbook/workbook_values.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace korvel {

namespace {

struct Record {
    quint16 type = 0;
    QByteArray data;
};

class RecordReader {
public:
    RecordReader(const QByteArray& stream, qsizetype at) : s_(stream), at_(at) {}

    // Fails without moving when the 4-byte header or the declared body runs past the stream.
    bool next(Record& r)
    {
        if (at_ + 4 > s_.size())
            return false;
        r.type = qFromLittleEndian<quint16>(s_.constData() + at_);
        const quint16 size = qFromLittleEndian<quint16>(s_.constData() + at_ + 2);
        if (at_ + 4 + size > s_.size())
            return false;
        r.data = s_.mid(at_ + 4, size);
        at_ += 4 + size;
        return true;
    }
    // The type of the record that follows, 0 when none.
    quint16 peekType() const { return at_ + 4 <= s_.size() ? qFromLittleEndian<quint16>(s_.constData() + at_) : 0; }

private:
    const QByteArray& s_;
    qsizetype at_;
};

quint16 u16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// Characters of an unicode string from `at` in `data` (one byte each, or UTF-16 when `wide`).
QString stringChars(const QByteArray& data, qsizetype at, int count, bool wide)
{
    // Stops at the end of the data, so the text may come out shorter than `count`.
    QString out;
    for (int i = 0; i < count; ++i) {
        if (wide) {
            if (at + 2 > data.size())
                break;
            out += QChar(u16(data, at));
            at += 2;
        } else {
            if (at >= data.size())
                break;
            out += QChar(quint8(data.at(at)));
            ++at;
        }
    }
    return out;
}

// The string of a STRING record (cch, flags, characters), continued in CONTINUE records.
QString formulaString(const Record& string, RecordReader& reader)
{
    // STRING layout: the count at 0, the flags at 2, the characters from 3.
    const int count = u16(string.data, 0);
    const bool wide = string.data.size() > 2 && (string.data.at(2) & 0x01);
    QString text = stringChars(string.data, 3, count, wide);
    Record more;
    // Each CONTINUE begins with its own flags byte, so characters resume at offset 1 with that
    // byte's width. An empty CONTINUE or a full count ends the read.
    while (text.size() < count && reader.peekType() == 0x003C && reader.next(more) && !more.data.isEmpty())
        text += stringChars(more.data, 1, count - int(text.size()), more.data.at(0) & 0x01);
    return text;
}

struct Globals {
    qsizetype firstSheet = -1;
    bool date1904 = false;
    std::vector<quint16> xfFormats;
    QHash<quint16, QString> formatCodes;
};

bool readGlobals(const QByteArray& stream, Globals& g)
{
    RecordReader reader(stream, 0);
    Record r;
    // Only a BOF whose version field is 0x0600 is accepted.
    if (!reader.next(r) || r.type != 0x0809 || u16(r.data, 0) != 0x0600)
        return false;  // BIFF8 only
    while (reader.next(r) && r.type != 0x000A) {
        switch (r.type) {
        case 0x0022: g.date1904 = u16(r.data, 0) == 1; break;
        // The format id sits at offset 2, and the place in the vector is the XF number.
        case 0x00E0: g.xfFormats.push_back(u16(r.data, 2)); break;
        case 0x041E: {
            const int count = u16(r.data, 2);
            // Format id at 0, count at 2, flags at 4 and characters from 5, read from this record
            // only.
            g.formatCodes.insert(u16(r.data, 0), stringChars(r.data, 5, count, r.data.size() > 4 && (r.data.at(4) & 1)));
            break;
        }
        case 0x0085:
            // The first entry whose type byte at offset 5 is 0 gives the worksheet offset.
            if (g.firstSheet < 0 && r.data.size() > 5 && r.data.at(5) == 0)
                g.firstSheet = u32(r.data, 0);
            break;
        default: break;
        }
    }
    // Rejects 0, -1 and offsets at or past the end.
    return g.firstSheet > 0 && g.firstSheet < stream.size();
}

}  // namespace

QHash<quint32, QString> biffValueCells(const QByteArray& workbookStream)
{
    QHash<quint32, QString> cells;
    Globals g;
    if (!readGlobals(workbookStream, g))
        return cells;
    // An XF number beyond those read counts as not a date.
    auto isDate = [&g](quint16 xf) {
        if (xf >= g.xfFormats.size())
            return false;
        const quint16 format = g.xfFormats[xf];
        return isDateNumberFormat(format, g.formatCodes.value(format));
    };

    RecordReader reader(workbookStream, g.firstSheet);
    Record r;
    if (!reader.next(r) || r.type != 0x0809)
        return cells;
    while (reader.next(r) && r.type != 0x000A) {
        // Records under 8 bytes cannot hold row, column, XF and BOOLERR's value and flag, so they
        // are skipped.
        if (r.data.size() < 8)
            continue;
        const quint32 key = biffCellKey(u16(r.data, 0), u16(r.data, 2));
        const quint16 xf = u16(r.data, 4);
        if (r.type == 0x0205) {  // a boolean or error constant
            // Value byte at 6, error flag at 7. An error cell still gets an entry, with an empty
            // text.
            const bool error = r.data.at(7) != 0;
            cells.insert(key, error ? QString() : booleanCellText(r.data.at(6) != 0));
        } else if (r.type == 0x0006 && r.data.size() >= 14) {  // a formula: its last result
            const QByteArray value = r.data.mid(6, 8);
            // Top two bytes other than 0xFFFF mean the 8 bytes are a double.
            if (u16(value, 6) != 0xFFFF) {
                double number;
                const quint64 bits = qFromLittleEndian<quint64>(value.constData());
                std::memcpy(&number, &bits, 8);
                cells.insert(key, isDate(xf) ? dateCellText(number, g.date1904) : formatNumber(number));
                continue;
            }
            switch (value.at(0)) {
            case 0: {  // a text, in the STRING record after the formula's own records
                QString text;
                Record s;
                // Records of these three types between the formula and its STRING are consumed
                // here. A missing STRING leaves the text empty.
                while (reader.peekType() == 0x04BC || reader.peekType() == 0x0221 || reader.peekType() == 0x0236)
                    reader.next(s);
                if (reader.peekType() == 0x0207 && reader.next(s))
                    text = formulaString(s, reader);
                cells.insert(key, text);
                break;
            }
            case 1: cells.insert(key, booleanCellText(value.at(2) != 0)); break;
            default: cells.insert(key, QString()); break;  // an error or an empty text
            }
        }
    }
    return cells;
}

}  // namespace korvel
