#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Rule variables ("{SETVARIABLE(" name ")}:" value, "{VARIABLE(" name ")}") and the indexed recall
// references of the rule language.
namespace korvel {

using RuleVariables = QList<std::pair<QString, QString>>;

// Sets the variable named on a "{SETVARIABLE(" line; "{ctext}" in the value becomes `text`. An empty
// name, a line without ")}:" or a value that would pass the text limit sets nothing. Never raises.
void SetRuleVariable(const QString& line, const QString& text, RuleVariables& variables);

// `part` with every "{VARIABLE(" name ")}" replaced by the value (empty for an unknown name); a value
// is not expanded again. With `cleanAllSpaces` the name is cleaned by ALLSpacesClear, else trimmed.
// std::nullopt when the part would pass the text limit (found before it is built).
std::optional<QString> ApplyRuleVariables(const QString& part, const RuleVariables& variables, bool cleanAllSpaces = false);

// `part` with each `opener` N ")}" reference replaced by the N-th value of `values` (joined by
// "[PSVALUESEP]"; 1 the first, 0 the last, empty for a bad index); scanning goes on after the value.
// std::nullopt when the part would pass the text limit (found before it is built).
std::optional<QString> applyIndexedReferences(const QString& part, const QString& opener, const QString& values);

// "{prevskip(" N ")}" references filled from the skipped values of the latest wildcard step; std::nullopt
// when the part would pass the text limit.
std::optional<QString> ApplyPrevSkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str);

}  // namespace korvel
