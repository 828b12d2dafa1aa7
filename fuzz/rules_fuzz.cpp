// The rule engine: `extendedreplace` with a rule list and a text from the input.
// What must hold: every call returns, within a time bound, and its step log starts with the input.
// Input: one flag byte (bit 0 ignore case, bit 1 step log), the rule list, a NUL byte, the text.
// Rule files named by "[LOADFROMFILE]:" are read from the configuration folder; an input naming a file
// outside it is left out (a device or a pipe there would block any reader).
#include "fuzz_support.h"

#include "rules/rule_interpreter.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <cstdlib>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

// A single call may take this long under the sanitizers.
constexpr double kTimeBoundMs = 2000;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KORVEL_CONFIG_DIR", qPrintable(scratchDir()), 1);
    writeScratchFile(QStringLiteral("rules.txt"), "a|b\r\n[ONCE]x|{skip}y\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const QByteArray rest = in.rest();
    const qsizetype nul = rest.indexOf('\0');
    const QString rules = QString::fromUtf8(nul < 0 ? rest : rest.left(nul));
    const QString text = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));
    if (!namesOnlyConfigFiles(rules))
        return 0;
    const bool ignorecase = flags & 1;
    const bool logging = flags & 2;

    QString result;
    const double ms = millisecondsOf([&] { result = extendedreplace(text, rules, ignorecase, logging, false); });
    check(ms < kTimeBoundMs, "extendedreplace too slow", QString::number(ms) + QStringLiteral(" ms"));
    if (logging) {
        check(!t_ExtendedReplaceLoggingModeDATA.isEmpty()
                  && t_ExtendedReplaceLoggingModeDATA.first() == QStringList{text},
              "step log does not start with the input");
    }
    return 0;
}
