// The rule engine: `extendedreplace` with a rule list and a text from the input.
// What must hold: every call returns within a time bound, and its step log starts with the input.
// The engine gives each regular-expression step a budget, and a rule list may ask for a text many
// times longer than its input (a line that inserts a word between all characters, then another), so
// the bound is twice the budget for each rule line that ran plus a fixed time per character of the
// longest text a line produced. The engine runs here with a small text limit and budget, and lists of
// more than a few lines are left out, so that the bound has a maximum below libFuzzer's timeout.
// Input: one flag byte (bit 0 ignore case), the rule list, a NUL byte, the text.
// Rule files named by "[LOADFROMFILE]:" are read from the configuration folder; an input naming a file
// outside it is left out (a device or a pipe there would block any reader).
#include "fuzz_support.h"

#include "rules/rule_interpreter.h"
#include "rules/text_limit.h"
#include "workbook/paths.h"
#include "workbook/regexp.h"
#include "workbook/text_helpers.h"

#include <cstdlib>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

constexpr qsizetype kTextLimit = qsizetype(1) << 16;  // characters
constexpr int kFuzzRegExpBudgetMs = 250;
// Lines of a rule list, counted before the rule files it names are brought in (each adds at most the
// two lines of the one file the configuration folder holds).
constexpr qsizetype kMaxRuleLines = 16;
// Each rule line may take this long under the sanitizers, plus the time per character of the longest text.
constexpr double kLineBoundMs = 2 * kFuzzRegExpBudgetMs;
constexpr double kMsPerCharacter = 0.02;
// The step log holds the input, a possible note on "[COPY:" blocks, one entry for each line and a possible
// note on the final "[CLEARSPACES]" cleaning.
constexpr double kMaxBoundMs = kLineBoundMs * double(3 + 2 * kMaxRuleLines) + kMsPerCharacter * double(kTextLimit);
// libFuzzer: -timeout=60
static_assert(timeoutCovers(60, kMaxTimedRuns * kMaxBoundMs));

// The lines the interpreter reads from `rules` before it brings in rule files.
qsizetype ruleLines(const QString& rules)
{
    return splitLines(rules).size() + rules.count(QStringLiteral("{break}"), Qt::CaseInsensitive);
}

bool namesOnlyConfigFiles(const QString& rules)
{
    static const QString tag = QStringLiteral("[LOADFROMFILE]:");
    for (const QString& line : splitLines(rules)) {
        if (!line.contains(tag))
            continue;
        const QString name = ClearStringTails(line.mid(tag.size()));
        if (name.startsWith(u'~') || !staysInside(name))
            return false;
    }
    return true;
}

qsizetype longestStepText()
{
    qsizetype longest = 0;
    for (const QStringList& entry : t_ExtendedReplaceLoggingModeDATA) {
        for (const QString& text : entry)
            longest = std::max(longest, text.size());
    }
    return longest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KORVEL_CONFIG_DIR", qPrintable(scratchDir()), 1);
    setMaxTextSize(kTextLimit);
    setRegExpStepBudgetMs(kFuzzRegExpBudgetMs);
    writeScratchFile(QStringLiteral("rules.txt"), "a|b\r\n[ONCE]x|{skip}y\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const bool ignorecase = in.byte() & 1;
    const QByteArray rest = in.rest();
    const qsizetype nul = rest.indexOf('\0');
    const QString rules = QString::fromUtf8(nul < 0 ? rest : rest.left(nul));
    const QString text = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));
    if (!namesOnlyConfigFiles(rules) || ruleLines(rules) > kMaxRuleLines || text.size() > kTextLimit)
        return 0;

    QString result;
    const QList<QStringList>& log = t_ExtendedReplaceLoggingModeDATA;
    // The bound follows from what the call did: the rule lines that ran and the longest text.
    auto bound = [&] {
        const qsizetype longest = std::max(longestStepText(), result.size());
        return kLineBoundMs * double(log.size()) + kMsPerCharacter * double(longest);
    };
    const double ms =
        fastestMillisecondsOf([&] { result = extendedreplace(text, rules, ignorecase, true, false); }, bound);
    check(!log.isEmpty() && log.first() == QStringList{text}, "step log does not start with the input");
    const qsizetype longest = std::max(longestStepText(), result.size());
    check(ms < bound(), "extendedreplace too slow",
          QStringLiteral("%1 ms, %2 lines, longest text %3").arg(ms).arg(log.size() - 1).arg(longest));
    return 0;
}
