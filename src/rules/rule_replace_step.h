#pragma once

#include "rules/wildcard_rules.h"
#include "workbook/regexp.h"

#include <QString>

#include <memory>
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

struct ReplaceScope;

// A replace step read once (its scope, its expression compiled) and run over many texts.
class ReplacePlan {
public:
    ReplacePlan(const QString& firstparam, const QString& secondparam, const ReplaceSettings& settings);
    // As runReplaceStep.
    std::optional<QString> run(const QString& text, WildcardValues& values, RegExpBudget& budget) const;
    // A "re:" step whose expression does not compile: it never runs.
    bool invalidExpression() const { return regExp_ && !regExp_->isValid(); }

private:
    class Run;
    QString find_;  // without its scope words
    QString replace_;
    QString lowerFind_;  // find_ lower-cased, for a plain step that ignores case
    ReplaceSettings settings_;
    std::shared_ptr<ReplaceScope> scope_;
    std::optional<QRegularExpression> regExp_;
    std::optional<WildcardPattern> wildcard_;  // a find part with "{skip}" or "{get}"
};

// The text after the replace step; std::nullopt when the step failed (an invalid regular expression, one
// that exhausted `budget`, or a result that would pass the text limit, found as it grows), in which case
// the caller keeps the text as it was. A "re:" step spends
// `budget` over all the lines and spans it visits. Never raises.
std::optional<QString> runReplaceStep(const QString& text, const QString& firstparam, const QString& secondparam,
                                      const ReplaceSettings& settings, WildcardValues& values, RegExpBudget& budget);

}  // namespace korvel
