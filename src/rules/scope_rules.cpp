/*
 * Finds 1-based spans in a rule's text: a named tag's contents, stretches outside HTML tags, and
 * text between two boundaries matched without regard to letter case. The span comes back through
 * the position, length and found out-parameters, and the found flag is cleared first. It also
 * tests tag names and takes out or cuts the first marked part of a line. setSpan turns the 0-based
 * indexes of the scans into the 1-based positions the callers use.
 */
#include "rules/scope_rules.h"

#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

// `start` is a 0-based index and `pos` is 1-based, so start 4 gives pos 5.
void setSpan(qsizetype start, qsizetype length, int& pos, int& len, bool& found)
{
    pos = int(start + 1);
    len = int(length);
    found = true;
}

// The first place at or after `from` where the lower-cased `needle` stands in `text` read in lower case
// (one unit to one), without lower-casing the whole text on every call.
qsizetype indexOfIgnoringCase(const QString& text, const QString& needle, qsizetype from)
{
    // `needle` must already be lower-case, because only the text's units are lowered here; the
    // result is -1 when `from` leaves no room for the needle.
    const qsizetype n = text.size(), m = needle.size();
    for (qsizetype i = from; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && lowerUnit(text[i + k]) == needle[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// The first Beginning and the first Ending after it, as indexes; false when there is no pair.
bool findMarkedPart(const QString& Str, const QString& Beginning, const QString& Ending, qsizetype& begin,
                    qsizetype& end)
{
    // An empty marker would match at index 0, so it is treated as having no pair.
    if (Beginning.isEmpty() || Ending.isEmpty())
        return false;
    begin = Str.indexOf(Beginning);
    if (begin < 0)
        return false;
    // Ending is searched only after the whole Beginning, so the two never overlap.
    end = Str.indexOf(Ending, begin + Beginning.size());
    return end >= 0;
}

}  // namespace

void GETReplaceInTagCoords(const QString& Str, const QString& TagToReplaceIn, int StartFrom, int& ReplaceInCurrentPos,
                           int& ReplaceInLength, bool& MakeReplacePROc, bool ReplaceInPlusMode)
{
    MakeReplacePROc = false;
    const QString name = AnsiLowerCase(TagToReplaceIn);
    qsizetype tagStart = -1;
    // A StartFrom below 1 counts as 1. Each '<' restarts the candidate tag, so in "<<b>" the tag
    // text is "b".
    for (qsizetype i = std::max(StartFrom, 1) - 1; i < Str.size(); ++i) {
        if (Str[i] == u'<') {
            tagStart = i;
        } else if (Str[i] == u'>' && tagStart >= 0) {
            const QString tagText = Str.mid(tagStart + 1, i - tagStart - 1);
            // An empty tag name accepts the first complete tag. For example, with "x<b>y", name
            // "b" and StartFrom 1, the plain mode gives pos 3 and len 1 (just "b"). Plus mode
            // gives pos 2 and len 3 (the whole "<b>").
            if (name.isEmpty() || CheckTag_NEW(tagText, name)) {
                if (ReplaceInPlusMode)
                    setSpan(tagStart, i - tagStart + 1, ReplaceInCurrentPos, ReplaceInLength, MakeReplacePROc);
                else
                    setSpan(tagStart + 1, tagText.size(), ReplaceInCurrentPos, ReplaceInLength, MakeReplacePROc);
                return;
            }
            // A tag that does not match is dropped, so a later stray '>' cannot close it.
            tagStart = -1;
        }
    }
}

void GETAvoidHTMLSegmentCoords(const QString& Str, int StartFrom, int& ReplaceInCurrentPos, int& ReplaceInLength,
                               bool& MakeReplacePROc)
{
    MakeReplacePROc = false;
    const qsizetype n = Str.size();
    qsizetype spanStart = std::max(StartFrom, 1) - 1;
    bool seen = false;
    for (qsizetype i = spanStart; i < n; ++i) {
        // A tag begins only at '<' followed by an English letter, '!' or '/', so "a < b" counts as
        // text.
        const bool tagBegins = Str[i] == u'<' && i + 1 < n
                               && (isEngLetterChar(Str[i + 1]) || Str[i + 1] == u'!' || Str[i + 1] == u'/');
        if (!tagBegins) {
            seen = true;
            continue;
        }
        // The first real tag after some text ends the span. A tag met before any text is skipped,
        // and the span restarts after its '>'. For example, "<p>hi<br>" gives pos 4 and len 2
        // ("hi").
        if (seen) {
            setSpan(spanStart, i - spanStart, ReplaceInCurrentPos, ReplaceInLength, MakeReplacePROc);
            return;
        }
        const qsizetype close = Str.indexOf(u'>', i + 1);
        // An unclosed tag ends the search with nothing found, since no text has been seen since
        // spanStart.
        if (close < 0)
            return;  // the tag runs to the end of the text
        i = close;
        spanStart = close + 1;
    }
    if (seen)
        setSpan(spanStart, n - spanStart, ReplaceInCurrentPos, ReplaceInLength, MakeReplacePROc);
}

void GETSegmentReplaceCoords(const QString& Str, const QString& SegmentStart, const QString& SegmentEnd,
                             int StartFrom, int& ReplaceInCurrentPos, int& ReplaceInLength, bool& MakeReplacePROc)
{
    MakeReplacePROc = false;
    if (SegmentStart.isEmpty() || SegmentEnd.isEmpty())
        return;
    // Each boundary is lowered once here. For example, with "A[X]B" and boundaries "[" and "]",
    // inner is 2 and end is 3, which gives pos 3 and len 1.
    const qsizetype start = indexOfIgnoringCase(Str, AnsiLowerCase(SegmentStart), std::max(StartFrom, 1) - 1);
    if (start < 0)
        return;
    // Segments do not nest: when the first start boundary has no end after it, no later one has.
    const qsizetype inner = start + SegmentStart.size();
    const qsizetype end = indexOfIgnoringCase(Str, AnsiLowerCase(SegmentEnd), inner);
    if (end >= 0)
        setSpan(inner, end - inner, ReplaceInCurrentPos, ReplaceInLength, MakeReplacePROc);
}

bool CheckTag_NEW(const QString& Tag, const QString& VALUE)
{
    if (VALUE.isEmpty())
        return false;
    // Keeps one unit past the name, and drops it if it is a space, CR or LF. For example, "b
    // class=x" against "b" gives "b", which is true. "br" stays "br", which is false. "B" is true
    // after lowering.
    QString head = Tag.left(VALUE.size() + 1);
    for (const QChar c : {QChar(u' '), QChar(u'\r'), QChar(u'\n')}) {
        if (head.endsWith(c))
            head.chop(1);
    }
    return AnsiLowerCase(head) == AnsiLowerCase(VALUE);
}

bool CheckTag_NEW_V3(const QString& Tag, const QString& VALUE, bool ConsiderSlash)
{
    // Reads the name on every call; a scan over many tags should call tagTestName once and then
    // tagHasTestName.
    return tagHasTestName(Tag, tagTestName(VALUE, ConsiderSlash), ConsiderSlash);
}

QString tagTestName(const QString& VALUE, bool ConsiderSlash)
{
    QString name = VALUE;
    if (!ConsiderSlash) {
        // Uncounted slashes are removed from the name as well as from the tag, so VALUE "/b" tests
        // like "b".
        name.remove(u'/');
        name.remove(u'\\');
    }
    return AnsiLowerCase(name);
}

bool tagHasTestName(QStringView Tag, QStringView name, bool ConsiderSlash)
{
    // The tag read in lower case, slashes passed over unless they count, must begin with the name
    // and go on with no letter or digit.
    if (name.isEmpty())
        return false;
    // `matched` counts the name units matched so far. For example, with name "b" and slashes
    // ignored, "/br" is false because 'r' is a letter. "/b x" is true at the space, and "b" is
    // true at the end of the loop.
    qsizetype matched = 0;
    for (const QChar c : Tag) {
        if (!ConsiderSlash && (c == u'/' || c == u'\\'))
            continue;
        const QChar lower = lowerUnit(c);
        if (matched == name.size())
            return !isLetterChar(lower) && !isDigitChar(lower);
        if (lower != name[matched])
            return false;
        ++matched;
    }
    return matched == name.size();
}

QString GETBoundariedPartOfTheString(const QString& Str, const QString& Beginning, const QString& Ending)
{
    qsizetype begin = 0, end = 0;
    if (!findMarkedPart(Str, Beginning, Ending, begin, end))
        return {};
    const qsizetype inner = begin + Beginning.size();
    // For example, "x[ab]y" with "[" and "]" gives begin 1 and end 4, so the result is "ab".
    // CutBoundariedPartOfTheString gives "xy".
    return Str.mid(inner, end - inner);
}

QString CutBoundariedPartOfTheString(const QString& Str, const QString& Beginning, const QString& Ending)
{
    qsizetype begin = 0, end = 0;
    if (!findMarkedPart(Str, Beginning, Ending, begin, end))
        return Str;
    return Str.left(begin) + Str.mid(end + Ending.size());
}

QString deletelastnullstring(const QString& str)
{
    // Only one CR LF pair is removed; a lone LF or CR stays.
    if (str.endsWith(QStringLiteral("\r\n")))
        return str.left(str.size() - 2);
    return str;
}

}  // namespace korvel
