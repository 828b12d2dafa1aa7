#pragma once

#include <QString>

#include <optional>

// The in-line words of one rule line: modifiers, one-rule groups, post-processing flags and escapes.
namespace korvel {

// Post-processing flags, applied after the line's own step in this order.
enum PostFlag : unsigned {
    PostCaseFix = 1u << 0,      // {case_fix}
    PostCaseFixUp = 1u << 1,    // {case_fix_up}
    PostCaseFixUpAll = 1u << 2, // {case_fix_up_all}
    PostCaseDown = 1u << 3,     // {case_down}
    PostCaseUp = 1u << 4,       // {case_up}
    PostToTranslit = 1u << 5,   // {totranslit}
    PostHtmlDecode = 1u << 6,   // {htmldecode}
};

// The modifiers one rule line carried.
struct LineModifiers {
    bool lineMode = false;       // [LINEMODE]
    bool setText = false;        // [SETTEXT]
    bool addText = false;        // [ADDTEXT]
    bool once = false;           // [ONCE]
    bool caseSensitive = false;  // [CASE]
    bool reverse = false;        // [REV]
    bool greedy = true;          // off with [GREEDY_OFF]
    unsigned postFlags = 0;
};

// The one-rule group "[ONERULE]" ... "[/ONERULE]" of one call.
struct OneRuleGroup {
    bool OneRuleMode = false;        // a group is open
    bool OneRuleModeIsDone = false;  // a rule of the open group changed the text
    QString OriginalStr;             // the text when the group opened
};

// Reads the modifiers of `line` in their fixed order and removes them from it; opens or closes the
// one-rule group and blanks the line of a group that is done. "{save_and_exit}" sets `stopRequest`.
LineModifiers readLineModifiers(QString& line, const QString& text, OneRuleGroup& group, bool& stopRequest);

// `part` with "{sep}" and the escapes expanded; "{originaltext}" becomes OriginalStr2. std::nullopt when
// the part would pass the text limit (found before it is built; its references to values that later fills
// put in count as nothing).
std::optional<QString> applyRuleEscapes(const QString& part, const QString& OriginalStr2);

// `text` after the post-processing flags, in their fixed order; std::nullopt, before it is built, when a
// flag's result would pass the text limit.
std::optional<QString> applyPostFlags(const QString& text, unsigned postFlags);

}  // namespace korvel
