/*
 * Builds the title comparison settings window: two exclusive radio groups for the SKU and word
 * methods, the replace and remove word lists, the minimum matched word count and a test area.
 * settings() reads these controls into a fresh TitleCompareSettings value on each call, so every
 * caller gets the current state of the controls. The test button runs RunCompareTwoTitlesTest on
 * that same value and the two test strings, then writes the verdict into a label. Controls are
 * bound to stored settings keys after their defaults are set.
 */
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"

#include "storage/ui/settings_bindings.h"
#include "workbook/ui/window_manners.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The help page of these settings; the maker's address goes here once it is known.

QLabel* makeLabel(const QString& text, QWidget* parent)
{
    // This is a plain caption label owned by parent. It is used for the unnamed captions and for
    // Label5.
    return new QLabel(text, parent);
}

}  // namespace

TitleCompareSettingsWindow::TitleCompareSettingsWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("Advanced String Comparsion"));

    auto* methods = named(new QGroupBox(QStringLiteral("Выбор методов сравнения "), this), "GroupBox1");
    auto* methodsLayout = new QGridLayout(methods);
    const char* skuNames[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    const char* wordNames[] = {"RadioButton4", "RadioButton5", "RadioButton6"};
    const QString skuCaptions[] = {QStringLiteral("Off"), QStringLiteral("SKU"), QStringLiteral("SKU+Color")};
    const QString wordCaptions[] = {QStringLiteral("Off"), QStringLiteral("Words One Way"),
                                    QStringLiteral("Words Two Way")};
    auto* skuGroup = new QButtonGroup(this);
    auto* wordGroup = new QButtonGroup(this);
    // Each button's group id equals its index, and settings() turns that index into the match
    // type: 0 is Off, 1 is SKU or Words One Way, 2 is SKU+Color or Words Two Way.
    for (int i = 0; i < 3; ++i) {
        skuButtons_[i] = named(new QRadioButton(skuCaptions[i], methods), skuNames[i]);
        wordButtons_[i] = named(new QRadioButton(wordCaptions[i], methods), wordNames[i]);
        skuGroup->addButton(skuButtons_[i], i);
        wordGroup->addButton(wordButtons_[i], i);
        methodsLayout->addWidget(skuButtons_[i], 0, i);
        methodsLayout->addWidget(wordButtons_[i], 1, i);
    }
    // The defaults before binding are SKU+Color and Words One Way, which means SKUMatchType 2 and
    // WordsMatchType 1.
    skuButtons_[2]->setChecked(true);
    wordButtons_[1]->setChecked(true);

    auto* words = named(new QGroupBox(QStringLiteral(" Настройка сравнения слов "), this), "GroupBox2");
    auto* wordsLayout = new QVBoxLayout(words);
    auto* replaceCaption = new QHBoxLayout;
    replaceCaption->addWidget(makeLabel(QStringLiteral("Замена слов (целиком)"), words));
    auto* replaceHint = makeLabel(QStringLiteral("Что заменить|На что заменить"), words);
    // The grey hint beside the caption shows the pipe-separated form that its text gives for lines
    // of the replace list.
    replaceHint->setStyleSheet(QStringLiteral("color: gray;"));
    replaceCaption->addWidget(replaceHint);
    replaceCaption->addStretch();
    wordsLayout->addLayout(replaceCaption);
    replaceRules_ = named(new QPlainTextEdit(words), "Memo1");
    wordsLayout->addWidget(replaceRules_);
    wordsLayout->addWidget(makeLabel(QStringLiteral("Удаление слов состоящих только из букв"), words));
    removeWords_ = named(new QPlainTextEdit(words), "Memo2");
    removeWords_->setToolTip(
        QStringLiteral("и могут примыкать к числам, например, 7GB (при указании GB удалится только GB)"));
    wordsLayout->addWidget(removeWords_);
    auto* minRow = new QHBoxLayout;
    minRow->addWidget(makeLabel(QStringLiteral("Минимальное количество совпавших слов"), words));
    minWords_ = named(new QSpinBox(words), "SpinEdit1");
    // At least one matched word is required, and the default is 3.
    minWords_->setRange(1, 77888);
    minWords_->setValue(3);
    minRow->addWidget(minWords_);
    minRow->addStretch();
    wordsLayout->addLayout(minRow);

    auto* test = named(new QGroupBox(QStringLiteral(" Тест "), this), "GroupBox3");
    auto* testLayout = new QGridLayout(test);
    title1_ = named(new QLineEdit(test), "Edit1");
    title2_ = named(new QLineEdit(test), "Edit2");
    testLayout->addWidget(makeLabel(QStringLiteral("Строка 1"), test), 0, 0);
    // The test edits span grid columns 1 and 2, so the test button and its result label can sit
    // under them in those same columns.
    testLayout->addWidget(title1_, 0, 1, 1, 2);
    testLayout->addWidget(makeLabel(QStringLiteral("Строка 2"), test), 1, 0);
    testLayout->addWidget(title2_, 1, 1, 1, 2);
    auto* testButton = named(new QPushButton(QStringLiteral("Тест сравнения строк"), test), "Button2");
    result_ = named(makeLabel(QStringLiteral("Результат"), test), "Label5");
    testLayout->addWidget(testButton, 2, 1);
    testLayout->addWidget(result_, 2, 2);

    auto* helpButton = named(new QPushButton(QStringLiteral("Справка"), this), "Button1");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(helpButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methods);
    layout->addWidget(words, 1);
    layout->addWidget(test);
    layout->addLayout(bottom);
    resize(520, 560);

    // Only the test button does work here: help goes to sayNoHelpPages and Esc closes the window.
    connect(testButton, &QPushButton::clicked, this, guarded(this, &TitleCompareSettingsWindow::runTest));
    connect(helpButton, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    bindPlainText(QStringLiteral("F47_M1"), replaceRules_);
    bindPlainText(QStringLiteral("F47_M2"), removeWords_);
    // Each radio group is bound as a list in index order, the same order settings() reads.
    bindRadioGroup(QStringLiteral("F47_RB1"), {skuButtons_[0], skuButtons_[1], skuButtons_[2]});
    bindRadioGroup(QStringLiteral("F47_RB4"), {wordButtons_[0], wordButtons_[1], wordButtons_[2]});
    bindSpinBox(QStringLiteral("F47_SPIN1"), minWords_);
}

TitleCompareSettings TitleCompareSettingsWindow::settings() const
{
    TitleCompareSettings s;
    // The groups are exclusive, so at most one button per row is checked and its index becomes the
    // type. With SKU and Words Two Way checked, the result is SKUMatchType 1 and WordsMatchType 2.
    // If none is checked, the field keeps its TitleCompareSettings default.
    for (int i = 0; i < 3; ++i) {
        if (skuButtons_[i]->isChecked())
            s.SKUMatchType = i;
        if (wordButtons_[i]->isChecked())
            s.WordsMatchType = i;
    }
    s.MinWordsToMatch = minWords_->value();
    // Both word lists are passed on as raw multi-line text and are not parsed here.
    s.replaceRules = replaceRules_->toPlainText();
    s.removeWords = removeWords_->toPlainText();
    return s;
}

void TitleCompareSettingsWindow::showWindow()
{
    bringForward(this);
}

void TitleCompareSettingsWindow::runTest()
{
    // This reads settings() afresh, so the test shows what a run started now would decide with the
    // current control values.
    const bool equal = RunCompareTwoTitlesTest(settings(), title1_->text(), title2_->text());
    result_->setText(equal ? QStringLiteral("Строки равны") : QStringLiteral("Строки НЕ равны"));
}

}  // namespace korvel
