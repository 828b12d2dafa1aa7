#pragma once

#include "workbook/csv_options.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvel {

// " Слияние нескольких таблиц CSV" (Form21): merges listed CSV files into the first one, by column
// names (optionally matched on key columns) or plainly row after row, into a new file beside it.
class MergeFilesWindow : public QWidget {
    Q_OBJECT
public:
    // `showCsvOptions` shows the CSV options window.
    MergeFilesWindow(std::function<void()> showCsvOptions, QWidget* parent = nullptr);

    void showWindow();
    // "Объединить": the merge of the active page with the program's CSV options.
    void runMerge();
    // "Открыть в редакторе CSV": the merged file in a new sheet, read as it was written.
    void openResult();
    // "Показать в папке".
    void showResultInFolder();

private:
    QListWidget* files_;
    QTabWidget* pages_;
    QCheckBox* useKeys_;
    QLineEdit* keys_;
    QCheckBox* addUnmatched_;
    QLineEdit* addingSeparator_;
    QSpinBox* headerRows_;
    QLineEdit* result_;
    QPushButton* run_;
    CsvOptions resultOptions_;
};

}  // namespace korvel
