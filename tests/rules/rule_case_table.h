#pragma once

#include "rules/rule_interpreter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>

namespace korvel::testing {

// One row of a rule table: a rule list run over an input text.
struct RuleCase {
    const char* what;
    QString rules;
    QString input;
    bool ignorecase;
    QString expected;
};

inline void expectRuleCases(std::initializer_list<RuleCase> cases)
{
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(extendedreplace(c.input, c.rules, c.ignorecase, false, true), c.expected);
    }
}

}  // namespace korvel::testing
