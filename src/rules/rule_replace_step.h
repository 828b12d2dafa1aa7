#pragma once

#include "workbook/regexp.h"

#include <QString>

#include <optional>

// The replace step of a rule line that names no keyword: plain, wildcard, "re:" and whole-text forms,
// confined to a scope ({intag}, {intag+}, {avoidhtmltags}, [SEGMENT]) and run line by line in
// [LINEMODE].
namespace korvel {

// The values of the latest wildcard step and their kept copies, for the recall values.
struct WildcardValues {
    QString PrevSkipVALUE, PrevGETVALUE;
    QString PrevSkipVALUECACHE, PrevGETVALUECACHE;
};

struct ReplaceSettings {
    bool ignoreCase = false;
    bool once = false;
    bool reverse = false;
    bool greedy = true;
    bool lineMode = false;
};

// The text after the replace step; std::nullopt when the step failed (an invalid regular expression, or
// one that exhausted `budget`), in which case the caller keeps the text as it was. A "re:" step spends
// `budget` over all the lines and spans it visits. Never raises.
std::optional<QString> runReplaceStep(const QString& text, const QString& firstparam, const QString& secondparam,
                                      const ReplaceSettings& settings, WildcardValues& values, RegExpBudget& budget);

}  // namespace korvel
