#pragma once

#include <QList>
#include <QString>

#include <functional>

// The Automator: a script of open / save / rule-set lines replayed one action after another.
namespace korvel {

// One queued script line and its 1-based line number in the script.
struct AutomatorLine {
    int lineNumber = 0;
    QString text;
};

// The lines a run queues, in script order: each line trimmed with ClearStringTails and kept when it
// begins with "[OPEN", "[SAVE" or "[SR_" (letter case exact). Never reports.
QList<AutomatorLine> queueAutomatorActions(const QString& script);

enum class AutomatorActionKind { None, OpenCsv, SaveCsv, RuleSet };

// What a queued line asks for: the open and save lines carry a platform path, the set lines the set
// number 1..5; any other tag is None. Never reports.
struct AutomatorAction {
    AutomatorActionKind kind = AutomatorActionKind::None;
    QString path;
    int set = 0;
};
AutomatorAction parseAutomatorAction(const QString& line);

// How a rule set's run went: to its end, not started because a run of the search-replace window goes
// on, stopped by the user part-way, or refused (another run holds the sheet, and said so).
enum class RuleSetOutcome { Ran, Busy, Stopped, Refused };

// What the actions do in the program: open a file into a new sheet, save the active sheet, run a rule
// set over the active sheet. The open and save return whether they succeeded.
struct AutomatorServices {
    std::function<bool(const QString& path)> openInNewSheet;
    std::function<bool(const QString& path)> saveActiveSheet;
    std::function<RuleSetOutcome(int set)> runRuleSet;
};

// What became of a line: done, to be run again later (a rule set waits for the search-replace
// window's run that goes on), or the run stops there.
enum class AutomatorStep { Done, Wait, Stop };

// Runs one queued line. Stop when a file to open is missing or fails to load, a save fails or is
// refused, or a rule set was refused or stopped part-way (a later save would write a table it did not
// process); the stop is reported through the host naming the line. A line with an unknown tag does
// nothing and is done.
AutomatorStep PROceedAutomatorAction(const AutomatorLine& line, const AutomatorServices& services);

// A script none of whose lines is an action ("[OPENCSV] ", "[SAVECSV] " and a path, "[SR_SET1]" to
// "[SR_SET5]") has nothing to run: the run button says so and starts nothing.
inline const QString kNoAutomatorAction =
    QStringLiteral("В сценарии нет ни одной строки действия, которую Автоматор может выполнить: «[OPENCSV] "
                   "путь», «[SAVECSV] путь» или «[SR_SET1]»…«[SR_SET5]». Выполнять нечего.");
// Whether some queued line of `queue` is one of those actions.
bool hasAutomatorAction(const QList<AutomatorLine>& queue);

// The run state: the queue built when the run starts and the index of the next line.
class AutomatorRun {
public:
    AutomatorRun() = default;
    explicit AutomatorRun(const QString& script) : t_AutomatorActionList(queueAutomatorActions(script)) {}

    bool finished() const { return t_AutomatorCurrentElementINDEX >= t_AutomatorActionList.size(); }
    // Runs the next line; a line that stops the run finishes it, a line that waits stays the next one.
    // Returns false once finished.
    bool step(const AutomatorServices& services);
    // The last step's line waits to be run again.
    bool waiting() const { return waiting_; }

    QList<AutomatorLine> t_AutomatorActionList;
    qsizetype t_AutomatorCurrentElementINDEX = 0;

private:
    bool waiting_ = false;
};

}  // namespace korvel
