/*
 * Reads XML from a QIODevice as a stream of tokens. `next()` looks at the bytes at `pos_` and
 * returns a start tag, an end tag, text or CDATA; it passes over comments and processing
 * instructions and refuses document type declarations. The unread input lives in `buffer_` from
 * `pos_` on, and `ensure()` tops it up a block at a time after dropping the bytes already used.
 * For that reason `find()` and `findTagEnd()` return offsets from `pos_` rather than pointers, and
 * the name, text and attribute views that point into `buffer_` last only until the next read.
 * `fail()` keeps the first error and puts the scanner at its end, so each later `next()` returns
 * Invalid. `readElementText()` and `skipElement()` are built on `next()` and count the depth.
 */
#include "workbook/xml_scanner.h"

#include <QIODevice>

namespace korvel {

namespace {

// Bytes asked of the device each time `ensure()` tops up the buffer.
constexpr qsizetype kBlock = 256 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops everything up to the first colon: "x:row" gives "row", and a name with no colon is
// returned whole.
QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// Appends the character of a reference ("amp", "#13", "#x41") to `out`; false when it names none.
bool appendReference(QByteArrayView ref, QString& out)
{
    if (ref == "lt")
        out += u'<';
    else if (ref == "gt")
        out += u'>';
    else if (ref == "amp")
        out += u'&';
    else if (ref == "quot")
        out += u'"';
    else if (ref == "apos")
        out += u'\'';
    else if (ref.size() > 1 && ref[0] == '#') {
        bool ok = false;
        // "#x41" is read as hex from "41" and "#13" as decimal; "#X41" goes to the decimal branch
        // and fails to parse.
        const uint code = ref[1] == 'x' ? ref.sliced(2).toByteArray().toUInt(&ok, 16) : ref.sliced(1).toByteArray().toUInt(&ok, 10);
        // Zero, values above the Unicode range and surrogates name no character, so the caller
        // writes the '&' as it stood.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1);
    } else {
        return false;
    }
    return true;
}

// Raw XML text made a string: references decoded, CR LF and lone CR made LF.
QString decodeText(QByteArrayView raw, bool references)
{
    QString decoded = QString::fromUtf8(raw);
    const bool hasCr = decoded.contains(u'\r');
    // Without CR, and with no '&' where references count, the decoded string is already the
    // answer.
    if (!hasCr && (!references || !decoded.contains(u'&')))
        return decoded;
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c == u'\r') {
            out += u'\n';
            // CR LF gives one LF, and a lone CR gives LF too.
            if (i + 1 < decoded.size() && decoded.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'&' && references) {
            // A reference is short: the search for its end stays near, whatever the text holds.
            const qsizetype length = QStringView(decoded).mid(i + 1, 10).indexOf(u';');
            // For "&amp;" the window is "amp;…", `length` is 3, and `i` moves past the ';'. An
            // unknown or invalid reference keeps its '&' as text and copies the rest unchanged.
            if (length > 0 && appendReference(QStringView(decoded).mid(i + 1, length).toLatin1(), out))
                i += length + 1;
            else
                out += c;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// At least `count` bytes from pos_ in the buffer (fewer only at the end of the input).
bool XmlScanner::ensure(qsizetype count)
{
    while (buffer_.size() - pos_ < count && !eof_) {
        if (pos_ > 0) {
            // Shifting the used bytes out stops the buffer growing with the whole input, but it
            // moves every byte, so views into `buffer_` do not last past the next read.
            buffer_.remove(0, pos_);
            pos_ = 0;
        }
        const qsizetype had = buffer_.size();
        buffer_.resize(had + kBlock);
        const qint64 n = device_->read(buffer_.data() + had, kBlock);
        // Shrinks back to the bytes actually read; a negative result counts as zero.
        buffer_.resize(had + std::max<qint64>(n, 0));
        if (n < 0) {
            eof_ = true;
            error_ = device_->errorString();
        } else if (n == 0) {
            eof_ = true;
        }
    }
    return buffer_.size() - pos_ >= count;
}

// The offset of `what` at or after `from` (an offset from pos_), reading on as needed; -1 when the
// input ends first.
qsizetype XmlScanner::find(QByteArrayView what, qsizetype from)
{
    for (;;) {
        const qsizetype at = QByteArrayView(buffer_).sliced(pos_).indexOf(what, from);
        if (at >= 0)
            return at;
        // Starts the next search `what.size() - 1` bytes before the old end, so a match split
        // across two reads is still found. For "-->" with the buffer ending in "--", `from`
        // becomes size − 2.
        from = std::max<qsizetype>(from, buffer_.size() - pos_ - what.size() + 1);
        // Asks for one byte more than is held now; offsets from `pos_` stay right even though
        // `ensure()` may move `pos_` to 0.
        if (!ensure(buffer_.size() - pos_ + 1))
            return -1;
    }
}

// The offset of the '>' closing the tag that starts at pos_, quotes respected; -1 at the end of input.
qsizetype XmlScanner::findTagEnd(qsizetype from)
{
    char quote = 0;
    for (qsizetype i = from;; ++i) {
        // `i` is an offset from `pos_`, so `ensure(i + 1)` asks for exactly the byte about to be
        // read.
        if (pos_ + i >= buffer_.size() && !ensure(i + 1))
            return -1;
        const char c = buffer_.at(pos_ + i);
        // Inside a quoted value a '>' does not end the tag, as in `<a b="x>y">`.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
}

XmlScanner::Token XmlScanner::fail(const QString& why)
{
    if (error_.isEmpty())
        error_ = why;
    eof_ = true;
    // Moving `pos_` to the end leaves no bytes for the next call to scan.
    pos_ = buffer_.size();
    return Invalid;
}

// The tag from pos_ to `end` (its '>'): name and attributes.
bool XmlScanner::parseTag(qsizetype end)
{
    // The slice between '<' and the '>' at `end`, with neither of them included.
    const QByteArrayView tag = QByteArrayView(buffer_).sliced(pos_ + 1, end - 1);
    const bool selfClosing = tag.endsWith('/');
    const QByteArrayView body = selfClosing ? tag.chopped(1) : tag;
    qsizetype i = 0;
    while (i < body.size() && !isSpace(body[i]))
        ++i;
    // A tag with no name, such as "<>" or "< a", is refused.
    if (i == 0)
        return false;
    name_ = localName(body.first(i));
    attributes_.clear();
    while (i < body.size()) {
        while (i < body.size() && isSpace(body[i]))
            ++i;
        if (i == body.size())
            break;
        const qsizetype nameStart = i;
        while (i < body.size() && body[i] != '=' && !isSpace(body[i]))
            ++i;
        const QByteArrayView attrName = body.sliced(nameStart, i - nameStart);
        while (i < body.size() && isSpace(body[i]))
            ++i;
        // An attribute needs '=' and at least one character after it, so a bare name is refused.
        if (i + 1 >= body.size() || body[i] != '=')
            return false;
        ++i;
        while (i < body.size() && isSpace(body[i]))
            ++i;
        if (i >= body.size() || (body[i] != '"' && body[i] != '\''))
            return false;
        const char quote = body[i];
        // A value ends at the first matching quote; there is no escaping inside it.
        const qsizetype close = body.indexOf(quote, i + 1);
        if (close < 0)
            return false;
        attributes_.append({localName(attrName), body.sliced(i + 1, close - i - 1)});
        i = close + 1;
    }
    // A self-closing tag makes the next `next()` return its EndElement without reading any input.
    pendingEnd_ = selfClosing;
    return true;
}

XmlScanner::Token XmlScanner::next()
{
    // `name_` still holds the self-closed element's name here.
    if (pendingEnd_) {
        pendingEnd_ = false;
        --depth_;
        return EndElement;
    }
    for (;;) {
        if (!ensure(1)) {
            // Running out of input is a clean end only when there was no read error, a root
            // element was started and every element was closed.
            if (!error_.isEmpty() || !started_ || depth_ > 0)
                return fail(error_.isEmpty() ? QStringLiteral("неожиданный конец документа") : error_);
            return EndOfDocument;
        }
        // Text runs to the next '<', or to the end of the input if none comes.
        if (buffer_.at(pos_) != '<') {
            qsizetype end = find("<", 0);
            if (end < 0)
                end = buffer_.size() - pos_;
            text_ = QByteArrayView(buffer_).sliced(pos_, end);
            rawText_ = false;
            pos_ += end;
            // Outside the root only whitespace or byte-order-mark bytes are allowed, and they are
            // skipped.
            if (depth_ == 0) {
                for (char c : text_)
                    if (!isSpace(c) && c != '\xEF' && c != '\xBB' && c != '\xBF')  // a byte-order mark may lead
                        return fail(QStringLiteral("текст вне элемента"));
                continue;
            }
            return Text;
        }
        // The return value is not used: at the end of the input fewer bytes may be present, and
        // `second` then falls back to '\0'.
        ensure(9);  // the longest opening to tell apart, "<![CDATA["
        const char second = pos_ + 1 < buffer_.size() ? buffer_.at(pos_ + 1) : '\0';
        if (second == '?') {
            // The XML declaration is passed over this way as well.
            const qsizetype end = find("?>", 2);
            if (end < 0)
                return fail(QStringLiteral("незакрытая инструкция"));
            pos_ += end + 2;
            continue;
        }
        if (second == '!') {
            const QByteArrayView head = QByteArrayView(buffer_).sliced(pos_, std::min<qsizetype>(9, buffer_.size() - pos_));
            if (head.startsWith("<!--")) {
                const qsizetype end = find("-->", 4);
                if (end < 0)
                    return fail(QStringLiteral("незакрытый комментарий"));
                pos_ += end + 3;
                continue;
            }
            if (head.startsWith("<![CDATA[")) {
                const qsizetype end = find("]]>", 9);
                // A CDATA section outside the root element is refused.
                if (end < 0 || depth_ == 0)
                    return fail(QStringLiteral("недопустимый раздел CDATA"));
                // The CDATA content is taken raw, so `text()` leaves its '&' alone.
                text_ = QByteArrayView(buffer_).sliced(pos_ + 9, end - 9);
                rawText_ = true;
                pos_ += end + 3;
                return Text;
            }
            return fail(QStringLiteral("объявления типа документа не допускаются"));
        }
        const qsizetype end = findTagEnd(1);  // may read on and move the buffer: `head` is gone
        if (end < 0)
            return fail(QStringLiteral("незакрытый тег"));
        if (buffer_.at(pos_ + 1) == '/') {
            name_ = localName(QByteArrayView(buffer_).sliced(pos_ + 2, end - 2).trimmed());
            pos_ += end + 1;
            // Fails when there are more end tags than start tags.
            if (--depth_ < 0)
                return fail(QStringLiteral("лишний закрывающий тег"));
            return EndElement;
        }
        // Fails on a start tag that comes after the root element has already closed.
        if (depth_ == 0 && started_)
            return fail(QStringLiteral("второй корневой элемент"));
        if (!parseTag(end))
            return fail(QStringLiteral("неверный тег"));
        // `pos_` moves only after `parseTag()`, because `parseTag()` slices the tag starting at
        // `pos_`.
        pos_ += end + 1;
        started_ = true;
        ++depth_;
        return StartElement;
    }
}

QString XmlScanner::attribute(QByteArrayView localName) const
{
    // A missing attribute gives an empty view and so an empty string.
    return decodeText(rawAttribute(localName), true);
}

QByteArrayView XmlScanner::rawAttribute(QByteArrayView localName) const
{
    // Searches in written order, so when two attributes share a local name under different
    // prefixes the first one wins.
    for (const auto& [name, value] : attributes_)
        if (name.size() == localName.size() && std::memcmp(name.data(), localName.data(), name.size()) == 0)
            return value;
    return {};
}

QString XmlScanner::text() const
{
    // CDATA text skips reference decoding but still has its CR made LF.
    return decodeText(text_, !rawText_);
}

QString XmlScanner::readElementText()
{
    QString out;
    // Starts at depth 1 because the element's StartElement has already been read. Invalid or
    // EndOfDocument stops the loop and returns the text gathered so far.
    for (int depth = 1; depth > 0;) {
        switch (next()) {
        case StartElement: ++depth; break;
        case EndElement: --depth; break;
        case Text: out += text(); break;
        default: return out;
        }
    }
    return out;
}

void XmlScanner::skipElement()
{
    // Depth counting works as in `readElementText()`; the text is dropped, and Invalid or
    // EndOfDocument stops it.
    for (int depth = 1; depth > 0;) {
        switch (next()) {
        case StartElement: ++depth; break;
        case EndElement: --depth; break;
        case Text: break;
        default: return;
        }
    }
}

}  // namespace korvel
