#include "rules/rule_dispatch.h"

#include "rules/rule_variables.h"

#include <array>

namespace korvel {

namespace {

bool findHas(const RuleLine& rule, const char16_t* keyword)
{
    return rule.firstparam.contains(QStringView(keyword));
}

// The keyword handlers that belong to the interpreter itself.
QString setVariableRow(const QString& text, const RuleLine& rule, RuleContext& context)
{
    SetRuleVariable(rule.firstparam, text, context.FRVARIABLES);
    return text;
}

QString setTextRow(const QString&, const RuleLine& rule, RuleContext&)
{
    return rule.firstparam;
}

QString addTextRow(const QString& text, const RuleLine& rule, RuleContext&)
{
    return text.isEmpty() ? rule.firstparam : text + QStringLiteral("\r\n") + rule.firstparam;
}

const std::array<DispatchRow, 18> rows = {{
    {"{SETVARIABLE(", [](const RuleLine& r) { return findHas(r, u"{SETVARIABLE("); }, setVariableRow},
    {"[SETTEXT]", [](const RuleLine& r) { return r.setText; }, setTextRow},
    {"[ADDTEXT]", [](const RuleLine& r) { return r.addText; }, addTextRow},
    {"[FILTERSTRINGS]", [](const RuleLine& r) { return findHas(r, u"[FILTERSTRINGS]"); }, nullptr},
    {"[SECTORNAME]", [](const RuleLine& r) { return findHas(r, u"[SECTORNAME]"); }, nullptr},
    {"[PURGE]", [](const RuleLine& r) { return r.firstparam == u"[PURGE]"; }, nullptr},
    {"[ELEMENTS]", [](const RuleLine& r) { return findHas(r, u"[ELEMENTS]"); }, nullptr},
    {"[DELSTRDUP]", [](const RuleLine& r) { return findHas(r, u"[DELSTRDUP]"); }, nullptr},
    {"[DELEMPTYSTRINGS]", [](const RuleLine& r) { return findHas(r, u"[DELEMPTYSTRINGS]"); }, nullptr},
    {"{AUTO}", [](const RuleLine& r) { return findHas(r, u"{AUTO}"); }, nullptr},
    {"{INJECT_CSV}", [](const RuleLine& r) { return findHas(r, u"{INJECT_CSV}"); }, nullptr},
    {"{JSONDECODE}", [](const RuleLine& r) { return findHas(r, u"{JSONDECODE}"); }, nullptr},
    {"{BASE64DECODE}", [](const RuleLine& r) { return findHas(r, u"{BASE64DECODE}"); }, nullptr},
    {"[JSON]", [](const RuleLine& r) { return findHas(r, u"[JSON]"); }, nullptr},
    {"[CODER]", [](const RuleLine& r) { return findHas(r, u"[CODER]"); }, nullptr, true},
    {"[CREATEARRAY]", [](const RuleLine& r) { return findHas(r, u"[CREATEARRAY]"); }, nullptr},
    {"[PASTEARRAYMATCHINGKEYS]", [](const RuleLine& r) { return findHas(r, u"[PASTEARRAYMATCHINGKEYS]"); },
     nullptr},
    {"{plaintext}", [](const RuleLine& r) { return findHas(r, u"{plaintext}"); }, nullptr},
}};

}  // namespace

std::span<const DispatchRow> ruleDispatchTable()
{
    return rows;
}

const RuleStepHooks& ruleStepHooks()
{
    static const RuleStepHooks hooks;
    return hooks;
}

}  // namespace korvel
