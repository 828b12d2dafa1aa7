/*
 * Wires the interpreter's keyword table and its step hooks. ruleDispatchTable exposes a fixed
 * array of 18 rows that is scanned in order. Each row pairs a match test on the parsed rule line
 * with its handler. ruleStepHooks returns one function-local static set of hook pointers, built on
 * first use.
 */
#include "rules/rule_dispatch.h"

#include "rules/block_rules.h"
#include "rules/copy_macro.h"
#include "rules/html_extraction.h"
#include "rules/keyword_handlers.h"
#include "rules/rule_variables.h"

#include <array>

namespace korvel {

namespace {

// A case-sensitive substring test on the find part, so the keyword matches wherever it stands in
// it.
bool findHas(const RuleLine& rule, const char16_t* keyword)
{
    return rule.firstparam.contains(QStringView(keyword));
}

// The keyword handlers that belong to the interpreter itself.
QString setVariableRow(const QString& text, const RuleLine& rule, RuleContext& context)
{
    // Hands the whole find part and the current text to SetRuleVariable. The text itself passes
    // through unchanged.
    SetRuleVariable(rule.firstparam, text, context.FRVARIABLES);
    return text;
}

QString setTextRow(const QString&, const RuleLine& rule, RuleContext&)
{
    // Discards the current text and returns the find part.
    return rule.firstparam;
}

QString addTextRow(const QString& text, const RuleLine& rule, RuleContext&)
{
    // Adds the find part on a new CR LF line. An empty text takes the part alone, so no leading
    // blank line appears: "a" plus "x" gives "a\r\nx", and "" plus "x" gives "x".
    return text.isEmpty() ? rule.firstparam : text + QStringLiteral("\r\n") + rule.firstparam;
}

// The first matching row wins. A find part holding "{SETVARIABLE(" is therefore handled as a
// variable setting even when the line also carried [SETTEXT]. [PURGE] needs the find part to be
// exactly the keyword, and only the [CODER] row asks for the lock.
const std::array<DispatchRow, 18> rows = {{
    {"{SETVARIABLE(", [](const RuleLine& r) { return findHas(r, u"{SETVARIABLE("); }, setVariableRow},
    {"[SETTEXT]", [](const RuleLine& r) { return r.setText; }, setTextRow},
    {"[ADDTEXT]", [](const RuleLine& r) { return r.addText; }, addTextRow},
    {"[FILTERSTRINGS]", [](const RuleLine& r) { return findHas(r, u"[FILTERSTRINGS]"); }, filterStringsHandler},
    {"[SECTORNAME]", [](const RuleLine& r) { return findHas(r, u"[SECTORNAME]"); }, sectorNameHandler},
    {"[PURGE]", [](const RuleLine& r) { return r.firstparam == u"[PURGE]"; }, purgeHandler},
    {"[ELEMENTS]", [](const RuleLine& r) { return findHas(r, u"[ELEMENTS]"); }, elementsHandler},
    {"[DELSTRDUP]", [](const RuleLine& r) { return findHas(r, u"[DELSTRDUP]"); }, deleteDuplicatesHandler},
    {"[DELEMPTYSTRINGS]", [](const RuleLine& r) { return findHas(r, u"[DELEMPTYSTRINGS]"); }, deleteEmptyHandler},
    {"{AUTO}", [](const RuleLine& r) { return findHas(r, u"{AUTO}"); }, tagsGroupHandler},
    {"{INJECT_CSV}", [](const RuleLine& r) { return findHas(r, u"{INJECT_CSV}"); }, injectCsvHandler},
    {"{JSONDECODE}", [](const RuleLine& r) { return findHas(r, u"{JSONDECODE}"); }, jsonDecodeHandler},
    {"{BASE64DECODE}", [](const RuleLine& r) { return findHas(r, u"{BASE64DECODE}"); }, base64DecodeHandler},
    {"[JSON]", [](const RuleLine& r) { return findHas(r, u"[JSON]"); }, jsonHandler},
    {"[CODER]", [](const RuleLine& r) { return findHas(r, u"[CODER]"); }, coderHandler, true},
    {"[CREATEARRAY]", [](const RuleLine& r) { return findHas(r, u"[CREATEARRAY]"); }, createArrayHandler},
    {"[PASTEARRAYMATCHINGKEYS]", [](const RuleLine& r) { return findHas(r, u"[PASTEARRAYMATCHINGKEYS]"); },
     pasteArrayHandler},
    {"{plaintext}", [](const RuleLine& r) { return findHas(r, u"{plaintext}"); }, plainTextHandler},
}};

}  // namespace

std::span<const DispatchRow> ruleDispatchTable()
{
    return rows;
}

const RuleStepHooks& ruleStepHooks()
{
    // Initialised once, on the first call. The designated initialisers have to follow the member
    // order declared in RuleStepHooks.
    static const RuleStepHooks hooks{
        .COPY_MACRO = COPY_MACRO,
        .copyBlocksNestTooDeep = copyBlocksNestTooDeep,
        .WordModeReplace = WordModeReplace,
        .AvoidRe_ModeReplace = AvoidRe_ModeReplace,
        .ElevateRandomWordsMACRO = ElevateRandomWordsMACRO,
        .IfHasProceed = IfHasProceed,
        .GETMainContentForExtendedReplaceFunction = GETMainContentForExtendedReplaceFunction,
    };
    return hooks;
}

}  // namespace korvel
