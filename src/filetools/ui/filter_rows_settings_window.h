#pragma once

#include "filetools/batch_actions.h"

#include <QWidget>

class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace korvel {

// " Настройка функций массовой обработки CSV файлов" (Form65): the settings of the batch action
// "[FILTERROWS]", read when the action runs. The value list is not kept with the project.
class FilterRowsSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit FilterRowsSettingsWindow(QWidget* parent = nullptr);

    void showWindow();
    // The settings as the controls hold them now.
    FilterRowsSettings settings() const;

private:
    QSpinBox* keyColumn_;
    QSpinBox* headerRows_;
    QRadioButton* fullMatch_;
    QRadioButton* partialMatch_;
    QRadioButton* removeMatching_;
    QRadioButton* keepMatching_;
    QPlainTextEdit* values_;
};

}  // namespace korvel
