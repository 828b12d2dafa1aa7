#pragma once

#include "rules/list_rules.h"
#include "rules/rule_variables.h"
#include "workbook/regexp.h"

#include <QList>
#include <QString>

#include <span>
#include <utility>

// The dispatch of one rule line to the handler of its keyword.
//
// Every keyword handler has the one signature `RuleHandler`: it gets the current text, the parts of
// the rule line and the call's shared context, and returns the new text. A handler never raises and
// never reports; a missing or malformed parameter leaves the text unchanged (or gives an empty text
// where the rule says so).
//
// Adding a row: write the handler as a free function with the `RuleHandler` signature in a file of
// its own (one test file per handler), then put its name into the `handler` field of its row in
// rule_dispatch.cpp. The rows keep their order: the first row whose condition holds runs, no other.
// A row whose handler is still empty matches but leaves the text as it is.
namespace korvel {

// The parts of one rule line after its modifiers, escapes, recall values and variables were applied.
struct RuleLine {
    QString Element;      // the line itself (without the modifiers it carried)
    QString firstparam;   // find part (the whole line for lines that are not split)
    QString secondparam;  // replace part
    bool ignorecase = false;  // the line's ignore-case setting ([CASE] switches it off)
    bool setText = false;     // the line carried [SETTEXT]
    bool addText = false;     // the line carried [ADDTEXT]
};

// State one call of the interpreter shares between its lines and the handlers.
struct RuleContext {
    ElementTable ElementsArrayDATAStr;  // the element table of [CREATEARRAY]
    RuleVariables FRVARIABLES;          // the rule variables, in order of creation
    RegExpBudget regExpBudget;  // the current line's: every regular expression a handler runs goes through it
};

using RuleHandler = QString (*)(const QString& text, const RuleLine& rule, RuleContext& context);

struct DispatchRow {
    const char* name;                     // the keyword, for logs and tests
    bool (*matches)(const RuleLine& rule);
    RuleHandler handler;                  // nullptr: not wired yet, the text stays
    bool underLock = false;               // run while holding t_SRSection
};

// The rows in their order; the replace step runs when none matches.
std::span<const DispatchRow> ruleDispatchTable();

// Steps of one call and one rule line whose work lives with other handlers. Each is a plain
// function; an empty hook does nothing (the text or the line stays as it is).
struct RuleStepHooks {
    // Whole call: the text after "[COPY:" blocks were expanded.
    QString (*COPY_MACRO)(const QString& str) = nullptr;
    // Whole call: true when the text's "[COPY:" blocks nest too deep to expand.
    bool (*copyBlocksNestTooDeep)(const QString& str) = nullptr;
    // "[WORDMODE]" block: text, opening line, the block's rules (each line after a CR LF).
    QString (*WordModeReplace)(const QString& Str, const QString& WordModeRules,
                               const QString& ReplaceRules) = nullptr;
    // "[AVOID_RE]" block: text, the block's rules.
    QString (*AvoidRe_ModeReplace)(const QString& Str, const QString& ReplaceRules) = nullptr;
    // "[RANDOMWORD]": the rule line with each random group replaced by one alternative.
    QString (*ElevateRandomWordsMACRO)(const QString& Str) = nullptr;
    // "{ifhas}": the rule line that the condition chooses.
    QString (*IfHasProceed)(const QString& Element, const QString& Str) = nullptr;
    // "[GETHTML]:" at the start of the line: the extracted fragment.
    QString (*GETMainContentForExtendedReplaceFunction)(const QString& Str, const QString& SRStr) = nullptr;
};

// The hooks the interpreter calls; rule_dispatch.cpp fills them in.
const RuleStepHooks& ruleStepHooks();

}  // namespace korvel
