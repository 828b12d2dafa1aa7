#include "rules/text_codecs.h"

#include "rules/text_limit.h"
#include "workbook/encoding.h"
#include "workbook/run_pump.h"

#include <QHash>

#include <algorithm>

namespace korvel {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Returns -1 for anything that is not a hex digit of either case, and callers test for that.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isLowerHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
}

// The Cyrillic letters that the JSON converters escape: А-я, Ё, ё, І, і.
bool isJsonCyrillic(char16_t u)
{
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451 || u == 0x0406 || u == 0x0456;
}

// Room for an encoding that writes up to `factor` characters for each of `size`, but never more than
// the text limit: an encoder gives up when it passes the limit.
void reserveEncoding(QString& out, qsizetype size, qsizetype factor)
{
    // The cap keeps a huge input from reserving far past the point where the encoder will give up
    // anyway.
    out.reserve(std::min(size * factor, maxTextSize() + factor));
}

void appendPercentByte(QString& out, unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += u'%';
    // The high nibble is written first, so byte 0x2F gives "%2F".
    out += QChar(char16_t(digits[byte >> 4]));
    out += QChar(char16_t(digits[byte & 15]));
}

bool startsWithAt(const QString& s, qsizetype at, QStringView what)
{
    return QStringView(s).mid(at).startsWith(what);
}

// Strict UTF-8 that keeps a leading U+FEFF as a character (decoded escapes are text, not a file).
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const std::optional<QString> text = decodeUtf8Strict(bytes);
    if (!text)
        return std::nullopt;
    return bom ? QString(QChar(0xFEFF)) + *text : *text;
}

// The "%XX" escapes that the fixed decoding table knows, keyed by their upper-case spelling.
const QHash<QString, QString>& decodingTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto addUtf8 = [&t](char16_t c) {
            // The key is the upper-case percent form of the character's UTF-8 bytes, matching the
            // upper-casing done on lookup.
            QString key;
            for (char byte : QString(QChar(c)).toUtf8())
                appendPercentByte(key, static_cast<unsigned char>(byte));
            t.insert(key, QString(QChar(c)));
        };
        addUtf8(0x2116);  // №
        addUtf8(0x2014);  // —
        t.insert(QStringLiteral("%0D%0A"), CRLF);
        for (char16_t c = 0x0410; c <= 0x044F; ++c)
            addUtf8(c);
        for (char16_t c : {0x0401, 0x0451, 0x0406, 0x0456, 0x00C4, 0x00E4, 0x00D6, 0x00F6, 0x00DC, 0x00FC})
            addUtf8(c);
        t.insert(QStringLiteral("%20"), QStringLiteral(" "));
        for (char16_t c = 0x21; c <= 0x7E; ++c) {
            // Only ASCII punctuation gets an entry; escaped letters and digits are left as they
            // are.
            const bool punctuation = c <= 0x2F || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || c >= 0x7B;
            if (punctuation) {
                QString key;
                appendPercentByte(key, static_cast<unsigned char>(c));
                t.insert(key, QString(QChar(c)));
            }
        }
        t.insert(QStringLiteral("%0D"), QStringLiteral("\r"));
        t.insert(QStringLiteral("%09"), QStringLiteral("  "));
        return t;
    }();
    return table;
}

// A run of "%XX" escapes from `at` as bytes; `end` receives the index after the run.
QByteArray escapedBytes(const QString& s, qsizetype at, qsizetype& end)
{
    QByteArray bytes;
    end = at;
    // Stops at the first unit that does not continue a complete "%XX"; a run of zero escapes gives
    // empty bytes and end == at.
    while (end + 2 < s.size() && s[end] == u'%' && hexValue(s[end + 1]) >= 0 && hexValue(s[end + 2]) >= 0) {
        bytes += char(hexValue(s[end + 1]) * 16 + hexValue(s[end + 2]));
        end += 3;
    }
    return bytes;
}

QString encodeUtf8Percent(const QString& Str, bool spaceAsPlus)
{
    static const QString unsafe = QStringLiteral("*<>#%\"{}|\\^[]`");
    QString out;
    for (qsizetype i = 0; i < Str.size(); ++i) {
        if (passesTextLimit(out.size()))
            return Str;
        const QChar c = Str[i];
        const char16_t u = c.unicode();
        // An existing "%XX" escape is copied as it is, so an already-encoded text is not encoded
        // twice.
        if (u == '%' && i + 2 < Str.size() && hexValue(Str[i + 1]) >= 0 && hexValue(Str[i + 2]) >= 0) {
            out += QStringView(Str).mid(i, 3);
            i += 2;
        } else if (u >= 0x21 && u <= 0x7F && !unsafe.contains(c)) {
            out += c;
        } else if (u == ' ' && spaceAsPlus) {
            out += u'+';
        } else {
            // A surrogate pair is encoded as one character, giving its four UTF-8 bytes; for
            // example, "é" becomes "%C3%A9".
            qsizetype units = 1;
            if (c.isHighSurrogate() && i + 1 < Str.size() && Str[i + 1].isLowSurrogate())
                units = 2;
            else if (c.isSurrogate())
                return Str;  // an unpaired surrogate has no UTF-8 form
            for (char byte : QStringView(Str).mid(i, units).toUtf8())
                appendPercentByte(out, static_cast<unsigned char>(byte));
            i += units - 1;
        }
    }
    return passesTextLimit(out.size()) ? Str : out;
}

}  // namespace

QString JSONDecodeFUNction(const QString& Str)
{
    QString out;
    out.reserve(Str.size());
    const qsizetype n = Str.size();
    CharLoopPump pump;
    for (qsizetype i = 0; i < n;) {
        pump();
        if (Str[i] == u'\\' && i + 5 < n && Str[i + 1] == u'u' && isLowerHex(Str[i + 2]) && isLowerHex(Str[i + 3])
            && isLowerHex(Str[i + 4]) && isLowerHex(Str[i + 5])) {
            const char16_t code = char16_t(QStringView(Str).mid(i + 2, 4).toUShort(nullptr, 16));
            if ((code >= 0x20 && code <= 0x7E) || isJsonCyrillic(code)) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        if (startsWithAt(Str, i, u"[leftbracket]")) {
            out += u'<';
            i += 13;
        } else if (startsWithAt(Str, i, u"[rightbracket]")) {
            out += u'>';
            i += 14;
        } else if (startsWithAt(Str, i, u"[ampersand]")) {
            out += u'&';
            i += 11;
        } else if (startsWithAt(Str, i, u"\\/")) {
            out += u'/';
            i += 2;
        } else if (startsWithAt(Str, i, u"\\\\n")) {
            out += CRLF;
            i += 3;
        } else if (startsWithAt(Str, i, u"\\r\\n")) {
            out += CRLF;
            i += 4;
        } else if (startsWithAt(Str, i, u"\\\\\\\"")) {
            out += u'"';
            i += 4;
        } else {
            out += Str[i];
            i += 1;
        }
    }
    return JSONDecodeX(out);
}

QString JSONDecodeX(const QString& Str)
{
    QString out;
    out.reserve(Str.size());
    const qsizetype n = Str.size();
    CharLoopPump pump;
    for (qsizetype i = 0; i < n;) {
        pump();
        if (Str[i] == u'\\' && i + 1 < n && Str[i + 1] == u'u') {
            // `digits` holds up to four units and is shorter at the end of the text; any non-empty
            // all-hex run is decoded as one UTF-16 unit.
            const QStringView digits = QStringView(Str).mid(i + 2, 4);
            bool ok = !digits.isEmpty();
            for (QChar d : digits)
                ok = ok && hexValue(d) >= 0;
            if (ok) {
                out += QChar(char16_t(digits.toUShort(nullptr, 16)));
                i += 2 + digits.size();
            } else {
                i += 1;  // the backslash is dropped; the "u" is copied as text
            }
            continue;
        }
        out += Str[i];
        ++i;
    }
    return out;
}

QString JSONEncodeFUNction(const QString& Str, bool MakeEscapeOnly)
{
    QString out;
    reserveEncoding(out, Str.size(), 2);
    for (qsizetype i = 0; i < Str.size(); ++i) {
        if (passesTextLimit(out.size()))
            return Str;
        const char16_t u = Str[i].unicode();
        if (!MakeEscapeOnly && isJsonCyrillic(u))
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar(u'0'));
        else if (u == '"')
            out += QStringLiteral("\\u0022");
        else if (u == '\'')
            out += QStringLiteral("\\u0027");
        else if (u == '\r' || u == '\n') {
            out += QStringLiteral("\\n");
            // A CR LF pair becomes a single "\n", like a lone CR or LF.
            if (u == '\r' && i + 1 < Str.size() && Str[i + 1] == u'\n')
                ++i;
        } else if (u == '/')
            out += QStringLiteral("\\/");
        else if (u == '\\')
            out += QStringLiteral("\\\\");
        else
            out += Str[i];
    }
    return passesTextLimit(out.size()) ? Str : out;
}

QString JSONEncode2FUNction(const QString& Str)
{
    if (passesTextLimit(Str.size() * 6))
        return Str;
    QString out;
    out.reserve(Str.size() * 6);
    for (QChar c : Str)
        out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    return out;
}

QString QueryEncode(const QString& Str, bool SpaceAsPlus)
{
    static const QString signs = QStringLiteral("()+&/\\[]=?#\"'%$");
    QString out;
    reserveEncoding(out, Str.size(), 3);
    for (QChar c : Str) {
        if (passesTextLimit(out.size()))
            return Str;
        const char16_t u = c.unicode();
        const bool letter = (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451 || u == 0x0406
            || u == 0x0456 || u == 0x0407 || u == 0x0457 || u == 0x0404 || u == 0x0454;
        if (letter)
            appendPercentByte(out, static_cast<unsigned char>(encodeAnsi(QString(c)).at(0)));
        else if (u == ' ')
            out += SpaceAsPlus ? QStringLiteral("+") : QStringLiteral("%20");
        else if (signs.contains(c))
            appendPercentByte(out, static_cast<unsigned char>(u));
        else
            out += c;
    }
    return passesTextLimit(out.size()) ? Str : out;
}

QString URLEncodeWide(const QString& Str)
{
    return encodeUtf8Percent(Str, false);
}

QString URLEncodeWidePlus(const QString& Str)
{
    return encodeUtf8Percent(Str, true);
}

QString URLDecodeToPARSING(const QString& Str)
{
    const QHash<QString, QString>& table = decodingTable();
    // The decoded text is written as the scan goes, which reads on after each escape, so what an escape
    // gave is never read again.
    QString out;
    qsizetype copied = 0;  // Str before this index is in out
    for (qsizetype i = Str.indexOf(u'%'); i >= 0; i = Str.indexOf(u'%', i)) {
        bool matched = false;
        // The longest key is tried first, so "%0D%0A" becomes CR LF rather than CR followed by a
        // left-over "%0A". For example, "a%0d%0ab" gives "a", CR LF, "b".
        for (qsizetype len : {9, 6, 3}) {
            if (i + len > Str.size())
                continue;
            const auto hit = table.constFind(Str.mid(i, len).toUpper());
            if (hit != table.constEnd()) {
                out += QStringView(Str).mid(copied, i - copied);
                out += *hit;
                copied = i += len;
                matched = true;
                break;
            }
        }
        // An unknown escape stays in the text, and the scan resumes at the next unit.
        if (!matched)
            ++i;
    }
    // Nothing was decoded, so the input is returned without a copy.
    if (copied == 0)
        return Str;
    out += QStringView(Str).mid(copied);
    return out;
}

std::optional<QString> URLDecodeFormData(const QString& Str)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < Str.size(); ++i) {
        const QChar c = Str[i];
        if (c == u'+') {
            bytes += ' ';
        } else if (c == u'%') {
            // "%%" stands for one '%'. Any other '%' not followed by two hex digits makes the
            // whole decode fail.
            if (i + 1 < Str.size() && Str[i + 1] == u'%') {
                bytes += '%';
                ++i;
            } else if (i + 2 < Str.size() && hexValue(Str[i + 1]) >= 0 && hexValue(Str[i + 2]) >= 0) {
                bytes += char(hexValue(Str[i + 1]) * 16 + hexValue(Str[i + 2]));
                i += 2;
            } else {
                return std::nullopt;
            }
        } else if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
        } else {
            // Non-ASCII text is added as its UTF-8 bytes, so it survives the strict UTF-8 check
            // with its escaped neighbours.
            qsizetype units = c.isHighSurrogate() && i + 1 < Str.size() && Str[i + 1].isLowSurrogate() ? 2 : 1;
            bytes += QStringView(Str).mid(i, units).toUtf8();
            i += units - 1;
        }
    }
    return utf8Text(bytes);
}

QString URLCanonicalizeDecode(const QString& Str)
{
    QString out;
    out.reserve(Str.size());
    for (qsizetype i = 0; i < Str.size();) {
        qsizetype end = i;
        const QByteArray bytes = escapedBytes(Str, i, end);
        if (bytes.isEmpty()) {
            out += Str[i++];
            continue;
        }
        const std::optional<QString> text = utf8Text(bytes);
        // Each run of escapes is read as UTF-8 when valid, and otherwise by decodeAnsi. For
        // example, "%41%42" gives "AB".
        out += text ? *text : decodeAnsi(bytes);
        i = end;
    }
    return out;
}

QString Base64EncodeText(const QString& Str)
{
    const QByteArray bytes = Str.toUtf8();
    // Base64 writes four characters per three bytes, and CR LF after each 76. For example, 100
    // bytes give 136 characters on two lines with one CR LF.
    const qsizetype size = (bytes.size() + 2) / 3 * 4;
    if (passesTextLimit(size + size / 76 * 2))
        return Str;
    const QByteArray encoded = bytes.toBase64();
    QString out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += QString::fromLatin1(encoded.mid(i, 76));
        // A CR LF follows every full 76-character line, including a last one; 57 bytes give 76
        // characters ending in CR LF.
        if (i + 76 <= encoded.size())
            out += CRLF;
    }
    return out;
}

std::optional<QString> Base64DecodeText(const QString& Str)
{
    QByteArray bytes;
    quint32 bits = 0;
    int bitCount = 0;
    for (QChar c : Str) {
        const char16_t u = c.unicode();
        int v = -1;
        if (u >= 'A' && u <= 'Z')
            v = u - 'A';
        else if (u >= 'a' && u <= 'z')
            v = u - 'a' + 26;
        else if (u >= '0' && u <= '9')
            v = u - '0' + 52;
        else if (u == '+')
            v = 62;
        else if (u == '/')
            v = 63;
        // Padding '=', line breaks and any other non-alphabet units are skipped rather than
        // rejected.
        if (v < 0)
            continue;
        bits = (bits << 6) | quint32(v);
        bitCount += 6;
        // Only the low bits of `bits` matter. For example, "QQ==" gives 16 and then 16, so bits is
        // 1040 with bitCount 12. That makes bitCount 4 and emits (1040 >> 4) & 0xFF = 65, which is
        // "A".
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += char((bits >> bitCount) & 0xFF);
        }
    }
    return utf8Text(bytes);
}

}  // namespace korvel
