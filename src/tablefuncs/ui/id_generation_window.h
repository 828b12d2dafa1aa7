#pragma once

#include "tablefuncs/id_generation.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace korvel {

class Sheets;

// "Генерация ID" (Form24): running numbers down one column of the active sheet.
class IdGenerationWindow : public QWidget {
    Q_OBJECT
public:
    explicit IdGenerationWindow(Sheets& model, QWidget* parent = nullptr);

    IdGenerationSettings settings() const;
    // "Добавить id": the number of cells written, -1 without an active sheet.
    int run();

private:
    Sheets& model_;
    QSpinBox* column_;
    QSpinBox* firstRow_;
    QSpinBox* firstNumber_;
    QSpinBox* step_;
    QCheckBox* overwrite_;
};

}  // namespace korvel
