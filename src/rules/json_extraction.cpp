#include "rules/json_extraction.h"

#include "rules/scope_rules.h"
#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <QStringList>

#include <optional>

namespace korvel {

namespace {

// Indices below are 0-based; the public functions convert at their boundary.

const QString kRes = QStringLiteral("{res}");

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Index of the quote that closes the string opening at `at`, looking no further than `limit`; -1 when
// it is not closed. A quote right after a backslash does not close it.
qsizetype stringEnd(const QString& s, qsizetype at, qsizetype limit)
{
    const QChar quote = s[at];
    for (qsizetype j = at + 1; j < std::min(limit, s.size()); ++j) {
        if (s[j] == quote && s[j - 1] != u'\\')
            return j;
    }
    return -1;
}

// Index of the bracket that closes the group opening at `at`, counting its own kind of brackets and
// passing over strings; -1 when none.
qsizetype groupEnd(const QString& s, qsizetype at)
{
    const QChar open = s[at];
    const QChar close = open == u'{' ? u'}' : u']';
    int depth = 0;
    for (qsizetype j = at; j < s.size(); ++j) {
        if (isQuote(s[j])) {
            j = stringEnd(s, j, s.size());
            if (j < 0)
                return -1;
        } else if (s[j] == open) {
            ++depth;
        } else if (s[j] == close && --depth == 0) {
            return j;
        }
    }
    return -1;
}

// Index of the first "}" or "]" from `from` that is not inside a string or nested group; -1 when the
// text ends first.
qsizetype innerEnd(const QString& s, qsizetype from)
{
    for (qsizetype j = std::max<qsizetype>(from, 0); j < s.size(); ++j) {
        const QChar c = s[j];
        if (isQuote(c) || c == u'{' || c == u'[') {
            j = isQuote(c) ? stringEnd(s, j, s.size()) : groupEnd(s, j);
            if (j < 0)
                return -1;
        } else if (c == u'}' || c == u']') {
            return j;
        }
    }
    return -1;
}

// Index of the next non-blank character after index `at`; -1 when none.
qsizetype nextNonBlank(const QString& s, qsizetype at)
{
    int pos = -1;
    GETNextNonSpacerSymbol(int(at + 1), s, pos);
    return pos < 0 ? -1 : pos - 1;
}

struct JsonRule {
    QString startBoundary, endBoundary, container, path, resTemplate;
};

JsonRule readRule(const QString& FirstParam, const QString& SecondParam)
{
    QString find = FirstParam;
    find.remove(QStringLiteral("[JSON]"));
    QString replace = SecondParam;
    for (QString* part : {&find, &replace}) {
        part->replace(QStringLiteral("{sep}"), QStringLiteral("|"));
        part->replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    }
    JsonRule rule;
    rule.startBoundary = GETBoundariedPartOfTheString(find, QStringLiteral("{start}"), QStringLiteral("{/start}"));
    rule.endBoundary = GETBoundariedPartOfTheString(find, QStringLiteral("{end}"), QStringLiteral("{/end}"));
    rule.container = AnsiLowerCase(ClearStringTails(
        GETBoundariedPartOfTheString(find, QStringLiteral("{container}"), QStringLiteral("{/container}"))));
    rule.path = GETBoundariedPartOfTheString(find, QStringLiteral("{path}"), QStringLiteral("{/path}"));
    rule.resTemplate = replace.contains(kRes) ? replace : QStringLiteral("[MARKER]{res}[/MARKER]");
    return rule;
}

struct Region {
    qsizetype start = 0, end = 0;  // [start, end)
};

// The part of the text a rule works on; nothing when the start boundary is given and missing.
std::optional<Region> findRegion(const QString& s, const JsonRule& rule)
{
    Region region{0, s.size()};
    if (!rule.startBoundary.isEmpty()) {
        const qsizetype at = s.indexOf(rule.startBoundary);
        if (at < 0)
            return std::nullopt;
        region.start = at + rule.startBoundary.size();
    }
    if (!rule.endBoundary.isEmpty()) {
        const qsizetype at = s.indexOf(rule.endBoundary, region.start);
        if (at >= 0)
            region.end = at + rule.endBoundary.size();
    } else if (!rule.startBoundary.isEmpty()) {
        const qsizetype open = s.indexOf(u'{', region.start);
        int depth = 0;
        for (qsizetype j = open; open >= 0 && j < s.size(); ++j) {
            if (s[j] == u'{')
                ++depth;
            else if (s[j] == u'}' && --depth == 0) {
                region.end = j + 1;
                break;
            }
        }
    }
    return region;
}

// Wraps the object and array elements of groups of a text, building the new text in one pass: the
// scan reads the original, as a wrapped element is not scanned again. Once the new text passes the text
// limit the wrapping stops and the text stays as it was.
class GroupWrapper {
public:
    GroupWrapper(const QString& text, const QString& resTemplate) : text_(text), resTemplate_(resTemplate) {}

    // Wraps every element of the group whose inner text begins at index `from`; the index after the
    // group's closing bracket, or the text's size when it has none.
    qsizetype wrapElements(qsizetype from)
    {
        for (qsizetype i = from; i < text_.size();) {
            const QChar c = text_[i];
            if (isQuote(c)) {
                const qsizetype end = stringEnd(text_, i, text_.size());
                if (end < 0)
                    break;
                i = end + 1;
            } else if (c == u'}' || c == u']') {
                return i + 1;
            } else if (c == u'{' || c == u'[') {
                const qsizetype end = groupEnd(text_, i);
                if (end < 0)
                    break;
                out_ += QStringView(text_).mid(copied_, i - copied_);
                const std::optional<QString> wrapped =
                    fillWithinLimit(resTemplate_, kRes, text_.mid(i, end - i + 1), out_.size());
                if (!wrapped) {
                    over_ = true;
                    return text_.size();
                }
                out_ += *wrapped;
                copied_ = i = end + 1;
            } else {
                ++i;
            }
        }
        return text_.size();
    }

    // How much longer the text done so far has grown.
    qsizetype grown() const { return over_ ? 0 : out_.size() - copied_; }

    // The new text.
    QString finish()
    {
        if (copied_ == 0 || over_)
            return text_;
        out_ += QStringView(text_).mid(copied_);
        return out_;
    }

private:
    const QString& text_;
    const QString& resTemplate_;
    QString out_;
    qsizetype copied_ = 0;  // text_ before this index is in out_
    bool over_ = false;
};

}  // namespace

QString GETNextNonSpacerSymbol(int P1, const QString& Str, int& NextSymbolPos)
{
    for (qsizetype j = std::max(P1, 0); j < Str.size(); ++j) {
        if (!isBlankChar(Str[j])) {
            NextSymbolPos = int(j + 1);
            return QString(Str[j]);
        }
    }
    NextSymbolPos = -1;
    return {};
}

int FindJSONElementGroupEndPos(int ElementGroupStartPos, const QString& Str)
{
    const qsizetype at = innerEnd(Str, ElementGroupStartPos - 1);
    return at < 0 ? int(Str.size()) : int(at + 1);
}

QString PROceedJSONElementGroup(int ElementGroupStartPos, const QString& Str, const QString& ResTemplate,
                                int& ElementGroupEndPos)
{
    GroupWrapper wrapper(Str, ResTemplate);
    ElementGroupEndPos = int(wrapper.wrapElements(std::max(ElementGroupStartPos - 1, 0)) + wrapper.grown());
    return wrapper.finish();
}

QString PROceedJSONElement(int ElementGroupStartPos, const QString& Str, const QString& ResTemplate,
                           int& ElementGroupEndPos)
{
    ElementGroupEndPos = int(Str.size());
    const qsizetype from = std::max(ElementGroupStartPos - 1, 0);
    if (from >= Str.size())
        return Str;
    qsizetype end = innerEnd(Str, from);
    if (end < 0)
        end = Str.size() - 1;  // the text's last character stays outside
    const std::optional<QString> wrapped =
        fillWithinLimit(ResTemplate, kRes, Str.mid(from, end - from), Str.size() - (end - from));
    if (!wrapped)
        return Str;
    QString s = Str;
    return s.replace(from, end - from, *wrapped);
}

QString ParseJSON_V3(const QString& Str, const QString& FirstParam, const QString& SecondParam)
{
    const JsonRule rule = readRule(FirstParam, SecondParam);
    if (rule.container.isEmpty())
        return Str;
    const std::optional<Region> region = findRegion(Str, rule);
    if (!region)
        return Str;
    GroupWrapper wrapper(Str, rule.resTemplate);
    for (qsizetype i = region->start; i < region->end;) {
        if (!isQuote(Str[i])) {
            ++i;
            continue;
        }
        const qsizetype end = stringEnd(Str, i, Str.size());
        if (end < 0)
            break;
        const qsizetype colon = nextNonBlank(Str, end);
        const qsizetype value = colon >= 0 && Str[colon] == u':' ? nextNonBlank(Str, colon) : -1;
        if (value >= 0 && (Str[value] == u'{' || Str[value] == u'[')
            && AnsiLowerCase(ClearStringTails(Str.mid(i + 1, end - i - 1))) == rule.container) {
            i = std::max(wrapper.wrapElements(value + 1), end + 1);
        } else {
            i = end + 1;
        }
    }
    return wrapper.finish();
}

QString ParseJSON_V3_Path(const QString& Str, const QString& FirstParam, const QString& SecondParam)
{
    const JsonRule rule = readRule(FirstParam, SecondParam);
    QStringList steps;
    for (const QString& step : rule.path.split(u'>')) {
        const QString s = AnsiLowerCase(ClearStringTails(step));
        if (!s.isEmpty())
            steps << s;
    }
    if (steps.isEmpty())
        return Str;
    const std::optional<Region> region = findRegion(Str, rule);
    if (!region)
        return Str;

    qsizetype step = 0;
    bool rootSeen = false;
    // Takes the current step; true when it was the last.
    auto take = [&] { return ++step == steps.size(); };
    const QString& s = Str;
    for (qsizetype i = region->start; i < region->end;) {
        const QChar c = s[i];
        if (c == u'{' || c == u'[') {
            const bool isRoot = !rootSeen;
            rootSeen = true;
            if (steps[step] == (c == u'{' ? u"{}" : u"[]")) {
                if (take()) {
                    int unused = 0;
                    return PROceedJSONElement(int(i + 2), s, rule.resTemplate, unused);
                }
                ++i;
            } else if (isRoot) {
                ++i;  // the outermost group is the document itself: the path starts inside it
            } else {
                i = FindJSONElementGroupEndPos(int(i + 2), s);
            }
        } else if (isQuote(c)) {
            const qsizetype end = stringEnd(s, i, region->end);
            if (end < 0) {
                ++i;
                continue;
            }
            const qsizetype colon = nextNonBlank(s, end);
            const qsizetype value = colon >= 0 && s[colon] == u':' ? nextNonBlank(s, colon) : -1;
            if (value < 0 || (s[value] != u'{' && s[value] != u'[')) {
                i = end + 1;
                continue;
            }
            rootSeen = true;
            if (AnsiLowerCase(ClearStringTails(s.mid(i + 1, end - i - 1))) == steps[step]) {
                if (take()) {
                    int unused = 0;
                    return PROceedJSONElement(int(value + 2), s, rule.resTemplate, unused);
                }
                i = value + 1;
            } else {
                i = FindJSONElementGroupEndPos(int(value + 2), s);
            }
        } else {
            ++i;
        }
    }
    return Str;
}

}  // namespace korvel
