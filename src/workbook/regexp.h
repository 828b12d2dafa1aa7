#pragma once

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QString>

#include <limits>
#include <optional>

// Regular expressions as users write them in rules and filters, and the one way the program runs
// them: every match goes through a budget, so no expression and no text can hang the caller.
namespace korvel {

// Compiles a pattern written in the syntax users know from the Windows program: "." matches line
// breaks, "\w", "\d" and "\b" understand Cyrillic, and a range "а-я" also covers "ё" ("А-Я" covers
// "Ё"). The result may be invalid (check isValid()); nothing is reported.
QRegularExpression makeUserRegExp(const QString& pattern, bool ignoreCase = false);

// makeUserRegExp through a per-thread cache: a rule or a filter that runs over many cells or lines
// compiles its expression once.
QRegularExpression cachedUserRegExp(const QString& pattern, bool ignoreCase = false);

// The time one step may spend on regular expressions: a rule step, a line filter over all the lines
// of a text, a filter over the rows of a table.
constexpr int kRegExpBudgetMs = 2000;

// The time a step's budget gets: kRegExpBudgetMs unless set otherwise. A test that must not depend on
// how busy the machine is sets one its steps cannot use up.
int regExpStepBudgetMs();
void setRegExpStepBudgetMs(int milliseconds);

// The budget of one step, shared by every match the step makes; its time starts with the first match.
// A single match is bounded by the engine's backtracking limit; the budget bounds how many of them a
// step makes. It is exhausted when its time has run out at a match, or when the engine gave up on a
// match: the step should then leave its text as it was and say so (exhausted() stays true).
class RegExpBudget {
public:
    explicit RegExpBudget(int milliseconds = regExpStepBudgetMs());

    bool exhausted() const { return exhausted_; }
    // Why the budget is exhausted, for the user: the time ran out or the engine gave up.
    QString reason() const;

    // For the matching functions below: false (and exhausted) once the time has run out.
    bool allowsMatch();
    // For the matching functions below: the engine gave up on a match.
    void engineGaveUp();

private:
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
    int milliseconds_;
    bool started_ = false;
    bool exhausted_ = false;
    bool engineGaveUp_ = false;
};

// One search for a match anywhere in `text`. False for no match, for an invalid expression and when
// the budget is or becomes exhausted (tell these apart by budget.exhausted()).
bool userRegExpSearch(const QRegularExpression& re, const QString& text, RegExpBudget& budget);

// True when `regexp` is a "re:" entry (only blanks before its "re:") whose expression matches anywhere
// in `str`; false for any other entry and for an expression that does not compile. The filters that
// test many texts (the line filter of the rules, the row filter of the table tools) pass one budget
// for their whole pass and stop when it is exhausted.
bool checkentrywithregexp(const QString& str, const QString& regexp, RegExpBudget& budget);

// Every match of `re` in `text` replaced by `replacement`, in which "$0" and "$&" stand for the whole
// match, "$1" to "$9" and "${N}" for a group ("\$" and "\\" for "$" and "\"), in one pass over the
// text. After an empty match the next search starts one character further on. std::nullopt when the
// expression is invalid, when the budget is or becomes exhausted, and as soon as the result passes
// maxSize characters.
std::optional<QString> userRegExpReplace(const QRegularExpression& re, const QString& text,
                                         const QString& replacement, RegExpBudget& budget,
                                         qsizetype maxSize = std::numeric_limits<qsizetype>::max());

}  // namespace korvel
