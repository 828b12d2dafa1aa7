/*
 * Builds the price recalculation form and turns its controls into a PriceRecalcSettings value for
 * runPriceRecalc. settings reads the spin boxes, the factor text, the checked operation and the
 * rounding digit. run first rewrites the factor field through cleanPriceFactor, then recalculates
 * the active model with the settings read afterwards, so the cleaned text is the one used.
 */
#include "tablefuncs/ui/price_recalc_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_placement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <limits>

namespace korvel {

PriceRecalcWindow::PriceRecalcWindow(Sheets& model, QWidget* parent) : QWidget(parent, Qt::Tool), model_(model)
{
    setObjectName(QStringLiteral("Form23"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Пересчет цен"));

    column_ = named(new QSpinBox(this), "SpinEdit17");
    // Column numbers are limited only by int.
    column_->setRange(1, std::numeric_limits<int>::max());
    column_->setValue(3);
    column_->setToolTip(QStringLiteral("Номер столбца"));
    firstRow_ = named(new QSpinBox(this), "SpinEdit18");
    firstRow_->setRange(1, 1000000);
    firstRow_->setValue(2);
    firstRow_->setToolTip(QStringLiteral("Номер строки"));
    // The factor is held as text, with a comma as the default decimal mark. run passes it through
    // cleanPriceFactor before use.
    factor_ = named(new QLineEdit(QStringLiteral("0,1"), this), "Edit5");
    factor_->setToolTip(QStringLiteral("множитель"));

    const char* names[] = {"RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6"};
    const QString captions[] = {QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("+")};
    const QString hints[] = {QStringLiteral("Умножить"), QStringLiteral("Поделить"), QStringLiteral("Отнять"),
                             QStringLiteral("Прибавить")};
    auto* group = new QButtonGroup(this);
    // Array position i becomes PriceOperation(i) in settings, so names, captions and hints must
    // stay in the order multiply, divide, subtract, add.
    for (int i = 0; i < 4; ++i) {
        operations_[i] = named(new QRadioButton(captions[i], this), names[i]);
        operations_[i]->setToolTip(hints[i]);
        group->addButton(operations_[i]);
    }
    // The exclusive group together with this initial check keeps exactly one operation checked.
    operations_[0]->setChecked(true);

    rounding_ = named(new QSpinBox(this), "SpinEdit40");
    // The digit follows the tooltip: -2 rounds to hundredths, up to 2 for hundreds; the default is
    // hundredths.
    rounding_->setRange(-2, 2);
    rounding_->setValue(-2);
    rounding_->setToolTip(QStringLiteral("Метод округления:\r\n-2 до сотых\r\n-1 до десятых\r\n0 до целых\r\n"
                                         "1 до десятков\r\n2 до сотен"));

    auto* runButton = named(new QPushButton(QStringLiteral("Пересчитать"), this), "Button19");
    QFont bold = runButton->font();
    bold.setBold(true);
    runButton->setFont(bold);
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button1");

    auto* layout = new QGridLayout(this);
    layout->addWidget(column_, 0, 0);
    layout->addWidget(firstRow_, 0, 1);
    layout->addWidget(factor_, 0, 2);
    auto* ops = new QHBoxLayout;
    for (QRadioButton* b : operations_)
        ops->addWidget(b);
    ops->addWidget(rounding_);
    layout->addLayout(ops, 1, 0, 1, 3);
    layout->addWidget(runButton, 2, 0, 1, 2);
    layout->addWidget(help, 2, 2);

    connect(runButton, &QPushButton::clicked, this, guarded([this] { run(); }));
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");
}

void PriceRecalcWindow::setPriceColumn(int column)
{
    column_->setValue(column);
}

void PriceRecalcWindow::setFirstRow(int row)
{
    firstRow_->setValue(row);
}

PriceRecalcSettings PriceRecalcWindow::settings() const
{
    PriceRecalcSettings s;
    s.column = column_->value();
    s.firstRow = firstRow_->value();
    s.factor = factor_->text();
    // With an exclusive group, only one button matches.
    for (int i = 0; i < 4; ++i) {
        if (operations_[i]->isChecked())
            s.operation = PriceOperation(i);
    }
    s.roundingDigit = rounding_->value();
    return s;
}

std::optional<int> PriceRecalcWindow::run()
{
    // The cleaned text is written back before settings reads it, so the field shows the factor
    // actually used.
    factor_->setText(cleanPriceFactor(factor_->text()));
    return runPriceRecalc(model_, settings());
}

}  // namespace korvel
