#include "tablefuncs/html_cleaning.h"

#include "rules/html_entities.h"
#include "rules/scope_rules.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QList>
#include <QStringList>

namespace korvel {

namespace {

// How far a "<" may stand from its ">" before it counts as plain text.
constexpr qsizetype kTagScanLimit = 5187;
constexpr qsizetype kNamedTagScanLimit = 3187;
constexpr qsizetype kStyleScanLimit = 307000;

const QString kParagraphEnd = QStringLiteral("{cpx}");
const QString kBreak = QStringLiteral("{cbr}");

// Template macros of the program's own description and link templates, which must survive the cleaning
// when they were written as tags ("<[CELL(2)]>", "<{num}>").
const QStringList kMacroMarkers = {
    u"[CELL("_qs, u"{CELL("_qs, u"[VALUE]"_qs, u"[URL]"_qs, u"{num}"_qs, u"[GROUP]"_qs, u"[CSVCS]"_qs, u"[CSVLB]"_qs,
    u"[CSVBR]"_qs, u"[RWBR]"_qs, u"[DSEP]"_qs, u"{br}"_qs, u"{b2}"_qs, u"[LOADFROMFILE]"_qs, u"[GETHTML]"_qs,
    u"[JSRESULT]"_qs};
const QStringList kMacroTagNames = {u"NAME"_qs,  u"TITLE"_qs,    u"PRICE"_qs,       u"SKU"_qs,   u"ARTICLE"_qs,
                                    u"BRAND"_qs, u"CATEGORY"_qs, u"DESCRIPTION"_qs, u"IMAGE"_qs, u"IMAGES"_qs,
                                    u"URL"_qs,   u"COLOR"_qs,    u"SIZE"_qs,        u"WEIGHT"_qs, u"VENDOR"_qs};

bool isMacroTag(const QString& tag)
{
    for (const QString& marker : kMacroMarkers) {
        if (tag.contains(marker))
            return true;
    }
    return kMacroTagNames.contains(tag);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Position of the ">" closing the tag that opens at `lt`, or -1 when another "<" comes first or none
// comes within `limit` characters. Brackets flagged in `literal` are text: they neither open nor close.
qsizetype tagEnd(const QString& text, qsizetype lt, qsizetype limit, const QByteArray* literal = nullptr)
{
    for (qsizetype j = lt + 1; j < text.size(); ++j) {
        if (j - lt > limit)
            return -1;
        if (literal && (*literal)[j])
            continue;
        if (text[j] == u'<')
            return -1;
        if (text[j] == u'>')
            return j;
    }
    return -1;
}

bool checkTag(const QString& tag, const QString& value, bool removeSlashes)
{
    const QString word = AnsiLowerCase(ClearStringTails(value));
    if (word.isEmpty())
        return false;
    QString padded = AnsiLowerCase(tag);
    if (removeSlashes)
        padded.remove(u'/');
    padded.replace(u'\r', u' ').replace(u'\n', u' ');
    QString outside;
    outside.reserve(padded.size() + 2);
    outside += u' ';
    for (qsizetype i = 0; i < padded.size(); ++i) {
        if (isQuote(padded[i])) {
            const qsizetype close = padded.indexOf(padded[i], i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
        }
        outside += padded[i];
    }
    outside += u' ';
    return outside.contains(u' ' + word + u' ');
}

// The tag text without its style and class attributes, blanks collapsed, trimmed.
QString cleanKeptTag(QString tag)
{
    for (const QString& attr : {u"style="_qs, u"class="_qs}) {
        qsizetype at;
        while ((at = AnsiLowerCase(tag).indexOf(attr)) >= 0) {
            qsizetype end = at + attr.size();
            if (end < tag.size() && isQuote(tag[end])) {
                const qsizetype close = tag.indexOf(tag[end], end + 1);
                end = close < 0 ? tag.size() : close + 1;
            } else {
                while (end < tag.size() && !isBlankChar(tag[end]) && !isQuote(tag[end]))
                    ++end;
            }
            tag.remove(at, end - at);
        }
    }
    for (int pass = 0; pass < 3; ++pass)
        tag.replace(u"  "_qs, u" "_qs);
    return ClearStringTails(tag);
}

QStringList keepList(const QString& tagsToKeep)
{
    QStringList names;
    for (const QString& line : splitLines(tagsToKeep)) {
        const QString name = AnsiLowerCase(ClearStringTails(line));
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

// Removes every block from `open` to the next `close` (letter case ignored). What is kept goes into a
// new text, and a close or an opening found once serves every search that would find it again, so
// that many blocks, or many openings without a close, take one pass over a long page.
QString deleteBlocks(const QString& text, const QString& open, const QString& close, qsizetype limit,
                     bool quotedOpenIsText)
{
    QString out;
    qsizetype copied = 0;        // text before this index is in `out` or removed
    qsizetype end = -1;          // the first close after the opening in hand
    qsizetype next = -1;         // the first opening after it that starts a block, -1 for none
    bool nextKnown = false;
    qsizetype i = 0;
    while ((i = text.indexOf(open, i, Qt::CaseInsensitive)) >= 0) {
        pumpInsideCell();
        if (end <= i)
            end = text.indexOf(close, i + 1, Qt::CaseInsensitive);
        if (end < 0)
            break;  // without a close after this opening, no later one has one either
        if (!nextKnown || (next >= 0 && next <= i)) {
            next = text.indexOf(open, i + 1, Qt::CaseInsensitive);
            // An opening quoted inside an attribute (or a script text) does not start a block.
            while (quotedOpenIsText && next > 0 && text[next - 1] == u'"')
                next = text.indexOf(open, next + 1, Qt::CaseInsensitive);
            nextKnown = true;
        }
        if ((next >= 0 && next < end) || end - i > limit) {
            i += open.size();
            continue;
        }
        out += QStringView(text).mid(copied, i - copied);
        i = copied = end + close.size();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

QString trimLines(const QString& text, bool atStart)
{
    QString result;
    for (const QString& line : splitLines(text)) {
        pumpInsideCell();
        qsizetype begin = 0, end = line.size();
        if (atStart) {
            while (begin < end && isBlankChar(line[begin]))
                ++begin;
        } else {
            while (end > begin && isBlankChar(line[end - 1]))
                --end;
        }
        result += line.mid(begin, end - begin) + u"\r\n"_qs;
    }
    return result;
}

struct TagFilter {
    QString attr;
    QString value;
    bool wholeElement = false;
};

// Splits "name(attr=value|...)" into the name and its filters.
QString parseTagFilter(const QString& tagWithFilter, QList<TagFilter>& filters)
{
    const qsizetype open = tagWithFilter.indexOf(u'(');
    if (open < 0)
        return ClearStringTails(tagWithFilter);
    const qsizetype close = tagWithFilter.lastIndexOf(u')');
    const QString inner = tagWithFilter.mid(open + 1, (close > open ? close : tagWithFilter.size()) - open - 1);
    for (const QString& entry : inner.split(u'|')) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0)
            continue;
        TagFilter f;
        f.attr = AnsiLowerCase(ClearStringTails(entry.left(eq)));
        f.value = AnsiLowerCase(entry.mid(eq + 1));
        if (f.attr.isEmpty())
            continue;
        f.wholeElement = f.value.contains(u'/');
        f.value.remove(u'/');
        filters << f;
    }
    return ClearStringTails(tagWithFilter.left(open));
}

}  // namespace

bool CheckTag(const QString& tag, const QString& value)
{
    return checkTag(tag, value, true);
}

bool CheckTagVithSlash(const QString& tag, const QString& value)
{
    return checkTag(tag, value, false);
}

QString delscripts(const QString& text)
{
    return deleteBlocks(text, u"<script"_qs, u"</script>"_qs, text.size(), true);
}

QString delstyle(const QString& text)
{
    return deleteBlocks(text, u"<style"_qs, u"</style>"_qs, kStyleScanLimit, false);
}

QString delprobelsonstartstrings(const QString& text)
{
    return trimLines(text, true);
}

QString delprobelsonendstrings(const QString& text)
{
    return trimLines(text, false);
}

QString delstrall(const QString& text)
{
    QString result;
    for (const QString& line : splitLines(text)) {
        pumpInsideCell();
        const bool blank = std::all_of(line.begin(), line.end(), [](QChar c) {
            return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        });
        if (!blank)
            result += line + u"\r\n"_qs;
    }
    return result;
}

QString smartdelhtmltags(const QString& text, const QString& tagsToKeep, bool keepListedTags, bool lineFeedsToBlanks,
                         bool trimLineEnds, bool dropBlankLines)
{
    const QStringList keep = keepList(tagsToKeep);
    // What a reference wrote is text: a "<" or ">" decoded from "&lt;" or "&gt;" never opens or closes a tag.
    QByteArray literal;
    QString s = HTMLDecode3(delstyle(delscripts(text)), literal);
    if (lineFeedsToBlanks) {
        QString joined;
        QByteArray joinedLiteral;
        joined.reserve(s.size());
        joinedLiteral.reserve(s.size());
        for (qsizetype k = 0; k < s.size(); ++k) {
            if (s[k] == u'\r')
                continue;
            joined += s[k] == u'\n' ? QChar(u' ') : s[k];
            joinedLiteral += literal[k];
        }
        s = std::move(joined);
        literal = std::move(joinedLiteral);
    }
    // The cleaned text goes into a new one while the scan reads `s` as it is, so that a page of many
    // tags takes one pass. Nothing written in a tag's place is scanned again: a removed tag's
    // replacement holds no "<", and a kept tag is passed over.
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0;  // s before this index is in `out`
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u'<' || literal[i]) {
            ++i;
            continue;
        }
        pumpInsideCell();
        const qsizetype gt = tagEnd(s, i, kTagScanLimit, &literal);
        if (gt < 0) {
            ++i;
            continue;
        }
        const QString tag = s.mid(i + 1, gt - i - 1);
        QString replacement;
        if (CheckTagVithSlash(tag, u"/p"_qs))
            replacement = kParagraphEnd;
        if (CheckTag(tag, u"br"_qs))
            replacement = kBreak;
        if (CheckTag(tag, u"div"_qs) || CheckTag(tag, u"li"_qs))
            replacement = u"\n"_qs;
        bool kept = isMacroTag(tag);
        for (qsizetype k = 0; !kept && keepListedTags && k < keep.size(); ++k)
            kept = CheckTag(tag, keep[k]);
        out += QStringView(s).mid(copied, i - copied);
        if (kept)
            out += u'<' + cleanKeptTag(tag) + u'>';
        else
            out += replacement;
        i = copied = gt + 1;
    }
    out += QStringView(s).mid(copied);
    s = std::move(out);
    s.replace(kBreak, u"\n\r"_qs);
    s.replace(kParagraphEnd, u"\n"_qs);
    if (trimLineEnds)
        s = delprobelsonendstrings(delprobelsonstartstrings(s));
    if (dropBlankLines)
        s = delstrall(s);
    if (s.endsWith(u"\r\n"_qs))
        s.chop(2);
    else if (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

QString GETBeforeEqualSignTagParamName(const QString& text, int equalSignPos)
{
    qsizetype end = qsizetype(equalSignPos) - 1;  // 0-based index of "="
    if (end < 0 || end > text.size())
        return {};
    while (end > 0 && isBlankChar(text[end - 1]))
        --end;
    qsizetype begin = end;
    while (begin > 0) {
        const QChar c = text[begin - 1];
        if (!isLetterChar(c) && !isDigitChar(c) && c != u'-' && c != u'_')
            break;
        --begin;
    }
    return text.mid(begin, end - begin);
}

QString GETAfterEqualSignTagParamValue(const QString& text, int equalSignPos)
{
    qsizetype i = qsizetype(equalSignPos);  // 0-based index after "="
    if (i < 1 || i > text.size())
        return {};
    while (i < text.size() && isBlankChar(text[i]))
        ++i;
    if (i >= text.size())
        return {};
    if (isQuote(text[i])) {
        const qsizetype close = text.indexOf(text[i], i + 1);
        return close < 0 ? QString() : text.mid(i + 1, close - i - 1);
    }
    qsizetype end = i;
    while (end < text.size() && !isBlankChar(text[end]))
        ++end;
    return text.mid(i, end - i);
}

QString GETTagAttr(const QString& tag, const QString& attrName)
{
    const QString name = AnsiLowerCase(ClearStringTails(attrName));
    const QString lower = AnsiLowerCase(tag);
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (isQuote(tag[i])) {
            const qsizetype close = tag.indexOf(tag[i], i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (tag[i] == u'=' && GETBeforeEqualSignTagParamName(lower, int(i + 1)) == name)
            return GETAfterEqualSignTagParamValue(tag, int(i + 1));
    }
    return {};
}

int GETClosingTagEndPosInStr(const QString& text, const QString& tagName, int startPos)
{
    qsizetype i = std::max<qsizetype>(0, qsizetype(startPos) - 1);
    while ((i = text.indexOf(u'<', i)) >= 0) {
        pumpInsideCell();
        const qsizetype gt = tagEnd(text, i, kNamedTagScanLimit);
        if (gt < 0) {
            ++i;
            continue;
        }
        const QString tag = text.mid(i + 1, gt - i - 1);
        if (tag.startsWith(u'/') && CheckTag_NEW_V3(tag, tagName, false))
            return int(gt + 1);
        i = gt + 1;
    }
    return 0;
}

QString delrandomtag_new(const QString& text, const QString& tagWithFilter)
{
    QList<TagFilter> filters;
    const QString name = parseTagFilter(tagWithFilter, filters);
    if (name.isEmpty())
        return text;
    // What is kept goes into a new text while the scan reads the text as it came: every search after a
    // removed tag starts behind it and looks only forward, so it finds what it would find in the text
    // with the tag cut out, and a page of many such tags takes one pass.
    QString out;
    qsizetype copied = 0;  // text before this index is in `out` or removed
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        pumpInsideCell();
        const qsizetype gt = tagEnd(text, i, kNamedTagScanLimit);
        if (gt < 0) {
            ++i;
            continue;
        }
        const QString tag = text.mid(i + 1, gt - i - 1);
        if (!CheckTag_NEW_V3(tag, name, false)) {
            i = gt + 1;
            continue;
        }
        const TagFilter* deciding = nullptr;
        for (const TagFilter& f : filters) {
            const QString value = AnsiLowerCase(GETTagAttr(tag, f.attr));
            if (!value.isEmpty() && value.contains(f.value)) {
                deciding = &f;
                break;
            }
        }
        if (!deciding) {
            out += QStringView(text).mid(copied, i - copied);
            i = copied = gt + 1;
            continue;
        }
        i = gt + 1;
        if (deciding->wholeElement) {
            const int closing = GETClosingTagEndPosInStr(text, name, int(i + 1));
            if (closing > 0)
                i = closing;  // 1-based ">" is the 0-based index after it
        }
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace korvel
