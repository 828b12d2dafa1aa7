/*
 * Reads an XLSX workbook's first worksheet row by row from its zip package with libzip.
 * readXlsxRows follows the package relationships to the workbook part and finds the first sheet
 * whose relationship is a worksheet, along with the date system. It then loads the shared strings
 * and the date styles and streams the sheet through readSheet into the sink. Every part is read
 * through a ZipEntryDevice that draws on one UnpackBudget shared by the whole package. The shared
 * strings and every cell handed out draw on one TextBudget, and failure() tells which of budget,
 * unpacking or XML stopped a parse.
 */
#include "workbook/workbook_reader.h"
#include "workbook/workbook_values.h"

#include "workbook/error_texts.h"
#include "workbook/numbers.h"
#include "workbook/xml_scanner.h"

#include <QHash>
#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>

#include <zip.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace korvel {

namespace {

// The unpacked bytes a workbook may still deliver; shared by all its parts.
struct UnpackBudget {
    // Set from maxUnpackedBytes in XlsxPackage::open and lowered by every byte that any entry
    // unpacks.
    std::int64_t left = 0;
    // Once set, reads on every entry fail, and failure() reports the size text ahead of any other
    // cause.
    bool exceeded = false;
};

// One zip entry as a sequential device; it fails once the workbook's unpacking budget is spent.
class ZipEntryDevice final : public QIODevice {
public:
    ZipEntryDevice(zip_file_t* file, std::int64_t size, UnpackBudget& budget)
        : file_(file), size_(size), budget_(budget)
    {
        // Opened at once, so a parser can read the device as soon as it is built; the device owns
        // file_ and closes it when destroyed.
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override { zip_fclose(file_); }

    bool isSequential() const override { return true; }
    // True once libzip failed to unpack the entry; errorString() says why.
    bool failed() const { return failed_; }
    // Example: 300 of 1200 bytes read gives 25; an entry whose size libzip did not report stays at
    // 0.
    int percentRead() const { return size_ > 0 ? int(std::min<std::int64_t>(100, read_ * 100 / size_)) : 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A budget spent by another entry fails this one too, without unpacking anything.
        if (budget_.exceeded)
            return -1;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n < 0) {
            failed_ = true;
            setErrorString(zipErrorText(*zip_file_get_error(file_)));
            return -1;
        }
        // Bytes are charged after they were unpacked, so one read can go past the budget by up to
        // maxSize before it fails.
        budget_.left -= n;
        if (budget_.left < 0) {
            budget_.exceeded = true;
            // Returns -1 without setting failed_, so failure() names the budget, which it checks
            // first.
            return -1;
        }
        read_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    std::int64_t size_;
    std::int64_t read_ = 0;
    UnpackBudget& budget_;
    bool failed_ = false;
};

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};

class XlsxPackage {
public:
    bool open(const QString& path, std::int64_t maxUnpacked, QString& error)
    {
        budget_.left = maxUnpacked;
        // Opened through a source, so that a failed system call keeps its errno for the message.
        zip_error_t ze;
        zip_error_init(&ze);
        // Length -1 takes the file from offset 0 to its end.
        zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &ze);
        if (source) {
            zip_.reset(zip_open_from_source(source, ZIP_RDONLY, &ze));
            // When opening succeeds the archive owns the source; otherwise the source is freed
            // here.
            if (!zip_)
                zip_source_free(source);
        }
        if (!zip_)
            error = zipErrorText(ze);
        zip_error_fini(&ze);
        return bool(zip_);
    }

    // Part names are matched without case, as the package format has it.
    bool has(const QString& name) const { return locate(name) >= 0; }

    // The entry as a device, or nullptr (with `error`) when it is missing or larger than the budget.
    std::unique_ptr<ZipEntryDevice> entry(const QString& name, QString& error)
    {
        const zip_int64_t index = locate(name);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(zip_.get(), zip_uint64_t(index), 0, &st) != 0) {
            error = QStringLiteral("в книге нет части ") + name;
            return nullptr;
        }
        // An unknown size counts as 0, so only the running budget in ZipEntryDevice bounds such an
        // entry.
        const std::int64_t size = (st.valid & ZIP_STAT_SIZE) ? std::int64_t(st.size) : 0;
        // An entry whose declared size alone exceeds what is left is refused before unpacking, and
        // the budget counts as spent for every later part.
        if (size > budget_.left) {
            budget_.exceeded = true;
            error = tooLargeText();
            return nullptr;
        }
        zip_file_t* file = zip_fopen_index(zip_.get(), zip_uint64_t(index), 0);
        if (!file) {
            error = zipErrorText(*zip_get_error(zip_.get()));
            return nullptr;
        }
        return std::make_unique<ZipEntryDevice>(file, size, budget_);
    }

    // Why a part read from `dev` could not be parsed: the budget, the unpacking, or the XML itself.
    QString failure(const ZipEntryDevice& dev, const QString& xmlError, const QString& part) const
    {
        if (budget_.exceeded)
            return tooLargeText();
        if (dev.failed())
            return dev.errorString();
        // Example: "xl/worksheets/sheet1.xml: " followed by the XML error text.
        return part + QStringLiteral(": ") + xmlError;
    }
    QString failure(const ZipEntryDevice& dev, const QXmlStreamReader& xml, const QString& part) const
    {
        return failure(dev, xmlErrorText(xml.error()), part);
    }

    static QString tooLargeText()
    {
        return QStringLiteral("книга распаковывается в слишком большой объём данных");
    }

private:
    zip_int64_t locate(const QString& name) const
    {
        // -1 when no entry matches.
        return zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
    }

    std::unique_ptr<zip_t, ZipCloser> zip_;
    UnpackBudget budget_;
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    // For the root the part is empty and lastIndexOf gives -1, so the result is "_rels/.rels".
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A relationship target made a package path: absolute targets start at the root, others at the
// folder of the part that names them.
QString resolveTarget(const QString& fromPart, const QString& target)
{
    // Example: from "xl/workbook.xml", the target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", and "/xl/styles.xml" gives "xl/styles.xml".
    QString base = target.startsWith(u'/') ? QString() : fromPart.left(fromPart.lastIndexOf(u'/') + 1);
    QStringList parts;
    // ".." drops the folder collected last and "." is ignored; SkipEmptyParts drops the leading
    // slash, so the result never starts with one.
    for (const QString& p : (base + target).split(u'/', Qt::SkipEmptyParts)) {
        if (p == QStringLiteral(".."))
            parts.removeLast();
        else if (p != QStringLiteral("."))
            parts << p;
    }
    return parts.join(u'/');
}

struct Relationship {
    QString type;
    QString target;
};

QHash<QString, Relationship> readRelationships(XlsxPackage& pkg, const QString& part, QString& error)
{
    QHash<QString, Relationship> rels;
    const QString name = relsOf(part);
    // A part without a relationships part has no relationships, which is no error.
    if (!pkg.has(name))
        return rels;
    auto dev = pkg.entry(name, error);
    if (!dev)
        return rels;
    QXmlStreamReader xml(dev.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto a = xml.attributes();
            // A repeated Id keeps the one read last.
            rels.insert(a.value(QLatin1StringView("Id")).toString(),
                        {a.value(QLatin1StringView("Type")).toString(), resolveTarget(part, a.value(QLatin1StringView("Target")).toString())});
        }
    }
    // Relationships read before an XML error are still returned; callers look at error to tell.
    if (xml.hasError())
        error = pkg.failure(*dev, xml, name);
    return rels;
}

QString targetOfType(const QHash<QString, Relationship>& rels, QStringView typeEnd)
{
    // Gives the first match in hash order, which need not be file order when several relationships
    // share a type.
    for (const Relationship& r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return {};
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A string value with its "_xHHHH_" escapes decoded: each stands for the UTF-16 unit HHHH (Excel
// writes CR as "_x000D_" and an underscore that would start an escape as "_x005F_").
QString decodeEscapes(QString text)
{
    qsizetype at = text.indexOf(QLatin1StringView("_x"));
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(QLatin1StringView("_x"), at)) {
        int unit = 0;
        // An escape needs seven characters: "_x", four hex digits and a closing underscore, as in
        // "_x000D_".
        bool escape = at + 7 <= text.size() && text.at(at + 6) == u'_';
        for (int i = 2; escape && i < 6; ++i) {
            const int d = hexDigit(text.at(at + i));
            escape = d >= 0;
            unit = unit * 16 + d;
        }
        if (!escape) {
            // Not an escape: the search resumes one character further on, and these characters
            // stay as written.
            ++at;
            continue;
        }
        out.append(QStringView(text).mid(from, at - from));
        out.append(QChar(char16_t(unit)));
        // The whole escape is consumed and its unit is not looked at again; example:
        // "_x005F_x000D_" ends as the literal text "_x000D_".
        at += 7;
        from = at;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

// The text of an <si> or <is> element just started: its own <t> and the <t> of its runs, phonetic
// runs left out.
QString readStringItem(XmlScanner& xml)
{
    QString text;
    // depth counts the elements open inside the item; the item's own end tag brings it to 0.
    for (int depth = 1; depth > 0;) {
        switch (xml.next()) {
        case XmlScanner::StartElement:
            // Depth is not raised for <t> or <rPh>, which are read or skipped as a whole.
            if (xml.nameIs("t"))
                text += decodeEscapes(xml.readElementText());
            else if (xml.nameIs("rPh"))
                xml.skipElement();
            else
                ++depth;
            break;
        case XmlScanner::EndElement: --depth; break;
        case XmlScanner::Text: break;
        // End of document or invalid XML returns the text gathered so far.
        default: return text;
        }
    }
    return text;
}

bool readSharedStrings(XlsxPackage& pkg, const QString& part, QStringList& strings, TextBudget& budget,
                       QString& error)
{
    auto dev = pkg.entry(part, error);
    if (!dev)
        return false;
    XmlScanner xml(dev.get());
    for (XmlScanner::Token t; (t = xml.next()) != XmlScanner::EndOfDocument;) {
        if (t == XmlScanner::Invalid) {
            error = pkg.failure(*dev, xml.errorString(), part);
            return false;
        }
        if (t == XmlScanner::StartElement && xml.nameIs("si")) {
            strings << readStringItem(xml);
            // Each string is charged to the text budget as it is kept, so an oversized table fails
            // early; its list position is the index that a cell of type s refers to.
            if (!budget.take(strings.last().size())) {
                error = outOfMemoryText();
                return false;
            }
        }
    }
    return true;
}

// For each cell style index: whether its number format shows a date.
bool readDateStyles(XlsxPackage& pkg, const QString& part, std::vector<bool>& dateStyles, QString& error)
{
    auto dev = pkg.entry(part, error);
    if (!dev)
        return false;
    QXmlStreamReader xml(dev.get());
    QHash<int, QString> codes;
    // Only <xf> inside <cellXfs> are counted, so the vector index equals a cell's s attribute.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                codes.insert(a.value(QLatin1StringView("numFmtId")).toInt(), a.value(QLatin1StringView("formatCode")).toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = a.value(QLatin1StringView("numFmtId")).toInt();
                // An id without a numFmt entry passes an empty code and is decided by its id
                // alone.
                dateStyles.push_back(isDateNumberFormat(id, codes.value(id)));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError()) {
        error = pkg.failure(*dev, xml, part);
        return false;
    }
    return true;
}

// Column references past this limit are refused by parseCellRef.
constexpr int kMaxColumns = 16384;  // A to XFD

// "BC12" -> column 55, row 12; false when it is no cell reference.
bool parseCellRef(QByteArrayView ref, int& col, int& row)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
        // Letters are read as base 26 without a zero digit: "BC" is 2*26+3 = 55.
        c = c * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
        // Checked after each letter, so a long run of letters cannot overflow c.
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    // The digits after the letters; example: "BC12" slices "12". Missing digits or anything
    // trailing them fail toInt.
    const int r = ref.sliced(i).toInt(&ok);
    // c == 0 means the reference began with no letter; 1048576 is the last row allowed.
    if (c == 0 || !ok || r < 1 || r > 1048576)
        return false;
    col = c;
    row = r;
    return true;
}

struct SheetContext {
    const QStringList& sharedStrings;
    const std::vector<bool>& dateStyles;
    bool date1904 = false;
};

// A cell's "t" attribute.
enum class CellType { Number, SharedString, InlineString, FormulaString, Boolean, Date, Error };

CellType cellTypeOf(QByteArrayView t)
{
    // Compares the raw attribute bytes with each type name without building a string.
    auto is = [t](std::string_view name) { return std::string_view(t.data(), size_t(t.size())) == name; };
    if (t.isEmpty() || is("n"))
        return CellType::Number;
    if (is("s"))
        return CellType::SharedString;
    if (is("inlineStr"))
        return CellType::InlineString;
    if (is("str"))
        return CellType::FormulaString;
    if (is("b"))
        return CellType::Boolean;
    if (is("d"))
        return CellType::Date;
    if (is("e"))
        return CellType::Error;
    // An unknown type is read as a number, as is a missing one.
    return CellType::Number;
}

// A cell's number as the file writes it ("1.5", "-2E-3"); std::nullopt when it is none.
std::optional<double> xmlNumber(const QString& value)
{
    // The usual short plain forms directly; anything else (blanks, a "+") through Qt.
    char digits[32];
    // Up to 31 characters are copied byte by byte; a non-ASCII one becomes '?', which from_chars
    // rejects, so the text goes on to Qt.
    if (value.size() < qsizetype(sizeof digits)) {
        const qsizetype n = value.size();
        for (qsizetype i = 0; i < n; ++i)
            digits[i] = value.at(i).unicode() < 128 ? char(value.at(i).unicode()) : '?';
        double number = 0;
        const auto [end, ec] = std::from_chars(digits, digits + n, number);
        if (ec == std::errc() && end == digits + n)
            return number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The text a cell shows; empty for an error value or a value that cannot be read.
QString cellText(CellType type, const QString& value, const QString& inlineText, int style, const SheetContext& ctx)
{
    switch (type) {
    case CellType::InlineString: return inlineText;
    case CellType::SharedString: {
        bool ok = false;
        const int i = value.toInt(&ok);
        // An index that is unreadable or out of range gives an empty cell, not a failure.
        return ok && i >= 0 && i < ctx.sharedStrings.size() ? ctx.sharedStrings.at(i) : QString();
    }
    case CellType::FormulaString: return decodeEscapes(value);
    // Any trimmed value other than "0" reads as true.
    case CellType::Boolean: return value.isEmpty() ? QString() : booleanCellText(value.trimmed() != u"0");
    case CellType::Date: return isoDateCellText(value);
    case CellType::Error: return {};
    case CellType::Number: break;
    }
    if (value.isEmpty())
        return {};
    const std::optional<double> number = xmlNumber(value);
    if (!number)
        return {};
    // A style index past the styles read, or a missing s attribute (-1), counts as no date.
    const bool isDate = style >= 0 && size_t(style) < ctx.dateStyles.size() && ctx.dateStyles[size_t(style)];
    return isDate ? dateCellText(*number, ctx.date1904) : formatNumber(*number);
}

WorkbookReadResult readSheet(XlsxPackage& pkg, const QString& part, const SheetContext& ctx,
                             const WorkbookRowSink& sink, TextBudget& budget)
{
    WorkbookReadResult result;
    auto dev = pkg.entry(part, result.error);
    if (!dev)
        return result;
    XmlScanner xml(dev.get());
    QStringList cells;
    int rowNumber = 0;
    int nextCol = 1;
    bool inRow = false;
    for (XmlScanner::Token t; (t = xml.next()) != XmlScanner::EndOfDocument;) {
        if (t == XmlScanner::Invalid) {
            result.error = pkg.failure(*dev, xml.errorString(), part);
            return result;
        }
        if (t == XmlScanner::StartElement && xml.nameIs("row")) {
            bool ok = false;
            const int r = xml.attribute("r").toInt(&ok);
            // Without a usable r the row follows the one before; example: rows without r after row
            // 5 become 6, 7 and so on.
            rowNumber = ok && r >= 1 && r <= 1048576 ? r : rowNumber + 1;
            // Cells are gathered per row and handed out at the row's end tag.
            cells.clear();
            nextCol = 1;
            inRow = true;
        } else if (t == XmlScanner::StartElement && xml.nameIs("c") && inRow) {
            const CellType type = cellTypeOf(xml.rawAttribute("t"));
            bool styleOk = false;
            int style = xml.rawAttribute("s").toInt(&styleOk);
            if (!styleOk)
                style = -1;
            int col = nextCol, row = rowNumber;
            const QByteArrayView ref = xml.rawAttribute("r");
            // A cell without r takes the column after the previous kept cell.
            if (!ref.isEmpty() && (!parseCellRef(ref, col, row) || row != rowNumber))
                col = -1;  // a reference outside this row: the cell is left out
            QString value, inlineText;
            // Reads on to the cell's end tag before anything is decided, so a cell that is left
            // out still leaves the scanner behind it.
            for (int depth = 1; depth > 0;) {
                const XmlScanner::Token inner = xml.next();
                if (inner == XmlScanner::StartElement && xml.nameIs("v"))
                    value = xml.readElementText();
                else if (inner == XmlScanner::StartElement && xml.nameIs("is"))
                    inlineText = readStringItem(xml);
                else if (inner == XmlScanner::StartElement)
                    ++depth;
                else if (inner == XmlScanner::EndElement)
                    --depth;
                else if (inner != XmlScanner::Text)
                    break;  // the next call reports the failure
            }
            if (col < 1 || col > kMaxColumns)
                continue;
            // Only kept cells move nextCol, so a following cell without r comes right after the
            // last kept one.
            nextCol = col + 1;
            const QString text = cellText(type, value, inlineText, style, ctx);
            if (!text.isEmpty()) {
                // Only non-empty texts are charged to the text budget.
                if (!budget.take(text.size())) {
                    result.error = outOfMemoryText();
                    return result;
                }
                while (cells.size() < col)
                    cells << QString();
                // Example: a cell at column C with nothing before it pads two empty texts and
                // lands at index 2; a later cell in the same column overwrites it.
                cells[col - 1] = text;
            }
        } else if (t == XmlScanner::EndElement && xml.nameIs("row") && inRow) {
            inRow = false;
            // Charged on the list's length up to its last non-empty cell, since that is how far
            // the row's offsets reach.
            if (!budget.takeRow(cells.size())) {
                result.error = outOfMemoryText();
                return result;
            }
            // A row without any cells is still handed out, as an empty list.
            if (!sink(rowNumber, cells, dev->percentRead())) {
                result.ok = true;
                // A stop asked for by the sink still counts as read.
                result.stopped = true;
                return result;
            }
        }
    }
    result.ok = true;
    return result;
}

}  // namespace

WorkbookReadResult readXlsxRows(const QString& path, const WorkbookRowSink& sink, const WorkbookReadLimits& limits)
{
    WorkbookReadResult result;
    XlsxPackage pkg;
    if (!pkg.open(path, limits.maxUnpackedBytes, result.error))
        return result;

    // The root relationships sit at "_rels/.rels"; if they are missing, the default workbook path
    // below is used.
    const auto rootRels = readRelationships(pkg, QString(), result.error);
    if (!result.error.isEmpty())
        return result;
    QString workbookPart = targetOfType(rootRels, u"/officeDocument");
    // Without an officeDocument relationship the usual workbook path is tried.
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    const auto wbRels = readRelationships(pkg, workbookPart, result.error);
    if (!result.error.isEmpty())
        return result;

    // The first worksheet in workbook order (chart sheets are no worksheets), and the date system.
    QString sheetPart;
    bool date1904 = false;
    {
        auto dev = pkg.entry(workbookPart, result.error);
        if (!dev)
            return result;
        QXmlStreamReader xml(dev.get());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr") {
                const QStringView v = xml.attributes().value(QLatin1StringView("date1904"));
                // Both "1" and "true" switch to the 1904 date system; without the attribute the
                // 1900 system holds.
                date1904 = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet") {
                for (const auto& a : xml.attributes()) {
                    // Every attribute's value is looked up as an Id, but only the one named id
                    // whose relationship type ends in /worksheet picks the part; other sheets are
                    // passed over.
                    const Relationship rel = wbRels.value(a.value().toString());
                    if (a.name() == u"id" && rel.type.endsWith(u"/worksheet"))
                        sheetPart = rel.target;
                }
                // The first worksheet found ends the scan.
                if (!sheetPart.isEmpty())
                    break;
            }
        }
        if (xml.hasError()) {
            result.error = pkg.failure(*dev, xml, workbookPart);
            return result;
        }
    }
    if (sheetPart.isEmpty()) {
        result.error = QStringLiteral("в книге нет листов");
        return result;
    }

    // One budget covers the shared strings and the sheet's cells together.
    TextBudget budget(limits.maxTextBytes);
    QStringList sharedStrings;
    const QString stringsPart = targetOfType(wbRels, u"/sharedStrings");
    // A missing shared-strings or styles part is no error: cells then find no string or no date
    // style.
    if (!stringsPart.isEmpty() && pkg.has(stringsPart)
        && !readSharedStrings(pkg, stringsPart, sharedStrings, budget, result.error))
        return result;
    std::vector<bool> dateStyles;
    const QString stylesPart = targetOfType(wbRels, u"/styles");
    if (!stylesPart.isEmpty() && pkg.has(stylesPart) && !readDateStyles(pkg, stylesPart, dateStyles, result.error))
        return result;

    // The context holds references to sharedStrings and dateStyles, which live until readSheet
    // returns.
    return readSheet(pkg, sheetPart, SheetContext{sharedStrings, dateStyles, date1904}, sink, budget);
}

}  // namespace korvel
