#pragma once

#include "tablefuncs/price_recalc.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace korvel {

class Sheets;

// "Пересчет цен" (Form23): recalculates the prices of one column of the active sheet by a factor.
class PriceRecalcWindow : public QWidget {
    Q_OBJECT
public:
    explicit PriceRecalcWindow(Sheets& model, QWidget* parent = nullptr);

    // For the tools that open the window on a column of their own.
    void setPriceColumn(int column);
    void setFirstRow(int row);

    PriceRecalcSettings settings() const;
    // "Пересчитать": rewrites the factor field as it is read, then recalculates; the number of cells
    // written, std::nullopt when the factor was refused.
    std::optional<int> run();

private:
    Sheets& model_;
    QSpinBox* column_;
    QSpinBox* firstRow_;
    QLineEdit* factor_;
    QRadioButton* operations_[4];
    QSpinBox* rounding_;
};

}  // namespace korvel
