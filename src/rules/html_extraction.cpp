#include "rules/html_extraction.h"

#include "rules/scope_rules.h"
#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QStringList>

#include <optional>

namespace korvel {

namespace {

// Indices below are 0-based; the public functions convert at their boundary.

struct Span {
    qsizetype begin = -1, end = -1;  // [begin, end)
};

// The closing tag (its "<" and the index after its ">") that brings the level of tags named `name`
// from `level` to 0, scanning from `from`; HTML comments are passed over. Nothing when the text or
// an unclosed comment ends the scan first.
std::optional<Span> matchingCloseTag(const QString& s, qsizetype from, const QString& name, int level)
{
    // One pass over the text that copies nothing: a long page holds many tags.
    const QString testName = tagTestName(name, false);
    const QStringView text(s);
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size();) {
        i = text.indexOf(u'<', i);
        if (i < 0)
            return std::nullopt;
        if (text.mid(i).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", i + 4);
            if (close < 0)
                return std::nullopt;
            i = close + 3;
            continue;
        }
        qsizetype k = i + 1;
        while (k < text.size() && text[k] != u'>' && text[k] != u'<')
            ++k;
        if (k >= text.size())
            return std::nullopt;
        if (text[k] == u'<') {
            i = k;  // that "<" starts the tag instead
            continue;
        }
        const QStringView tag = trimmedBlanks(text.mid(i + 1, k - i - 1));
        if (tagHasTestName(tag, testName, false)) {
            level += tag.startsWith(u'/') ? -1 : 1;
            if (level == 0)
                return Span{i, k + 1};
        }
        i = k + 1;
    }
    return std::nullopt;
}

// A part's leading count in square brackets, taken out of the part; 0 when it is no whole number.
int takeCount(QString& part)
{
    const qsizetype open = part.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : part.indexOf(u']', open + 1);
    if (close < 0)
        return 0;
    const QString inside = ALLSpacesClear(part.mid(open + 1, close - open - 1));
    part.remove(open, close - open + 1);
    return inside.toInt();
}

// The occurrence of all sub-boundaries in order from `from`.
std::optional<Span> occurrence(const QString& s, const QStringList& subs, qsizetype from)
{
    Span span;
    qsizetype pos = from;
    for (const QString& sub : subs) {
        const qsizetype at = s.indexOf(sub, pos);
        if (at < 0)
            return std::nullopt;
        if (span.begin < 0)
            span.begin = at;
        pos = at + sub.size();
    }
    span.end = pos;
    return span;
}

// The first alternative of `part` that occurs (passing over `count` occurrences) from `from`.
std::optional<Span> findBoundary(const QString& s, const QString& part, int count, qsizetype from)
{
    static const QString alternateCount = QStringLiteral("[/ALTERNATECOUNT]");
    for (QString alternative : part.split(QStringLiteral("[ALTERNATE]"))) {
        const qsizetype marker = alternative.indexOf(alternateCount);
        if (marker >= 0) {
            count = ClearStringTails(alternative.left(marker)).toInt();
            alternative.remove(0, marker + alternateCount.size());
        }
        QStringList subs;
        for (QString sub : alternative.split(QStringLiteral("{skip}"))) {
            sub.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
            if (!sub.isEmpty())
                subs << sub;
        }
        if (subs.isEmpty())
            continue;
        std::optional<Span> found;
        qsizetype pos = from;
        for (int passed = 0; passed <= std::max(count, 0); ++passed) {
            found = occurrence(s, subs, pos);
            if (!found)
                break;
            pos = found->end;
        }
        if (found)
            return found;
    }
    return std::nullopt;
}

}  // namespace

void GETTheSecondAUTOGran(const QString& Str, int StartPos, int EndCi, const QString& EndGran, QString& SecondGran,
                          int& EndP, int& EndL)
{
    const QString name = ClearStringTails(EndGran.mid(6));
    if (name.isEmpty())
        return;
    if (const std::optional<Span> tag = matchingCloseTag(Str, StartPos - 1, name, EndCi + 1)) {
        SecondGran = Str.mid(tag->begin, tag->end - tag->begin);
        EndP = int(tag->begin + 1);
        EndL = int(tag->end - tag->begin);
    }
}

void GETTheSecondJSONAUTOGran(const QString& Str, int StartPos, int EndCi, const QString& EndGran,
                              QString& SecondGran, int& EndP, int& EndL)
{
    const QString word = AnsiLowerCase(ClearStringTails(EndGran.mid(10)));
    const QChar close = (word == u"square" || word == u"]") ? u']' : u'}';
    const QChar open = close == u']' ? u'[' : u'{';
    int level = EndCi + 1;
    for (qsizetype i = std::max(StartPos - 1, 0); i < Str.size(); ++i) {
        if (Str[i] == open)
            ++level;
        else if (Str[i] == close && --level <= 0) {
            SecondGran = QString(close);
            EndP = int(i + 1);
            EndL = 1;
            return;
        }
    }
}

void GETBoundariesCOORDINATES(int begc, int endc, const QString& Beggran, const QString& endgran, const QString& str,
                              QString& FirstGran, QString& SecondGran, int& BegP, int& BegL, int& Endp, int& Endl)
{
    BegP = -1;
    Endp = -1;
    const std::optional<Span> start = findBoundary(str, Beggran, begc, 0);
    if (!start)
        return;
    FirstGran = str.mid(start->begin, start->end - start->begin);
    BegP = int(start->begin + 1);
    BegL = int(start->end - start->begin);
    const int after = int(start->end + 1);
    if (endgran.startsWith(u"[AUTO]")) {
        GETTheSecondAUTOGran(str, after, endc, endgran, SecondGran, Endp, Endl);
    } else if (endgran.startsWith(u"[JSONAUTO]")) {
        GETTheSecondJSONAUTOGran(str, after, endc, endgran, SecondGran, Endp, Endl);
    } else if (const std::optional<Span> end = findBoundary(str, endgran, endc, start->end)) {
        SecondGran = str.mid(end->begin, end->end - end->begin);
        Endp = int(end->begin + 1);
        Endl = int(end->end - end->begin);
    }
}

namespace {

// The text between the boundaries, as a view into `s`; empty when a boundary is missing.
QStringView fragmentBetween(const QString& s, const QString& gran1, const QString& gran2, int number1, int number2)
{
    if (gran1.isEmpty() || gran2.isEmpty())
        return {};
    QString first, second;
    int begP = -1, begL = 0, endP = -1, endL = 0;
    GETBoundariesCOORDINATES(number1, number2, gran1, gran2, s, first, second, begP, begL, endP, endL);
    if (begP < 0 || endP < 0)
        return {};
    const int from = begP - 1 + begL;
    return QStringView(s).mid(from, std::max(0, endP - 1 - from));
}

}  // namespace

QString GETMainContentForGETHTML(const QString& s, const QString& gran1, const QString& gran2, int number1,
                                 int number2)
{
    return fragmentBetween(s, gran1, gran2, number1, number2).toString();
}

QStringView extractedFragment(const QString& Str, const QString& SRStr)
{
    static const QString tag = QStringLiteral("[GETHTML]:");
    QString rule = Str;
    const qsizetype at = rule.indexOf(tag);
    if (at >= 0)
        rule.remove(0, at + tag.size());
    const qsizetype bar = rule.indexOf(QStringLiteral("|||"));
    if (bar < 0)
        return {};
    QString startPart = rule.left(bar);
    QString endPart = rule.mid(bar + 3);
    if (startPart.isEmpty() || endPart.isEmpty())
        return {};
    const int startCount = takeCount(startPart);
    const int endCount = takeCount(endPart);
    return fragmentBetween(SRStr, startPart, endPart, startCount, endCount);
}

QString GETMainContentForExtendedReplaceFunction(const QString& Str, const QString& SRStr)
{
    return extractedFragment(Str, SRStr).toString();
}

QString PROCeedHTMLTagsGroup(const QString& Str, const QString& FIRSTParam, const QString& SecondParam)
{
    static const QString autoTag = QStringLiteral("{AUTO}");
    const qsizetype split = FIRSTParam.indexOf(autoTag);
    const QString startText = split < 0 ? FIRSTParam : FIRSTParam.left(split);
    const QString name = split < 0 ? QString() : ClearStringTails(FIRSTParam.mid(split + autoTag.size()));
    QString output = SecondParam;
    const bool getMethod = output.contains(QStringLiteral("{GETMETHOD}"));
    output.remove(QStringLiteral("{GETMETHOD}"));

    qsizetype start = startText.isEmpty() || name.isEmpty() ? -1 : Str.indexOf(startText);
    if (start < 0)
        return getMethod ? QString() : Str;
    const bool all = output.contains(QStringLiteral("{ALL}"));
    output.remove(QStringLiteral("{ALL}"));

    // The results go into a new text; the search reads the original, as a result is not scanned again.
    QString out;
    qsizetype copied = 0;  // Str before this index is in `out`
    while (start >= 0) {
        const std::optional<Span> close = matchingCloseTag(Str, start + startText.size(), name, 1);
        if (!close)
            break;  // an unclosed group ends the processing; the groups done so far stand
        // The group's result is sized before it is built: a template may repeat the group many times.
        const qsizetype kept = getMethod ? out.size() : out.size() + start - copied;
        const std::optional<QString> result = fillWithinLimit(output, autoTag, Str.mid(start, close->end - start), kept);
        if (!result)
            return Str;
        if (getMethod) {
            appendStrPlusStr(out, QStringLiteral("\r\n"), *result);
        } else {
            out += QStringView(Str).mid(copied, start - copied);
            out += *result;
            copied = close->end;
        }
        if (passesTextLimit(out.size()))
            return Str;
        start = all ? Str.indexOf(startText, close->end) : -1;
    }
    if (getMethod)
        return out;
    out += QStringView(Str).mid(copied);
    return out;
}

}  // namespace korvel
