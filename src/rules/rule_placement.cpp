/*
 * Carries out the rules pane's edits on value copies: each function copies the RulesPane, changes
 * its text and its anchor and caret, and returns the copy. caretLine finds the line around the
 * caret for placeRuleText and toggleComment. replaceSelection and appendLine are the shared
 * building blocks of the placement kinds. mirrorRules swaps the two sides of each rule line and is
 * used on the whole text or on the selection.
 */
#include "rules/rule_placement.h"

#include "rules/scope_rules.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A lone CR or a lone LF also counts as a break, so text with LF-only line ends splits the same
// way.
bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// With no selection this inserts at the caret: text "ab", caret 1, inserting "X" gives "aXb" with
// the caret at 2.
RulesPane replaceSelection(const RulesPane& pane, const QString& text)
{
    RulesPane out = pane;
    const int start = pane.selStart();
    out.text = pane.text.left(start) + text + pane.text.mid(pane.selEnd());
    out.anchor = out.caret = start + int(text.size());
    return out;
}

RulesPane select(const RulesPane& pane, int start, int length)
{
    RulesPane out = pane;
    out.anchor = start;
    out.caret = start + length;
    return out;
}

// The text appended as a new line after the last line of the rules.
RulesPane appendLine(const RulesPane& pane, const QString& line)
{
    RulesPane out = pane;
    // No break is added to an empty text or to one already ending in a break, so a trailing empty
    // line is reused; anchor and caret keep their values because everything is added after them.
    if (pane.text.isEmpty() || isBreak(pane.text.back()))
        out.text = pane.text + line;
    else
        out.text = pane.text + kCrLf + line;
    return out;
}

RulesPane caretToEnd(RulesPane pane)
{
    pane.anchor = pane.caret = int(pane.text.size());
    return pane;
}

}  // namespace

QString caretLine(const RulesPane& pane, int* start, int* end)
{
    const QString& t = pane.text;
    // An out-of-range caret is clamped into the text. A caret between a CR and its LF gives an
    // empty line at that spot.
    int s = std::clamp(pane.caret, 0, int(t.size()));
    while (s > 0 && !isBreak(t[s - 1]))
        --s;
    int e = std::clamp(pane.caret, 0, int(t.size()));
    while (e < t.size() && !isBreak(t[e]))
        ++e;
    if (start)
        *start = s;
    if (end)
        *end = e;
    return t.mid(s, e - s);
}

bool caretLineIsRegExp(const RulesPane& pane)
{
    return caretLine(pane).startsWith(QStringLiteral("re:"));
}

PlacementResult placeRuleText(const RulesPane& pane, Placement kind, const QString& text, const QString& refusal,
                              const QString& closing)
{
    int lineStart = 0;
    int lineEnd = 0;
    const QString line = caretLine(pane, &lineStart, &lineEnd);
    // Read once from the caret line, before any change; the refusing kinds below rely on it.
    const bool regExpLine = line.startsWith(QStringLiteral("re:"));
    switch (kind) {
    case Placement::AtCaret:
        return {replaceSelection(pane, text), {}};
    case Placement::Guarded:
        if (regExpLine)
            return {pane, refusal};
        return {replaceSelection(pane, text), {}};
    case Placement::OwnLine:
    case Placement::OwnLineToEnd:
        if (line.isEmpty())
            return {replaceSelection(pane, text), {}};
        // OwnLine leaves the selection as it was, since the new line goes after all the text.
        return {kind == Placement::OwnLine ? appendLine(pane, text) : caretToEnd(appendLine(pane, text)), {}};
    case Placement::NewRule:
        if (regExpLine)
            return {pane, refusal};
        return {caretToEnd(appendLine(pane, text)), {}};
    case Placement::LineTag: {
        if (regExpLine)
            return {pane, refusal};
        // The search is exact-case and covers only the caret line; an existing tag is selected
        // rather than added a second time.
        const qsizetype at = line.indexOf(text);
        if (at >= 0)
            return {select(pane, lineStart + int(at), int(text.size())), {}};
        RulesPane out = pane;
        // The tag goes at the end of the caret line, in front of its line break.
        out.text = pane.text.left(lineEnd) + text + pane.text.mid(lineEnd);
        out.anchor = out.caret = lineEnd + int(text.size());
        return {out, {}};
    }
    case Placement::LineHead: {
        if (line.isEmpty())
            return {replaceSelection(pane, text), {}};
        const qsizetype at = line.indexOf(text);
        if (at >= 0)
            return {select(pane, lineStart + int(at), int(text.size())), {}};
        // The caret stays by the character it was at; the line grows in front of it.
        RulesPane out = pane;
        out.text = pane.text.left(lineStart) + text + pane.text.mid(lineStart);
        // Example: with the line starting at 10, the caret at 14 and "[LINEMODE]" (10 characters)
        // put in front, the caret moves to 24; a position before the line start does not move.
        out.anchor += pane.anchor >= lineStart ? int(text.size()) : 0;
        out.caret += pane.caret >= lineStart ? int(text.size()) : 0;
        return {out, {}};
    }
    case Placement::LinePrefix: {
        // Unlike LineTag, this kind never refuses, even on a "re:" line.
        if (line.startsWith(text))
            return {select(pane, lineStart, int(text.size())), {}};
        RulesPane out = pane;
        out.text = pane.text.left(lineStart) + text + pane.text.mid(lineStart);
        out.anchor = out.caret = lineStart + int(text.size());
        return {out, {}};
    }
    case Placement::Wrap:
        // With an empty selection this puts `text` and `closing` side by side, with the caret
        // after both.
        return {replaceSelection(pane, text + pane.selectedText() + closing), {}};
    case Placement::Block: {
        // Example: pane "a", text "[X]", closing "[/X]" gives "a", CR LF, "[X]", CR LF, with the
        // caret at 8 on the empty line, and then CR LF and "[/X]" after it.
        RulesPane out = appendLine(pane, text + kCrLf);
        out.anchor = out.caret = int(out.text.size());
        out.text += kCrLf + closing;
        return {out, {}};
    }
    case Placement::ColumnOne:
        // The caret alone decides; a selection that ends in column 1 is still replaced.
        if (pane.caret != lineStart)
            return {pane, refusal};
        return {replaceSelection(pane, text), {}};
    }
    // Reached only for a value outside the enumeration; the pane comes back unchanged.
    return {pane, {}};
}

RulesPane wrapInOneRule(const RulesPane& pane)
{
    const int start = pane.selStart();
    // start - 1 is read only when start is above 0.
    const bool atLineStart = start == 0 || isBreak(pane.text[start - 1]);
    const QString group = QStringLiteral("[ONERULE]") + kCrLf + pane.selectedText() + kCrLf + QStringLiteral("[/ONERULE]");
    // No break follows "[/ONERULE]", so text after the selection stays on the closing line.
    return replaceSelection(pane, atLineStart ? group : kCrLf + group);
}

QString mirrorRules(const QString& rules)
{
    QStringList lines = splitLines(rules);
    for (QString& line : lines) {
        // Only the first "|" is used, and lines without one are kept as they are; "|x" becomes
        // "x|".
        const qsizetype bar = line.indexOf(u'|');
        if (bar >= 0)
            line = line.mid(bar + 1) + u'|' + line.left(bar);
    }
    return deletelastnullstring(joinLines(lines));
}

RulesPane mirrorAll(const RulesPane& pane)
{
    RulesPane out = pane;
    out.text = mirrorRules(pane.text);
    // The mirrored text can be shorter than the old one (its final break is dropped), so both
    // positions are clamped to its length.
    out.anchor = std::min(pane.anchor, int(out.text.size()));
    out.caret = std::min(pane.caret, int(out.text.size()));
    return out;
}

RulesPane mirrorSelected(const RulesPane& pane)
{
    // Without a selection nothing is mirrored and the pane comes back unchanged.
    if (!pane.hasSelection())
        return pane;
    const int start = pane.selStart();
    RulesPane out = replaceSelection(pane, mirrorRules(pane.selectedText()));
    // replaceSelection left the caret after the mirrored text; moving the anchor back to its start
    // keeps that text selected.
    out.anchor = start;
    return out;
}

RulesPane toggleComment(const RulesPane& pane)
{
    int lineStart = 0;
    const QString line = caretLine(pane, &lineStart);
    RulesPane out = pane;
    if (line.startsWith(u'|')) {
        out.text.remove(lineStart, 1);
        // The max keeps a caret already at the line start from moving into the line before.
        out.caret = std::max(lineStart, pane.caret - 1);
    } else {
        out.text.insert(lineStart, u'|');
        out.caret = pane.caret + 1;
    }
    // Any selection collapses onto the new caret.
    out.anchor = out.caret;
    return out;
}

RulesPane appendRuleFileLine(const RulesPane& pane, const QString& path)
{
    return appendLine(pane, QStringLiteral("[LOADFROMFILE]:") + path);
}

}  // namespace korvel
