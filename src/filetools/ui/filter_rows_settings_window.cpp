/*
 * Builds the settings window of the "[FILTERROWS]" batch action: a key column, a count of header
 * rows, two exclusive choices (full or partial match, filter or keep) and a free list of values.
 * The spin boxes and radio groups are tied to stored settings. settings() copies the controls'
 * current state each time the action asks for it.
 */
#include "filetools/ui/filter_rows_settings_window.h"

#include "storage/ui/settings_bindings.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

FilterRowsSettingsWindow::FilterRowsSettingsWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form65"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Настройка функций массовой обработки CSV файлов"));
    auto* pages = named(new QTabWidget(this), "PageControl1");
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("[FILTERROWS]"));

    keyColumn_ = spinBox(page, "SpinEdit1", 1, 777777778, 1);
    headerRows_ = spinBox(page, "SpinEdit2", 0, 7777778, 1);
    fullMatch_ = named(new QRadioButton(QStringLiteral("Полное совпадение"), page), "RadioButton1");
    partialMatch_ = named(new QRadioButton(QStringLiteral("Частичное совпадение"), page), "RadioButton2");
    removeMatching_ = named(new QRadioButton(QStringLiteral("Фильтровать"), page), "RadioButton3");
    keepMatching_ = named(new QRadioButton(QStringLiteral("Оставлять"), page), "RadioButton4");
    // The four buttons share one parent: the groups must exist before a button is checked, or checking
    // "Фильтровать" would uncheck "Полное совпадение".
    auto* matchGroup = new QButtonGroup(this);
    matchGroup->addButton(fullMatch_);
    matchGroup->addButton(partialMatch_);
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(removeMatching_);
    modeGroup->addButton(keepMatching_);
    // Each group starts with its first choice checked, before the bindings below run.
    fullMatch_->setChecked(true);
    removeMatching_->setChecked(true);
    values_ = named(new QPlainTextEdit(page), "SynEdit1");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ключевой столбец"), page), 0, 0);
    grid->addWidget(keyColumn_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Строк шапки CSV"), page), 1, 0);
    grid->addWidget(headerRows_, 1, 1);
    grid->addWidget(fullMatch_, 2, 0);
    grid->addWidget(partialMatch_, 2, 1);
    grid->addWidget(removeMatching_, 3, 0);
    grid->addWidget(keepMatching_, 3, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(grid);
    // Stretch factor 1 lets the value list take any height the window gains, while the grid keeps
    // its natural size.
    pageLayout->addWidget(values_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(420, 420);

    closeOnEscape(this, "Action1");

    // A stored value that is no integer sets these two to 1.
    bindSpinBox(QStringLiteral("F65_SPIN1"), keyColumn_, 1);
    bindSpinBox(QStringLiteral("F65_SPIN2"), headerRows_, 1);
    // Each group is stored under its own key, so the match choice and the mode choice are kept
    // apart.
    bindRadioGroup(QStringLiteral("F65_RB1"), {fullMatch_, partialMatch_});
    bindRadioGroup(QStringLiteral("F65_RB3"), {removeMatching_, keepMatching_});
}

void FilterRowsSettingsWindow::showWindow()
{
    bringForward(this);
}

FilterRowsSettings FilterRowsSettingsWindow::settings() const
{
    FilterRowsSettings s;
    s.keyColumn = keyColumn_->value();
    s.headerRows = headerRows_->value();
    // Only one button of each pair is read. The groups are exclusive and one button is checked at
    // construction, so fullMatch false means partial match and keepMatching false means filtering.
    s.fullMatch = fullMatch_->isChecked();
    s.keepMatching = keepMatching_->isChecked();
    // The value list is passed as typed, in one string; splitting it is left to the action.
    s.values = values_->toPlainText();
    return s;
}

}  // namespace korvel
