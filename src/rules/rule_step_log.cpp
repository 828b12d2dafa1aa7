/*
 * Reads the shared step log t_ExtendedReplaceLoggingModeDATA: the first string of entry 0 is the
 * logged call's input, and each later entry holds a rule line, its before and after texts, and an
 * optional note. List row N maps to entry N + 1.
 */
#include "rules/rule_step_log.h"

#include "rules/rule_interpreter.h"

namespace korvel {

QStringList stepLogRows()
{
    QStringList rows;
    for (qsizetype i = 1; i < t_ExtendedReplaceLoggingModeDATA.size(); ++i) {
        const QStringList& entry = t_ExtendedReplaceLoggingModeDATA[i];
        const QString note = entry.value(3);
        rows.append(note.isEmpty() ? entry.value(0) : entry.value(0) + QStringLiteral("   — ") + note);
    }
    return rows;
}

std::optional<StepTexts> stepLogStep(int row)
{
    // Row 0 is entry 1. A negative row is refused before any indexing, and an entry with fewer
    // than three strings counts as malformed.
    const qsizetype entry = qsizetype(row) + 1;
    if (row < 0 || entry >= t_ExtendedReplaceLoggingModeDATA.size())
        return std::nullopt;
    const QStringList& e = t_ExtendedReplaceLoggingModeDATA[entry];
    if (e.size() < 3)
        return std::nullopt;
    return StepTexts{e[1], e[2]};
}

std::optional<QString> stepLogInput()
{
    if (t_ExtendedReplaceLoggingModeDATA.isEmpty() || t_ExtendedReplaceLoggingModeDATA.front().isEmpty())
        return std::nullopt;
    return t_ExtendedReplaceLoggingModeDATA.front().front();
}

void clearStepLog()
{
    t_ExtendedReplaceLoggingModeDATA.clear();
}

}  // namespace korvel
