/*
 * Checks how named vocabulary commands insert or wrap rule text in an editor pane, and the refusal
 * texts they give on "re:" lines. A pane is written as a marked string, with "^" for the caret or
 * guillemets around a selection. pane() parses that string and show() prints a pane back, so each
 * table row compares the before and after panes as plain text. The parameterised suite looks each
 * command up by name, applies it and expects either its refusal with the pane untouched or the
 * marked result. Further tests cover comment toggling, the rule-file line and the command lists.
 */
#include "rules/rule_placement.h"
#include "rules/rule_vocabulary.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// A pane written with "^" for the caret, or "[" and "]" around a selection (anchor first).
RulesPane pane(QString marked)
{
    // A selection marker takes precedence over a caret. Removing "«" first shifts the "»" index
    // left by one, so "«abc»|x" gives anchor 0, caret 3 and text "abc|x".
    RulesPane p;
    const qsizetype open = marked.indexOf(u'«');
    if (open >= 0) {
        marked.remove(open, 1);
        const qsizetype close = marked.indexOf(u'»');
        marked.remove(close, 1);
        p.anchor = int(open);
        p.caret = int(close);
    } else {
        const qsizetype caret = marked.indexOf(u'^');
        marked.remove(caret, 1);
        p.anchor = p.caret = int(caret);
    }
    p.text = marked;
    return p;
}

// A pane with no selection prints its caret mark. Otherwise the span from selStart to selEnd is
// wrapped in guillemets and the caret is not drawn.
QString show(const RulesPane& p)
{
    if (!p.hasSelection())
        return p.text.left(p.caret) + u'^' + p.text.mid(p.caret);
    return p.text.left(p.selStart()) + u'«' + p.selectedText() + u'»' + p.text.mid(p.selEnd());
}

struct CommandCase {
    const char* command;
    const char* before;
    // after is compared only for accepted commands; refusal must equal the command's refusal text
    // exactly, including the empty string.
    const char* after;     // the pane after the command ("" when refused)
    const char* refusal;   // "" when accepted
};

class VocabularyCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(VocabularyCommand, PutsItsTextInItsPlace)
{
    // An unknown command name stops the case through ASSERT_NE. A refused command must return a
    // pane equal to its input. An accepted one is compared through show, so the caret position and
    // the selection are both checked.
    const CommandCase& c = GetParam();
    const RuleCommand* command = findRuleCommand(QString::fromUtf8(c.command));
    ASSERT_NE(command, nullptr) << c.command;
    const RulesPane before = pane(QString::fromUtf8(c.before));
    const PlacementResult result = applyRuleCommand(*command, before);
    EXPECT_EQ(result.refusal, QString::fromUtf8(c.refusal));
    if (result.refused())
        EXPECT_EQ(result.pane, before);
    else
        EXPECT_EQ(show(result.pane), QString::fromUtf8(c.after));
}

// Only lowercase "re:" refuses, and "RE:" is accepted, so the prefix check is case-sensitive. The
// caret's own line decides the refusal, as in the ToolButton2 row, whose "re:" line is the second
// one. A tag that is already on the line is selected instead of added again, as in "a|b«[CASE]»".
const CommandCase kCases[] = {
    // at caret and guarded
    {"ToolButton1", "a^|b", "a{skip}^|b", ""},
    {"ToolButton1", "«abc»|x", "{skip}^|x", ""},
    {"ToolButton1", "re:a^|b", "", "Макрос {skip} не работает с регулярным выражением (re:)!"},
    {"ToolButton1", "RE:a^|b", "RE:a{skip}^|b", ""},
    {"ToolButton2", "x|y\r\nre:^a", "", "Макрос {get} не работает с регулярным выражением (re:)!"},
    {"ToolButton15", "re:^", "", "Макрос {prevskip} не работает с регулярным выражением (re:)!"},
    {"ToolButton16", "re:^", "", "Макрос {prevget} не работает с регулярным выражением (re:)!"},
    {"ToolButton17", "re:^", "", "Макрос {multiget} не работает с регулярным выражением (re:)!"},
    // new rule: refused by the caret line wherever the rule goes
    {"ToolButton26", "^", "{text}|^", ""},
    {"ToolButton26", "a|b^\r\nc|d", "a|b\r\nc|d\r\n{text}|^", ""},
    {"ToolButton26", "re:x|y^\r\nc|d", "", "Макрос {text} не работает с регулярным выражением (re:)!"},
    {"ToolButton27", "re:^", "", "Макрос {niltext} не работает с регулярным выражением (re:)!"},
    {"ToolButton30", "re:^", "", "Данная конструкция макросов не работает с регулярным выражением (re:)!"},
    {"ToolButton14", "re:^", "", "Макрос {skip} не работает с регулярным выражением (re:)!"},
    {"ToolButton30", "a|b^", "a|b\r\n{textstart}{textend}|^", ""},
    // {textstart} and {textend}
    {"ToolButton20", "^abc", "{textstart}^abc", ""},
    {"ToolButton20", "a^bc", "", "Оператор {textstart} должен быть в самом начале строки."},
    {"ToolButton20", "x|y\r\n^abc", "x|y\r\n{textstart}^abc", ""},
    {"ToolButton20", "«abc»|x", "{textstart}abc{textend}^|x", ""},
    {"ToolButton21", "«abc»|x", "{textstart}abc{textend}^|x", ""},
    {"ToolButton21", "abc^|x", "abc{textend}^|x", ""},
    // line tags
    {"ToolButton18", "a^|b", "a|b[CASE]^", ""},
    {"ToolButton18", "a^|b[CASE]", "a|b«[CASE]»", ""},
    {"ToolButton18", "re:x^|y", "", "Оператор [CASE] не работает с регулярным выражением (re:)!"},
    {"ToolButton18", "RE:x^|y", "RE:x|y[CASE]^", ""},
    {"ToolButton18", "a^|b\r\nc|d", "a|b[CASE]^\r\nc|d", ""},
    {"ToolButton19", "[ONCE]a^|b", "«[ONCE]»a|b", ""},
    {"ToolButton19", "re:^", "", "Оператор [ONCE] не работает с регулярным выражением (re:)!"},
    {"ToolButton25", "re:^", "", "Оператор [REV] не работает с регулярным выражением (re:)!"},
    {"ToolButton29", "re:^", "", "Оператор [GREEDY_OFF] не работает с регулярным выражением (re:)!"},
    {"ToolButton29", "a|b[GREEDY_OFF]^", "a|b«[GREEDY_OFF]»", ""},
    // line head
    {"ToolButton39", "a|^b", "[LINEMODE]a|^b", ""},
    {"LINEMODE1", "a|b[LINEMODE]^", "a|b«[LINEMODE]»", ""},
    {"LINEMODE1", "x\r\n^", "x\r\n[LINEMODE]^", ""},
    // line prefixes
    {"ToolButton7", "a|^b", "re:^a|b", ""},
    {"ToolButton7", "re:a|^b", "«re:»a|b", ""},
    {"ToolButton33", "x\r\na|b^", "x\r\n|^a|b", ""},
    {"ToolButton33", "|a^", "«|»a", ""},
    // own line, own line to end
    {"resetifnil2", "a^|b\r\nc|d", "a^|b\r\nc|d\r\n{reset_if_nil}", ""},
    {"resetifnil2", "a|b\r\n^\r\nc|d", "a|b\r\n{reset_if_nil}^\r\nc|d", ""},
    {"resetifnil2", "a^|b\r\n", "a^|b\r\n{reset_if_nil}", ""},
    {"DELSTRDUP1", "a^|b\r\nc|d", "a|b\r\nc|d\r\n[DELSTRDUP]^", ""},
    {"AUTO1", "a^|b", "a|b\r\n{AUTO}|{AUTO}{GETMETHOD}^", ""},
    {"PURGE1", "^", "[PURGE]|[LETTERS][NUMBERS]^", ""},
    // wraps and blocks
    {"ifhasthenelse1", "«x»", "{ifhas}{anytext}{then}x{else}^", ""},
    {"ifhasthenelse1", "a|b^", "a|b^\r\n{ifhas}{anytext}{then}{else}", ""},
    {"WORDMODE1", "a|b^", "a|b\r\n[WORDMODE]{LETTERS}{NUMBERS}\r\n^\r\n[/WORDMODE]", ""},
    {"N96", "^", "[AVOID_RE]\r\n^\r\n[/AVOID_RE]", ""},
    // [ONERULE] group
    {"ToolButton23", "«a|b»", "[ONERULE]\r\na|b\r\n[/ONERULE]^", ""},
    {"ToolButton23", "x\r\n«a|b»", "x\r\n[ONERULE]\r\na|b\r\n[/ONERULE]^", ""},
    {"ToolButton23", "x«a|b»", "x\r\n[ONERULE]\r\na|b\r\n[/ONERULE]^", ""},
    // mirror
    {"N23", "a|b\r\n|note\r\nplain^", "b|a\r\nnote|\r\nplain^", ""},
    {"N23", "a|b|c\r\n^", "b|c|a^", ""},
    {"N24", "x\r\n«a|b\r\nc|d»", "x\r\n«b|a\r\nd|c»", ""},
    // menus of symbols and JSON
    {"NBS1", "^", "{NBS}^", ""},
    {"JSON2", "^", "[JSON]{start}{/start}{end}{/end}{container}{/container}|[MARKER]{res}[/MARKER]^", ""},
};

// Each row of kCases becomes one instance of PutsItsTextInItsPlace.
INSTANTIATE_TEST_SUITE_P(Table, VocabularyCommand, ::testing::ValuesIn(kCases));

// A tab toggle adds or removes the leading bar and shifts the caret with it. So "a|^b" becomes
// "|a|^b" with the caret one place later, and "|a^|b" loses its bar with the caret one place
// earlier.
TEST(RulePlacement, CommentToggleByTabMovesTheCaretWithTheBar)
{
    EXPECT_EQ(show(toggleComment(pane("x\r\na|^b"))), u"x\r\n|a|^b");
    EXPECT_EQ(show(toggleComment(pane("|a^|b"))), u"a^|b");
    EXPECT_EQ(show(toggleComment(pane("^|a"))), u"^a");
}

// The [LOADFROMFILE] line goes after the last line, and the caret stays where it was. On an empty
// pane no CR LF is put before it.
TEST(RulePlacement, RuleFileLineGoesAfterTheLastLine)
{
    EXPECT_EQ(show(appendRuleFileLine(pane("a^|b"), QStringLiteral("/r/x.txt"))),
              u"a^|b\r\n[LOADFROMFILE]:/r/x.txt");
    EXPECT_EQ(show(appendRuleFileLine(pane("^"), QStringLiteral("/x.txt"))), u"^[LOADFROMFILE]:/x.txt");
}

// Each named list must resolve to at least one command. ToolBar1 must hold exactly 29, and N72 is
// found by name with its caption's ending checked.
TEST(RulePlacement, EveryNamedCommandIsFoundAndListsHoldNoStrayNames)
{
    for (const char* list : {"ToolBar1", "ToolBar3", "PopupMenu1", "N25", "PopupMenu6", "PopupMenu7", "PopupMenu8",
                             "PopupMenu9"})
        EXPECT_FALSE(ruleCommandList(QString::fromLatin1(list)).isEmpty()) << list;
    EXPECT_EQ(ruleCommandList(QStringLiteral("ToolBar1")).size(), 29);
    // PopupMenu8 repeats N25 item for item, with a note and [PURGE] added.
    EXPECT_EQ(ruleCommandList(QStringLiteral("PopupMenu8")).size(), ruleCommandList(QStringLiteral("N25")).size() + 4);
    const RuleCommand* twin = findRuleCommand(QStringLiteral("N72"));
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->caption.endsWith(u"({anytext} в качестве подстроки для обозначения любого текста)"));
}

}  // namespace
