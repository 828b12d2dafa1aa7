#include "rules/rule_interpreter.h"

#include "rules/copy_macro.h"
#include "rules/rule_dispatch.h"
#include "rules/rule_file_cache.h"
#include "rules/rule_modifiers.h"
#include "rules/rule_replace_step.h"
#include "rules/rule_variables.h"
#include "rules/text_limit.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <array>
#include <memory>
#include <optional>

namespace korvel {

QList<QStringList> t_ExtendedReplaceLoggingModeDATA;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kOriginalText = QStringLiteral("{originaltext}");

// Everything one call keeps from line to line; it ends with the call.
struct Call {
    QString str;
    QString OriginalStr2;
    OneRuleGroup group;
    bool iSaveAndExitMode = false;
    WildcardValues wildcard;
    RuleContext context;
    bool ignorecase = false;
    QString lineNote;  // why the current line's step was left out, for the step log
};

enum class LineEnd { Next, Stop };

bool isBlank(const QString& text)
{
    return ClearStringTails(text).isEmpty();
}

bool hasMarks(const QString& s)
{
    return s.contains(u'{') || s.contains(u'[');
}

// Lines that are not split at "|": the whole line is the find part.
bool keepsWholeLine(const QString& line, const LineModifiers& m)
{
    static const std::array<QString, 6> words = {
        QStringLiteral("{SETVARIABLE("), QStringLiteral("[SECTORNAME]"), QStringLiteral("[DELSTRDUP]"),
        QStringLiteral("[DELEMPTYSTRINGS]"), QStringLiteral("[CREATEARRAY]"),
        QStringLiteral("[PASTEARRAYMATCHINGKEYS]")};
    if (m.setText || m.addText)
        return true;
    if (!hasMarks(line))
        return false;
    for (const QString& word : words) {
        if (line.contains(word))
            return true;
    }
    return false;
}

// A step that met the text limit and left the text as it was gave up there: a variable setting whose
// value would pass it, a handler that gave up building its result.
bool gaveUpAtLimit(std::uint64_t refusalsBefore, const QString& before, const QString& after)
{
    return textLimitRefusals() != refusalsBefore && after == before;
}

// A step left out: why, for the step log (empty when there is no word for it).
struct LeftOut {
    QString why;
};

LeftOut atTextLimit()
{
    return {QStringLiteral("результат шага превысил бы предельный размер текста, шаг пропущен")};
}

LeftOut readsUnsetVariable(const QString& name)
{
    return {QStringLiteral("переменную «%1» не удалось задать, шаг пропущен").arg(name)};
}

// A "[WORDMODE]" or "[AVOID_RE]" block opened at line k: runs it and moves k to its closing line.
bool runBlock(Call& call, const QStringList& lines, qsizetype& k)
{
    const QString& line = lines[k];
    const bool wordMode = line.startsWith(QStringLiteral("[WORDMODE]"));
    if (!wordMode && !line.startsWith(QStringLiteral("[AVOID_RE]")))
        return false;
    const QString closing = wordMode ? QStringLiteral("[/WORDMODE]") : QStringLiteral("[/AVOID_RE]");
    QString rules;
    qsizetype j = k + 1;
    for (; j < lines.size() && !lines[j].startsWith(closing); ++j)
        rules += kCrLf + lines[j];
    k = j;
    if (rules.isEmpty())
        return true;
    const RuleStepHooks& hooks = ruleStepHooks();
    const QString before = call.str;
    const std::uint64_t refusals = textLimitRefusals();
    if (wordMode && hooks.WordModeReplace)
        call.str = hooks.WordModeReplace(call.str, line, rules);
    else if (!wordMode && hooks.AvoidRe_ModeReplace)
        call.str = hooks.AvoidRe_ModeReplace(call.str, rules);
    if (gaveUpAtLimit(refusals, before, call.str))
        call.lineNote = atTextLimit().why;
    return true;
}

// The "[COPY:" blocks of the input expanded; blocks nested too deep leave it as it was, and a logged
// call gets a step saying so.
void expandCopyBlocks(QString& str, bool logging)
{
    const RuleStepHooks& hooks = ruleStepHooks();
    if (!hooks.copyBlocksNestTooDeep || !hooks.copyBlocksNestTooDeep(str)) {
        str = hooks.COPY_MACRO(str);
        return;
    }
    if (logging) {
        t_ExtendedReplaceLoggingModeDATA.append(
            {QStringLiteral("[COPY:"), str, str,
             QStringLiteral("блоки [COPY: вложены глубже %1 уровней, текст оставлен как есть").arg(kMaxCopyNesting)});
    }
}

// The final cleaning of "[CLEARSPACES]". It writes every line break as CR LF, so a text of lone line feeds
// can grow: a result that would pass the text limit leaves the text as it is, and a logged call gets a
// step saying so.
void clearSpaces(QString& str, bool logging)
{
    if (!passesTextLimit(ALLSpacesClearSize(str))) {
        str = ALLSpacesClear(str);
        return;
    }
    if (logging)
        t_ExtendedReplaceLoggingModeDATA.append({QStringLiteral("[CLEARSPACES]"), str, str, atTextLimit().why});
}

// Recall values and variable references, filled into both parts in their fixed order; a reason to leave
// the step out, with the parts half filled, when a part would pass the text limit or reads a variable
// that holds no value.
std::optional<LeftOut> fillRecallValues(const Call& call, QString& find, QString& replace)
{
    // Takes a filled part; false when there is none.
    auto take = [](QString& part, std::optional<QString> filled) {
        if (filled)
            part = std::move(*filled);
        return filled.has_value();
    };
    for (QString* part : {&find, &replace}) {
        if (!part->contains(u'{'))
            continue;
        if (!take(*part, fillPartWithinLimit(*part, QStringLiteral("{prevskip}"), call.wildcard.PrevSkipVALUECACHE))
            || !take(*part, fillPartWithinLimit(*part, QStringLiteral("{prevget}"), call.wildcard.PrevGETVALUECACHE)))
            return atTextLimit();
    }
    for (QString* part : {&find, &replace}) {
        if (part->contains(QStringLiteral("{prevskip("))
            && !take(*part, ApplyPrevSkipIndexedVALUEToFoEParam(call.wildcard.PrevSkipVALUE, *part)))
            return atTextLimit();
    }
    for (QString* part : {&find, &replace}) {
        QString unset;
        if (part->contains(QStringLiteral("{VARIABLE("))
            && !take(*part, ApplyRuleVariables(*part, call.context.FRVARIABLES, &unset)))
            return unset.isEmpty() ? atTextLimit() : readsUnsetVariable(unset);
    }
    return std::nullopt;
}

// A rule line read: its modifiers, its parts and what runs its step.
struct ReadRule {
    LineModifiers m;
    RuleLine rule;
    bool doNothing = false;
    bool takesOriginalText = false;       // a part held "{originaltext}"
    bool overLimit = false;               // a part would pass the text limit: the step is left out
    RuleHandler handler = nullptr;        // the keyword row's handler (none: the text stays)
    bool underLock = false;
    std::optional<ReplacePlan> plan;      // otherwise the replace step
};

// The modifiers and parts of `line` (with its escapes applied, before the recall values).
ReadRule readRule(Call& call, QString line)
{
    ReadRule r;
    r.m = readLineModifiers(line, call.str, call.group, call.iSaveAndExitMode);
    RuleLine& rule = r.rule;
    rule.Element = line;
    rule.setText = r.m.setText;
    rule.addText = r.m.addText;
    rule.ignorecase = call.ignorecase && !r.m.caseSensitive;
    if (keepsWholeLine(line, r.m)) {
        rule.firstparam = line;
    } else if (const qsizetype bar = line.indexOf(u'|'); bar >= 0) {
        rule.firstparam = line.left(bar);
        rule.secondparam = line.mid(bar + 1);
    } else {
        rule.secondparam = line;
    }
    r.takesOriginalText = rule.firstparam.contains(kOriginalText) || rule.secondparam.contains(kOriginalText);
    for (QString* part : {&rule.firstparam, &rule.secondparam}) {
        std::optional<QString> expanded = applyRuleEscapes(*part, call.OriginalStr2);
        r.overLimit = r.overLimit || !expanded;
        *part = expanded.value_or(QString());
    }
    r.doNothing = rule.secondparam.contains(QStringLiteral("[DONOTHING]"));
    return r;
}

// Finds what runs the step of a read rule: the first keyword row that matches its find part, or the
// replace step when none does.
void chooseStep(ReadRule& r)
{
    const RuleLine& rule = r.rule;
    if (hasMarks(rule.firstparam) || rule.setText || rule.addText) {
        for (const DispatchRow& row : ruleDispatchTable()) {
            if (!row.matches(rule))
                continue;
            r.handler = row.handler;
            r.underLock = row.underLock;
            return;
        }
    }
    r.plan.emplace(rule.firstparam, rule.secondparam,
                   ReplaceSettings{rule.ignorecase, r.m.once, r.m.reverse, r.m.greedy, r.m.lineMode});
}

// Runs the chosen step; a reason when it was left out.
std::optional<LeftOut> runStep(Call& call, const ReadRule& r)
{
    if (r.plan) {
        std::optional<QString> result = r.plan->run(call.str, call.wildcard, call.context.regExpBudget);
        if (!result)
            return r.plan->invalidExpression() ? LeftOut{} : atTextLimit();
        call.str = std::move(*result);
    } else if (r.handler && r.underLock) {
        const CellPumpsHeld held;  // events may run rules, which take the lock
        std::lock_guard lock(t_SRSection);
        call.str = r.handler(call.str, r.rule, call.context);
    } else if (r.handler) {
        call.str = r.handler(call.str, r.rule, call.context);
    }
    return std::nullopt;
}

void checkOneRuleGroup(Call& call)
{
    if (call.group.OneRuleMode && call.str != call.group.OriginalStr)
        call.group.OneRuleModeIsDone = true;
}

// What running the step of a read rule came to.
struct StepRun {
    std::optional<LeftOut> leftOut;  // the step failed or gave up: the caller abandons it
    QString variable;                // the variable the line sets, or was to set
};

// Runs the step of a read rule, with its recall values filled unless it is `ready`.
StepRun ranStep(Call& call, const ReadRule& r, bool ready)
{
    if (r.overLimit)
        return {atTextLimit(), ruleVariableName(r.rule.Element)};
    StepRun run{std::nullopt, ruleVariableName(r.rule.firstparam)};
    try {
        if (ready) {
            run.leftOut = runStep(call, r);
            return run;
        }
        ReadRule filled = r;
        run.leftOut = fillRecallValues(call, filled.rule.firstparam, filled.rule.secondparam);
        if (run.leftOut)
            return run;
        run.variable = ruleVariableName(filled.rule.firstparam);
        chooseStep(filled);
        run.leftOut = runStep(call, filled);
    } catch (const RunStopped&) {
        throw;  // the run's stop ends the whole call, not this step alone
    } catch (...) {
        run.leftOut = LeftOut{};
    }
    return run;
}

// The step of a read rule, then the one-rule group and the post-processing flags. A rule read once for
// the whole list is `ready`; any other gets its recall values and its step here. A step that fails or
// gives up leaves the text and the recall values as they were, however far it got, and the flags still
// apply; flags whose result would pass the text limit leave the whole line out. The run goes on either
// way, and a variable the line was to set holds no value, so that no later line reads a stale one.
void runReadRule(Call& call, const ReadRule& r, bool ready)
{
    const QString before = call.str;
    const WildcardValues valuesBefore = call.wildcard;
    const bool groupDoneBefore = call.group.OneRuleModeIsDone;
    StepRun run;
    auto leaveOut = [&](LeftOut why) {
        call.str = before;
        call.wildcard = valuesBefore;
        markRuleVariableUnset(run.variable, call.context.FRVARIABLES);
        if (!why.why.isEmpty())
            call.lineNote = std::move(why.why);
    };
    if (!r.rule.firstparam.isEmpty() || r.overLimit) {
        call.context.regExpBudget = RegExpBudget();
        const std::uint64_t refusals = textLimitRefusals();
        run = ranStep(call, r, ready);
        if (call.context.regExpBudget.exhausted())
            run.leftOut = LeftOut{call.context.regExpBudget.reason()};
        else if (!run.leftOut && (passesTextLimit(call.str.size()) || gaveUpAtLimit(refusals, before, call.str)))
            run.leftOut = atTextLimit();
        if (run.leftOut)
            leaveOut(*run.leftOut);
        else if (r.doNothing)
            call.str = before;
    }
    checkOneRuleGroup(call);
    if (std::optional<QString> flagged = applyPostFlags(call.str, r.m.postFlags)) {
        call.str = std::move(*flagged);
    } else {
        call.group.OneRuleModeIsDone = groupDoneBefore;
        leaveOut(atTextLimit());
    }
}

// Steps of one rule line; k may move on past a block.
LineEnd runLine(Call& call, const QStringList& lines, qsizetype& k)
{
    if (runBlock(call, lines, k))
        return LineEnd::Next;
    QString line = lines[k];
    const RuleStepHooks& hooks = ruleStepHooks();
    if (hasMarks(line)) {
        if (hooks.ElevateRandomWordsMACRO && line.contains(QStringLiteral("[RANDOMWORD]")))
            line = hooks.ElevateRandomWordsMACRO(line);
        if (line.contains(QStringLiteral("{ifhas}"))) {
            // A line whose variables would pass the text limit, or that reads one holding no value, cannot
            // choose its rule: it does nothing.
            QString unset;
            const std::optional<QString> expanded = applyConditionVariables(line, call.context.FRVARIABLES, &unset);
            if (!expanded) {
                call.lineNote = (unset.isEmpty() ? atTextLimit() : readsUnsetVariable(unset)).why;
                return LineEnd::Next;
            }
            line = hooks.IfHasProceed ? hooks.IfHasProceed(*expanded, call.str) : *expanded;
        }
        // Flow tags: a line that ends or stops here applies no post-processing flags.
        if (line.contains(QStringLiteral("{reset_if_nil}"))) {
            if (isBlank(call.str))
                call.str = call.OriginalStr2;
            return LineEnd::Next;
        }
        if (line.contains(QStringLiteral("{break_if_not_nil}")) && !isBlank(call.str))
            return LineEnd::Stop;
        if (line.contains(QStringLiteral("{break_if_nil}")) && isBlank(call.str))
            return LineEnd::Stop;
    }
    if (call.iSaveAndExitMode)
        return LineEnd::Stop;
    if (line.startsWith(QStringLiteral("[GETHTML]:"))) {
        if (hooks.GETMainContentForExtendedReplaceFunction)
            call.str = hooks.GETMainContentForExtendedReplaceFunction(line, call.str);
        return LineEnd::Next;
    }
    runReadRule(call, readRule(call, line), false);
    return LineEnd::Next;
}

// True when `line` reads the same whatever the text and the state of the call: then it can be read
// once for the whole list. Lines whose words change the line itself, stop the run, open a block or
// group, or bring in text or values of the call are read for every text.
bool readsAlike(const QString& line)
{
    if (!hasMarks(line))
        return true;
    static const std::array<QString, 12> words = {
        QStringLiteral("[RANDOMWORD]"), QStringLiteral("{ifhas}"), QStringLiteral("{reset_if_nil}"),
        QStringLiteral("{break_if_not_nil}"), QStringLiteral("{break_if_nil}"), QStringLiteral("{save_and_exit}"),
        QStringLiteral("[ONERULE]"), QStringLiteral("[/ONERULE]"), QStringLiteral("[GETHTML]:"),
        QStringLiteral("[WORDMODE]"), QStringLiteral("[AVOID_RE]"), kOriginalText};
    for (const QString& word : words) {
        if (line.contains(word))
            return false;
    }
    return true;
}

// The parts of a read rule take no recall values or variables.
bool takesNoValues(const RuleLine& rule)
{
    static const std::array<QString, 3> words = {QStringLiteral("{prevskip"), QStringLiteral("{prevget}"),
                                                 QStringLiteral("{VARIABLE(")};
    for (const QString* part : {&rule.firstparam, &rule.secondparam}) {
        for (const QString& word : words) {
            if (part->contains(word))
                return false;
        }
    }
    return true;
}

// The rule list cut into lines, with the whole-list conventions applied, and the lines that read
// alike for every text read once.
struct PreparedRules {
    QStringList lines;
    QList<std::optional<ReadRule>> read;  // per line; empty for the lines read for each text
    bool clearSpaces = false;
};

PreparedRules prepareRules(const QString& replaceparams, bool ignorecase)
{
    PreparedRules prepared;
    QString list = replaceparams;
    if (list.contains(QStringLiteral("[LOADFROMFILE]:")))
        list = includeRuleFiles(list);
    prepared.clearSpaces = list.contains(QStringLiteral("[CLEARSPACES]"));
    if (prepared.clearSpaces)
        list.remove(QStringLiteral("[CLEARSPACES]"));
    list.replace(QStringLiteral("{break}"), kCrLf, Qt::CaseInsensitive);
    list.replace(QStringLiteral("{parenthesis}"), QStringLiteral(")"), Qt::CaseInsensitive);
    prepared.lines = splitLines(list);
    prepared.lines.removeIf([](const QString& line) { return line.startsWith(u'|'); });

    prepared.read.resize(prepared.lines.size());
    for (qsizetype k = 0; k < prepared.lines.size(); ++k) {
        const QString& line = prepared.lines[k];
        if (!readsAlike(line))
            continue;
        Call blank;  // reading such a line looks at no part of the call but the case setting
        blank.ignorecase = ignorecase;
        ReadRule r = readRule(blank, line);
        if (r.takesOriginalText || !takesNoValues(r.rule))
            continue;
        if (!r.rule.firstparam.isEmpty())
            chooseStep(r);
        prepared.read[k] = std::move(r);
    }
    return prepared;
}

// Callers run one list over many cells: the latest list is kept prepared per thread. A list with rule
// files is prepared afresh each time, since the files and their cache may change between calls.
std::shared_ptr<const PreparedRules> preparedRules(const QString& replaceparams, bool ignorecase)
{
    thread_local QString lastList;
    thread_local bool lastIgnorecase = false;
    thread_local std::shared_ptr<const PreparedRules> lastPrepared;
    if (replaceparams.contains(QStringLiteral("[LOADFROMFILE]:")))
        return std::make_shared<const PreparedRules>(prepareRules(replaceparams, ignorecase));
    if (!lastPrepared || lastIgnorecase != ignorecase || lastList != replaceparams) {
        lastPrepared = std::make_shared<const PreparedRules>(prepareRules(replaceparams, ignorecase));
        lastList = replaceparams;
        lastIgnorecase = ignorecase;
    }
    return lastPrepared;
}

// Line k of the list: read once already, or read now.
LineEnd runPreparedLine(Call& call, const PreparedRules& prepared, qsizetype& k)
{
    const std::optional<ReadRule>& read = prepared.read[k];
    if (!read || call.iSaveAndExitMode || (call.group.OneRuleMode && call.group.OneRuleModeIsDone))
        return runLine(call, prepared.lines, k);
    runReadRule(call, *read, true);
    return LineEnd::Next;
}

}  // namespace

QString extendedreplace(const QString& str, const QString& replaceparams, bool ignorecase,
                        bool i_ExtendedReplaceLoggingMode, bool MakeResetSRFileCACHE)
{
    if (MakeResetSRFileCACHE) {
        std::lock_guard lock(t_SRSection);
        MakeResetSRFileCACHEPROc();
    }
    if (i_ExtendedReplaceLoggingMode)
        t_ExtendedReplaceLoggingModeDATA = {QStringList{str}};

    Call call;
    call.str = str;
    call.ignorecase = ignorecase;
    try {
        const std::shared_ptr<const PreparedRules> prepared = preparedRules(replaceparams, ignorecase);
        const QStringList& lines = prepared->lines;
        const RuleStepHooks& hooks = ruleStepHooks();
        if (hooks.COPY_MACRO && call.str.contains(QStringLiteral("[COPY:")))
            expandCopyBlocks(call.str, i_ExtendedReplaceLoggingMode);
        call.OriginalStr2 = call.str;

        for (qsizetype k = 0; k < lines.size(); ++k) {
            pumpInsideCell();
            qsizetype logEntry = -1;
            if (i_ExtendedReplaceLoggingMode) {
                t_ExtendedReplaceLoggingModeDATA.append({lines[k], call.str, QString()});
                logEntry = t_ExtendedReplaceLoggingModeDATA.size() - 1;
            }
            call.lineNote.clear();
            const LineEnd end = runPreparedLine(call, *prepared, k);
            if (logEntry >= 0) {
                QStringList& entry = t_ExtendedReplaceLoggingModeDATA[logEntry];
                entry[2] = call.str;
                if (!call.lineNote.isEmpty())
                    entry.append(call.lineNote);
            }
            if (end == LineEnd::Stop)
                break;
        }
        if (prepared->clearSpaces)
            clearSpaces(call.str, i_ExtendedReplaceLoggingMode);
    } catch (const RunStopped&) {
        // The run that called was stopped amid the rules: its cell stays as it came.
        return str;
    } catch (...) {
        // Out of memory on a runaway rule: the text as it stands is still an answer.
    }
    return call.str;
}

}  // namespace korvel
