#include "rules/rule_variables.h"

#include "rules/text_limit.h"
#include "rules/wildcard_rules.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

const QString closer = QStringLiteral(")}");
const QString kSetOpener = QStringLiteral("{SETVARIABLE(");
const QString kSetSeparator = QStringLiteral(")}:");

// The variable of that name; null when there is none.
const std::optional<QString>* variableValue(const RuleVariables& variables, const QString& name)
{
    for (const auto& [key, value] : variables) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// `name` takes `value` (none: its setting could not be made); a new name is appended.
void putVariable(RuleVariables& variables, const QString& name, std::optional<QString> value)
{
    for (auto& entry : variables) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    variables.append({name, std::move(value)});
}

// `part` with each reference from `opener` to the nearest ")}" after it replaced by valueOf(the text
// between them), written to a new text as the scan goes (a part with many references is not moved
// once per reference); scanning goes on after the reference, so a value is not expanded again. A
// reference without its ")}" stays as it is, with the rest of the part. With `nearerOpenerRestarts` a
// nearer opener before the ")}" begins the reference instead. std::nullopt when valueOf gives none, and,
// before the value is written, when the text would pass the text limit: the values put in, and unless
// `valuesOnly` the part's own text, where the references of other kinds it still holds are filled later
// and count as nothing.
template <typename ValueOf>
std::optional<QString> expandReferences(const QString& part, const QString& opener, bool nearerOpenerRestarts,
                                        ValueOf valueOf, bool valuesOnly = false)
{
    qsizetype at = part.indexOf(opener);
    if (at < 0)
        return part;
    QString result;
    qsizetype written = 0;  // what result will write once the later fills are done
    qsizetype copied = 0;   // part before this index is in result
    for (; at >= 0; at = part.indexOf(opener, copied)) {
        const qsizetype end = part.indexOf(closer, at + opener.size());
        if (end < 0)
            break;
        if (nearerOpenerRestarts) {
            for (qsizetype next = part.indexOf(opener, at + 1); next >= 0 && next < end;
                 next = part.indexOf(opener, next + 1))
                at = next;
        }
        const std::optional<QString> value = valueOf(part.mid(at + opener.size(), end - at - opener.size()));
        if (!value)
            return std::nullopt;
        const QStringView before = QStringView(part).mid(copied, at - copied);
        written += (valuesOnly ? 0 : writtenSize(before)) + value->size();
        if (passesTextLimit(written))
            return std::nullopt;
        result += before;
        result += *value;
        copied = end + closer.size();
    }
    const QStringView rest = QStringView(part).mid(copied);
    if (passesTextLimit(written + (valuesOnly ? 0 : writtenSize(rest))))
        return std::nullopt;
    result += rest;
    return result;
}

// The variable references of a rule part, or of a whole "{ifhas}" line (`condition`).
std::optional<QString> applyVariables(const QString& part, const RuleVariables& variables, bool condition,
                                      QString* unset)
{
    return expandReferences(
        part, QStringLiteral("{VARIABLE("), false,
        [&](const QString& raw) -> std::optional<QString> {
            const QString name = AnsiLowerCase(condition ? ALLSpacesClear(raw) : ClearStringTails(raw));
            const std::optional<QString>* value = name.isEmpty() ? nullptr : variableValue(variables, name);
            if (!value)
                return QString();
            if (!*value && unset)
                *unset = name;
            return *value;
        },
        condition);
}

}  // namespace

QString ruleVariableName(const QString& line)
{
    const qsizetype at = line.indexOf(kSetOpener);
    const qsizetype sep = at < 0 ? -1 : line.indexOf(kSetSeparator, at + kSetOpener.size());
    if (sep < 0)
        return {};
    return AnsiLowerCase(ClearStringTails(line.mid(at + kSetOpener.size(), sep - at - kSetOpener.size())));
}

void SetRuleVariable(const QString& line, const QString& text, RuleVariables& variables)
{
    const QString name = ruleVariableName(line);
    if (name.isEmpty())
        return;
    const qsizetype sep = line.indexOf(kSetSeparator, line.indexOf(kSetOpener) + kSetOpener.size());
    putVariable(variables, name, fillWithinLimit(line.mid(sep + kSetSeparator.size()), QStringLiteral("{ctext}"), text));
}

void markRuleVariableUnset(const QString& name, RuleVariables& variables)
{
    if (!name.isEmpty())
        putVariable(variables, name, std::nullopt);
}

std::optional<QString> ApplyRuleVariables(const QString& part, const RuleVariables& variables, QString* unset)
{
    return applyVariables(part, variables, false, unset);
}

std::optional<QString> applyConditionVariables(const QString& line, const RuleVariables& variables, QString* unset)
{
    return applyVariables(line, variables, true, unset);
}

std::optional<QString> applyIndexedReferences(const QString& part, const QString& opener, const QString& values)
{
    return expandReferences(part, opener, true, [&](const QString& raw) -> std::optional<QString> {
        bool ok = false;
        const int index = ClearStringTails(raw).toInt(&ok);
        return ok ? GETPrevSkipVALUEFromDATAStr(values, index) : QString();
    });
}

std::optional<QString> ApplyPrevSkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str)
{
    return applyIndexedReferences(Str, QStringLiteral("{prevskip("), PrevSkipVALUE);
}

}  // namespace korvel
