#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Rule variables ("{SETVARIABLE(" name ")}:" value, "{VARIABLE(" name ")}") and the indexed recall
// references of the rule language.
namespace korvel {

// [lower-cased name, value] in order of creation. A variable whose latest setting could not be made holds
// no value, so that no later line reads the value it had before.
using RuleVariables = QList<std::pair<QString, std::optional<QString>>>;

// The name a "{SETVARIABLE(" line sets, trimmed and lower-cased; empty when it sets none.
QString ruleVariableName(const QString& line);

// Sets the variable named on a "{SETVARIABLE(" line; "{ctext}" in the value becomes `text`. An empty
// name or a line without ")}:" sets nothing; a value that would pass the text limit is not made, and
// the variable then holds none. Never raises.
void SetRuleVariable(const QString& line, const QString& text, RuleVariables& variables);

// The variable `name` holds no value until it is set again: the line that was to set it was left out.
void markRuleVariableUnset(const QString& name, RuleVariables& variables);

// `part` with every "{VARIABLE(" name ")}" replaced by the value (empty for an unknown name); a value
// is not expanded again, and the name is trimmed. std::nullopt when the part would pass the text limit
// (found before it is built), or when it refers to a variable that holds no value (whose name then goes
// to `unset`, when given).
std::optional<QString> ApplyRuleVariables(const QString& part, const RuleVariables& variables,
                                          QString* unset = nullptr);

// The same for a "{ifhas}" line, whose names are cleaned by ALLSpacesClear. The line is never written as
// it stands, so only the values put in count towards the limit.
std::optional<QString> applyConditionVariables(const QString& line, const RuleVariables& variables,
                                               QString* unset = nullptr);

// `part` with each `opener` N ")}" reference replaced by the N-th value of `values` (joined by
// "[PSVALUESEP]"; 1 the first, 0 the last, empty for a bad index); scanning goes on after the value.
// std::nullopt when the part would pass the text limit (found before it is built).
std::optional<QString> applyIndexedReferences(const QString& part, const QString& opener, const QString& values);

// "{prevskip(" N ")}" references filled from the skipped values of the latest wildcard step; std::nullopt
// when the part would pass the text limit.
std::optional<QString> ApplyPrevSkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str);

}  // namespace korvel
