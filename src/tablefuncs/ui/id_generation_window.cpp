/*
 * Builds the "Генерация ID" tool window: four spin boxes and a checkbox. settings() gathers them
 * into an IdGenerationSettings on each call, and run() passes that with the model to
 * runIdGeneration. The run button reaches run() through guarded. The window centres on its owner
 * when shown, and Escape closes it.
 */
#include "tablefuncs/ui/id_generation_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_placement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace korvel {

namespace {

// The full int range lets the column, the first number and the step take any int the spin box can
// hold, including negative first numbers and steps.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

}  // namespace

IdGenerationWindow::IdGenerationWindow(Sheets& model, QWidget* parent) : QWidget(parent, Qt::Tool), model_(model)
{
    setObjectName(QStringLiteral("Form24"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Генерация ID"));

    // Columns start at 1, so column 0 cannot be chosen; the default is column 3.
    column_ = spinBox(this, "SpinEdit6", 1, kMax, 3);
    // The first row runs from 1 to 99999999 and defaults to 2.
    firstRow_ = spinBox(this, "SpinEdit7", 1, 99999999, 2);
    firstNumber_ = spinBox(this, "SpinEdit8", kMin, kMax, 1);
    // A step of 0 is allowed by the range.
    step_ = spinBox(this, "SpinEdit9", kMin, kMax, 1);
    overwrite_ = named(new QCheckBox(QStringLiteral("Перезаписывать не пустые ячейки"), this), "CheckBox2");
    auto* runButton = named(new QPushButton(QStringLiteral("Добавить id"), this), "Button6");
    QFont bold = runButton->font();
    bold.setBold(true);
    runButton->setFont(bold);
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button8");

    auto* layout = new QGridLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Выберите колонку и начальную строку"), this), "Label3"), 0, 0,
                      1, 2);
    layout->addWidget(column_, 1, 0);
    layout->addWidget(firstRow_, 1, 1);
    layout->addWidget(named(new QLabel(QStringLiteral("Начальное значение id"), this), "Label4"), 2, 0);
    layout->addWidget(firstNumber_, 2, 1);
    layout->addWidget(named(new QLabel(QStringLiteral("Шаг"), this), "Label5"), 3, 0);
    layout->addWidget(step_, 3, 1);
    layout->addWidget(overwrite_, 4, 0, 1, 2);
    layout->addWidget(runButton, 5, 0);
    layout->addWidget(help, 5, 1);

    connect(runButton, &QPushButton::clicked, this, guarded([this] { run(); }));
    // Help has no guarded wrapper; it only calls sayNoHelpPages.
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");
}

// Builds the settings from the controls' current values each time, with no caching.
IdGenerationSettings IdGenerationWindow::settings() const
{
    IdGenerationSettings s;
    s.column = column_->value();
    s.firstRow = firstRow_->value();
    s.firstNumber = firstNumber_->value();
    s.step = step_->value();
    s.overwriteFilled = overwrite_->isChecked();
    return s;
}

int IdGenerationWindow::run()
{
    // Passes the count from runIdGeneration straight through.
    return runIdGeneration(model_, settings());
}

}  // namespace korvel
