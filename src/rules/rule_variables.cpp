#include "rules/rule_variables.h"

#include "rules/text_limit.h"
#include "rules/wildcard_rules.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

const QString closer = QStringLiteral(")}");

QString variableValue(const RuleVariables& variables, const QString& name)
{
    for (const auto& [key, value] : variables) {
        if (key == name)
            return value;
    }
    return {};
}

// `part` with each reference from `opener` to the nearest ")}" after it replaced by valueOf(the text
// between them), written to a new text as the scan goes (a part with many references is not moved
// once per reference); scanning goes on after the reference, so a value is not expanded again. A
// reference without its ")}" stays as it is, with the rest of the part. With `nearerOpenerRestarts` a
// nearer opener before the ")}" begins the reference instead. std::nullopt, before the value is
// written, when the text would pass the text limit.
template <typename ValueOf>
std::optional<QString> expandReferences(const QString& part, const QString& opener, bool nearerOpenerRestarts,
                                        ValueOf valueOf)
{
    qsizetype at = part.indexOf(opener);
    if (at < 0)
        return part;
    QString result;
    qsizetype copied = 0;  // part before this index is in result
    for (; at >= 0; at = part.indexOf(opener, copied)) {
        const qsizetype end = part.indexOf(closer, at + opener.size());
        if (end < 0)
            break;
        if (nearerOpenerRestarts) {
            for (qsizetype next = part.indexOf(opener, at + 1); next >= 0 && next < end;
                 next = part.indexOf(opener, next + 1))
                at = next;
        }
        const QString value = valueOf(part.mid(at + opener.size(), end - at - opener.size()));
        if (passesTextLimit(result.size() + (at - copied) + value.size()))
            return std::nullopt;
        result += QStringView(part).mid(copied, at - copied);
        result += value;
        copied = end + closer.size();
    }
    result += QStringView(part).mid(copied);
    return passesTextLimit(result.size()) ? std::nullopt : std::optional<QString>(std::move(result));
}

}  // namespace

void SetRuleVariable(const QString& line, const QString& text, RuleVariables& variables)
{
    static const QString opener = QStringLiteral("{SETVARIABLE(");
    static const QString separator = QStringLiteral(")}:");
    const qsizetype at = line.indexOf(opener);
    if (at < 0)
        return;
    const qsizetype sep = line.indexOf(separator, at + opener.size());
    if (sep < 0)
        return;
    const QString name = AnsiLowerCase(ClearStringTails(line.mid(at + opener.size(), sep - at - opener.size())));
    if (name.isEmpty())
        return;
    const std::optional<QString> value =
        fillWithinLimit(line.mid(sep + separator.size()), QStringLiteral("{ctext}"), text);
    if (!value)
        return;
    for (auto& entry : variables) {
        if (entry.first == name) {
            entry.second = *value;
            return;
        }
    }
    variables.append({name, *value});
}

std::optional<QString> ApplyRuleVariables(const QString& part, const RuleVariables& variables, bool cleanAllSpaces)
{
    return expandReferences(part, QStringLiteral("{VARIABLE("), false, [&](const QString& raw) {
        const QString name = AnsiLowerCase(cleanAllSpaces ? ALLSpacesClear(raw) : ClearStringTails(raw));
        return name.isEmpty() ? QString() : variableValue(variables, name);
    });
}

std::optional<QString> applyIndexedReferences(const QString& part, const QString& opener, const QString& values)
{
    return expandReferences(part, opener, true, [&](const QString& raw) {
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
