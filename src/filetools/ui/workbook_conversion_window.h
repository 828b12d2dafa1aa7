#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace korvel {

// "XLSX CSV Converter" (Form9): converts the first worksheet of listed workbooks (XLSX, XLS) into CSV
// files beside them, with the separator, container and encoding chosen here.
class WorkbookConversionWindow : public QWidget {
    Q_OBJECT
public:
    explicit WorkbookConversionWindow(QWidget* parent = nullptr);

    void showWindow();
    // "Преобразовать".
    void runConversion();

private:
    QListWidget* workbooks_;
    QLineEdit* separator_;
    QLineEdit* container_;
    QRadioButton* ansi_;
    QRadioButton* utf8_;
    QPushButton* run_;
    QPushButton* stopButton_;
    QListWidget* results_;
    QProgressBar* filesGauge_;
    QProgressBar* rowsGauge_;
    bool t_F9Stop = false;
};

}  // namespace korvel
