/*
 * Fuzzes extendedreplace with rule sets built from the rule language's keywords and from broken
 * fragments, over texts built from HTML, JSON, entity and escape pieces. Each call must finish
 * under a processor-time bound and must return less than a million characters. The generator is an
 * mt19937 with a fixed seed, so the same rules and texts come each run. A failed bound prints the
 * rules and text that caused it.
 */
#include "rules/rule_interpreter.h"

#include "support/printers.h"
#include "support/thread_clock.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>


#include <random>

using namespace korvel;

namespace {

// Random rule lines built from the language's words over random texts: every call must return,
// quickly, whatever the rules and the text.
TEST(RuleRobustness, RandomRulesOverRandomTextsAlwaysReturn)
{
    const TempConfig config;  // rule-file lines resolve into a folder of the test's own
    // Half-open forms such as "{SETVARIABLE(" and lone brackets sit beside whole keywords, so
    // parsers meet unclosed and unbalanced input. "(a+)+" is a nested-quantifier pattern, which
    // backtracking regex engines can take exponential time on.
    static const QStringList words = {
        u"|"_qs, u"{skip}"_qs, u"{get}"_qs, u"{multiget}"_qs, u"{skip(1)}"_qs, u"{skip(0)}"_qs, u"{prevskip}"_qs,
        u"{prevget}"_qs, u"{prevskip(2)}"_qs, u"[ONCE]"_qs, u"[CASE]"_qs, u"[REV]"_qs, u"[GREEDY_OFF]"_qs,
        u"[LINEMODE]"_qs, u"[SETTEXT]"_qs, u"[ADDTEXT]"_qs, u"[ONERULE]"_qs, u"[/ONERULE]"_qs, u"[DONOTHING]"_qs,
        u"{save_and_exit}"_qs, u"{reset_if_nil}"_qs, u"{break_if_nil}"_qs, u"{break_if_not_nil}"_qs,
        u"{case_fix}"_qs, u"{case_fix_up}"_qs, u"{case_fix_up_all}"_qs, u"{case_up}"_qs, u"{case_down}"_qs,
        u"{totranslit}"_qs, u"{htmldecode}"_qs, u"{textstart}"_qs, u"{textend}"_qs, u"{text}"_qs, u"{niltext}"_qs,
        u"{intag}"_qs, u"{intag+}"_qs, u"{avoidhtmltags}"_qs, u"[SEGMENT]"_qs, u"{start}"_qs, u"{/start}"_qs,
        u"{end}"_qs, u"{/end}"_qs, u"{SETVARIABLE("_qs, u"{VARIABLE("_qs, u")}"_qs, u")}:"_qs, u"{ctext}"_qs,
        u"{sep}"_qs, u"{br}"_qs, u"{CR_13}"_qs, u"{NBS}"_qs, u"{originaltext}"_qs, u"{break}"_qs, u"re:"_qs,
        u"(a+)+"_qs, u"re:(a+)+$|"_qs, u"$1"_qs, u"${2}"_qs, u"x*"_qs, u"[CLEARSPACES]"_qs, u"[WORDMODE]"_qs,
        u"[/WORDMODE]"_qs, u"[PURGE]"_qs, u"{ifhas}"_qs, u"[RANDOMWORD]"_qs, u"[LOADFROMFILE]:"_qs, u"<"_qs,
        u">"_qs, u"a"_qs, u"b"_qs, u"&amp;"_qs, u"&#"_qs, u"ж"_qs, u" "_qs, u"\r\n"_qs, u"("_qs, u"["_qs, u"{"_qs,
        // Block, line, list, extraction, macro and codec keywords.
        u"[/WORDMODE]"_qs, u"[AVOID_RE]"_qs, u"[/AVOID_RE]"_qs, u"[/RANDOMWORD]"_qs, u"{then}"_qs, u"{else}"_qs,
        u"[FILTERSTRINGS]"_qs, u"{fsep}"_qs, u"[STEMPLATE]"_qs, u"[SECTORNAME]"_qs, u"[INSERTTO]"_qs,
        u"[INSERTTEMPLATE]"_qs, u"[NUMBERS]"_qs, u"[ELEMENTS]"_qs, u"(*)"_qs, u"multi"_qs, u"cutcounted"_qs,
        u"[DELSTRDUP]"_qs, u"[DELEMPTYSTRINGS]"_qs, u"{INJECT_CSV}"_qs, u"{JSONDECODE}"_qs, u"{BASE64DECODE}"_qs,
        u"[JSON]"_qs, u"{container}"_qs, u"{/container}"_qs, u"{path}"_qs, u"{/path}"_qs, u"[CODER]"_qs,
        u"urldecode_1"_qs, u"base64encode"_qs, u"[CREATEARRAY]"_qs, u"[PASTEARRAYMATCHINGKEYS]"_qs,
        u"[ELEMENTGRAN]"_qs, u"[/ELEMENTGRAN]"_qs, u"{plaintext}"_qs, u"{AUTO}"_qs, u"{ALL}"_qs, u"{GETMETHOD}"_qs,
        u"[GETHTML]:"_qs, u"|||"_qs, u"[AUTO]"_qs, u"[JSONAUTO]"_qs, u"[ALTERNATE]"_qs, u"[COPY:"_qs, u"[/COPY]"_qs,
        u"{LENGTH}"_qs, u"]"_qs, u"}"_qs, u")"_qs,
    };
    static const QStringList textParts = {u"<b>"_qs, u"</b>"_qs, u"<img alt=1>"_qs, u"a"_qs, u"b"_qs, u"ab"_qs,
                                          u"Жук"_qs, u"&lt;"_qs, u" "_qs, u"\r\n"_qs, u"\n"_qs, u"("_qs, u")"_qs,
                                          u"{skip}"_qs, u"|"_qs, u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"_qs, u"."_qs,
                                          u"[COPY:1|2]"_qs, u"[/COPY]"_qs, u"{\"items\":["_qs, u"]}"_qs,
                                          u"<div>"_qs, u"</div>"_qs, u"<!--"_qs, u"%D1%8F"_qs, u"\\u0041"_qs};
    std::mt19937 random(20261212);
    // The bounds are inclusive, hence size minus one.
    auto pick = [&random](const QStringList& list) {
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random)];
    };
    // count(most) returns 0 to most, and each loop runs count+1 times. So a rule set has 1 to 6
    // lines of 1 to 7 words, and a text has 1 to 41 pieces.
    auto count = [&random](int most) { return std::uniform_int_distribution<int>(0, most)(random); };

    qint64 slowest = 0;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        QString rules;
        for (int line = count(5); line >= 0; --line) {
            for (int w = count(6); w >= 0; --w)
                rules += pick(words);
            rules += u"\r\n"_qs;
        }
        QString text;
        for (int p = count(40); p >= 0; --p)
            text += pick(textParts);
        // Every 200th text is repeated past 8000 characters, for example a 100-character text
        // becomes 81 copies, or 8100 characters. The max with 1 keeps the division off zero.
        if (iteration % 200 == 0)
            text = text.repeated(8'000 / std::max<qsizetype>(text.size(), 1) + 1);  // now and then a long page
        QString result;
        // The three flags follow evenness, multiples of 7 and multiples of 3, so all eight
        // combinations occur; iteration 42 sets all three.
        const qint64 ms = leastProcessorMs(
            [&] { result = extendedreplace(text, rules, iteration % 2 == 0, iteration % 7 == 0, iteration % 3 == 0); },
            3000);
        slowest = std::max(slowest, ms);
        ASSERT_LT(ms, 3000) << "rules: " << rules.toStdString() << " text: " << text.toStdString();
        EXPECT_LT(result.size(), 1'000'000);
    }
    // The slowest time is kept as a test property, so the margin under 3000 ms shows even when
    // every call passes.
    RecordProperty("slowest_call_ms", int(slowest));
}

}  // namespace
