/*
 * Runs rule lists through extendedreplace and checks the text, the step log and the rule-file
 * cache. The fourth argument turns on logging into t_ExtendedReplaceLoggingModeDATA. The fifth,
 * when true, empties the file cache first, while false keeps what earlier calls cached. Table
 * tests go through expectRuleCases; RuleFiles tests write files into a temporary folder and
 * include them with [LOADFROMFILE]:, and the last test checks the keyword dispatch table.
 */
#include "rules/rule_dispatch.h"
#include "rules/rule_file_cache.h"
#include "rules/rule_interpreter.h"

#include "rule_case_table.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>

using namespace korvel;
using korvel::testing::expectRuleCases;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Each line splits at its first bar, so "abc|x|y" replaces with "x|y"; a line starting with a bar
// is a comment, and an unknown keyword is matched as plain text.
TEST(RuleInterpreter, RuleListFormat)
{
    expectRuleCases({
        {"plain rule ignoring case", u"abc|xyz"_qs, u"ABC abc"_qs, true, u"xyz xyz"_qs},
        {"plain rule with case", u"abc|xyz"_qs, u"ABC abc"_qs, false, u"ABC xyz"_qs},
        {"replace part keeps later bars", u"abc|x|y"_qs, u"abc"_qs, true, u"x|y"_qs},
        {"line without a bar does nothing", u"abc"_qs, u"abc"_qs, true, u"abc"_qs},
        {"comment line is removed", u"|abc|x\r\nb|c"_qs, u"abc"_qs, true, u"acc"_qs},
        {"empty lines do nothing", u"\r\n\r\na|b\r\n\r\n"_qs, u"a"_qs, true, u"b"_qs},
        {"any line break kind", u"a|b\rb|c\nc|d"_qs, u"a"_qs, true, u"d"_qs},
        {"{break} splits a written line", u"a|b{BREAK}b|c"_qs, u"a"_qs, true, u"c"_qs},
        {"{parenthesis} is a closing bracket", u"(x{Parenthesis}|y"_qs, u"(x)"_qs, true, u"y"_qs},
        {"[CLEARSPACES] trims every line and the text", u"a|a[CLEARSPACES]"_qs, u"  a  \r\n  b \r\n "_qs, true,
         u"a\r\nb"_qs},
        {"a find part that only begins with [PURGE] is plain text", u"[PURGE]x|y"_qs, u"[PURGE]x"_qs, true, u"y"_qs},
        {"unknown keyword is plain text", u"[NOSUCH]|y"_qs, u"a[NOSUCH]"_qs, true, u"ay"_qs},
    });
}

// {textstart} and {textend} anchor the find part to the ends of the text, and together they demand
// the whole text, with ignorecase deciding whether "ABC" matches. A text of only spaces and breaks
// counts as blank for {niltext} and {text}.
TEST(RuleInterpreter, WholeTextForms)
{
    expectRuleCases({
        {"{textstart} alone prepends", u"{textstart}|X"_qs, u"abc"_qs, true, u"Xabc"_qs},
        {"{textend} alone appends", u"{textend}|X"_qs, u"abc"_qs, true, u"abcX"_qs},
        {"exact text ignoring case", u"{textstart}abc{textend}|Z"_qs, u"ABC"_qs, true, u"Z"_qs},
        {"exact text with case", u"{textstart}abc{textend}|Z"_qs, u"ABC"_qs, false, u"ABC"_qs},
        {"exact text differs", u"{textstart}abc{textend}|Z"_qs, u"abcd"_qs, true, u"abcd"_qs},
        {"text start replaced", u"{textstart}AB|X"_qs, u"abc"_qs, true, u"Xc"_qs},
        {"text start not matching", u"{textstart}bc|X"_qs, u"abc"_qs, true, u"abc"_qs},
        {"text end replaced", u"BC{textend}|Y"_qs, u"abc"_qs, true, u"aY"_qs},
        {"{niltext} fills a blank text", u"{niltext}|empty"_qs, u" \r\n"_qs, true, u"empty"_qs},
        {"{niltext} leaves a text", u"{niltext}|empty"_qs, u"a"_qs, true, u"a"_qs},
        {"{text} wraps a text", u"{text}|[{text}]({text})"_qs, u"ab"_qs, true, u"[ab](ab)"_qs},
        {"{text} leaves a blank text", u"{text}|[{text}]"_qs, u" "_qs, true, u" "_qs},
    });
}

// [LINEMODE] runs the rule per line and joins with CRLF, so a lone "\n" comes back as "\r\n".
// "tag{intag}rest" works only inside tags of that name, and whole-text forms then apply to each
// tag's span: "b{intag}{textend}| x" adds " x" before each ">".
TEST(RuleInterpreter, LineModeAndScopes)
{
    expectRuleCases({
        {"plain rule per line", u"[LINEMODE]{textstart}|- "_qs, u"a\r\nb\nc"_qs, true, u"- a\r\n- b\r\n- c"_qs},
        {"line mode drops one final break", u"[LINEMODE]x|y"_qs, u"x\r\nx\r\n"_qs, true, u"y\r\ny"_qs},
        {"line mode on an empty text runs once", u"[LINEMODE]{niltext}|e"_qs, u""_qs, true, u"e"_qs},
        {"line mode with a tag scope", u"[LINEMODE]img{intag}alt=|title="_qs,
         u"<img alt=1>x alt=\r\n<IMG alt=2><b alt=3>"_qs, true, u"<img title=1>x alt=\r\n<IMG title=2><b alt=3>"_qs},
        {"scope with whole-text form per span", u"b{intag}{textend}| x"_qs, u"<b><b id=1>"_qs, true,
         u"<b x><b id=1 x>"_qs},
    });
}

// Replacements take $1, ${2}, $& and \$. The ignorecase argument does not reach an expression, an
// inline (?i) does. A line whose expression fails to compile is skipped while the next line still
// runs.
TEST(RuleInterpreter, RegularExpressions)
{
    // Five thousand a's before a b make (a+)+$ backtrack past the engine's limit, and the line
    // then leaves the text unchanged.
    const QString longFailing = QString(5000, u'a') + u"b"_qs;
    expectRuleCases({
        {"group reference", u"re:(\\d+) руб|$1 RUB"_qs, u"цена 100 руб"_qs, true, u"цена 100 RUB"_qs},
        {"braced group and whole match", u"re:(\\d)(\\d)|${2}$1<$&>"_qs, u"12"_qs, true, u"21<12>"_qs},
        {"escaped dollar", u"re:x|\\$1"_qs, u"x"_qs, true, u"$1"_qs},
        {"\\w understands Cyrillic", u"re:\\w+|X"_qs, u"Привет, мир"_qs, true, u"X, X"_qs},
        {"а-я covers ё", u"re:^[а-я]+$|X"_qs, u"ёжик"_qs, true, u"X"_qs},
        {"dot matches a line break", u"re:a.b|X"_qs, u"a\nb"_qs, true, u"X"_qs},
        {"case follows the expression only", u"re:A|b"_qs, u"aA"_qs, true, u"ab"_qs},
        {"inline modifier", u"re:(?i)A|b"_qs, u"aA"_qs, false, u"bb"_qs},
        {"[ONCE] and [CASE] are ignored", u"re:a|b[ONCE][CASE]"_qs, u"aaa"_qs, true, u"bbb"_qs},
        {"empty matches advance", u"re:x*|-"_qs, u"ab"_qs, true, u"-a-b-"_qs},
        {"invalid expression fails, the run goes on", u"re:(abc|x\r\na|b"_qs, u"(abc a"_qs, true, u"(bbc b"_qs},
        {"runaway expression leaves the text", u"re:(a+)+$|X"_qs, longFailing, true, longFailing},
    });
}

// Worked case for the order: "a{sep}b|c{SEP}d" splits at its real bar first, then each {sep}
// becomes a bar, so "a|b" is found and replaced by "c|d". A keyword row such as [SETTEXT] wins
// over the plain replace, making "new|x" the whole text.
TEST(RuleInterpreter, StepsOfOneLineRunInOrder)
{
    expectRuleCases({
        {"modifiers are removed before the split", u"[ONCE]a|b"_qs, u"aa"_qs, true, u"ba"_qs},
        {"the split comes before the escapes", u"a{sep}b|c{SEP}d"_qs, u"a|b"_qs, true, u"c|d"_qs},
        {"escapes come before the empty-find check", u"{br}|;"_qs, u"a\r\nb"_qs, true, u"a;b"_qs},
        {"variables are filled before the dispatch", u"{SETVARIABLE(k)}:b\r\na|{VARIABLE(k)}"_qs, u"a"_qs, true,
         u"b"_qs},
        {"a keyword row wins over the replace step", u"[SETTEXT]new|x"_qs, u"old"_qs, true, u"new|x"_qs},
        {"post flags after the step", u"x|y{case_up}"_qs, u"x a"_qs, true, u"Y A"_qs},
        {"post flags on a line with an empty find", u"{case_up}"_qs, u"abc"_qs, true, u"ABC"_qs},
        {"a flow-tag line applies no post flags", u"x|y{case_up}\r\n{reset_if_nil}{case_down}"_qs, u"x a"_qs, true,
         u"Y A"_qs},
        {"post flags after a do-nothing restore", u"a|b[DONOTHING]{case_up}"_qs, u"a"_qs, true, u"A"_qs},
    });
}

TEST(RuleInterpreter, StepLogHasOneEntryPerLineRead)
{
    const QString rules = u"a|b\r\n|comment\r\n[WORDMODE]\r\nx|y\r\nz|w\r\n[/WORDMODE]\r\nb|c"_qs;
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, true, true), u"c"_qs);
    // Entry 0 is the input; each later entry here holds the rule line, the text before and the
    // text after. The comment line gets none, and the [WORDMODE] block is one entry under its
    // opening line.
    ASSERT_EQ(t_ExtendedReplaceLoggingModeDATA.size(), 4);
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA[0], QStringList{u"a"_qs});
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA[1], (QStringList{u"a|b"_qs, u"a"_qs, u"b"_qs}));
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA[2], (QStringList{u"[WORDMODE]"_qs, u"b"_qs, u"b"_qs}));
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA[3], (QStringList{u"b|c"_qs, u"b"_qs, u"c"_qs}));

    // A call without logging leaves the log as it is; a stop ends the entries.
    extendedreplace(u"q"_qs, u"q|r"_qs, true, false, true);
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA.size(), 4);
    extendedreplace(u"q"_qs, u"q|r\r\n{break_if_not_nil}\r\nr|s"_qs, true, true, true);
    // The text "r" is not nil, so {break_if_not_nil} stops the run: its line is the last entry and
    // r|s never runs.
    ASSERT_EQ(t_ExtendedReplaceLoggingModeDATA.size(), 3);
    EXPECT_EQ(t_ExtendedReplaceLoggingModeDATA[2][0], u"{break_if_not_nil}");
}

// Relative names after [LOADFROMFILE]: resolve against config.path() of this per-test folder, as
// the expected message and cache key show.
class RuleFiles : public ::testing::Test {
protected:
    TempConfig config;
};

TEST_F(RuleFiles, IncludedFileRunsInPlaceOneLevelDeep)
{
    config.writeFile(u"inner.txt"_qs, "b|c\n");
    config.writeFile(u"rules.txt"_qs, "a|b\r\n[LOADFROMFILE]:inner.txt\r\nb|d");
    // The nested inclusion line is an ordinary line without a bar: it does nothing (else b|c would run).
    EXPECT_EQ(extendedreplace(u"a"_qs, u"[LOADFROMFILE]:rules.txt"_qs, true, false, true), u"d"_qs);
    // Spaces around the path are trimmed. Trace: x|y does nothing, rules.txt turns a into b and
    // then d, and d|e gives e.
    EXPECT_EQ(extendedreplace(u"a"_qs, u"x|y\r\n[LOADFROMFILE]: "_qs + config.path() + u"rules.txt \r\nd|e"_qs, true,
                              false, true),
              u"e"_qs);
}

TEST_F(RuleFiles, MissingFileIsSkippedSilentlyAndNotTriedAgainUntilReset)
{
    RecordingHost host;
    const QString rules = u"a|b\r\n[LOADFROMFILE]:later.txt"_qs;
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, true), u"b"_qs);
    {
        // ruleFileCacheEntries is read while holding t_SRSection; the missing file adds no entry.
        std::lock_guard lock(t_SRSection);
        EXPECT_TRUE(ruleFileCacheEntries().isEmpty());
    }
    config.writeFile(u"later.txt"_qs, "b|c");
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, false), u"b"_qs);  // the failure is cached
    // Emptying the cache first lets the file now written be found, and b|c turns b into c.
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, true), u"c"_qs);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(RuleFiles, FileOverTheSizeLimitIsReportedOnceAndNotRead)
{
    RecordingHost host;
    {
        QFile big(config.writeFile(u"big.txt"_qs, "a|x\r\n"));
        ASSERT_TRUE(big.resize(kMaxRuleFileSize + 1));  // sparse: no disk space taken
    }
    const QString rules = u"[LOADFROMFILE]:big.txt\r\na|b"_qs;
    // The oversized file adds no rules, so only a|b runs, and the host gets one message naming the
    // full path.
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, true), u"b"_qs);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], u"Файл правил больше 16 МБ не подключён: "_qs + config.path() + u"big.txt"_qs);
    // The rest of the run (calls that keep the cache) neither reads the file again nor repeats the message.
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, false), u"b"_qs);
    EXPECT_EQ(host.messages.size(), 1);
    config.writeFile(u"big.txt"_qs, "a|x\r\n");
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, true), u"x"_qs);  // a new run reads it afresh
    EXPECT_EQ(host.messages.size(), 1);
}

TEST_F(RuleFiles, FileIsNotValidUtf8)
{
    config.writeFile(u"bad.txt"_qs, "a|\xff\xfe");
    // A file that fails UTF-8 decoding adds no rules, so the text stays "a".
    EXPECT_EQ(extendedreplace(u"a"_qs, u"[LOADFROMFILE]:bad.txt"_qs, true, false, true), u"a"_qs);
}

TEST_F(RuleFiles, OnlyOrdinaryFilesAreRead)
{
    // A pipe with no writer would block the read for ever; a folder has nothing to read.
    const QByteArray fifo = (config.path() + u"pipe"_qs).toLocal8Bit();
    // mkfifo returns 0 once the pipe exists; both the pipe and the folder must be passed over
    // without a read for a|b to run.
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QDir().mkpath(config.path() + u"folder"_qs);
    EXPECT_EQ(extendedreplace(u"a"_qs, u"[LOADFROMFILE]:pipe\r\n[LOADFROMFILE]:folder\r\na|b"_qs, true, false, true),
              u"b"_qs);
}

TEST_F(RuleFiles, CacheReadsEachFileOnceUntilReset)
{
    QDir().mkpath(config.path() + u"sub"_qs);
    config.writeFile(u"sub/r.txt"_qs, "a|b");
    const QString rules = u"[LOADFROMFILE]:sub\\r.txt\r\n[LOADFROMFILE]:sub/r.txt"_qs;
    EXPECT_EQ(extendedreplace(u"aa"_qs, rules, true, false, true), u"bb"_qs);
    {
        std::lock_guard lock(t_SRSection);
        // Backslash and slash spellings share one key under config.path() with a forward slash,
        // and the stored text ends with CRLF though the file has none.
        ASSERT_EQ(ruleFileCacheEntries().size(), 1);
        EXPECT_EQ(ruleFileCacheEntries()[0].first, config.path() + u"sub/r.txt"_qs);
        EXPECT_EQ(ruleFileCacheEntries()[0].second, u"a|b\r\n"_qs);
    }
    config.writeFile(u"sub/r.txt"_qs, "a|c");
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, false), u"b"_qs);  // cached text
    EXPECT_EQ(extendedreplace(u"a"_qs, rules, true, false, true), u"c"_qs);   // cache emptied first
}

}  // namespace

namespace {

TEST(RuleDispatch, RowsKeepTheirOrderAndTheInterpreterOwnsTheFirstThree)
{
    QStringList names;
    for (const DispatchRow& row : ruleDispatchTable())
        names << QString::fromLatin1(row.name);
    // The order is checked first because the later checks reach rows by index: 14 is [CODER] and 5
    // is [PURGE].
    EXPECT_EQ(names, (QStringList{u"{SETVARIABLE("_qs, u"[SETTEXT]"_qs, u"[ADDTEXT]"_qs, u"[FILTERSTRINGS]"_qs,
                                  u"[SECTORNAME]"_qs, u"[PURGE]"_qs, u"[ELEMENTS]"_qs, u"[DELSTRDUP]"_qs,
                                  u"[DELEMPTYSTRINGS]"_qs, u"{AUTO}"_qs, u"{INJECT_CSV}"_qs, u"{JSONDECODE}"_qs,
                                  u"{BASE64DECODE}"_qs, u"[JSON]"_qs, u"[CODER]"_qs, u"[CREATEARRAY]"_qs,
                                  u"[PASTEARRAYMATCHINGKEYS]"_qs, u"{plaintext}"_qs}));
    // Only the first three rows are checked for a non-null handler.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(ruleDispatchTable()[i].handler, nullptr);
    EXPECT_TRUE(ruleDispatchTable()[14].underLock);  // [CODER]

    RuleLine purge;
    purge.firstparam = u"[PURGE]"_qs;
    // [PURGE] matches only a find part equal to the keyword; with text after it the row does not
    // match.
    EXPECT_TRUE(ruleDispatchTable()[5].matches(purge));
    purge.firstparam = u"[PURGE]x"_qs;
    EXPECT_FALSE(ruleDispatchTable()[5].matches(purge));
}

}  // namespace
