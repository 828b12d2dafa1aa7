/*
 * Replays an Automator script. queueAutomatorActions() keeps the tagged lines with their line
 * numbers, and AutomatorRun::step() runs one queued line at a time through
 * PROceedAutomatorAction(). That function parses the line again and calls the matching
 * AutomatorServices callback, and it reports any stop through the host. A step's outcome moves the
 * run's index: on to the next line, nowhere (the line waits and runs again), or to the end.
 */
#include "rules/automator.h"

#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <algorithm>

namespace korvel {

namespace {

const QString kOpenTag = QStringLiteral("[OPENCSV]");
const QString kSaveTag = QStringLiteral("[SAVECSV]");

QString stopText(const AutomatorLine& line, const QString& reason)
{
    return QStringLiteral("Автоматор остановлен на строке %1 (%2): %3").arg(line.lineNumber).arg(line.text, reason);
}

}  // namespace

QList<AutomatorLine> queueAutomatorActions(const QString& script)
{
    QList<AutomatorLine> queue;
    const QStringList lines = splitLines(script);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = ClearStringTails(lines[i]);
        // These prefixes are wider than the real tags, so an unknown tag such as "[SR_X]" is
        // queued and later parses as None, which does nothing.
        if (line.startsWith(u"[OPEN") || line.startsWith(u"[SAVE") || line.startsWith(u"[SR_"))
            queue.append({i + 1, line});
    }
    return queue;
}

AutomatorAction parseAutomatorAction(const QString& line)
{
    AutomatorAction action;
    if (line.startsWith(kOpenTag) || line.startsWith(kSaveTag)) {
        action.kind = line.startsWith(kOpenTag) ? AutomatorActionKind::OpenCsv : AutomatorActionKind::SaveCsv;
        // Both tags have the same length, so cutting kOpenTag.size() characters removes either
        // one.
        action.path = toPlatformPath(ClearStringTails(line.mid(kOpenTag.size())));
        return action;
    }
    // Only sets 1 to 5 are recognised, so "[SR_SET6]" stays None. The match is by prefix, so any
    // text after the tag is ignored.
    for (int set = 1; set <= 5; ++set) {
        if (line.startsWith(QStringLiteral("[SR_SET%1]").arg(set))) {
            action.kind = AutomatorActionKind::RuleSet;
            action.set = set;
            return action;
        }
    }
    return action;
}

bool hasAutomatorAction(const QList<AutomatorLine>& queue)
{
    return std::any_of(queue.begin(), queue.end(), [](const AutomatorLine& line) {
        return parseAutomatorAction(line.text).kind != AutomatorActionKind::None;
    });
}

AutomatorStep PROceedAutomatorAction(const AutomatorLine& line, const AutomatorServices& services)
{
    const AutomatorAction action = parseAutomatorAction(line.text);
    switch (action.kind) {
    case AutomatorActionKind::OpenCsv:
        // A later save must not write another sheet (or an empty one) over its output: stop here.
        if (const QString problem = regularFileProblem(action.path); !problem.isEmpty()) {
            host().message(stopText(line, problem + u'!'));
            return AutomatorStep::Stop;
        }
        if (!services.openInNewSheet(action.path)) {
            host().message(stopText(line, QStringLiteral("файл не загружен!")));
            return AutomatorStep::Stop;
        }
        return AutomatorStep::Done;
    case AutomatorActionKind::SaveCsv:
        // An empty path is refused before the save callback is ever called.
        if (action.path.isEmpty() || !services.saveActiveSheet(action.path)) {
            host().message(stopText(line, QStringLiteral("таблица не сохранена!")));
            return AutomatorStep::Stop;
        }
        return AutomatorStep::Done;
    case AutomatorActionKind::RuleSet:
        // Neither skipped nor cut short: a later save would write the table unprocessed.
        switch (services.runRuleSet(action.set)) {
        case RuleSetOutcome::Ran:
            return AutomatorStep::Done;
        case RuleSetOutcome::Busy:
            return AutomatorStep::Wait;
        case RuleSetOutcome::Stopped:
            host().message(stopText(line, QStringLiteral("поиск-замена остановлена!")));
            return AutomatorStep::Stop;
        case RuleSetOutcome::Refused:
            host().message(stopText(line, QStringLiteral("поиск-замена не выполнена!")));
            return AutomatorStep::Stop;
        }
        return AutomatorStep::Done;
    case AutomatorActionKind::None:
        return AutomatorStep::Done;
    }
    return AutomatorStep::Done;
}

bool AutomatorRun::step(const AutomatorServices& services)
{
    // Cleared on every call, so waiting() describes only the latest step.
    waiting_ = false;
    if (finished())
        return false;
    const AutomatorLine line = t_AutomatorActionList[t_AutomatorCurrentElementINDEX];
    switch (PROceedAutomatorAction(line, services)) {
    case AutomatorStep::Done:
        ++t_AutomatorCurrentElementINDEX;
        break;
    // The index stays put, so the same line runs again at the next step.
    case AutomatorStep::Wait:
        waiting_ = true;
        break;
    case AutomatorStep::Stop:
        // Jumping to the end makes finished() true, so later steps return false at once.
        t_AutomatorCurrentElementINDEX = t_AutomatorActionList.size();
        break;
    }
    return !finished();
}

}  // namespace korvel
