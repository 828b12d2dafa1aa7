#pragma once

#include "workbook/csv_options.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace korvel {

// " Разбивка открытого CSV" (Form20): writes the active sheet out as one CSV file per category (the
// value of a chosen column) into the folder of the sheet's file.
class CategorySplitWindow : public QWidget {
    Q_OBJECT
public:
    explicit CategorySplitWindow(QWidget* parent = nullptr);

    void showWindow();
    // "Выполнить разбивку".
    void runSplit();
    // Double click on a result: the file in a new sheet.
    void openSelected();
    // "Открыть папку с выбранным файлом".
    void showSelectedInFolder();
    // "Скопировать все адреса файлов в буфер".
    void copyAllNames();

private:
    QSpinBox* categoryColumn_;
    QSpinBox* headerRows_;
    QSpinBox* maxRows_;
    QCheckBox* removeEmpty_;
    QListWidget* results_;
    QLabel* summary_;
    QProgressBar* gauge_;
    QPushButton* run_;
    CsvOptions resultOptions_;
};

}  // namespace korvel
