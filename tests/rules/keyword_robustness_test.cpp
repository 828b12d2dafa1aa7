/*
 * Fuzzes the rule handlers and the rule interpreter with random strings glued from keyword
 * markers. It checks that each call finishes under a processor-time limit and returns a bounded
 * result. A fixed seed makes every run produce the same inputs, and a failing assertion prints the
 * text and rule that caused it. The first test calls the handlers directly with three random
 * strings of different lengths; the second feeds multi-line rule lists to extendedreplace.
 */
#include "rules/block_rules.h"
#include "rules/coder_dispatch.h"
#include "rules/copy_macro.h"
#include "rules/html_extraction.h"
#include "rules/json_extraction.h"
#include "rules/line_rules.h"
#include "rules/list_rules.h"
#include "rules/logic_evaluator.h"
#include "rules/rule_interpreter.h"

#include "support/printers.h"
#include "support/thread_clock.h"

#include <gtest/gtest.h>


#include <random>

using namespace korvel;

namespace {

// Texts and rule parts glued from the keywords' own markers, so that the handlers meet their
// boundaries nested, unclosed, empty and repeated.
const QStringList kPieces = {
    u"[COPY:"_qs, u"[/COPY]"_qs, u"{LENGTH}"_qs, u"{POS:"_qs, u"}"_qs, u"{HALF1}"_qs, u"{FIXEDSTART}"_qs, u"|"_qs,
    u"]"_qs, u"["_qs, u"-"_qs, u"+"_qs, u"*"_qs, u"/"_qs, u"("_qs, u")"_qs, u"0"_qs, u"7"_qs, u","_qs, u"."_qs,
    u"="_qs, u"<"_qs, u">"_qs, u"and"_qs, u"or"_qs, u"[TEXT]"_qs, u"[/TEXT]"_qs, u"{TRUE}"_qs, u"<div>"_qs,
    u"</div>"_qs, u"<!--"_qs, u"-->"_qs, u"{"_qs, u"\""_qs, u"'"_qs, u"\\"_qs, u":"_qs, u"items"_qs, u"(*)"_qs,
    u"%"_qs, u"%2"_qs, u"%D1"_qs, u"\\u"_qs, u"\\u04"_qs, u"a"_qs, u"Я"_qs, u" "_qs, u"\r\n"_qs, u"\n"_qs,
    QString(QChar(0xD800)), QString(QChar(0xDC00)), u"[RANDOMWORD]"_qs, u"[/RANDOMWORD]"_qs, u"{DELIMITER}"_qs,
    u"{/DELIMITER}"_qs, u"{ifhas}"_qs, u"{then}"_qs, u"{else}"_qs, u"{where}"_qs, u"{anytext}"_qs, u"{STR}"_qs,
    u"[STEMPLATE]"_qs, u"[/STEMPLATE]"_qs, u"re:"_qs, u"[ALTERNATE]"_qs, u"{skip}"_qs, u"|||"_qs, u"[AUTO]"_qs,
    u"[JSONAUTO]"_qs, u"{AUTO}"_qs, u"{ALL}"_qs, u"{GETMETHOD}"_qs, u"[ARRAYDATAELEMENT]"_qs, u"[ELEMENTTEXT]"_qs,
    u"[/ELEMENTTEXT]"_qs, u"[KEYVALUE]"_qs, u"[/KEYVALUE]"_qs, u"[/ARRAYDATAELEMENT]"_qs, u"[LB]"_qs,
};

// Markers that begin whole rules; only the interpreter test uses them, joined with kPieces.
const QStringList kKeywords = {
    u"[FILTERSTRINGS]"_qs, u"[SECTORNAME]"_qs, u"[INSERTTO]"_qs, u"[INSERTTEMPLATE]"_qs, u"[PURGE]"_qs,
    u"[NUMBERS]"_qs, u"[ELEMENTS]"_qs, u"multi"_qs, u"cutcounted"_qs, u"getuncounted"_qs, u"[DELSTRDUP]"_qs,
    u"[DELEMPTYSTRINGS]"_qs, u"{INJECT_CSV}"_qs, u"{JSONDECODE}"_qs, u"{BASE64DECODE}"_qs, u"[JSON]"_qs,
    u"{container}"_qs, u"{/container}"_qs, u"{path}"_qs, u"{/path}"_qs, u"{res}"_qs, u"[CODER]"_qs,
    u"urldecode_1"_qs, u"urlencode_utf8"_qs, u"base64decode"_qs, u"jsonencode_all"_qs, u"[CREATEARRAY]"_qs,
    u"[PASTEARRAYMATCHINGKEYS]"_qs, u"[ELEMENTGRAN]"_qs, u"[/ELEMENTGRAN]"_qs, u"[KEYGRAN]"_qs, u"[/KEYGRAN]"_qs,
    u"[TEMPLATE]"_qs, u"{TEXTTOPASTE}"_qs, u"{ELEMENT}"_qs, u"{plaintext}"_qs, u"[GETHTML]:"_qs, u"[WORDMODE]"_qs,
    u"[/WORDMODE]"_qs, u"[AVOID_RE]"_qs, u"[/AVOID_RE]"_qs, u"{LETTERS}"_qs, u"{start}"_qs, u"{/start}"_qs,
};

class Fuzz {
public:
    // Appends count(most)+1 random pieces because the loop runs from the drawn count down to 0
    // inclusive. With most 30, that is between 1 and 31 pieces.
    QString text(const QStringList& pieces, int most)
    {
        QString s;
        for (int p = count(most); p >= 0; --p)
            s += pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random_)];
        return s;
    }
    // Inclusive on both ends: count(5) yields 0 through 5.
    int count(int most) { return std::uniform_int_distribution<int>(0, most)(random_); }

private:
    // A fixed seed and a fresh engine per Fuzz mean each test draws the same sequence on every
    // run, so a reported input can be replayed.
    std::mt19937 random_{20261212};
};

// Every handler, called directly on random marker soup, returns without hanging.
TEST(KeywordRobustness, HandlersReturnOnMarkerSoup)
{
    Fuzz fuzz;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        // s is the longer text the handlers work on; p and q are shorter strings used as rule
        // parameters and replacements.
        const QString s = fuzz.text(kPieces, 30), p = fuzz.text(kPieces, 12), q = fuzz.text(kPieces, 6);
        // Every handler's output is appended to sink, so each result is actually built and its
        // total size can be bounded below.
        QString sink;
        // The lambda and the value 2000 go to leastProcessorMs, and its result must come out below
        // that same 2000.
        const qint64 ms = leastProcessorMs([&] {
            sink = COPY_MACRO(s) + DOLogic(s) + DOLogic(p);
            sink += QString::number(MakeRealNumber(p)) + (IsItRealNumber(p) ? u"1"_qs : u"0"_qs);
            sink += WordModeReplace(s, u"[WORDMODE]"_qs + q, p) + AvoidRe_ModeReplace(s, p);
            sink += ElevateRandomWordsMACRO(s) + IfHasProceed(p, s);
            sink += GETMainContentForExtendedReplaceFunction(p + u"|||"_qs + q, s) + PROCeedHTMLTagsGroup(s, p, q);
            sink += ParseJSON_V3(s, u"{container}items{/container}"_qs + p, q) + ParseJSON_V3_Path(s, u"{path}"_qs + p, q);
            // The iteration's parity alternates the boolean mode of DOFilterStrings between runs.
            sink += DOFilterStrings(s, p, iteration % 2 == 0) + PasteSectorNameToEntries(p, s) + PurgeString(s, q);
            sink += PROceedElements(s, u"[ELEMENTS]"_qs + p) + InjectCSVDataToPROcessingSource(s, p, q);
            sink += PasteElementsArrayDATAStrForReplFUNction(s, q, CreateElementsArrayDATAStrForReplFUNction(s, p), true);
            for (const char16_t* coder : {u"urlencode_ansi", u"urlencode_utf8+", u"urldecode_1", u"urldecode_2",
                                          u"urldecode_3", u"base64decode", u"jsondecode", u"jsonencode", u"htmldecode"})
                sink += PROCeedSREncodingFUNction(s, QString::fromUtf16(coder));
        }, 2000);
        // ASSERT rather than EXPECT ends the test at the first slow case instead of running
        // thousands more slow calls.
        ASSERT_LT(ms, 2000) << "text: " << s.toStdString() << " params: " << p.toStdString();
        EXPECT_LT(sink.size(), 10'000'000);
    }
}

// Random rule lists of these keywords through the interpreter: every call returns, quickly.
TEST(KeywordRobustness, RandomKeywordRulesAlwaysReturn)
{
    Fuzz fuzz;
    QStringList words = kKeywords + kPieces;
    for (int iteration = 0; iteration < 2000; ++iteration) {
        QString rules;
        // Builds between 1 and 6 rule lines, each of 1 to 7 pieces and each ended by CR LF.
        for (int line = fuzz.count(5); line >= 0; --line)
            rules += fuzz.text(words, 6) + u"\r\n"_qs;
        const QString text = fuzz.text(kPieces, 40);
        QString result;
        const qint64 ms = leastProcessorMs(
            [&] { result = extendedreplace(text, rules, iteration % 2 == 0, iteration % 5 == 0, true); }, 3000);
        ASSERT_LT(ms, 3000) << "rules: " << rules.toStdString() << " text: " << text.toStdString();
        EXPECT_LT(result.size(), 10'000'000);
    }
}

}  // namespace
