#include "rules/wildcard_rules.h"

#include "rules/rule_variables.h"
#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"

#include <QStringList>
#include <QStringMatcher>

#include <algorithm>
#include <memory>
#include <vector>

namespace korvel {

namespace {

const QString kSkip = QStringLiteral("{skip}");
const QString kGet = QStringLiteral("{get}");
const QString kMultiget = QStringLiteral("{multiget}");
const QString kCrLf = QStringLiteral("\r\n");

enum class Wild { None, Skip, Get };

struct Segment {
    QString literal;
    Wild after = Wild::None;
    QStringMatcher matcher;  // the literal's search table, built once for all the matches

    // The first occurrence of the literal at or after `from`; -1 without one or for an empty literal.
    qsizetype find(const QString& text, qsizetype from) const
    {
        if (literal.isEmpty())
            return -1;
        return literal.size() == 1 ? text.indexOf(literal[0], from) : matcher.indexIn(QStringView(text), from);
    }
};

// A folded pattern cut into its leading wildcard and literal segments, each with the wildcard after it.
struct Pattern {
    Wild leading = Wild::None;
    std::vector<Segment> segments;
};

Pattern parsePattern(QString pattern)
{
    Pattern result;
    if (pattern.startsWith(kSkip)) {
        result.leading = Wild::Skip;
        pattern.remove(0, kSkip.size());
    } else if (pattern.startsWith(kGet)) {
        result.leading = Wild::Get;
        pattern.remove(0, kGet.size());
    }
    while (!pattern.isEmpty()) {
        const qsizetype skipAt = pattern.indexOf(kSkip), getAt = pattern.indexOf(kGet);
        Segment segment;
        qsizetype at = -1, length = 0;
        if (skipAt >= 0 && (getAt < 0 || skipAt < getAt)) {
            at = skipAt, length = kSkip.size(), segment.after = Wild::Skip;
        } else if (getAt >= 0) {
            at = getAt, length = kGet.size(), segment.after = Wild::Get;
        }
        if (at < 0) {
            segment.literal = pattern;
            pattern.clear();
        } else {
            segment.literal = pattern.left(at);
            pattern.remove(0, at + length);
        }
        segment.matcher.setPattern(segment.literal);
        result.segments.push_back(segment);
    }
    return result;
}

// Values and the replacement of one match.
struct Match {
    qsizetype start = -1, end = -1;  // the matched stretch [start, end)
    QStringList skips;
    QString capture;
};

// The replace part filled from one match; std::nullopt when it would pass the text limit.
std::optional<QString> fillReplacement(const QString& secondparam, const Match& match)
{
    std::optional<QString> replacement =
        fillPartWithinLimit(secondparam, kSkip, match.skips.isEmpty() ? QString() : match.skips.last());
    if (replacement)
        replacement = fillPartWithinLimit(*replacement, kGet, match.capture);
    if (!replacement)
        return std::nullopt;
    return ApplySkipIndexedVALUEToFoEParam(match.skips.join(QStringView(kSkipValueSeparator)), *replacement);
}

// The skipped values of one call, joined by "[PSVALUESEP]" as they come.
struct SkippedValues {
    QString joined;
    bool any = false;

    void add(QStringView value)
    {
        if (any)
            joined += QStringView(kSkipValueSeparator);
        joined += value;
        any = true;
    }
};

// A wildcard closed by a found literal: a skipped value joins the call's list (and the match's, when
// the replace part uses the match's skipped values), a captured one becomes the match's and the
// call's capture.
void takeValue(Wild wildcard, QStringView value, Match& match, bool matchSkips, SkippedValues& callSkips,
               QString& callCapture)
{
    if (wildcard == Wild::Skip) {
        callSkips.add(value);
        if (matchSkips)
            match.skips << value.toString();
    } else {
        match.capture = value.toString();
        callCapture = match.capture;
    }
}

// A replace part that takes no value of a match: every match is replaced by it as it stands.
bool takesNoMatchValues(const QString& secondparam)
{
    return !secondparam.contains(kSkip) && !secondparam.contains(kGet) && !secondparam.contains(u"{skip(");
}

// Whole-text patterns "{get}" and "{skip}": the replace part filled with the whole text; std::nullopt
// when it would pass the text limit.
std::optional<QString> wholeTextPattern(const QString& str, const QString& pattern, const QString& secondparam,
                                        QString& skipOut, QString& getOut)
{
    const bool get = pattern == kGet;
    (get ? getOut : skipOut) = str;
    // The other wildcard is taken out of the result: it counts as nothing.
    std::optional<QString> result = fillPartWithinLimit(secondparam, pattern, str);
    if (result)
        result->remove(get ? kSkip : kGet);
    return result;
}

// The last occurrence of the pattern without its final `wildcard` in Str; `tail` gets the text after it.
qsizetype lastLiteral(const QString& Str, const QString& pattern, const QString& wildcard, bool ignorecase,
                      QString& tail)
{
    tail.clear();
    const QString literal = pattern.left(pattern.size() - wildcard.size());
    const qsizetype at = ignorecase ? AnsiLowerCase(Str).lastIndexOf(AnsiLowerCase(literal)) : Str.lastIndexOf(literal);
    if (at >= 0)
        tail = Str.mid(at + literal.size());
    return at;
}

// The tail matchers, std::nullopt when the result would pass the text limit.
std::optional<QString> skipTail(const QString& Str, const QString& firstparam, const QString& secondparam,
                                bool ignorecase, QString& PrevSkipVALUEOut)
{
    const qsizetype at = lastLiteral(Str, firstparam, kSkip, ignorecase, PrevSkipVALUEOut);
    if (at < 0)
        return Str;
    const std::optional<QString> replacement = fillWithinLimit(secondparam, kSkip, PrevSkipVALUEOut, at);
    if (!replacement)
        return std::nullopt;
    return Str.left(at) + *replacement;
}

std::optional<QString> getTail(const QString& Str, const QString& firstparam, const QString& secondparam,
                               bool ignorecase, QString& PrevGETVALUEOut)
{
    if (lastLiteral(Str, firstparam, kGet, ignorecase, PrevGETVALUEOut) < 0 || !secondparam.contains(kGet))
        return QString();
    return fillWithinLimit(secondparam, kGet, PrevGETVALUEOut);
}

// The shared loop of both matchers. `findMatch` (work copy, text, search position, edge, match) finds
// the next match; a leading wildcard opens at the edge of the part not yet handed out. The text is
// never changed in place: the part already passed is handed to the result piece by piece, so that
// many matches in a long page cost no more than one pass. `plainReplacement`: the replace part takes
// no value of a match. std::nullopt as soon as the result passes the text limit.
template <typename FindMatch>
std::optional<QString> runMatcher(const QString& str, bool hasGet, const QString& secondparam, bool plainReplacement,
                   bool ignorecase, bool once, bool reverse, FindMatch findMatch)
{
    const QString work = ignorecase ? AnsiLowerCase(str) : str;
    const bool multiget = secondparam.contains(kMultiget);
    // The text around the matches is the result only when the matches are neither collected nor taken.
    const bool keepsText = !multiget && !hasGet;
    QString collected;  // the multiget parts, joined by CR LF
    bool collectedAny = false;
    bool matched = false;
    QString result;      // forward: the result so far
    QStringList pieces;  // reverse: the result so far, from the end backwards
    qsizetype piecesSize = 0;
    qsizetype edge = reverse ? str.size() : 0;  // where the part not yet handed out begins (ends in reverse)
    bool reserved = false;
    while (true) {
        pumpInsideCell();
        Match match;
        bool forceOnce = false;
        if (!findMatch(work, str, edge, match, forceOnce)) {
            if (!matched)
                return hasGet ? QString() : str;  // no match at all: nothing to build
            break;
        }
        matched = true;
        once = once || forceOnce;
        std::optional<QString> replacement = plainReplacement ? secondparam : fillReplacement(secondparam, match);
        if (replacement && multiget)
            replacement = fillWithinLimit(*replacement, kMultiget, match.capture, collected.size());
        if (!replacement)
            return std::nullopt;
        if (multiget) {
            if (!match.capture.isEmpty()) {
                if (collectedAny)
                    collected += kCrLf;
                else  // room for parts as long as the text, written once; what stays unused is given back
                    collected.reserve(str.size());
                collected += *replacement;
                collectedAny = true;
                if (passesTextLimit(collected.size()))
                    return std::nullopt;
            }
        } else if (hasGet) {
            return replacement;
        }
        if (keepsText) {
            if (reverse) {
                pieces << str.mid(match.end, edge - match.end) << *replacement;
                piecesSize += edge - match.end + replacement->size();
                if (passesTextLimit(piecesSize))
                    return std::nullopt;
            } else {
                if (!reserved) {  // the size of the text: a long page is then not copied as it grows
                    result.reserve(str.size());
                    reserved = true;
                }
                result += QStringView(str).mid(edge, match.start - edge);
                result += *replacement;
                if (passesTextLimit(result.size()))
                    return std::nullopt;
            }
        }
        edge = reverse ? match.start : match.end;
        if (once)
            break;
    }
    if (multiget) {
        if (collected.capacity() > 2 * collected.size())
            collected.squeeze();
        return collected;
    }
    if (hasGet)
        return QString();
    if (reverse) {
        pieces << str.left(edge);
        std::reverse(pieces.begin(), pieces.end());
        return pieces.join(QString());
    }
    result += QStringView(str).mid(edge);
    return result;
}

}  // namespace

QString DelSkipGETChain(const QString& Str)
{
    static const QString pairs[4][2] = {
        {QStringLiteral("{skip}{skip}"), kSkip}, {QStringLiteral("{get}{get}"), kGet},
        {QStringLiteral("{skip}{get}"), kSkip}, {QStringLiteral("{get}{skip}"), kSkip}};
    QString result = Str;
    while (result.contains(QStringLiteral("}{"))) {
        bool folded = false;
        for (const auto& pair : pairs) {
            if (result.contains(pair[0])) {
                result.replace(pair[0], pair[1]);
                folded = true;
                break;
            }
        }
        if (!folded)
            break;
    }
    return result;
}

QString StringReplaceWithSkipRev(const QString& Str, const QString& firstparam, const QString& secondparam,
                                 bool ignorecase, QString& PrevSkipVALUEOut)
{
    return skipTail(Str, firstparam, secondparam, ignorecase, PrevSkipVALUEOut).value_or(Str);
}

QString StringReplaceWithGETRev(const QString& Str, const QString& firstparam, const QString& secondparam,
                                bool ignorecase, QString& PrevGETVALUEOut)
{
    return getTail(Str, firstparam, secondparam, ignorecase, PrevGETVALUEOut).value_or(Str);
}

QString GETPrevSkipVALUEFromDATAStr(const QString& Str, int valueindex)
{
    const QStringView separator(kSkipValueSeparator);
    if (valueindex == 0) {
        // The last value, read without cutting a long list into all its values (the separator
        // cannot overlap itself, so its last occurrence is the last cut).
        const qsizetype at = Str.lastIndexOf(separator);
        return at < 0 ? Str : Str.mid(at + separator.size());
    }
    const QStringList values = Str.split(separator.toString());
    if (valueindex < 0 || valueindex > values.size())
        return {};
    return values[valueindex - 1];
}

std::optional<QString> ApplySkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str)
{
    if (!Str.contains(QStringLiteral("{skip(")))
        return Str;
    return applyIndexedReferences(Str, QStringLiteral("{skip("), PrevSkipVALUE);
}

struct WildcardPattern::Parsed : Pattern {};

WildcardPattern::WildcardPattern(const QString& firstparam, bool ignorecase) : ignorecase_(ignorecase)
{
    pattern_ = DelSkipGETChain(firstparam);
    if (pattern_.endsWith(kSkip) && pattern_ != kSkip) {
        form_ = Form::SkipTail;
        return;
    }
    if (pattern_.endsWith(kGet) && pattern_ != kGet) {
        form_ = Form::GetTail;
        return;
    }
    if (ignorecase)
        pattern_ = AnsiLowerCase(pattern_);
    if (pattern_ == kGet || pattern_ == kSkip) {
        form_ = Form::WholeText;
        return;
    }
    form_ = Form::Scan;
    parsed_ = std::make_shared<Parsed>(Parsed{parsePattern(pattern_)});
    hasGet_ = pattern_.contains(kGet);
}

std::optional<QString> WildcardPattern::replace(const QString& str, const QString& secondparam, bool once,
                                                bool GreedyMode, bool reverse, QString& PrevSkipVALUEOut,
                                                QString& PrevGETVALUEOut) const
{
    PrevSkipVALUEOut.clear();
    PrevGETVALUEOut.clear();
    std::optional<QString> result;
    switch (form_) {
    case Form::SkipTail:
        result = skipTail(str, pattern_, secondparam, ignorecase_, PrevSkipVALUEOut);
        break;
    case Form::GetTail:
        result = getTail(str, pattern_, secondparam, ignorecase_, PrevGETVALUEOut);
        break;
    case Form::WholeText:
        result = wholeTextPattern(str, pattern_, secondparam, PrevSkipVALUEOut, PrevGETVALUEOut);
        break;
    case Form::Scan:
        result = scan(str, secondparam, once, GreedyMode, reverse, PrevSkipVALUEOut, PrevGETVALUEOut);
        break;
    }
    if (!result) {  // an abandoned step leaves no values
        PrevSkipVALUEOut.clear();
        PrevGETVALUEOut.clear();
    }
    return result;
}

std::optional<QString> WildcardPattern::scan(const QString& str, const QString& secondparam, bool once,
                                             bool GreedyMode, bool reverse, QString& PrevSkipVALUEOut,
                                             QString& PrevGETVALUEOut) const
{
    std::optional<QString> result;
    const Pattern& parsed = *parsed_;
    const qsizetype gap = GreedyMode ? 0 : 1;
    const bool plainReplacement = takesNoMatchValues(secondparam);
    SkippedValues allSkips;
    if (!reverse) {
        auto findMatch = [&](const QString& work, const QString& text, qsizetype edge, Match& match,
                             bool& forceOnce) {
            Wild open = parsed.leading;
            qsizetype openStart = edge, pos = edge;
            if (open != Wild::None)
                match.start = edge;
            forceOnce = open == Wild::Skip;
            for (const Segment& segment : parsed.segments) {
                const qsizetype p = segment.find(work, pos);
                if (p < 0)
                    return false;
                if (match.start < 0)
                    match.start = p;
                if (open != Wild::None)
                    takeValue(open, QStringView(text).mid(openStart, p - openStart), match, !plainReplacement,
                              allSkips, PrevGETVALUEOut);
                open = segment.after;
                openStart = p + segment.literal.size();
                pos = openStart + gap;
                match.end = openStart;
            }
            return match.start >= 0;
        };
        result = runMatcher(str, hasGet_, secondparam, plainReplacement, ignorecase_, once, false, findMatch);
    } else {
        // `limit` is the position at which the next literal must have ended at the latest (exclusive end).
        auto findMatch = [&](const QString& work, const QString& text, qsizetype edge, Match& match,
                             bool& forceOnce) {
            Wild open = parsed.leading;
            qsizetype openEnd = edge, limit = edge;  // a wildcard covers [end of the newer literal, openEnd)
            if (open != Wild::None)
                match.end = edge;
            forceOnce = open == Wild::Skip;
            for (const Segment& segment : parsed.segments) {
                const qsizetype from = limit - segment.literal.size();
                const qsizetype p =
                    (segment.literal.isEmpty() || from < 0) ? -1 : work.lastIndexOf(segment.literal, from);
                if (p < 0)
                    return false;
                const qsizetype literalEnd = p + segment.literal.size();
                if (match.end < 0)
                    match.end = literalEnd;
                if (open != Wild::None)
                    takeValue(open, QStringView(text).mid(literalEnd, openEnd - literalEnd), match,
                              !plainReplacement, allSkips, PrevGETVALUEOut);
                open = segment.after;
                openEnd = p;
                limit = p - gap;
                match.start = p;
            }
            return match.start >= 0;
        };
        result = runMatcher(str, hasGet_, secondparam, plainReplacement, ignorecase_, once, true, findMatch);
    }
    if (result)
        PrevSkipVALUEOut = allSkips.joined;
    return result;
}

QString StringReplaceWithSkipGET(const QString& str, const QString& firstparam, const QString& secondparam,
                                 bool ignorecase, bool once, bool GreedyMode, QString& PrevSkipVALUEOut,
                                 QString& PrevGETVALUEOut)
{
    return WildcardPattern(firstparam, ignorecase)
        .replace(str, secondparam, once, GreedyMode, false, PrevSkipVALUEOut, PrevGETVALUEOut)
        .value_or(str);
}

QString StringReplaceWithSkipGETRevMode(const QString& str, const QString& firstparam, const QString& secondparam,
                                        bool ignorecase, bool once, bool GreedyMode, QString& PrevSkipVALUEOut,
                                        QString& PrevGETVALUEOut)
{
    return WildcardPattern(firstparam, ignorecase)
        .replace(str, secondparam, once, GreedyMode, true, PrevSkipVALUEOut, PrevGETVALUEOut)
        .value_or(str);
}

}  // namespace korvel
