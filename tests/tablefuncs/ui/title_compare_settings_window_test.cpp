/*
 * Tests the title-comparison settings window: the default state of its two radio rows and spin
 * box, how the controls feed settings(), how the test button compares two titles with the window's
 * rules, how registry tags read and write the controls, and that Escape hides it. The test button
 * loads the memo rules into shared state, so the test that clicks it clears that state at its end.
 */
#include "storage/settings_registry.h"
#include "tablefuncs/title_compare.h"
#include "tablefuncs/ui/title_compare_settings_window.h"

#include "support/printers.h"
#include "support/window_controls.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace korvel;

namespace {

QString readTag(const QString& tag)
{
    const SettingBinding* b = settingsRegistry().find(tag);
    return b ? b->read().value_or(u"<none>"_qs) : u"<unbound>"_qs;
}

TEST(TitleCompareSettingsWindow, DefaultsAndSettings)
{
    TitleCompareSettingsWindow w;
    EXPECT_EQ(w.objectName(), u"Form47");
    EXPECT_EQ(w.windowTitle(), u"Advanced String Comparsion");
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton3")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton5")->isChecked());
    auto* spin = child<QSpinBox>(w, "SpinEdit1");
    EXPECT_EQ(spin->value(), 3);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 77888);

    // The two radio rows are separate choices.
    child<QRadioButton>(w, "RadioButton1")->setChecked(true);
    // The first row's choice is read as a zero-based index, so RadioButton1 gives SKUMatchType 0
    // and RadioButton6, the third of the second row, gives WordsMatchType 2.
    child<QRadioButton>(w, "RadioButton6")->setChecked(true);
    // RadioButton1 and RadioButton6 both stay checked while RadioButton3 turns off, which proves
    // the rows are separate groups.
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, "RadioButton3")->isChecked());
    child<QPlainTextEdit>(w, "Memo1")->setPlainText(u"a|b"_qs);
    child<QPlainTextEdit>(w, "Memo2")->setPlainText(u"gb"_qs);
    spin->setValue(2);
    const TitleCompareSettings s = w.settings();
    EXPECT_EQ(s.SKUMatchType, 0);
    EXPECT_EQ(s.WordsMatchType, 2);
    EXPECT_EQ(s.MinWordsToMatch, 2);
    EXPECT_EQ(s.replaceRules, u"a|b");
    EXPECT_EQ(s.removeWords, u"gb");
}

TEST(TitleCompareSettingsWindow, TestButtonComparesWithTheWindowsRules)
{
    TitleCompareSettingsWindow w;
    w.showWindow();
    // One replace rule makes the two Russian words for the device equal before the titles are
    // compared.
    child<QPlainTextEdit>(w, "Memo1")->setPlainText(u"смартфон|телефон"_qs);
    child<QLineEdit>(w, "Edit1")->setText(u"Смартфон Nokia 3310"_qs);
    child<QLineEdit>(w, "Edit2")->setText(u"телефон nokia 3310 синий"_qs);
    auto* result = child<QLabel>(w, "Label5");
    EXPECT_EQ(result->text(), u"Результат");
    QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton);
    // With the default second-row choice, the extra word in Edit2 does not make the titles
    // unequal.
    EXPECT_EQ(result->text(), u"Строки равны");
    EXPECT_EQ(compareTitlesRules().t_CompareTitlesReplaceRulesData.size(), 1);  // the lists stay loaded

    child<QRadioButton>(w, "RadioButton6")->setChecked(true);  // two way: "синий" is left over
    QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton);
    EXPECT_EQ(result->text(), u"Строки НЕ равны");
    // Clears the shared rules with an empty text so later tests start without them.
    LoadCompareTwoTitlesReplaceRules(QString());
}

TEST(TitleCompareSettingsWindow, TagsRoundTripThroughTheRegistry)
{
    TitleCompareSettingsWindow w;
    // Radio tags hold a one-based position in their row: RadioButton3 is third in the first row,
    // and RadioButton5 is second in the row that starts at RadioButton4.
    EXPECT_EQ(readTag(u"F47_RB1"_qs), u"3");
    EXPECT_EQ(readTag(u"F47_RB4"_qs), u"2");
    EXPECT_EQ(readTag(u"F47_SPIN1"_qs), u"3");

    // Memo values use "\r\n" line breaks.
    const std::pair<QString, QString> stored[] = {
        {u"F47_M1"_qs, u"a|b\r\nc|d"_qs},
        {u"F47_M2"_qs, u"gb\r\nшт"_qs},
        {u"F47_RB1"_qs, u"2"_qs},
        {u"F47_RB4"_qs, u"3"_qs},
        {u"F47_SPIN1"_qs, u"5"_qs},
    };
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        b->apply(value);
        EXPECT_EQ(readTag(tag), value) << tag.toStdString();
    }
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton6")->isChecked());
    EXPECT_EQ(w.settings().MinWordsToMatch, 5);
    // The memo shows "\n" where "\r\n" was applied, yet readTag above gave the "\r\n" text back,
    // so the binding converts line breaks both ways.
    EXPECT_EQ(child<QPlainTextEdit>(w, "Memo2")->toPlainText(), u"gb\nшт");
}

TEST(TitleCompareSettingsWindow, EscCloses)
{
    TitleCompareSettingsWindow w;
    w.showWindow();
    // Waits until the window is shown so that the key press reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kSharedWaitMs));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
