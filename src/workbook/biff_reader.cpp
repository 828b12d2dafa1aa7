/*
 * Reads the first worksheet of a BIFF5/7/8 workbook stream into rows of display texts. readGlobals
 * walks the globals from offset 0 to their EOF, filling a Workbook with the version, date system,
 * XF formats, format codes, shared strings and the first worksheet's offset. readBiffWorksheet
 * then jumps to that offset and walks the cell records. Bytes bounds every field read, Records
 * bounds every record, and ContinuedBytes joins a record with its CONTINUE records for strings
 * that span them. Cells pass through RowCollector, which groups them by row for the sink. One
 * TextBudget is charged both for the globals' strings and for the cell texts.
 */
#include "workbook/biff_reader.h"

#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/numbers.h"
#include "workbook/workbook_values.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <vector>

namespace korvel {

namespace {

// Only these types are acted on; every other record falls to a default case and is passed over,
// except that CONTINUE is also looked for after SST and STRING.
enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// Workbook::version only ever holds one of these two: a BOF version of 0x0600 or above counts as
// BIFF8, anything lower (BIFF7 included) as BIFF5.
constexpr quint16 kBiff5 = 0x0500;
constexpr quint16 kBiff8 = 0x0600;
// Cells at this column or to its right are dropped by RowCollector::set, and they also end a MULRK
// run.
constexpr int kMaxColumns = 256;  // A to IV

// Used when no BOF is found at the worksheet offset that the globals gave.
const QString kDamaged = QStringLiteral("книга XLS повреждена");

// Little-endian reads within `data`; past its end a read gives 0 and sets `bad`.
class Bytes {
public:
    explicit Bytes(QByteArrayView data, qsizetype at = 0) : d_(data), at_(at) {}

    // Gives zero rather than a negative count when the start position given to the constructor
    // already lies past the end.
    qsizetype left() const { return at_ <= d_.size() ? d_.size() - at_ : 0; }
    qsizetype pos() const { return at_; }
    bool bad() const { return bad_; }

    // Each read checks has() first, so a short record yields zeros and sets bad instead of reading
    // past its end. Callers test bad() once after a group of reads.
    quint8 u8() { return has(1) ? quint8(d_[at_++]) : 0; }
    quint16 u16()
    {
        if (!has(2))
            return 0;
        at_ += 2;
        return qFromLittleEndian<quint16>(d_.data() + at_ - 2);
    }
    quint32 u32()
    {
        if (!has(4))
            return 0;
        at_ += 4;
        return qFromLittleEndian<quint32>(d_.data() + at_ - 4);
    }
    double f64()
    {
        if (!has(8))
            return 0;
        // The eight little-endian bytes are copied bit for bit into the double with memcpy, so the
        // IEEE value is kept exactly.
        const quint64 bits = qFromLittleEndian<quint64>(d_.data() + at_);
        at_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // Returns a view into the record, not a copy. It is empty, and sets bad, when fewer than n
    // bytes remain or n is negative.
    QByteArrayView take(qsizetype n)
    {
        if (!has(n))
            return {};
        at_ += n;
        return d_.sliced(at_ - n, n);
    }

private:
    // On failure the position jumps to the end, so every later read on this Bytes also fails and
    // bad stays set.
    bool has(qsizetype n)
    {
        if (n >= 0 && n <= left())
            return true;
        bad_ = true;
        at_ = d_.size();
        return false;
    }

    QByteArrayView d_;
    qsizetype at_;
    bool bad_ = false;
};

// data views the stream's bytes, so a Record is usable only while that stream lives.
struct Record {
    quint16 type = 0;
    QByteArrayView data;
};

// The records of a stream from a position, each within the stream's bounds.
class Records {
public:
    // Keeps a reference to the stream, which must outlive the reader and every Record it hands
    // out.
    Records(const QByteArray& stream, qsizetype at) : s_(stream), at_(at) {}

    // Reads the 4-byte header (type, then size). It fails when the header or the declared size
    // runs past the stream, and the position is then left unchanged, so the caller's loop ends
    // there.
    bool next(Record& r)
    {
        Bytes head(s_, at_);
        r.type = head.u16();
        const quint16 size = head.u16();
        if (head.bad() || size > head.left())
            return false;
        r.data = QByteArrayView(s_).sliced(head.pos(), size);
        at_ = head.pos() + size;
        return true;
    }
    // The type of the record that follows; 0 when none.
    quint16 peekType() const { return Bytes(s_, at_).u16(); }
    qsizetype pos() const { return at_; }

private:
    const QByteArray& s_;
    qsizetype at_;
};

// A record with the CONTINUE records after it, read as one run of bytes; a BIFF8 string whose
// characters cross into the next record carries a fresh flags byte there.
class ContinuedBytes {
public:
    // Takes the first record's data and then each directly following CONTINUE record. Testing
    // peekType before next leaves the first other record for the caller, whose Records position
    // has moved past the CONTINUEs.
    ContinuedBytes(const Record& first, Records& records)
    {
        parts_.push_back(first.data);
        Record more;
        while (records.peekType() == kContinue && records.next(more))
            parts_.push_back(more.data);
    }

    bool bad() const { return bad_; }
    // True only when the last part has all its bytes read; a fully read earlier part does not
    // count as the end.
    bool atEnd() const { return part_ + 1 >= parts_.size() && at_ >= parts_[part_].size(); }

    // Steps over part boundaries, empty parts included; past the last part it sets bad and returns
    // 0. Unlike chars, it expects no flags byte at a boundary.
    quint8 u8()
    {
        while (at_ >= parts_[part_].size()) {
            if (part_ + 1 >= parts_.size()) {
                bad_ = true;
                return 0;
            }
            ++part_;
            at_ = 0;
        }
        return quint8(parts_[part_][at_++]);
    }
    quint16 u16() { return quint16(u8() | u8() << 8); }
    quint32 u32() { return quint32(u16()) | quint32(u16()) << 16; }
    // Skips what the current part holds, then steps into the next part through u8, which consumes
    // one byte there, so n is lowered by one more. It stops as soon as bad is set.
    void skip(quint32 n)
    {
        while (n > 0 && !bad_) {
            const qsizetype here = std::min<qsizetype>(n, parts_[part_].size() - at_);
            at_ += here;
            n -= quint32(here);
            if (n > 0)
                u8(), --n;
        }
    }
    // `count` characters, one byte each (Latin-1) or UTF-16 when `wide`.
    QString chars(int count, bool wide)
    {
        QString out;
        // The reservation is capped, so a large count read from damaged data does not allocate
        // memory up front.
        out.reserve(std::min(count, 8224));
        while (out.size() < count && !bad_) {
            // At a part boundary the string goes on with a fresh flags byte, and its low bit sets
            // the width of the characters that follow, which may differ from before.
            if (at_ >= parts_[part_].size()) {
                if (part_ + 1 >= parts_.size()) {
                    bad_ = true;
                    break;
                }
                ++part_;
                at_ = 0;
                wide = u8() & 0x01;
                continue;
            }
            const QByteArrayView part = parts_[part_];
            // Takes only as many whole characters as both the count and the current part allow;
            // for example, 5 bytes left with wide characters gives 2.
            const qsizetype n = std::min<qsizetype>(count - out.size(), (part.size() - at_) / (wide ? 2 : 1));
            if (n == 0) {  // half a character at the end of a record
                bad_ = true;
                break;
            }
            appendChars(out, part.data() + at_, n, wide);
            at_ += n * (wide ? 2 : 1);
        }
        return out;
    }

    // Resizes the string once and then writes in place; a Latin-1 byte maps directly to the same
    // code point.
    static void appendChars(QString& out, const char* p, qsizetype n, bool wide)
    {
        const qsizetype start = out.size();
        out.resize(start + n);
        QChar* dst = out.data() + start;
        for (qsizetype i = 0; i < n; ++i)
            dst[i] = wide ? QChar(qFromLittleEndian<quint16>(p + 2 * i)) : QChar(quint8(p[i]));
    }

private:
    // Views into the stream, the first record's data followed by each CONTINUE's.
    std::vector<QByteArrayView> parts_;
    size_t part_ = 0;
    qsizetype at_ = 0;
    bool bad_ = false;
};

// A BIFF8 unicode string: character count (one or two bytes), flags, optional run and extension
// sizes, characters, then the runs and the extension, which are skipped.
QString biff8String(ContinuedBytes& in, bool shortCount)
{
    // shortCount picks a one-byte character count instead of a two-byte one.
    const int count = shortCount ? in.u8() : in.u16();
    const quint8 flags = in.u8();
    const quint16 runs = (flags & 0x08) ? in.u16() : 0;
    const quint32 extension = (flags & 0x04) ? in.u32() : 0;
    QString text = in.chars(count, flags & 0x01);
    // Rich-text runs take 4 bytes each; skipping them and the extension leaves the reader at the
    // next string of an SST.
    in.skip(quint32(runs) * 4);
    in.skip(extension);
    return text;
}

// Maps a CODEPAGE value to a codec name for QStringDecoder; for example, 1252 falls in the
// 1250–1258 range and gives "windows-1252".
QByteArray decoderName(quint16 codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 10000:
    case 32768: return "macintosh";
    case 367:
    case 32769: return "windows-1252";
    default:
        if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
            return "windows-" + QByteArray::number(codePage);
        return "windows-1251";  // no or an unknown code page: the users' own
    }
}

// Holds the globals used while reading cells. xfFormats is indexed by a cell's XF number,
// formatCodes by format id and sst by a LABELSST index.
struct Workbook {
    quint16 version = 0;
    bool date1904 = false;
    std::optional<QStringDecoder> codePage;  // BIFF5 byte strings; Windows-1251 when unset
    std::vector<quint16> xfFormats;
    QHash<quint16, QString> formatCodes;
    QStringList sst;
    // Stays -1 until a worksheet entry is seen; only the first one is kept.
    qint64 firstSheet = -1;

    // resetState keeps a partial sequence from an earlier string out of this one. An unset or
    // invalid decoder falls back to decodeAnsi.
    QString bytesText(QByteArrayView bytes)
    {
        if (!codePage || !codePage->isValid())
            return decodeAnsi(bytes.toByteArray());
        codePage->resetState();
        return codePage->decode(bytes);
    }
    // A BIFF5 byte string with a one- or two-byte length, or a BIFF8 unicode string.
    QString string(Bytes& in, bool shortCount)
    {
        // Reads characters from this record only and cuts them to the bytes left. For example, a
        // count of 10 wide characters with 15 bytes left takes 15 bytes, which is 7 characters;
        // the odd byte is ignored.
        if (version >= kBiff8) {
            const int count = shortCount ? in.u8() : in.u16();
            const bool wide = in.u8() & 0x01;
            const QByteArrayView chars = in.take(std::min<qsizetype>(qsizetype(count) * (wide ? 2 : 1), in.left()));
            QString text;
            ContinuedBytes::appendChars(text, chars.data(), chars.size() / (wide ? 2 : 1), wide);
            return text;
        }
        const int count = shortCount ? in.u8() : in.u16();
        return bytesText(in.take(std::min<qsizetype>(count, in.left())));
    }
    bool isDate(quint16 xf) const
    {
        // An XF number beyond those read from the globals counts as not a date.
        if (xf >= xfFormats.size())
            return false;
        const quint16 format = xfFormats[xf];
        return isDateNumberFormat(format, formatCodes.value(format));
    }
    QString numberText(double value, quint16 xf) const
    {
        return isDate(xf) ? dateCellText(value, date1904) : formatNumber(value);
    }
};

// Decodes an RK number. With bit 1 set, the upper 30 bits are a signed integer, taken by an
// arithmetic shift; with it clear, the word with its low two bits cleared becomes the high half of
// a double whose low half is zero. Bit 0 then divides by 100. For example, 0x0A has bit 1 set and
// bit 0 clear, so it gives 10>>2 = 2.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// The workbook globals up to their EOF: version, date system, formats, shared strings and the first
// worksheet's position. False with `error` when this is no BIFF5/7/8 workbook stream.
bool readGlobals(const QByteArray& stream, Workbook& wb, TextBudget& budget, QString& error)
{
    Records records(stream, 0);
    Record r;
    // A stream that does not open with BOF is refused before anything else is read.
    if (!records.next(r) || r.type != kBof) {
        error = QStringLiteral("файл не является книгой XLS Excel 5 или новее");
        return false;
    }
    Bytes bof(r.data);
    wb.version = bof.u16() >= kBiff8 ? kBiff8 : kBiff5;
    // The loop ends at the globals' EOF or at the first record that does not fit in the stream.
    while (records.next(r) && r.type != kEof) {
        Bytes in(r.data);
        switch (r.type) {
        case kFilePass:  // everything after it is encrypted
            error = QStringLiteral("книга защищена паролем");
            return false;
        case kDateMode: wb.date1904 = in.u16() == 1; break;
        case kCodePage:
            // Only BIFF5/7 keeps byte strings that need a code page; BIFF8 text is unicode, so the
            // record is ignored there.
            if (wb.version < kBiff8)
                wb.codePage.emplace(decoderName(in.u16()).constData());
            break;
        // The second field is the format id. The entry's place in xfFormats is the XF number that
        // cells refer to.
        case kXf: in.u16(); wb.xfFormats.push_back(in.u16()); break;
        case kFormat: {
            const quint16 id = in.u16();
            // Before BIFF8 the format string has a one-byte count; from BIFF8 on it has a two-byte
            // count.
            const QString code = wb.string(in, wb.version < kBiff8);
            // A spent budget returns false with error left empty, and readBiffWorksheet turns that
            // into outOfMemoryText().
            if (!budget.take(code.size()))
                return false;
            wb.formatCodes.insert(id, code);
            break;
        }
        case kSst: {
            // The SST may span CONTINUE records. Reading it consumes them from `records`, so the
            // globals loop resumes after the last one.
            ContinuedBytes in8(r, records);
            in8.u32();
            in8.u32();  // the counts, often wrong: the strings are read as far as they go
            // A string cut off by the end of the data is dropped, and it ends the list.
            while (!in8.atEnd() && !in8.bad()) {
                QString s = biff8String(in8, false);
                if (in8.bad())
                    break;
                if (!budget.take(s.size()))
                    return false;
                wb.sst.append(std::move(s));
            }
            break;
        }
        case kBoundSheet: {
            const quint32 offset = in.u32();
            in.u8();  // visibility: a hidden worksheet still counts
            // Type byte 0 marks a worksheet. The bad check matters, because a short record reads
            // that byte as 0.
            if (in.u8() == 0 && !in.bad() && wb.firstSheet < 0)
                wb.firstSheet = offset;
            break;
        }
        default: break;
        }
    }
    // An offset of 0 would point at the globals themselves, -1 means no worksheet was found, and
    // an offset at or past the end leaves nothing to read.
    if (wb.firstSheet <= 0 || wb.firstSheet >= stream.size()) {
        error = QStringLiteral("в книге нет листов");
        return false;
    }
    return true;
}

// Collects the cells of one row at a time and hands each row on when the next begins.
class RowCollector {
public:
    // Keeps references, so the sink and the budget must outlive the collector.
    RowCollector(const WorkbookRowSink& sink, TextBudget& budget) : sink_(sink), budget_(budget) {}

    // False when the budget is spent.
    bool set(quint16 row, quint16 col, QString text)
    {
        // Columns from 256 on and empty texts are skipped and cost no budget.
        if (col >= kMaxColumns || text.isEmpty())
            return true;
        // A new row number hands on the collected row first. Once the sink has stopped, every
        // later cell is dropped while set still returns true, so the caller tells a stop by
        // stopped() and not by a spent budget.
        if (row != row_ && !flushPending())
            return true;  // the flush asked to stop; `stopped` says so
        row_ = row;
        // The budget is charged the text's length before the text is stored.
        if (!budget_.take(text.size()))
            return false;
        // cells_ grows to the highest column seen in this row; the columns in between stay empty
        // texts.
        if (cells_.size() <= col)
            cells_.resize(col + 1);
        cells_[col] = std::move(text);
        return true;
    }
    // Hands on the row being collected; false when the sink asked to stop.
    bool flushPending()
    {
        if (!cells_.isEmpty() && !stopped_) {
            // Rows go to the sink 1-based, with the last percent set; a false from the sink stops
            // all later rows.
            stopped_ = !sink_(int(row_) + 1, cells_, percent_);
            cells_.clear();
        }
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    void setPercent(int percent) { percent_ = percent; }

private:
    const WorkbookRowSink& sink_;
    TextBudget& budget_;
    QStringList cells_;
    quint16 row_ = 0;
    int percent_ = 0;
    bool stopped_ = false;
};

}  // namespace

// Reads the globals first, then walks the first worksheet's records from its BOF. It keeps only
// the top-level records, turns each cell into its display text and feeds it to RowCollector.
WorkbookReadResult readBiffWorksheet(const QByteArray& stream, const WorkbookRowSink& sink, std::int64_t maxTextBytes)
{
    WorkbookReadResult result;
    TextBudget budget(maxTextBytes);
    Workbook wb;
    if (!readGlobals(stream, wb, budget, result.error)) {
        // readGlobals returns false with no error text only when the budget is spent.
        if (result.error.isEmpty())
            result.error = outOfMemoryText();
        return result;
    }

    Records records(stream, wb.firstSheet);
    Record r;
    if (!records.next(r) || r.type != kBof) {
        result.error = kDamaged;
        return result;
    }
    RowCollector rows(sink, budget);
    // Held at 1 or more so the percent never divides by zero; for example, 500 bytes read into a
    // 1000-byte sheet part gives 50.
    const qint64 sheetBytes = std::max<qint64>(1, stream.size() - wb.firstSheet);
    int depth = 1;  // an embedded chart brings its own BOF ... EOF
    quint32 pendingString = 0xFFFFFFFF;  // (row << 16 | column) of a formula whose text result follows
    bool spent = false;
    // The loop ends at the sheet's own EOF, at a record that runs past the stream, on a spent
    // budget or when the sink stops.
    while (!spent && !rows.stopped() && records.next(r)) {
        rows.setPercent(int((records.pos() - wb.firstSheet) * 100 / sheetBytes));
        // A nested BOF raises the depth, and each record inside it is skipped by the depth test
        // below until its EOF.
        if (r.type == kBof) {
            ++depth;
            continue;
        }
        if (r.type == kEof) {
            if (--depth == 0)
                break;
            continue;
        }
        if (depth > 1)
            continue;
        Bytes in(r.data);
        // Every cell record begins with row and column. Other records read the same fields but
        // reach only the default case.
        const quint16 row = in.u16(), col = in.u16();
        switch (r.type) {
        case kNumber: {
            const quint16 xf = in.u16();
            const double v = in.f64();
            if (!in.bad())
                spent = !rows.set(row, col, wb.numberText(v, xf));
            break;
        }
        case kRk: {
            const quint16 xf = in.u16();
            const quint32 rk = in.u32();
            if (!in.bad())
                spent = !rows.set(row, col, wb.numberText(rkValue(rk), xf));
            break;
        }
        case kMulRk:
            // 6 bytes a cell, the last column's number after them.
            for (int c = col; c < kMaxColumns && in.left() >= 8 && !spent; ++c) {
                const quint16 xf = in.u16();
                spent = !rows.set(row, quint16(c), wb.numberText(rkValue(in.u32()), xf));
            }
            break;
        case kLabelSst: {
            // Skips the XF number, since a shared string needs no number format.
            in.u16();
            const quint32 index = in.u32();
            // An index beyond the shared strings that were read leaves the cell out.
            if (!in.bad() && index < quint32(wb.sst.size()))
                spent = !rows.set(row, col, wb.sst.at(index));
            break;
        }
        case kLabel:
        case kRString:
            // Skips the XF number. LABEL and RSTRING both read as a string with a two-byte count;
            // any rich-text runs after it are not read.
            in.u16();
            spent = !rows.set(row, col, wb.string(in, false));
            break;
        case kBoolErr: {
            in.u16();
            const quint8 value = in.u8(), isError = in.u8();
            // An error value, or a record too short to read, shows nothing.
            if (!in.bad() && !isError)
                spent = !rows.set(row, col, booleanCellText(value != 0));
            break;
        }
        case kFormula: {
            const quint16 xf = in.u16();
            const QByteArrayView value = in.take(8);
            if (in.bad())
                break;
            // A new formula drops any text result still pending from an earlier one.
            pendingString = 0xFFFFFFFF;
            // Top bytes of 0xFFFF mark a result that is not a number: byte 0 = 0 means text in a
            // following STRING record, and 1 means a boolean held in byte 2. Otherwise the 8 bytes
            // are the number.
            if (qFromLittleEndian<quint16>(value.data() + 6) != 0xFFFF)
                spent = !rows.set(row, col, wb.numberText(Bytes(value).f64(), xf));
            else if (value[0] == 0)
                pendingString = quint32(row) << 16 | col;
            else if (value[0] == 1)
                spent = !rows.set(row, col, booleanCellText(value[2] != 0));
            break;  // an error or an empty text shows nothing
        }
        case kString:
            // A STRING record counts only while a formula's text result is pending.
            if (pendingString != 0xFFFFFFFF) {
                QString text;
                // In BIFF8 a STRING may continue into CONTINUE records; in BIFF5 it is read within
                // its own record.
                if (wb.version >= kBiff8) {
                    ContinuedBytes in8(r, records);
                    text = biff8String(in8, false);
                } else {
                    Bytes whole(r.data);
                    text = wb.string(whole, false);
                }
                // The text goes to the formula's cell, whose row and column were saved in
                // pendingString.
                spent = !rows.set(quint16(pendingString >> 16), quint16(pendingString), text);
                pendingString = 0xFFFFFFFF;
            }
            break;
        default: break;
        }
    }
    // A spent budget fails the whole read, even though earlier rows have already gone to the sink.
    if (spent) {
        result.error = outOfMemoryText();
        return result;
    }
    // Hands on the last row collected; a stop by the sink still gives ok, with stopped set.
    rows.flushPending();
    result.ok = true;
    result.stopped = rows.stopped();
    return result;
}

}  // namespace korvel
