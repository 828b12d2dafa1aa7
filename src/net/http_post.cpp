/*
 * Turns a post-data text into a PostRequest, percent-encodes selected non-ASCII letters and signs
 * in a script address, and decodes the script's answer. AdvancedADDFormFieldsToaCLSRequest works
 * in a fixed order. It cuts out JSON and raw-text blocks first. It then folds multi-line field
 * values onto one line with kLineMark. Last, it splits the rest into lines and makes each
 * name/value line a field or file part.
 */
#include "net/http_post.h"

#include "workbook/encoding.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <algorithm>
#include <functional>

#include <QRegularExpression>

namespace korvel {

namespace {

// Marks a line break inside a folded field value until the lines are split. It becomes CR LF again
// once the value is taken, so the same text written literally in a value also becomes CR LF.
const QString kLineMark = QStringLiteral("{AAFFBR}");

// True for a UTF-16 unit that URLEncodeToParsing percent-encodes: one of the three letter ranges
// tested below, or one of the listed values, space included.
bool isEncodedLetter(char16_t c)
{
    static constexpr char16_t extra[] = {
        0x0401, 0x0451, 0x0406, 0x0456,  // Ё ё І і
        0x00C4, 0x00E4, 0x00D6, 0x00F6, 0x00DC, 0x00FC, 0x00C0, 0x00E0, 0x00C2, 0x00E2, 0x00C8, 0x00E8,
        0x00C9, 0x00E9, 0x00CA, 0x00EA, 0x00CB, 0x00EB, 0x00CE, 0x00EE, 0x00CF, 0x00EF, 0x00D4, 0x00F4,
        0x00D9, 0x00F9, 0x00DB, 0x00FB, 0x0178, 0x00FF, 0x00C6, 0x00E6, 0x0152, 0x0153, 0x00C7, 0x00E7,
        0x03D1, 0x03D2, 0x03D6,  // ϑ ϒ ϖ
        0x2013, 0x2014, 0x00AB, 0x00BB, 0x2039, 0x20AC, 0x2116, 0x00D7, 0x2026,  // – — « » ‹ € № × …
        0x0020};
    if (c >= 0x0410 && c <= 0x044F)  // А..я
        return true;
    if (c >= 0x0391 && c <= 0x03A9)  // Α..Ω
        return true;
    if (c >= 0x03B1 && c <= 0x03C9)  // α..ω with ς
        return true;
    // Any other unit is looked up in the table by a linear search.
    return std::find(std::begin(extra), std::end(extra), c) != std::end(extra);
}

// Cuts every complete open...close block out of `text` and hands its inner text to `take`.
void cutBlocks(QString& text, const QString& open, const QString& close, const std::function<void(const QString&)>& take)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0)
            return;
        // The close marker is sought only after the open one, so each block ends at the first
        // close marker that follows its opening.
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0)
            return;  // an opening marker without its end stays in place
        take(text.mid(start + open.size(), end - start - open.size()));
        // Both markers go out with the inner text: with markers "[T]" and "[/T]", "a[T]b[/T]c"
        // becomes "ac" and `take` gets "b". The search then resumes where the block began.
        text.remove(start, end + close.size() - start);
        from = start;
    }
}

}  // namespace

// The copy may be shorter than CopyLength near the end, e.g. ("  ab", 5) gives "ab".
QString GETFirstNonSpacerSymbols(const QString& Str, int CopyLength)
{
    for (qsizetype i = 0; i < Str.size(); ++i)
        if (!isBlankChar(Str[i]))
            return Str.mid(i, CopyLength);
    return QString();
}

QString URLEncodeToParsing(const QString& str, bool CutGrilledPart)
{
    QString s = str;
    if (CutGrilledPart) {
        // Everything from the first '#' on is dropped, so "a.php#x" becomes "a.php".
        const qsizetype hash = s.indexOf(u'#');
        if (hash >= 0)
            s.truncate(hash);
    }
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!isEncodedLetter(c.unicode())) {
            out += c;
            continue;
        }
        // Each encoded unit becomes its UTF-8 bytes as upper-case two-digit escapes: a space gives
        // "%20", U+0410 gives "%D0%90".
        for (const char byte : QString(c).toUtf8())
            out += u'%' + QString::number(quint8(byte), 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

void AdvancedADDFormFieldsToaCLSRequest(PostRequest& CLSRequest, const QString& postdata, bool MakeCanonicalize,
                                        bool allowLocalFiles)
{
    CLSRequest.canonicalize = MakeCanonicalize;
    // Only the first non-blank character decides; a text opening with "{" is taken whole, and no
    // markers in it are looked at.
    if (GETFirstNonSpacerSymbols(postdata, 1) == u"{") {
        CLSRequest.json = ClearStringTails(postdata).toUtf8();
        CLSRequest.hasJson = true;
        return;
    }
    QString text = postdata;
    // JSON blocks are cut before text blocks; with several JSON blocks the last one wins, as each
    // overwrites the body.
    cutBlocks(text, QStringLiteral("[JSONREQUEST]"), QStringLiteral("[/JSONREQUEST]"), [&](const QString& inner) {
        CLSRequest.json = inner.toUtf8();
        CLSRequest.hasJson = true;
    });
    cutBlocks(text, QStringLiteral("[TEXTDATA]"), QStringLiteral("[/TEXTDATA]"), [&](const QString& inner) {
        CLSRequest.parts.append({PostPart::Kind::Text, QString(), inner, {}});
    });
    // A value of several lines is kept on one line until the lines are split.
    QString joined;
    qsizetype from = 0;
    const QString open = QStringLiteral("[FIELDVALUE]");
    const QString close = QStringLiteral("[/FIELDVALUE]");
    // Copies the text between value blocks as it is, and each block's inner text with its line
    // breaks replaced by kLineMark. From the first unmatched open marker on, the text is copied
    // unchanged.
    while (true) {
        const qsizetype start = text.indexOf(open, from);
        const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
        if (end < 0) {
            joined += text.mid(from);
            break;
        }
        QString inner = text.mid(start + open.size(), end - start - open.size());
        inner.replace(QStringLiteral("\r\n"), kLineMark).replace(u'\r', kLineMark).replace(u'\n', kLineMark);
        joined += text.mid(from, start - from) + inner;
        from = end + close.size();
    }
    // Markers left without a partner are dropped so they end up in no name or value.
    joined.remove(open).remove(close);

    for (const QString& line : joined.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        qsizetype sign = line.indexOf(u'=');
        if (sign < 0)
            sign = line.indexOf(u':');
        // A sign at position 0 means an empty name, so the line is skipped.
        if (sign <= 0)
            continue;
        QString name = line.left(sign);
        const bool file = name.contains(QStringLiteral("[SUBMITFILE]"));
        name.remove(QStringLiteral("[SUBMITFILE]"));
        name = ClearStringTails(name);
        // The value is trimmed while its breaks are still kLineMark, so inner line breaks survive
        // the trimming.
        const QString value = ClearStringTails(line.mid(sign + 1)).replace(kLineMark, QStringLiteral("\r\n"));
        if (name.isEmpty() || value.isEmpty())
            continue;
        if (!file) {
            CLSRequest.parts.append({PostPart::Kind::Field, name, value, {}});
            continue;
        }
        // A file part reads a local file: never for a text a cell wrote, and only a regular file within
        // the bound. A file that cannot be added is left out, as any error while adding.
        if (!allowLocalFiles)
            continue;
        QString error;
        if (std::optional<QByteArray> bytes = readUserFile(value, error))
            CLSRequest.parts.append({PostPart::Kind::File, name, value, std::move(*bytes)});
    }
}

QString decodePostAnswer(const QByteArray& body, bool utf8)
{
    QString answer = utf8 ? QString::fromUtf8(body) : decodeAnsi(body);
    if (answer.startsWith(QChar(0xFEFF)))
        answer.remove(0, 1);
    // This three-character form of the byte-order mark is also dropped.
    if (answer.startsWith(QStringLiteral("п»ї")))
        answer.remove(0, 3);
    return ClearStringTails(answer);
}

}  // namespace korvel
