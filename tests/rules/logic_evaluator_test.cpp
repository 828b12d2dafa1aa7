#include "rules/logic_evaluator.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(LogicEvaluator, Arithmetic)
{
    const struct {
        QString expression, value;
    } cases[] = {
        {u"2+3*4"_qs, u"14"_qs},
        {u"(2+3)*4"_qs, u"20"_qs},
        {u"8/2*2"_qs, u"2"_qs},      // every product before any quotient
        {u"10-4"_qs, u"6"_qs},
        {u"10-2*-3"_qs, u"16"_qs},
        {u"1-5*-2"_qs, u"11"_qs},    // the subtraction keeps its operator
        {u"1-5*2"_qs, u"-9"_qs},
        // The subtraction keeps its operator when only one operand of the next operation is a number:
        // "-a/5" gives 5, written "+5"; a negative value needs no sign of its own.
        {u"32-a/5"_qs, u"37"_qs},
        {u"5-/3"_qs, u"8"_qs},
        {u"32-a*-5"_qs, u"27"_qs},
        {u"5--3"_qs, u"2"_qs},
        {u"1-2-3"_qs, u"-4"_qs},
        {u"7/2"_qs, u"3,5"_qs},
        {u"7,5+0.5"_qs, u"8"_qs},
        {u"1/3"_qs, u"0,333333333333333"_qs},
        {u" 2 *\r\n 3 "_qs, u"6"_qs},
        {u"5/0"_qs, u"0"_qs},        // division by zero gives 0
        {u"5/(3-3)"_qs, u"0"_qs},
        {u"((1+1)*(2+2))"_qs, u"8"_qs},
        {u"1e10*1e10"_qs, u""_qs},   // "e" is no exponent: neither operand is a number
        {u"100000000000*100000000000"_qs, u"10000000000000000000000"_qs},  // never an exponent
        {u"5*a"_qs, u"5"_qs},        // one operand a number
        {u"a*5"_qs, u"a*5"_qs},      // no digit before the operator: it does not count
        {u"2a*b"_qs, u""_qs},
        {u"-7"_qs, u"-7"_qs},
        {u"(2+3"_qs, u"3"_qs},       // a "(" without ")" stays and makes "(2" no number
    };
    for (const auto& c : cases)
        EXPECT_EQ(DOLogic(c.expression), c.value) << c.expression.toStdString();
}

TEST(LogicEvaluator, ComparisonsAndLogic)
{
    const struct {
        QString expression, value;
    } cases[] = {
        {u"3>2"_qs, u"{TRUE}"_qs},
        {u"3>2 and 1>2"_qs, u"{FALSE}"_qs},
        {u"1=1 or 2=3"_qs, u"{TRUE}"_qs},
        {u"1=1 AND 2=2"_qs, u"{FALSE}"_qs},  // upper-case AND ends no operand
        {u"abc=abc"_qs, u"{TRUE}"_qs},
        {u"10>9"_qs, u"{TRUE}"_qs},          // numbers compare as numbers
        {u"2,5=2.5"_qs, u"{TRUE}"_qs},
        {u"b>a"_qs, u"{TRUE}"_qs},
        {u"1+1=2"_qs, u"{TRUE}"_qs},         // arithmetic before comparisons
        {u"2*3>=6 and 1<>2"_qs, u"{TRUE}"_qs},
        {u"(1>2)or(2>1)"_qs, u"{TRUE}"_qs},
        {u"{TRUE}and{TRUE}"_qs, u"{TRUE}"_qs},
        {u"{TRUE}and{FALSE}"_qs, u"{FALSE}"_qs},
        {u"[TEXT]b[/TEXT]>[TEXT]a[/TEXT]"_qs, u"{TRUE}"_qs},
        {u"[TEXT]a[/TEXT]=[TEXT]A[/TEXT]"_qs, u"{FALSE}"_qs},
        {u"[TEXT] a(b [/TEXT]<>[TEXT]x)[/TEXT]"_qs, u"{TRUE}"_qs},  // parentheses inside literals
        {u"[TEXT]a[/TEXT]="_qs, u"{FALSE}"_qs},
        {u"[TEXT]a[/TEXT][TEXT]b[/TEXT]"_qs, u"{FALSE}"_qs},
        {u"[TEXT]a"_qs, u""_qs},  // an unclosed literal empties the expression
    };
    for (const auto& c : cases)
        EXPECT_EQ(DOLogic(c.expression), c.value) << c.expression.toStdString();
}

TEST(LogicEvaluator, NumberReadingAndTest)
{
    const struct {
        QString text;
        double value;
        bool isNumber;
    } cases[] = {
        {u"12,50"_qs, 12.5, true},
        {u"-3"_qs, -3, true},
        {u"--5"_qs, -5, true},
        {u"5-3"_qs, 53, false},
        {u"5-"_qs, 5, false},
        {u"abc"_qs, 0, false},
        {u".5"_qs, 5, true},
        {u"1.2.3"_qs, 1.23, false},
        {u"7."_qs, 7, true},
        {u"4 2"_qs, 42, true},
        {u""_qs, 0, false},
        {u"-"_qs, 0, false},
        {u"a1"_qs, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(MakeRealNumber(c.text), c.value) << c.text.toStdString();
        EXPECT_EQ(IsItRealNumber(c.text), c.isNumber) << c.text.toStdString();
    }
}

}  // namespace
