/*
 * Checks the search-replace window inside a full MainWindow: its toolbar entry, a run of the
 * active set on the active sheet's grid, the flag menu, the range buttons, defaults and tooltips,
 * the settings bound under F12_ tags and the hand-off to the rule editor. SetUp seeds one header
 * cell at (1,1) and abc at (1,r) and (2,r) for r from 2 to 4, so a run's reach shows in which of
 * these cells change. Controls are found by object name and user clicks are simulated.
 */
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/rule_commands.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/search_replace_window.h"
#include "storage/settings_registry.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

class SearchReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        form12 = window.findChild<SearchReplaceWindow*>(QStringLiteral("Form12"));
        ASSERT_NE(form12, nullptr);
        grid().setCell(1, 1, QStringLiteral("Заголовок"));
        for (int row = 2; row <= 4; ++row) {
            grid().setCell(1, row, QStringLiteral("abc"));
            grid().setCell(2, row, QStringLiteral("abc"));
        }
    }
    // The active sheet's grid; every seeded cell and check goes through it.
    StringGrid& grid() { return *window.sheetModel().GETActiveStringGrid(); }
    // The user's way to a flag of set 1: a click on "Aa", then on the item of its menu.
    void chooseFlag(const char* item)
    {
        // Shown first so the mouse click lands on a visible button.
        form12->show();
        QTest::mouseClick(control<QToolButton>("Image5"), Qt::LeftButton);
        clickMenuItem(*control<QMenu>("PopupMenu1"), item);
    }
    template <typename T>
    T* control(const char* name)
    {
        T* c = form12->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    RecordingHost host;
    MainWindow window;
    SearchReplaceWindow* form12 = nullptr;
};

TEST_F(SearchReplace, ToolButtonShowsTheWindow)
{
    QAction* action = window.findChild<QAction*>(QStringLiteral("ToolButton16"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->toolTip(), u"Функции поиск-замены");
    window.show();
    clickToolButton(window, "ToolButton16");
    EXPECT_TRUE(form12->isVisible());
    EXPECT_EQ(form12->windowTitle(), u" Функция поиск-замены");
    auto* pages = control<QTabWidget>("PageControl5");
    // Five set pages; the third, Set 3, has the object name TabSheet1, so page object names do not
    // follow page numbers.
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(2), u"Set 3");
    EXPECT_EQ(pages->widget(2)->objectName(), u"TabSheet1");
}

TEST_F(SearchReplace, RunButtonRunsTheActiveSetAndShowsTheCount)
{
    form12->show();
    // Page index 2 is Set 3, and the rule typed into Memo1 is what the run applies.
    control<QTabWidget>("PageControl5")->setCurrentIndex(2);
    // With Edit3 at 2 only cells whose first index is 2 change: (2,2) becomes aXc while (1,2)
    // stays abc, and the three cells (2,2) to (2,4) are counted.
    control<QLineEdit>("Edit3")->setText(QStringLiteral("2"));
    control<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("b|X"));
    QTest::mouseClick(control<QPushButton>("Button14"), Qt::LeftButton);
    EXPECT_EQ(grid().cell(2, 2), u"aXc");
    EXPECT_EQ(grid().cell(1, 2), u"abc");
    EXPECT_EQ(control<QStatusBar>("StatusBar1")->currentMessage(), u" Затронуто ячеек: 3");
    // After the run Button14 is enabled again and Button15 disabled.
    EXPECT_TRUE(control<QPushButton>("Button14")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Button15")->isEnabled());
    const int sheet = window.sheetModel().t_ActiveDataEntryIndex();
    // The sheet is marked changed with the string 1.
    EXPECT_EQ(window.sheetModel().data(sheet).HasChanges, u"1");
    // Undo brings the sheet back.
    window.sheetModel().ToolButton14Click();
    EXPECT_EQ(grid().cell(2, 2), u"abc");
}

TEST_F(SearchReplace, CaseMenuItemOnEmptyMemoMakesItTheFlag)
{
    QAction* caseUp = control<QMenu>("PopupMenu1")->findChild<QAction*>(QStringLiteral("N3"));
    ASSERT_NE(caseUp, nullptr);
    EXPECT_EQ(caseUp->text(), u"Поднять регистр всех букв");
    // On an empty Memo2 the flag becomes the whole text; a second flag goes on a new line.
    chooseFlag("N3");
    EXPECT_EQ(control<QPlainTextEdit>("Memo2")->toPlainText(), u"{case_up}");
    chooseFlag("N4");
    EXPECT_EQ(control<QPlainTextEdit>("Memo2")->toPlainText(), u"{case_up}\n{case_down}");
    control<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("{case_up}"));
    // With Edit1 at 0 and SpinEdit2 at 1 the run reaches the header cell (1,1) too, and {case_up}
    // upper-cases it along with the abc cells.
    control<QLineEdit>("Edit1")->setText(QStringLiteral("0"));
    control<QSpinBox>("SpinEdit2")->setValue(1);
    form12->runActiveSet();
    EXPECT_EQ(grid().cell(1, 1), u"ЗАГОЛОВОК");
    EXPECT_EQ(grid().cell(2, 4), u"ABC");
}

// A flag from the menu goes on a line of its own after the last rule, never after an empty line.
TEST_F(SearchReplace, CaseMenuItemAddsTheFlagAsTheNewLastLine)
{
    // Each row pairs the rules before the menu click with the rules after it. A single trailing LF
    // is reused rather than doubled, while with two the first stays as an empty line before the
    // flag.
    const struct {
        const char* rules;
        const char* after;
    } cases[] = {
        {"", "{case_down}"},
        {"a|b", "a|b\n{case_down}"},
        {"a|b\n", "a|b\n{case_down}"},
        {"a|b\n\n", "a|b\n\n{case_down}"},
    };
    auto* memo = control<QPlainTextEdit>("Memo2");
    for (const auto& c : cases) {
        memo->setPlainText(QString::fromUtf8(c.rules));
        chooseFlag("N4");
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.after)) << "rules: " << c.rules;
    }
}

TEST_F(SearchReplace, CtrlAInAMemoSelectsAllWithoutTyping)
{
    auto* memo = control<QPlainTextEdit>("Memo4");
    memo->setPlainText(QStringLiteral("a|b\nc|d"));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // QTextCursor::selectedText gives line breaks as U+2029, so this is the whole text selected.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("a|b\u2029c|d"));
    // The shortcut typed no a into the memo.
    EXPECT_EQ(memo->toPlainText(), u"a|b\nc|d");
}

TEST_F(SearchReplace, PlusAndMinusStepTheRangeWithinBounds)
{
    auto* edit = control<QLineEdit>("Edit4");
    control<QPushButton>("Button8")->click();
    EXPECT_EQ(edit->text(), u"2");
    control<QPushButton>("Button9")->click();
    // Three steps down from 2 stop at 0: 1, 0, 0.
    control<QPushButton>("Button9")->click();
    control<QPushButton>("Button9")->click();
    EXPECT_EQ(edit->text(), u"0");
    edit->setText(QStringLiteral("2-5"));
    // A range such as 2-5 is not a single number, so plus leaves it as it is.
    control<QPushButton>("Button8")->click();
    EXPECT_EQ(edit->text(), u"2-5");
}

TEST_F(SearchReplace, DefaultsAndHints)
{
    EXPECT_EQ(control<QLineEdit>("Edit5")->text(), u"1");
    EXPECT_TRUE(control<QLineEdit>("Edit5")->toolTip().startsWith(u"В каком столбце/строке применять поиск-замену\r\n"));
    EXPECT_EQ(control<QSpinBox>("SpinEdit10")->value(), 2);
    // SpinEdit10 starts at 2 and accepts up to one billion.
    EXPECT_EQ(control<QSpinBox>("SpinEdit10")->maximum(), 1000000000);
    EXPECT_TRUE(control<QRadioButton>("RadioButton5")->isChecked());
    EXPECT_EQ(control<QToolButton>("Image41")->toolTip(), u"Открыть редактор поиск-замены");
    EXPECT_EQ(control<QToolButton>("Image4")->toolTip(), u"открыть редактор поиск-замены");
}

TEST_F(SearchReplace, TwentyFiveTagsAreBound)
{
    QStringList tags;
    for (const QString& tag : settingsRegistry().boundTags())
        if (tag.startsWith(u"F12_"))
            tags.append(tag);
    EXPECT_EQ(tags.size(), 25);
    // Bindings read the controls live; F12_SPIN3 returns Edit2's text, so tag names do not follow
    // widget names.
    control<QLineEdit>("Edit2")->setText(QStringLiteral("2-5,7"));
    control<QRadioButton>("RadioButton38")->setChecked(true);
    control<QCheckBox>("CheckBox40")->setChecked(true);
    EXPECT_EQ(settingsRegistry().find(QStringLiteral("F12_SPIN3"))->read(), u"2-5,7");
    // With RadioButton38 checked, F12_RB37 reads 2.
    EXPECT_EQ(settingsRegistry().find(QStringLiteral("F12_RB37"))->read(), u"2");
    EXPECT_EQ(settingsRegistry().find(QStringLiteral("F12_CHCK40"))->read(), u"1");
    // Applying F12_MEMO4 fills set 5's rules, and setSettings hands them back with LF in place of
    // CRLF.
    settingsRegistry().find(QStringLiteral("F12_MEMO4"))->apply(QStringLiteral("a|b\r\nc|d"));
    EXPECT_EQ(form12->setSettings(5).rules, u"a|b\nc|d");
    settingsRegistry().find(QStringLiteral("F12_SPIN10"))->apply(QStringLiteral("7"));
    EXPECT_EQ(form12->setSettings(5).start, 7);
}

TEST_F(SearchReplace, EditorImageOpensTheEditorOnTheSetAndDoneWritesBack)
{
    form12->show();
    control<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("x|y"));
    // Image3 opens the editor on Memo3's rules, and the editor records 4 as their source.
    QTest::mouseClick(control<QToolButton>("Image3"), Qt::LeftButton);
    auto* editor = window.findChild<RuleEditorWindow*>(QStringLiteral("Form16"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->t_F16_ReplaceCodeSource, 4);
    auto* memo = editor->findChild<QWidget*>(QStringLiteral("Memo1"));
    // Typed at the caret, here the end, so the rules become x|yq|w.
    QTest::keyClicks(memo, QStringLiteral("q|w"));
    EXPECT_TRUE(editor->t_Memo1HasChanges);
    // Ctrl+Return closes with the edits applied and asks nothing.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(control<QPlainTextEdit>("Memo3")->toPlainText(), u"x|yq|w");
}

}  // namespace
