#pragma once

#include "tablefuncs/row_filter.h"

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvel {

class Sheets;
class TitleCompareSettingsWindow;

// "Фильтрация строк" (Form26): deletes the rows of the active sheet, or clears their cells, by the
// text of one column. While it is shown, a double click on a grid cell sets its column.
class RowFilterWindow : public QWidget {
    Q_OBJECT
public:
    // `form47`: the title-comparison settings the ASC mode reads at each run.
    RowFilterWindow(Sheets& model, TitleCompareSettingsWindow* form47, QWidget* parent = nullptr);

    // The settings as the controls hold them now.
    RowFilterSettings settings() const;
    // A double-clicked column: taken (true) only while the window is shown.
    bool takeColumn(int col);
    // "Удалить строки": the filter over the active sheet; the removal count, std::nullopt when
    // nothing ran. A run has no stop: closing the window leaves it going to the last row.
    std::optional<int> run();

private:
    void addRegExpLine();

    Sheets& model_;
    TitleCompareSettingsWindow* form47_;
    QSpinBox* column_;
    QSpinBox* firstRow_;
    QRadioButton* modes_[4];
    QRadioButton* deleteRows_;
    QRadioButton* clearCells_;
    QCheckBox* skipEmpty_;
    QCheckBox* asc_;
    QCheckBox* full_;
    QCheckBox* caseSensitive_;
    QPlainTextEdit* entries_;
    QPushButton* runButton_;
    QProgressBar* gauge_;
    bool running_ = false;
};

}  // namespace korvel
