#pragma once

#include "workbook/csv_options.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvel {

// " Нарезка CSV файлов" (Form10): cuts a CSV file too big to load into parts of a fixed number of
// rows beside it, each starting with the file's header rows.
class BigFileSplitWindow : public QWidget {
    Q_OBJECT
public:
    explicit BigFileSplitWindow(QWidget* parent = nullptr);

    void showWindow();
    // "Нарезать".
    void runSplit();
    // "открыть выбранный".
    void openSelected();

private:
    QLineEdit* file_;
    QRadioButton* readAnsi_;
    QRadioButton* readUtf8_;
    QRadioButton* writeAnsi_;
    QRadioButton* writeUtf8_;
    QSpinBox* headerRows_;
    QSpinBox* rowsPerPart_;
    QLabel* blocks_;
    QLabel* files_;
    QPushButton* run_;
    QPushButton* stopButton_;
    QListWidget* parts_;
    bool t_StopCutting = false;
    // The encoding the listed parts were written in, which opening them reads.
    int partsEncoding_ = 3;
};

}  // namespace korvel
