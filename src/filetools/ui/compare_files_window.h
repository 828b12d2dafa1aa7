#pragma once

#include "workbook/csv_options.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvel {

// "Обработка CSV файлов" (Form2): lists CSV files, the first one the main file, and writes the rows of
// the others whose key value the main file lacks into a result file beside the main file.
class CompareFilesWindow : public QWidget {
    Q_OBJECT
public:
    // `showCsvOptions` shows the CSV options window.
    CompareFilesWindow(std::function<void()> showCsvOptions, QWidget* parent = nullptr);

    void showWindow();
    // "Обработать файлы": the compare run with the program's CSV options.
    void runCompare();
    // "Открыть файл в редакторе": the result in a new sheet, read as it was written.
    void openResult();

private:
    QListWidget* files_;
    QLineEdit* keys_;
    QLineEdit* result_;
    QLabel* written_;
    QPushButton* run_;
    CsvOptions resultOptions_;
};

}  // namespace korvel
