#pragma once

#include "workbook/csv_options.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace korvel {

class FilterRowsSettingsWindow;

// "Массовая обработка CSV файлов" (Form35): one batch script applied to every listed CSV file, the
// results written into a "Result" folder beside each file; it also counts the products of the files.
class BatchWindow : public QWidget {
    Q_OBJECT
public:
    BatchWindow(FilterRowsSettingsWindow* filterSettings, QWidget* parent = nullptr);

    void showWindow();
    // "Обработать файлы".
    void runBatch();
    // "Посчитать товары".
    void countProducts();
    // "Добавить CSV файлы из указанной папки": the regular "*.csv" files of a chosen folder.
    void addFolderFiles();
    // "Открыть выбранный": the selected (or first) result in a new sheet with the save options.
    void openSelectedResult();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CsvOptions loadOptions() const;
    CsvOptions resultOptions() const;
    void updateRunCaption();
    void setBusy(bool busy);
    // The selected result, or the first when none is selected; "" for an empty list.
    QString selectedResult();

    FilterRowsSettingsWindow* form65_;
    QListWidget* files_;
    QPlainTextEdit* script_;
    QPlainTextEdit* log_;
    QRadioButton* loadUtf8_;
    QLineEdit* loadSeparator_;
    QLineEdit* loadContainer_;
    QRadioButton* saveUtf8_;
    QLineEdit* saveSeparator_;
    QLineEdit* saveContainer_;
    QListWidget* results_;
    QProgressBar* filesGauge_;
    QProgressBar* actionGauge_;
    QLabel* panel0_;
    QLabel* panel1_;
    QPushButton* run_;
    QPushButton* count_;
    // Set by the program's exit: the run under way ends.
    bool stop_ = false;
};

}  // namespace korvel
