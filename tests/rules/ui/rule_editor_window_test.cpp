/*
 * Exercises the rule editor window on its own, with a private Sheets model and search-replace
 * window feeding it, so no MainWindow is involved. Memo1 holds the rules of the set being edited,
 * SynEdit1 the test text and SynEdit2 the result. open writes rules into a set's memo of the
 * search-replace window and calls openForSet, which loads them into Memo1; done and close write
 * them back to that set, asking through the host first when there are unsaved edits. RecordingHost
 * answers those questions from its queue, records questions and messages, and supplies the
 * clipboard the tests set.
 */
#include "rules/rule_interpreter.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/rule_text_pane.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/sheets.h"

#include "support/recording_host.h"
#include "support/user_input.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvel;

namespace {

// Members are built in declaration order, so the model exists before form12 takes it and form12
// before the editor takes its address; destruction runs the other way.
class RuleEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        memo = pane("Memo1");
        source = pane("SynEdit1");
        result = pane("SynEdit2");
    }
    RuleTextPane* pane(const char* name) { return editor.findChild<RuleTextPane*>(QString::fromLatin1(name)); }
    template <typename T>
    T* control(const char* name)
    {
        // EXPECT, not ASSERT: gtest's fatal ASSERT macros work only in functions returning void,
        // so a missing control is reported by name and null is returned.
        T* c = editor.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton); }
    void open(int set, const QString& rules)
    {
        form12.ruleMemo(set)->setPlainText(rules);
        editor.openForSet(set);
    }
    void caretAt(RuleTextPane* p, int pos) { p->selectCharacters(pos, 0); }

    RecordingHost host;
    Sheets model;
    SearchReplaceWindow form12{model};
    RuleEditorWindow editor{&form12};
    RuleTextPane* memo = nullptr;
    RuleTextPane* source = nullptr;
    RuleTextPane* result = nullptr;
};

TEST_F(RuleEditor, TestsAllRulesAndTheCaretLine)
{
    open(1, QStringLiteral("a|b\r\nc|d"));
    source->setText(QStringLiteral("ac"));
    QTest::keyClick(memo, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(result->text(), u"bd");
    // Position 6 is on the second line: a, |, b, CR and LF take 0 to 4, so 5 is c and 6 its |.
    caretAt(memo, 6);
    // Ctrl+E tests only the caret line c|d, so ac becomes ad.
    QTest::keyClick(memo, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(result->text(), u"ad");
    EXPECT_FALSE(editor.t_Memo1HasChanges);
}

TEST_F(RuleEditor, StepLogRowsShowTheTextsBeforeAndAfterEachRule)
{
    // The middle line starts with |, so it is a comment and gets no step row.
    open(1, QStringLiteral("a|x\r\n|note\r\nb|y"));
    source->setText(QStringLiteral("abc"));
    click("ToolButton51");
    EXPECT_TRUE(editor.stepLogShown());
    auto* list = control<QListWidget>("ListBox2");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), u"b|y");
    EXPECT_EQ(result->text(), u"xyc");
    // A step row puts the text before its rule in the source pane and the text after it in the
    // result pane: before b|y the text is xbc, after it xyc.
    editor.showStep(1);
    EXPECT_EQ(source->text(), u"xbc");
    EXPECT_EQ(result->text(), u"xyc");
    editor.showStep(0);
    EXPECT_EQ(source->text(), u"abc");
    EXPECT_EQ(result->text(), u"xbc");
    editor.showStep(5);  // no such row: nothing happens
    EXPECT_TRUE(host.messages.isEmpty());

    // A second run starts from the text before the last clicked step.
    editor.showStep(1);
    // The source now holds xbc, so in the new run a|x finds no a, b|y turns xbc into xyc, and step
    // 0 starts from xbc.
    click("ToolButton51");
    EXPECT_EQ(result->text(), u"xyc");
    editor.showStep(0);
    EXPECT_EQ(source->text(), u"xbc");

    // "готово" brings back the input of the logged run and empties the log.
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_FALSE(editor.stepLogShown());
    EXPECT_EQ(source->text(), u"xbc");
    EXPECT_TRUE(t_ExtendedReplaceLoggingModeDATA.isEmpty());
    EXPECT_EQ(list->count(), 0);
}

TEST_F(RuleEditor, TestWhileStepLogShownRestoresTheLoggedInputFirst)
{
    open(1, QStringLiteral("a|x"));
    source->setText(QStringLiteral("aa"));
    editor.runStepLog();
    editor.showStep(0);
    source->setProgramText(QStringLiteral("zzz"));
    // Testing first leaves the step log and puts back its input aa, so zzz is dropped and a|x
    // turns aa into xx.
    editor.testAllRules();
    EXPECT_FALSE(editor.stepLogShown());
    EXPECT_EQ(source->text(), u"aa");
    EXPECT_EQ(result->text(), u"xx");
}

TEST_F(RuleEditor, AutomaticTestRunsOnUserEditsOnly)
{
    open(1, QStringLiteral("a|b"));
    editor.show();
    // ToolButton12 switches on the automatic test, after which setting the source to a already
    // yields b.
    click("ToolButton12");
    source->setText(QStringLiteral("a"));
    EXPECT_EQ(result->text(), u"b");
    // Step rows rerun nothing.
    editor.runStepLog();
    result->setProgramText(QString());
    editor.showStep(0);
    EXPECT_EQ(result->text(), u"b");
    editor.ExitExtendedReplaceLoggingMode();
    result->setProgramText(QString());
    QTest::keyClicks(source, QStringLiteral("a"));
    EXPECT_FALSE(result->text().isEmpty());
    // The paste button replaces the test text with the clipboard's and tests it.
    host.clipboard = QStringLiteral("xa");
    // ToolButton13 pastes: the clipboard xa replaces the source and a|b turns it into xb.
    click("ToolButton13");
    EXPECT_EQ(source->text(), u"xa");
    EXPECT_EQ(result->text(), u"xb");
}

TEST_F(RuleEditor, CloseAsksOnlyAfterEditsAndYesWritesBack)
{
    open(3, QStringLiteral("a|b"));
    editor.show();
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(host.questions.isEmpty());

    editor.openForSet(3);
    QTest::keyClick(memo, Qt::Key_F3);
    EXPECT_TRUE(editor.t_Memo1HasChanges);
    // The queued Yes answers the apply question, so the edited rules go back to set 3.
    host.answers.push_back(Host::Answer::Yes);
    editor.close();
    EXPECT_EQ(host.questions, QStringList{"Применить внесенные изменения?"});
    EXPECT_EQ(form12.ruleMemo(3)->toPlainText(), u"a|b[CSVCS]");
    // «Нет» would drop the edits: «Да» is the default button.
    EXPECT_EQ(host.confirmDefaults, QList<Host::Answer>{Host::Answer::Yes});
}

TEST_F(RuleEditor, DoneWithoutChangesStillWritesToTheSet)
{
    open(2, QStringLiteral("x|y\nz|w"));
    EXPECT_EQ(memo->text(), u"x|y\r\nz|w");
    // The set's memo is overwritten behind the editor to show that done writes back even without
    // edits.
    form12.ruleMemo(2)->setPlainText(QStringLiteral("other"));
    editor.done();
    // done turns the CRLF back into LF and puts the caret at 7, the end of x|y\nz|w.
    EXPECT_EQ(form12.ruleMemo(2)->toPlainText(), u"x|y\nz|w");
    EXPECT_EQ(form12.ruleMemo(2)->textCursor().position(), 7);
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(RuleEditor, OpeningAnotherSetAsksToApplyUnsavedEditsFirst)
{
    open(1, QStringLiteral("a|b"));
    QTest::keyClicks(memo, QStringLiteral("1"));
    host.answers.push_back(Host::Answer::Yes);
    // Opening set 3 asks once; Yes writes a|b1 to set 1 before c|d is loaded.
    open(3, QStringLiteral("c|d"));
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(form12.ruleMemo(1)->toPlainText(), u"a|b1");
    EXPECT_EQ(memo->text(), u"c|d");
    editor.done();
    EXPECT_EQ(form12.ruleMemo(3)->toPlainText(), u"c|d");
}

TEST_F(RuleEditor, RulesPaneKeys)
{
    open(1, QStringLiteral("a|b"));
    editor.show();
    caretAt(memo, 1);
    // Tab toggles a leading | on the caret line and the caret follows the text, so after two
    // toggles it is back after a.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->text(), u"|a|b");
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->text(), u"a|b");
    // Alt+F4 inserts nothing; plain F4 inserts [CSVLB] at the caret.
    QTest::keyClick(memo, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(memo->text(), u"a|b");
    QTest::keyClick(memo, Qt::Key_F4);
    EXPECT_EQ(memo->text(), u"a[CSVLB]|b");
}

TEST_F(RuleEditor, RefusedCommandShowsItsMessageAndChangesNothing)
{
    open(1, QStringLiteral("re:x|y"));
    editor.show();
    // ToolButton18 tries a [CASE] command on the rule; on a re: rule it shows the message below
    // and leaves both the text and the change flag alone.
    click("ToolButton18");
    EXPECT_EQ(host.messages, QStringList{"Оператор [CASE] не работает с регулярным выражением (re:)!"});
    EXPECT_EQ(memo->text(), u"re:x|y");
    EXPECT_FALSE(editor.t_Memo1HasChanges);
    caretAt(memo, 0);
    // ToolButton20 inserts {textstart} at the caret, position 0, and that counts as an edit.
    click("ToolButton20");
    EXPECT_EQ(memo->text(), u"{textstart}re:x|y");
    EXPECT_TRUE(editor.t_Memo1HasChanges);
}

TEST_F(RuleEditor, MenusClearAndRuleFileLine)
{
    TempConfig dir;
    open(1, QStringLiteral("a|b"));
    editor.show();
    auto* menu = control<QMenu>("PopupMenu9");
    host.openFiles = {dir.path() + QStringLiteral("r.txt")};
    const QString folder = QDir::currentPath();
    click("ToolButton48");
    // N107 appends a [LOADFROMFILE]: line with the path the host supplied, and the working
    // directory is the same afterwards.
    clickMenuItem(*menu, "N107");
    EXPECT_EQ(memo->text(), QStringLiteral("a|b\r\n[LOADFROMFILE]:") + dir.path() + QStringLiteral("r.txt"));
    EXPECT_EQ(QDir::currentPath(), folder);
    click("ToolButton48");
    clickMenuItem(*menu, "WORDMODE1");
    EXPECT_TRUE(memo->text().endsWith(u"\r\n[WORDMODE]{LETTERS}{NUMBERS}\r\n\r\n[/WORDMODE]"));
    rightClick(memo->viewport(), memo->viewport()->rect().center());
    // N23 of the rules pane's context menu turns the first line a|b into b|a.
    clickMenuItem(*control<QMenu>("PopupMenu1"), "N23");
    EXPECT_TRUE(memo->text().startsWith(u"b|a\r\n"));

    click("ToolButton5");  // answered No
    EXPECT_EQ(host.questions.back(), u"Подтверждаете очистку?");
    EXPECT_FALSE(memo->text().isEmpty());
    // A queued Yes lets the second click clear the rules.
    host.answers.push_back(Host::Answer::Yes);
    click("ToolButton5");
    EXPECT_TRUE(memo->text().isEmpty());
}

TEST_F(RuleEditor, LongHintsSwitchWithCtrlI)
{
    open(1, QString());
    editor.show();
    auto* hints = control<QToolButton>("ToolButton28");
    EXPECT_EQ(hints->text(), u"подсказки (on)");
    EXPECT_FALSE(control<QToolButton>("ToolButton1")->toolTip().isEmpty());
    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(hints->text(), u"подсказки (off)");
    EXPECT_TRUE(control<QToolButton>("ToolButton1")->toolTip().isEmpty());
    EXPECT_EQ(control<QToolButton>("ToolButton10")->toolTip(),
              u"закрыть окно редактора с сохранением внесенных изменений (ctrl+enter)");
}

TEST_F(RuleEditor, JsonTreeSelectsNodesInTheSourceAndHidesOnTest)
{
    open(1, QStringLiteral("a|b"));
    editor.show();
    // Single-quoted JSON over two lines; the brace inside 'x{y' is string content, and the tree
    // still has a single root.
    source->setText(QStringLiteral("{'a':{'b':[1,2]},\n'c':'x{y'}"));
    click("ToolButton36");
    EXPECT_TRUE(editor.treeShown());
    EXPECT_FALSE(result->isVisible());
    auto* tree = control<QTreeWidget>("TreeView1");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* a = tree->topLevelItem(0)->child(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(0), u"{ a }");
    // A click on a node, and Down from the root to it, select the node's text in the source.
    tree->expandAll();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a).center());
    EXPECT_EQ(source->selectedText(), u"a");
    source->selectCharacters(0, 0);
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), a);
    EXPECT_EQ(source->selectedText(), u"a");
    editor.testAllRules();
    EXPECT_FALSE(editor.treeShown());
    EXPECT_TRUE(result->isVisible());
}

TEST_F(RuleEditor, SampleMenusCountLineBreaksAsTwo)
{
    source->setText(QStringLiteral("a\r\nb"));
    auto* menu = control<QMenu>("PopupMenu2");
    emit menu->aboutToShow();
    auto* length = menu->findChild<QAction*>(QStringLiteral("PopupMenu2Length"));
    ASSERT_NE(length, nullptr);
    // a, CR, LF and b make 4: the line break counts as two characters.
    EXPECT_EQ(length->text(), u"длина текста: 4");
    EXPECT_FALSE(length->isEnabled());
}

TEST_F(RuleEditor, SearchBoxesFindInTheirPanes)
{
    open(1, QString());
    editor.show();
    source->setText(QStringLiteral("one Two two"));
    auto* box = control<QLineEdit>("Edit1");
    QTest::keyClicks(box, QStringLiteral("two"));
    // Typing searches the source from its start regardless of case, so the first match is Two at
    // 4.
    EXPECT_EQ(source->selectedText(), u"Two");
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    int from = 0, to = 0, l = 0;
    // getSelection fills line from, index from, line to and index to; l takes both lines since
    // only the indexes are checked.
    source->getSelection(&l, &from, &l, &to);
    EXPECT_EQ(from, 8);
    // Ctrl+F in the pane with a selection: the box takes it and the next one is found.
    source->selectCharacters(0, 3);
    QTest::keyClick(source, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(box->text(), u"one");
}

}  // namespace
