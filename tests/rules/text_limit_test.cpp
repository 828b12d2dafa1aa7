// Rule steps that build a growing result stop as soon as it passes the text limit: the text stays as it
// was, the run goes on with the next line, and the oversized text is never built. The limit is made
// small and every allocation beyond a ceiling far above it fails and is counted, so a step that builds
// first and checks afterwards shows in the count (even though it survives the failure).
#include "rules/rule_interpreter.h"
#include "rules/rule_step_log.h"
#include "rules/text_limit.h"

#include "support/allocation_failures.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvel;

namespace {

constexpr qsizetype kLimit = 100'000;          // characters
constexpr std::size_t kCeiling = 1024 * 1024;  // bytes: 512 K characters, five times the limit

class TextLimit : public ::testing::Test {
protected:
    void SetUp() override { setMaxTextSize(kLimit); }
    void TearDown() override
    {
        failAllocationsOver(0);
        setMaxTextSize(kMaxTextSize);
    }
};

QString filler()
{
    return QString(1000, u'z');
}

QString keyedItems(int count)
{
    return u"<i>k=a;x</i>"_qs.repeated(count);
}

// An entry of key "a" of 10,011 characters.
QString longEntry()
{
    return u"<i>k=a;"_qs + QString(10'000, u'x') + u"</i>"_qs;
}

// Runs `rules`, then a line that appends "!", over `text` with every allocation beyond the ceiling
// refused and counted: the result must be `expected` and the "!", with no allocation refused.
void expectWithinCeiling(const QString& text, const QString& rules, const QString& expected)
{
    ASSERT_LT(text.size(), kLimit);
    failAllocationsOver(kCeiling);
    const QString result = extendedreplace(text, rules + u"\r\n{textend}|!"_qs, true, false, false);
    const int refused = refusedLargeAllocations();
    failAllocationsOver(0);
    EXPECT_TRUE(result == expected + u"!"_qs) << result.size() << " characters";
    EXPECT_EQ(refused, 0) << "the step built a text far beyond the limit before giving it up";
}

struct GrowingStep {
    const char* what;
    QString rule;  // grows the text far beyond the limit
    QString text;  // below the limit
};

TEST_F(TextLimit, GrowingStepLeavesTheTextAndTheRunGoesOn)
{
    const QString element = u"[ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    const QString create = u"[CREATEARRAY]"_qs + element + u"\r\n"_qs;
    const QString paste = u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    const GrowingStep steps[] = {
        {"an element wrapped by 25 entries of its key, the template holding {ELEMENT} twice",
         create + paste + u"[TEMPLATE]{ELEMENT}{TEXTTOPASTE}{ELEMENT}[/TEMPLATE]"_qs,
         keyedItems(25) + u"<b>k=a;</b>"_qs},
        {"an element wrapped by 2,000 entries of its key, a long template around one {ELEMENT}",
         create + paste + u"[TEMPLATE]{TEXTTOPASTE}"_qs + filler() + u"{ELEMENT}[/TEMPLATE]"_qs,
         keyedItems(2000) + u"<b>k=a;</b>"_qs},
        {"an element wrapped by two entries of its key, a template repeating the entry 100 times around it",
         create + paste + u"[TEMPLATE]"_qs + u"{TEXTTOPASTE}"_qs.repeated(100) + u"{ELEMENT}[/TEMPLATE]"_qs,
         longEntry().repeated(2) + u"<b>k=a;</b>"_qs},
        {"an element replaced by a template without {ELEMENT} repeating the entry 100 times",
         create + paste + u"[TEMPLATE]"_qs + u"{TEXTTOPASTE}"_qs.repeated(100) + u"[/TEMPLATE]"_qs,
         longEntry() + u"<b>k=a;</b>"_qs},
        {"an element table of 40,000 short elements", u"[CREATEARRAY][ELEMENTGRAN]a(*)b[/ELEMENTGRAN]"_qs,
         u"ab"_qs.repeated(40'000)},
        {"a line filter whose template repeats each kept line",
         u"[FILTERSTRINGS]a[STEMPLATE]"_qs + u"{STR}"_qs.repeated(100) + u"[/STEMPLATE]|keep"_qs,
         u"a\r\n"_qs.repeated(10'000)},
        {"a line filter whose template repeats one long kept line 100 times",
         u"[FILTERSTRINGS]a[STEMPLATE]"_qs + u"{STR}"_qs.repeated(100) + u"[/STEMPLATE]|keep"_qs,
         QString(10'000, u'a')},
        {"a heading's name inserted 50 times before each entry",
         u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]"_qs + u"{SECTORNAME}"_qs.repeated(50),
         u"<h>Name</h>"_qs + u"<li>"_qs.repeated(10'000)},
        {"a heading's long name inserted 100 times before an entry",
         u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]"_qs + u"{SECTORNAME}"_qs.repeated(100),
         u"<h>"_qs + QString(10'000, u'n') + u"</h><li>"_qs},
        {"CSV separators turned into table markers", u"\"{INJECT_CSV}|;"_qs, QString(90'000, u';')},
        {"a word-mode block with a long replacement", u"[WORDMODE]\r\nw|"_qs + filler() + u"\r\n[/WORDMODE]"_qs,
         u"w "_qs.repeated(20'000)},
        {"an avoid block with a long replacement", u"[AVOID_RE]\r\nw|"_qs + filler() + u"\r\n[/AVOID_RE]"_qs,
         QString(40'000, u'w')},
        {"tag groups each replaced by a template holding {AUTO} 100 times",
         u"<li>{AUTO}li|"_qs + u"{AUTO}"_qs.repeated(100) + u"{ALL}"_qs, u"<li>x</li>"_qs.repeated(5000)},
        {"a plain replacement with a longer text everywhere", u"w|"_qs + filler(), QString(40'000, u'w')},
        {"a plain replacement that keeps letter case", u"w[CASE]|"_qs + filler(), QString(40'000, u'w')},
        {"a \"re:\" replacement with a longer text", u"re:w|"_qs + filler(), QString(40'000, u'w')},
        {"a \"re:\" replacement repeating the whole match 100 times", u"re:x+|"_qs + u"$0"_qs.repeated(100),
         QString(10'000, u'x')},
        {"a wildcard replacement", u"<{skip}>|"_qs + filler(), u"<>"_qs.repeated(20'000)},
        {"a wildcard replacement from the end", u"[REV]<{skip}>|"_qs + filler(), u"<>"_qs.repeated(20'000)},
        {"wildcard captures collected", u"<{get}>|{multiget}"_qs + filler(), u"<x>"_qs.repeated(20'000)},
        {"a replacement inside segments", u"[SEGMENT]{start}<{/start}{end}>{/end}x|"_qs + filler(),
         u"<x>"_qs.repeated(20'000)},
        {"a replacement line by line", u"[LINEMODE]x|"_qs + filler(), u"x\r\n"_qs.repeated(20'000)},
        {"the whole text repeated by {text}", u"{text}|"_qs + u"{text}"_qs.repeated(100), QString(10'000, u'x')},
        {"JSON elements each wrapped by a template holding {res} 100 times",
         u"[JSON]{container}items{/container}|"_qs + u"{res}"_qs.repeated(100),
         u"{\"items\":["_qs + u"{\"a\":1},"_qs.repeated(5000) + u"{}]}"_qs},
    };
    for (const GrowingStep& step : steps) {
        SCOPED_TRACE(step.what);
        expectWithinCeiling(step.text, step.rule, step.text);
    }
}

struct LimitedStep {
    const char* what;
    QString rules;
    QString text;
    QString changedTo = {};  // empty: the text stays as it is
};

// Steps that grow a value, a block's tail, a flag's or an encoder's result past the limit: each is left
// out as the text steps are, before a text beyond the limit is built, and the run goes on.
TEST_F(TextLimit, ValuesBlocksFlagsAndEncodersStopAtTheLimit)
{
    const QString x1000 = QString(1000, u'x');
    const QString twenty = QString(20, u'z');
    const LimitedStep steps[] = {
        {"a variable doubled by each of 20 lines holds no value once it passes the limit: the lines that read it "
         "are left out",
         u"{SETVARIABLE(v)}:{ctext}\r\n"_qs + u"{SETVARIABLE(v)}:{VARIABLE(v)}{VARIABLE(v)}\r\n"_qs.repeated(20)
             + u"{text}|{VARIABLE(v)}\r\nx|y"_qs,
         x1000, QString(1000, u'y')},
        {"a variable whose value repeats the text 200 times is not set, and the line that reads it is left out",
         u"{SETVARIABLE(v)}:"_qs + u"{ctext}"_qs.repeated(200) + u"\r\n{text}|[{VARIABLE(v)}]"_qs, x1000},
        {"a replace part repeating a recall value 600 times",
         u"<{skip}>|<{skip}>\r\n{textend}|"_qs + u"{prevskip}"_qs.repeated(600), u"<"_qs + x1000 + u">"_qs},
        {"a replace part repeating the starting text 600 times", u"{textend}|"_qs + u"{originaltext}"_qs.repeated(600),
         x1000},
        {"a word-mode block whose unreplaced tail carries the result past the limit",
         u"[WORDMODE]\r\nw|"_qs + twenty + u"\r\n[/WORDMODE]"_qs, u"w"_qs + QString(99'990, u' ')},
        {"an avoid block whose unreplaced tail carries the result past the limit",
         u"[AVOID_RE]\r\nw|"_qs + twenty + u"\r\n[/AVOID_RE]"_qs, u"w"_qs + QString(99'990, u'.')},
        {"a line holding only {totranslit} on a text it would make four times longer", u"{totranslit}"_qs,
         QString(30'000, QChar(0x0449))},
        {"a JSON path whose template repeats the value 100 times",
         u"[JSON]{path}a{/path}|"_qs + u"{res}"_qs.repeated(100),
         u"{\"a\":{\"k\":\""_qs + QString(10'000, u'x') + u"\"}}"_qs},
        {"a JSON container element wrapped by a template repeating it 100 times",
         u"[JSON]{container}a{/container}|"_qs + u"{res}"_qs.repeated(100),
         u"{\"a\":[{\"k\":\""_qs + QString(10'000, u'x') + u"\"}]}"_qs},
        {"one tag group replaced by a template repeating it 100 times",
         u"<li>{AUTO}li|"_qs + u"{AUTO}"_qs.repeated(100), u"<li>"_qs + QString(10'000, u'x') + u"</li>"_qs},
        {"one wildcard match replaced by its skipped text 100 times", u"<{skip}>|"_qs + u"{skip}"_qs.repeated(100),
         u"<"_qs + QString(10'000, u'x') + u">"_qs},
        {"a tail pattern replaced by its tail 100 times", u"<{skip}|"_qs + u"{skip}"_qs.repeated(100),
         u"<"_qs + QString(10'000, u'x')},
        {"every character written as a \\u escape", u"[CODER]|jsonencode_all"_qs, QString(90'000, u'a')},
        {"Cyrillic letters percent-encoded as UTF-8", u"[CODER]|urlencode_utf8"_qs, QString(90'000, QChar(0x044F))},
    };
    for (const LimitedStep& step : steps) {
        SCOPED_TRACE(step.what);
        expectWithinCeiling(step.text, step.rules, step.changedTo.isEmpty() ? step.text : step.changedTo);
    }
}

// Rule lists under a limit of a few characters, each result worked out by hand. A variable that cannot
// take its value holds none, and a line that reads it is left out with the text as it was; a line is
// left out whole when one of its flags would pass the limit; a part counts what its step writes, not the
// written length of references that later fills replace; the final cleaning leaves the text as it is
// when the line breaks it writes would carry it past the limit.
TEST_F(TextLimit, RulesAtASmallLimit)
{
    const QString ten = u"abcdefghij"_qs;
    const QString x1980(1980, u'x');
    const struct {
        const char* what;
        qsizetype limit;
        QString text, rules, expected;
    } cases[] = {
        {"a variable that cannot take the text twice", 17, u"abcdefghi"_qs,
         u"{SETVARIABLE(v)}:{ctext}{ctext}\r\n{text}|{VARIABLE(v)}"_qs, u"abcdefghi"_qs},
        {"a variable that cannot be set, read before a group reference", 2000, x1980,
         u"{SETVARIABLE(v)}:{ctext}|{ctext}\r\n{skip}|{VARIABLE(v)}$1"_qs, x1980},
        {"a value set earlier is not read after a setting failed; a later setting is", 20, ten,
         u"{SETVARIABLE(v)}:old\r\n{SETVARIABLE(v)}:{ctext}{ctext}{ctext}\r\n{textend}|={VARIABLE(v)}\r\n"
         "{SETVARIABLE(v)}:new\r\n{textend}|+{VARIABLE(v)}"_qs,
         ten + u"+new"_qs},
        {"a setting that reads a variable holding no value sets none", 20, ten,
         u"{SETVARIABLE(a)}:{ctext}{ctext}{ctext}\r\n{SETVARIABLE(b)}:old\r\n{SETVARIABLE(b)}:{VARIABLE(a)}\r\n"
         "{textend}|={VARIABLE(b)}"_qs,
         ten},
        {"a setting whose starting text passes the limit sets none", 20, ten,
         u"{SETVARIABLE(v)}:old\r\n{SETVARIABLE(v)}:{originaltext}{originaltext}{originaltext}\r\n"
         "{textend}|={VARIABLE(v)}"_qs,
         ten},
        {"a condition that reads a variable holding no value does nothing", 60, ten,
         u"{SETVARIABLE(v)}:"_qs + u"{ctext}"_qs.repeated(7)
             + u"\r\n{ifhas}a{VARIABLE(v)}{then}{textend}|=yes{else}{textend}|=no"_qs,
         ten},
        {"a condition longer than the limit reads its variable", 20, ten,
         u"{SETVARIABLE(v)}:b\r\n{ifhas}{VARIABLE(v)}{then}{textend}|=yes{else}{textend}|=no"_qs, ten + u"=yes"_qs},
        {"a setting whose value just fits", 20, ten,
         u"{SETVARIABLE(v)}:{originaltext}{originaltext}\r\n{text}|{VARIABLE(v)}"_qs, ten + ten},
        {"a replacement whose transliteration would pass the limit is left out whole", 5, u"xx"_qs,
         u"x{totranslit}|щ"_qs, u"xx"_qs},
        {"a replacement whose transliteration fits", 8, u"xx"_qs, u"x{totranslit}|щ"_qs, u"shchshch"_qs},
        {"the starting text and an unknown variable", 20, ten, u"{textend}|{originaltext}{VARIABLE(zz)}"_qs, ten + ten},
        {"the starting text and a skipped value by its number", 12, u"<ab>"_qs,
         u"<{skip}>|<{skip}>\r\n{textend}|{originaltext}{prevskip(1)}"_qs, u"<ab><ab>ab"_qs},
        {"the starting text and the skipped value twice", 12, u"<ab>"_qs, u"<{skip}>|{originaltext}{skip}{skip}"_qs,
         u"<ab>abab"_qs},
        {"the starting text and the captured value", 8, u"<ab>"_qs, u"<{get}>|{originaltext}{get}"_qs, u"<ab>ab"_qs},
        {"the skipped value and the same by its number", 10, u"<abcd>"_qs, u"<{skip}>|{skip}{skip(1)}"_qs,
         u"abcdabcd"_qs},
        {"line feeds cleaned into line breaks that fit", 10, u"a\nb\nc\nd"_qs, u"[CLEARSPACES]"_qs,
         u"a\r\nb\r\nc\r\nd"_qs},
        {"line feeds that cleaning would carry past the limit", 10, u"a\nb\nc\nd\ne"_qs, u"[CLEARSPACES]"_qs,
         u"a\nb\nc\nd\ne"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setMaxTextSize(c.limit);
        EXPECT_EQ(extendedreplace(c.text, c.rules, true, false, false), c.expected);
    }
}

// The step log says why each line was left out at the limit, whether the interpreter or the line's
// handler found it, and when the final cleaning was.
TEST_F(TextLimit, StepLogNamesTheLimit)
{
    setMaxTextSize(12);
    const QString text = u"x\nx\nx\nx\nx"_qs;  // 9 characters; cleaned, 13
    const QStringList lines = {u"x|xxxx"_qs,
                               u"x{totranslit}|щ"_qs,
                               u"{SETVARIABLE(v)}:{ctext}{ctext}"_qs,
                               u"{textend}|{VARIABLE(v)}"_qs,
                               u"[CODER]|jsonencode_all"_qs,
                               u"[WORDMODE]"_qs,
                               u"x|xxxxxxxxxx"_qs,
                               u"[/WORDMODE]"_qs,
                               u"[CLEARSPACES]x|X"_qs};
    EXPECT_EQ(extendedreplace(text, lines.join(u"\r\n"_qs), false, true, false), u"X\nX\nX\nX\nX"_qs);
    const QString limit = u"   — результат шага превысил бы предельный размер текста, шаг пропущен"_qs;
    EXPECT_EQ(stepLogRows(), (QStringList{u"x|xxxx"_qs + limit, u"x{totranslit}|щ"_qs + limit,
                                          u"{SETVARIABLE(v)}:{ctext}{ctext}"_qs + limit,
                                          u"{textend}|{VARIABLE(v)}   — переменную «v» не удалось задать, шаг пропущен"_qs,
                                          u"[CODER]|jsonencode_all"_qs + limit, u"[WORDMODE]"_qs + limit, u"x|X"_qs,
                                          u"[CLEARSPACES]"_qs + limit}));
}

// A paste counts the text after its last element before it builds anything: a result that would pass the
// limit only with that text is not built up to it first.
TEST_F(TextLimit, ElementPasteCountsTheTextAfterItsLastElement)
{
    const QString entry = u"<i>k=a;"_qs + QString(20'000, u'x') + u"</i>"_qs;  // 20,011 characters
    const QString text = entry + u"<b>k=a;</b>"_qs + QString(75'000, u'q');    // 95,022; pasted, 115,034
    const QString rules = u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
                          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
                          "{textend}|!"_qs;
    failAllocationsOver(210'000);  // bytes: a text of 105,000 characters, just above the limit
    const QString result = extendedreplace(text, rules, true, false, false);
    const int refused = refusedLargeAllocations();
    failAllocationsOver(0);
    EXPECT_TRUE(result == text + u"!"_qs) << result.size() << " characters";
    EXPECT_EQ(refused, 0) << "the paste was built past the limit before it was given up";
}

// A wildcard step left out at the limit leaves the recall values of the step before it, whether it
// passed the limit while replacing or only with the text after its last match.
TEST_F(TextLimit, StepLeftOutLeavesTheRecallValuesAsTheyWere)
{
    const QString rules = u"({skip})|({skip})\r\n<{skip}>|"_qs + QString(2000, u'z') + u"\r\n{textend}|={prevskip}"_qs;
    const struct {
        const char* where;
        QString text;
    } cases[] = {
        {"passing the limit at a match", u"(old)"_qs + u"<new>"_qs.repeated(200)},
        {"passing the limit with the text after the match", u"(old)<new>"_qs + QString(99'000, u'q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(extendedreplace(c.text, rules, true, false, false) == c.text + u"=old"_qs);
    }
}

// A paste is refused only when its own result would pass the limit, however large the element table.
TEST_F(TextLimit, ElementPasteRunsWheneverItsResultFits)
{
    setMaxTextSize(300);
    const QString create = u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"_qs;
    const QString paste = u"[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs;
    const QString entry = u"<i>k=a;</i>"_qs, element = u"<b>k=a;</b>"_qs;
    const struct {
        const char* what;
        QString text, rules, expected;
    } cases[] = {
        {"four entries of the element's key: 103 characters", entry.repeated(4) + element, create + paste,
         entry.repeated(4) + (entry + u" "_qs).repeated(4) + element},
        {"twelve entries: 287 characters", entry.repeated(12) + element, create + paste,
         entry.repeated(12) + (entry + u" "_qs).repeated(12) + element},
        {"thirteen entries: 310 characters, over the limit", entry.repeated(13) + element, create + paste,
         entry.repeated(13) + element},
        {"a table made of a text far over the limit, with entries of other keys and a long one",
         entry + u"<i>k=z;</i>"_qs.repeated(1000) + u"<i>k=z;"_qs + QString(500, u'q') + u"</i>"_qs,
         create + u"{text}|"_qs + element + u"\r\n"_qs + paste, entry + u" "_qs + element},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(extendedreplace(c.text, c.rules, true, false, false), c.expected);
    }
}

// A plain replacement whose result would pass the limit is given up before any of it is built: not
// even a block of the limit's size is taken (the ceiling here lies far below it).
TEST_F(TextLimit, PlainReplacementPastTheLimitIsGivenUpBeforeItIsBuilt)
{
    const QString text(10'000, u'w');  // 20 KB; the replacement would make 10 M characters of it
    for (const QString& rule : {u"w|"_qs + filler(), u"w[CASE]|"_qs + filler()}) {
        SCOPED_TRACE(rule.left(8).toStdString());
        failAllocationsOver(kLimit / 2);
        const QString result = extendedreplace(text, rule, true, false, false);
        const int refused = refusedLargeAllocations();
        failAllocationsOver(0);
        EXPECT_TRUE(result == text) << result.size() << " characters";
        EXPECT_EQ(refused, 0) << "the replacement was built towards the limit before it was given up";
    }
}

// Each entry of the element's key doubles it, the template holding it twice: at the real limit a paste
// of 30 entries is refused before any wrap is built, where wraps of up to 64 M characters used to be
// built first, for every such element of every row.
TEST_F(TextLimit, DoublingPasteIsRefusedBeforeAnyWrapIsBuilt)
{
    setMaxTextSize(kMaxTextSize);
    const QString rules =
        u"[CREATEARRAY][ELEMENTGRAN]<e>(*)</e>[/ELEMENTGRAN][KEYGRAN]<k>(*)</k>[/KEYGRAN]\r\n"
        "<e>|<f>\r\n"
        "</e>|</f>\r\n"
        "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<f>(*)</f>[/ELEMENTGRAN][KEYGRAN]<k>(*)</k>[/KEYGRAN]"
        "[TEMPLATE]{TEXTTOPASTE}{ELEMENT}{ELEMENT}[/TEMPLATE]"_qs;
    failAllocationsOver(kLimit / 2);
    const QString result = extendedreplace(u"<e><k>1</k>v0</e>"_qs.repeated(30), rules, true, false, false);
    const int refused = refusedLargeAllocations();
    failAllocationsOver(0);
    EXPECT_EQ(result, u"<f><k>1</k>v0</f>"_qs.repeated(30));
    EXPECT_EQ(refused, 0) << "wraps were built towards the limit before the paste was refused";
}

TEST_F(TextLimit, StepsBelowTheLimitStillRun)
{
    failAllocationsOver(kCeiling);
    EXPECT_EQ(extendedreplace(QString(90, u'w'), u"w|"_qs + filler(), true, false, false).size(), 90'000);
    // A long text with few matches: counted first, as it might pass the limit, then replaced.
    const QString sparse = u"w"_qs + QString(50'000, u'x') + u"W"_qs;
    EXPECT_EQ(extendedreplace(sparse, u"w|"_qs + filler(), true, false, false),
              filler() + QString(50'000, u'x') + filler());
    EXPECT_EQ(extendedreplace(sparse, u"w[CASE]|"_qs + filler(), true, false, false),
              filler() + QString(50'000, u'x') + u"W"_qs);
    const QString rules = u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
                          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"
                          "[TEMPLATE]{ELEMENT}{TEXTTOPASTE}{ELEMENT}[/TEMPLATE]"_qs;
    // A heading whose name would make an insertion past the limit but has no entry after it stands in no
    // way of the next heading's insertions.
    const QString sector = u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]"_qs + u"{SECTORNAME}"_qs.repeated(100);
    const QString longHeading = u"<h>"_qs + QString(10'000, u'n') + u"</h>"_qs;
    EXPECT_TRUE(extendedreplace(longHeading + u" <h>N</h><li>"_qs, sector, true, false, false)
                == longHeading + u" <h>N</h>"_qs + QString(100, u'N') + u"<li>"_qs);
    // Ten entries double the element ten times: 1,024 copies of it, below the limit.
    const QString result = extendedreplace(keyedItems(10) + u"<b>k=a;</b>"_qs, rules, true, false, false);
    EXPECT_EQ(result.count(u"<b>k=a;</b>"_qs), 1024);
    EXPECT_EQ(refusedLargeAllocations(), 0);
}

}  // namespace
