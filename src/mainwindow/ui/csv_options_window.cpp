/*
 * Builds a tool window of CSV load and save options and keeps the shared csvOptions() record in
 * step with its controls. The constructor builds the controls, copies their starting values into
 * the record, binds them to stored settings, and lets Escape close the window. After that, every
 * radio toggle, edit change or check toggle calls storeOptions again, so the record always follows
 * what the controls show. The encoding is stored as a number from 1 to 3, after the checked
 * button.
 */
#include "mainwindow/ui/csv_options_window.h"

#include "workbook/ui/window_placement.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/csv_options.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// 1, 2 or 3 after the checked button; 3 when none is checked.
int encodingIndex(const QRadioButton* automatic, const QRadioButton* ansi)
{
    // AUTO is tested first, then ANSI. Example: with AUTO hidden and UTF8 checked, neither test
    // passes, so the result is 3; with ANSI checked it is 2.
    return automatic->isChecked() ? 1 : ansi->isChecked() ? 2 : 3;
}

}  // namespace

CsvOptionsWindow::CsvOptionsWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral(" Опции загрузки/сохранения CSV"));
    centreOnOwnerWhenShown(this);
    buildControls();
    // The defaults set in buildControls were set before the signal connections existed, so no
    // signal carried them. This call copies them once, so csvOptions() holds UTF8, ";" and the
    // quote even if nothing is changed later.
    storeOptions();
    bindSettings();

    closeOnEscape(this, "Esc");
}

void CsvOptionsWindow::buildControls()
{
    auto* loadGroup = named(new QGroupBox(QStringLiteral(" Загрузка "), this), "GroupBox1");
    loadAuto_ = named(new QRadioButton(QStringLiteral("AUTO"), loadGroup), "RadioButton1");
    loadAnsi_ = named(new QRadioButton(QStringLiteral("ANSI"), loadGroup), "RadioButton2");
    loadUtf8_ = named(new QRadioButton(QStringLiteral("UTF8"), loadGroup), "RadioButton3");
    loadSeparator_ = named(new QLineEdit(QStringLiteral(";"), loadGroup), "Edit1");
    loadContainer_ = named(new QLineEdit(QStringLiteral("\""), loadGroup), "Edit2");
    // AUTO stays in the layout and in the bound radio group but is hidden, so only ANSI or UTF8
    // can be picked by hand.
    loadAuto_->hide();
    // The three buttons share loadGroup as parent, so Qt's auto-exclusive radio buttons keep only
    // one of them checked. The save group forms its own separate set.
    loadUtf8_->setChecked(true);

    auto* saveGroup = named(new QGroupBox(QStringLiteral(" Сохранение "), this), "GroupBox2");
    saveAuto_ = named(new QRadioButton(QStringLiteral("AUTO"), saveGroup), "RadioButton4");
    saveAnsi_ = named(new QRadioButton(QStringLiteral("ANSI"), saveGroup), "RadioButton5");
    saveUtf8_ = named(new QRadioButton(QStringLiteral("UTF8"), saveGroup), "RadioButton6");
    saveSeparator_ = named(new QLineEdit(QStringLiteral(";"), saveGroup), "Edit3");
    saveContainer_ = named(new QLineEdit(QStringLiteral("\""), saveGroup), "Edit4");
    numbersBare_ = named(new QCheckBox(QStringLiteral("числа без ограничителей"), saveGroup), "CheckBox1");
    numbersBare_->setToolTip(QStringLiteral("Сохранять ячейки с числами без ограничителей (в такие ячейки могут "
                                            "входить: числа, пробелы, тире, нижние подчеркивания)"));
    writeBom_ = named(new QCheckBox(QStringLiteral("BOM"), saveGroup), "CheckBox2");
    writeBom_->setToolTip(QStringLiteral("Записывать BOM в начало файла"));
    writeBom_->setChecked(true);
    saveAuto_->hide();
    saveUtf8_->setChecked(true);

    auto* loadEncodings = new QHBoxLayout;
    loadEncodings->addWidget(loadAuto_);
    loadEncodings->addWidget(loadAnsi_);
    loadEncodings->addWidget(loadUtf8_);
    loadEncodings->addStretch();
    // Passing the group box installs the form layout on it. The encoding row spans both columns,
    // and the edits get labels.
    auto* loadLayout = new QFormLayout(loadGroup);
    loadLayout->addRow(loadEncodings);
    loadLayout->addRow(QStringLiteral("Разделитель ячеек"), loadSeparator_);
    loadLayout->addRow(QStringLiteral("Ограничитель ячеек"), loadContainer_);

    auto* saveEncodings = new QHBoxLayout;
    saveEncodings->addWidget(saveAuto_);
    saveEncodings->addWidget(saveAnsi_);
    saveEncodings->addWidget(saveUtf8_);
    saveEncodings->addStretch();
    auto* saveLayout = new QFormLayout(saveGroup);
    saveLayout->addRow(saveEncodings);
    saveLayout->addRow(QStringLiteral("Разделитель ячеек"), saveSeparator_);
    saveLayout->addRow(QStringLiteral("Ограничитель ячеек"), saveContainer_);
    saveLayout->addRow(numbersBare_);
    saveLayout->addRow(writeBom_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loadGroup);
    layout->addWidget(saveGroup);

    // A switch between two buttons emits toggled twice, once for the button turned off and once
    // for the one turned on. storeOptions then runs twice, and the second run sees the final
    // state. Edits store the record on every keystroke.
    for (QRadioButton* b : {loadAuto_, loadAnsi_, loadUtf8_, saveAuto_, saveAnsi_, saveUtf8_})
        connect(b, &QRadioButton::toggled, this, [this] { storeOptions(); });
    for (QLineEdit* e : {loadSeparator_, loadContainer_, saveSeparator_, saveContainer_})
        connect(e, &QLineEdit::textChanged, this, [this] { storeOptions(); });
    for (QCheckBox* c : {numbersBare_, writeBom_})
        connect(c, &QCheckBox::toggled, this, [this] { storeOptions(); });
}

void CsvOptionsWindow::bindSettings()
{
    // Each key ties one control to the stored settings. The radio group keys are named after the
    // object name of their group's first button.
    bindLineEdit(QStringLiteral("F3_EDIT1"), loadSeparator_);
    bindLineEdit(QStringLiteral("F3_EDIT2"), loadContainer_);
    bindLineEdit(QStringLiteral("F3_EDIT3"), saveSeparator_);
    bindLineEdit(QStringLiteral("F3_EDIT4"), saveContainer_);
    bindCheck(QStringLiteral("F3_CB1"), numbersBare_);
    bindCheck(QStringLiteral("F3_CB2"), writeBom_);
    // The buttons are listed in the same AUTO, ANSI, UTF8 order that encodingIndex counts.
    bindRadioGroup(QStringLiteral("F3_RB1"), {loadAuto_, loadAnsi_, loadUtf8_});
    bindRadioGroup(QStringLiteral("F3_RB4"), {saveAuto_, saveAnsi_, saveUtf8_});
}

// An emptied edit is stored as an empty string, with no fallback to the default.
void CsvOptionsWindow::storeOptions()
{
    // Separators and containers are taken as typed: no trimming, no "{br}".
    CsvOptions& o = csvOptions();
    o.loadEncoding = encodingIndex(loadAuto_, loadAnsi_);
    o.loadSeparator = loadSeparator_->text();
    o.loadContainer = loadContainer_->text();
    o.saveEncoding = encodingIndex(saveAuto_, saveAnsi_);
    o.saveSeparator = saveSeparator_->text();
    o.saveContainer = saveContainer_->text();
    o.saveNumbersBare = numbersBare_->isChecked();
    o.writeBom = writeBom_->isChecked();
}

void CsvOptionsWindow::showWindow()
{
    bringForward(this);
}

}  // namespace korvel
