/*
 * Gathers the settings for sending one column of the active sheet to a script, cell by cell, and
 * runs that job from the window. The job runs inside run() itself, within one call. run() switches
 * the two buttons for its duration, passes the stop flag by reference and shows the summary
 * afterwards. stop() only sets that flag. running_ and stop_ are the state shared between the
 * buttons and the job.
 */
#include "web/ui/post_processing_window.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"

#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace korvel {

namespace {

// Spin boxes for the column and the first row. Their range covers every int, so no typed number is
// clipped; QSpinBox's default range of 0 to 99 would turn column 150 into 99.
QSpinBox* unlimitedSpin(QWidget* parent, const char* name, int value, const char* hint)
{
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setValue(value);
    spin->setToolTip(QString::fromUtf8(hint));
    return spin;
}

}  // namespace

PostProcessingWindow::PostProcessingWindow(Sheets& model, QWidget* parent) : QWidget(parent, Qt::Tool), model_(model)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral(" Обработка PHP скриптом или Api"));

    // The column starts at 3 and the first row at 2.
    column_ = unlimitedSpin(this, "SpinEdit15", 3, "Какой столбец обрабатывать");
    firstRow_ = unlimitedSpin(this, "SpinEdit16", 2, "С какой строки начинать");
    address_ = named(new QLineEdit(this), "Edit3");
    address_->setToolTip(QStringLiteral("Адрес скрипта"));
    fieldName_ = named(new QLineEdit(QStringLiteral("data"), this), "Edit4");
    fieldName_->setToolTip(QStringLiteral("Имя параметра, с которым будет передаваться содержимое ячейки"));
    utf8_ = named(new QCheckBox(QStringLiteral("UTF8"), this), "CheckBox35");
    utf8_->setChecked(true);
    runButton_ = named(new QPushButton(QStringLiteral("выполнить"), this), "Button16");
    stopButton_ = named(new QPushButton(QStringLiteral("остановить"), this), "StopButton");
    stopButton_->setEnabled(false);
    auto* testButton = named(new QPushButton(QStringLiteral("test"), this), "Button18");
    testButton->setToolTip(QStringLiteral("Вставить адрес тестового скрипта"));
    auto* helpButton = named(new QPushButton(QStringLiteral("Справка"), this), "Button17");

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("столбец"), this), 0, 0);
    fields->addWidget(column_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("с строки"), this), 0, 2);
    fields->addWidget(firstRow_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("адрес"), this), 1, 0);
    fields->addWidget(address_, 1, 1, 1, 2);
    fields->addWidget(testButton, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("параметр"), this), 2, 0);
    fields->addWidget(fieldName_, 2, 1);
    fields->addWidget(utf8_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(520, 150);

    closeOnEscape(this, "Esc");
    connect(runButton_, &QPushButton::clicked, this, guarded(this, &PostProcessingWindow::run));
    connect(stopButton_, &QPushButton::clicked, this, &PostProcessingWindow::stop);
    connect(testButton, &QPushButton::clicked, this, [] { host().message(kNoTestScript); });
    connect(helpButton, &QPushButton::clicked, this, &sayNoHelpPages);
}

PostProcessingSettings PostProcessingWindow::settings() const
{
    PostProcessingSettings s;
    s.column = column_->value();
    s.firstRow = firstRow_->value();
    s.address = address_->text();
    s.fieldName = fieldName_->text();
    s.utf8 = utf8_->isChecked();
    return s;
}

void PostProcessingWindow::showWindow()
{
    bringForward(this);
}

void PostProcessingWindow::run()
{
    // The run starts only if no run is already going, a sheet is active and no other progress run
    // holds the program; otherwise nothing changes.
    if (!runMayStart(running_) || !model_.GETActiveStringGrid() || !progressRunMayStart())
        return;
    running_ = true;
    // The flag is cleared for each run, so a stop pressed after an earlier run ended cannot end
    // the new one at once.
    stop_ = false;
    runButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    // settings() copies the fields into a struct at the start, so edits made to the fields during
    // the run do not reach it.
    const PostProcessingSummary summary = runPostProcessing(model_, settings(), stop_);
    // The buttons are restored and running_ is cleared before the summary message, so the window
    // is ready for another run while the message is shown.
    stopButton_->setEnabled(false);
    runButton_->setEnabled(true);
    running_ = false;
    host().message(postProcessingSummaryText(summary));
}

}  // namespace korvel
