#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rule-list editor's view of the step log of the last logged `extendedreplace` call.
namespace korvel {

// One row per logged rule line (log entries 1 ..), each the rule line as read, followed by the reason
// when its step was left out.
QStringList stepLogRows();
// The texts before and after the rule of list row `row` (log entry row + 1); nullopt when the log
// has no such entry or it is malformed.
struct StepTexts {
    QString before;
    QString after;
};
std::optional<StepTexts> stepLogStep(int row);
// The input of the logged call (entry 0); nullopt when the log is empty.
std::optional<QString> stepLogInput();
// Empties the step log.
void clearStepLog();

}  // namespace korvel
