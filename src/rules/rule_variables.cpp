#include "rules/rule_variables.h"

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

}  // namespace

void SetRuleVariable(const QString& line, const QString& text, RuleVariables& variables)
{
    static const QString opener = QStringLiteral("{SETVARIABLE(");
    static const QString separator = QStringLiteral(")}:");
    const qsizetype at = line.indexOf(opener);
    if (at < 0)
        return;
    const QString rest = line.mid(at + opener.size());
    const qsizetype sep = rest.indexOf(separator);
    if (sep < 0)
        return;
    const QString name = AnsiLowerCase(ClearStringTails(rest.left(sep)));
    if (name.isEmpty())
        return;
    QString value = rest.mid(sep + separator.size());
    value.replace(QStringLiteral("{ctext}"), text);
    for (auto& entry : variables) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    variables.append({name, value});
}

QString ApplyRuleVariables(const QString& part, const RuleVariables& variables, bool cleanAllSpaces)
{
    static const QString opener = QStringLiteral("{VARIABLE(");
    QString result = part;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = result.indexOf(opener, from);
        if (at < 0)
            break;
        const qsizetype end = result.indexOf(closer, at + opener.size());
        if (end < 0)
            break;  // an unclosed reference stays as it is
        const QString raw = result.mid(at + opener.size(), end - at - opener.size());
        const QString name = AnsiLowerCase(cleanAllSpaces ? ALLSpacesClear(raw) : ClearStringTails(raw));
        const QString value = name.isEmpty() ? QString() : variableValue(variables, name);
        result.replace(at, end + closer.size() - at, value);
        from = at + value.size();
    }
    return result;
}

QString applyIndexedReferences(const QString& part, const QString& opener, const QString& values)
{
    QString result = part;
    qsizetype from = 0;
    while (true) {
        qsizetype at = result.indexOf(opener, from);
        if (at < 0)
            break;
        const qsizetype end = result.indexOf(closer, at + opener.size());
        if (end < 0)
            break;
        // A nearer opener before the closer restarts the reference there.
        for (qsizetype next = result.indexOf(opener, at + 1); next >= 0 && next < end;
             next = result.indexOf(opener, next + 1))
            at = next;
        bool ok = false;
        const int index = ClearStringTails(result.mid(at + opener.size(), end - at - opener.size())).toInt(&ok);
        const QString value = ok ? GETPrevSkipVALUEFromDATAStr(values, index) : QString();
        result.replace(at, end + closer.size() - at, value);
        from = at + value.size();
    }
    return result;
}

QString ApplyPrevSkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str)
{
    return applyIndexedReferences(Str, QStringLiteral("{prevskip("), PrevSkipVALUE);
}

}  // namespace korvel
