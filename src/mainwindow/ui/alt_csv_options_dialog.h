#pragma once

#include "workbook/csv_options.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace korvel {

// The dialog "Form39" of the load and save-as commands with alternative options: separator,
// container and encoding (ANSI or UTF-8). Shown modally; its values stay between uses.
class AltCsvOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AltCsvOptionsDialog(QWidget* parent = nullptr);

    // Shows the dialog modally until "Готово" or Esc closes it.
    void ask();
    // `base` with its load options, or its save options, replaced by this dialog's values.
    CsvOptions loadOptions(CsvOptions base) const;
    CsvOptions saveOptions(CsvOptions base) const;

private:
    int encodingIndex() const;

    QLineEdit* separator_;
    QLineEdit* container_;
    QRadioButton* ansi_;
    QRadioButton* utf8_;
};

}  // namespace korvel
