#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rule interpreter: one entry point that rewrites a text by a rule list.
namespace korvel {

// The step log of the latest call that asked for it: entry 0 is [input text], then one entry
// [rule line, text before, text after] for each rule line the main loop read. A line whose step was
// left out for a reason the user should see (a regular expression over its budget, "[COPY:" blocks
// nested too deep) has that reason as a fourth string.
extern QList<QStringList> t_ExtendedReplaceLoggingModeDATA;

// `str` rewritten by the rule list `replaceparams`, one rule line after another. `ignorecase` makes
// plain and wildcard matching ignore letter case; `i_ExtendedReplaceLoggingMode` rebuilds the step log;
// `MakeResetSRFileCACHE` empties the rule-file cache first. Within a run's cell (RunPump::runCell) it
// lets the run's events through between rule lines and inside long steps, and gives `str` back as it
// came once the run's stop is set there. Never raises, never reports, always returns a text.
QString extendedreplace(const QString& str, const QString& replaceparams, bool ignorecase,
                        bool i_ExtendedReplaceLoggingMode, bool MakeResetSRFileCACHE);

}  // namespace korvel
