#pragma once

#include <QString>

// How the rule-list editor's commands put rule texts into the rules pane. Every function is pure:
// it takes the pane's text, selection and caret and gives them back changed, or a refusal message
// with nothing changed. Positions are 0-based indexes into the text as it stands; inserted line
// breaks are CR LF.
namespace korvel {

// The rules pane: its text and the selection from `anchor` to `caret` (empty when they are equal).
struct RulesPane {
    QString text;
    int anchor = 0;
    int caret = 0;

    int selStart() const { return anchor < caret ? anchor : caret; }
    int selEnd() const { return anchor < caret ? caret : anchor; }
    bool hasSelection() const { return anchor != caret; }
    QString selectedText() const { return text.mid(selStart(), selEnd() - selStart()); }
    friend bool operator==(const RulesPane&, const RulesPane&) = default;
};

// The outcome of a command: the new pane, or a non-empty refusal message (pane unchanged).
struct PlacementResult {
    RulesPane pane;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

enum class Placement {
    AtCaret,      // replaces the selection, caret after the text
    Guarded,      // refused on a "re:" caret line, else at caret
    OwnLine,      // at caret on an empty caret line, else a new last line (caret stays)
    OwnLineToEnd, // as OwnLine, then the caret goes to the end
    NewRule,      // refused on a "re:" caret line, else the new last line; caret to the end
    LineTag,      // refused on "re:"; selects the tag on the caret line, else appends it to that line
    LineHead,     // "[LINEMODE]": at caret on an empty line, selects it when present, else in front
    LinePrefix,   // "|" and "re:": selects the prefix when the line starts with it, else puts it in front
    Wrap,         // the selection between `text` and `closing`
    Block,        // three new last lines: `text`, an empty line, `closing`; caret on the empty line
    ColumnOne,    // "{textstart}": at caret in column 1, else refused
};

// Applies one placement kind. `refusal` is the message of the kinds that can refuse; `closing` the
// closing text of Wrap and Block.
PlacementResult placeRuleText(const RulesPane& pane, Placement kind, const QString& text,
                              const QString& refusal = {}, const QString& closing = {});

// The caret line's text and its start and end positions in the pane's text.
QString caretLine(const RulesPane& pane, int* start = nullptr, int* end = nullptr);
// True when the caret line's first three characters are exactly "re:".
bool caretLineIsRegExp(const RulesPane& pane);

// Wraps the selection in an [ONERULE] group, with a line break first unless the selection starts
// the text or a line.
RulesPane wrapInOneRule(const RulesPane& pane);
// Every line's parts swapped around its first "|" («a|b|c» → «b|c|a»); lines joined with CR LF
// without a final break.
QString mirrorRules(const QString& rules);
// mirrorRules over the whole text, or over the selection only.
RulesPane mirrorAll(const RulesPane& pane);
RulesPane mirrorSelected(const RulesPane& pane);
// Comment toggle of the caret line (the Tab key): a leading "|" goes, caret one left; otherwise
// "|" in front, caret one right.
RulesPane toggleComment(const RulesPane& pane);
// Appends "[LOADFROMFILE]:" and the path as a new last line; the caret stays.
RulesPane appendRuleFileLine(const RulesPane& pane, const QString& path);

}  // namespace korvel
