/*
 * Parses the in-line words of one rule line, expands the escape words of a rule part and applies
 * post-processing flags to a step's result. readLineModifiers strips words from the line in a
 * fixed sequence and updates the call's OneRuleGroup, which the following lines share. Once an
 * open group is marked done, each further line inside it is blanked until a line carrying
 * "[/ONERULE]". applyRuleEscapes and applyPostFlags give std::nullopt rather than build a text
 * past the text limit.
 */
#include "rules/rule_modifiers.h"

#include "rules/html_entities.h"
#include "rules/letter_case_rules.h"
#include "rules/text_limit.h"
#include "rules/transliteration.h"
#include "workbook/letter_case.h"

#include <array>

namespace korvel {

namespace {

// Removes every occurrence of `word` (exact case); true when there was one.
bool takeWord(QString& line, QStringView word)
{
    if (!line.contains(word))
        return false;
    // remove takes every occurrence, so "[ONCE] x [ONCE]" yields one flag and loses both words.
    line.remove(word.toString());
    return true;
}

// Each word ends in "}", so none is a substring of another and the table order never changes what
// is removed; the order of application is fixed in applyPostFlags.
struct FlagWord {
    const char16_t* word;
    PostFlag flag;
};

constexpr std::array<FlagWord, 7> kPostFlagWords = {{
    {u"{case_fix}", PostCaseFix}, {u"{case_fix_up}", PostCaseFixUp}, {u"{case_fix_up_all}", PostCaseFixUpAll},
    {u"{totranslit}", PostToTranslit}, {u"{htmldecode}", PostHtmlDecode}, {u"{case_up}", PostCaseUp},
    {u"{case_down}", PostCaseDown},
}};

}  // namespace

LineModifiers readLineModifiers(QString& line, const QString& text, OneRuleGroup& group, bool& stopRequest)
{
    LineModifiers m;
    // Modifiers are written in square brackets, flags in braces: a line without either carries none.
    const bool square = line.contains(u'['), brace = line.contains(u'{');
    if (square)
        m.lineMode = takeWord(line, u"[LINEMODE]");
    // This is read before the done-group check, so it sets stopRequest even on a line that is then
    // blanked.
    if (brace && takeWord(line, u"{save_and_exit}"))
        stopRequest = true;
    if (square) {
        m.setText = takeWord(line, u"[SETTEXT]");
        m.addText = takeWord(line, u"[ADDTEXT]");
        // A second "[ONERULE]" inside an open group is not taken and stays in the line's text.
        if (!group.OneRuleMode && takeWord(line, u"[ONERULE]")) {
            group.OneRuleMode = true;
            group.OneRuleModeIsDone = false;
            group.OriginalStr = text;
        }
        // A line carrying both words opens the group and closes it at once, leaving no group open.
        if (group.OneRuleMode && takeWord(line, u"[/ONERULE]")) {
            group.OneRuleMode = false;
            group.OneRuleModeIsDone = false;
            group.OriginalStr.clear();
        }
    }
    // Everything read so far on this line is dropped: the result is the defaults, with greedy on.
    if (group.OneRuleMode && group.OneRuleModeIsDone) {
        line.clear();
        return LineModifiers{};
    }
    if (square) {
        m.once = takeWord(line, u"[ONCE]");
        m.caseSensitive = takeWord(line, u"[CASE]");
        m.reverse = takeWord(line, u"[REV]");
        m.greedy = !takeWord(line, u"[GREEDY_OFF]");
    }
    if (brace) {
        for (const FlagWord& f : kPostFlagWords) {
            if (takeWord(line, f.word))
                m.postFlags |= f.flag;
        }
    }
    return m;
}

// Without a brace there is nothing to expand, and the part is returned unchanged.
std::optional<QString> applyRuleEscapes(const QString& part, const QString& OriginalStr2)
{
    if (!part.contains(u'{'))
        return part;
    QString r = part;
    // Only "{sep}" and "{br}" match in any letter case; the other escapes must be written exactly.
    r.replace(QStringLiteral("{sep}"), QStringLiteral("|"), Qt::CaseInsensitive);
    r.replace(QStringLiteral("{CR_13}"), QStringLiteral("\r"));
    r.replace(QStringLiteral("{LF_10}"), QStringLiteral("\n"));
    r.replace(QStringLiteral("{NBS}"), QString(QChar(0x00A0)));
    r.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    r.replace(QStringLiteral("{br2}"), QStringLiteral("\r\n"));
    // The original text goes in last, so escape words inside it stay as written.
    return fillPartWithinLimit(r, QStringLiteral("{originaltext}"), OriginalStr2);
}

std::optional<QString> applyPostFlags(const QString& text, unsigned postFlags)
{
    // With no flags set, the text is returned as given.
    if (postFlags == 0)
        return text;
    QString r = text;
    if (postFlags & PostCaseFix)
        r = FIXRegister2(r, false, false);
    if (postFlags & PostCaseFixUp)
        r = FIXRegister2UpFirst(r);
    if (postFlags & PostCaseFixUpAll)
        r = FIXRegister2UpAll(r);
    // Down runs before up, so a line with both "{case_down}" and "{case_up}" ends in upper case.
    if (postFlags & PostCaseDown)
        r = AnsiLowerCase(r);
    if (postFlags & PostCaseUp)
        r = AnsiUpperCase(r);
    // The only flag that lengthens the text: it is sized before it runs.
    if (postFlags & PostToTranslit) {
        if (passesTextLimit(rustotranslitSize(r)))
            return std::nullopt;
        r = rustotranslit(r);
    }
    // Decoding comes last, so characters decoded from entities are neither case-changed nor
    // transliterated.
    if (postFlags & PostHtmlDecode)
        r = HTMLDecode3(r);
    return r;
}

}  // namespace korvel
