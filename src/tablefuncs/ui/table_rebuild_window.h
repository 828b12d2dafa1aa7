#pragma once

#include "tablefuncs/table_rebuild.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvel {

class Sheets;

// "Перестройка таблицы" (Form22): the three rebuilds of characteristics on the active sheet, one page
// each, with a shared gauge and stop button.
class TableRebuildWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableRebuildWindow(Sheets& model, QWidget* parent = nullptr);

    // Runs one rebuild with the settings of its page.
    RebuildResult run(RebuildKind kind);
    // The settings of a rebuild as the controls hold them now.
    RebuildSettings settings(RebuildKind kind) const;

private:
    QWidget* buildPage(QSpinBox*& start, const char* spinName, const char* labelName, QPushButton*& runButton,
                       const char* runName, const char* helpName, const QString& helpHint = QString());

    Sheets& model_;
    QTabWidget* pages_;
    QSpinBox* pairsStart_ = nullptr;    // SpinEdit1
    QSpinBox* columnsStart_ = nullptr;  // SpinEdit36
    QSpinBox* namesStart_ = nullptr;    // SpinEdit60
    QLineEdit* nameLabel_;
    QLineEdit* valueLabel_;
    QLineEdit* separator_;
    QPushButton* pairsButton_ = nullptr;
    QPushButton* columnsButton_ = nullptr;
    QPushButton* namesButton_ = nullptr;
    QPushButton* stopButton_;
    QProgressBar* gauge_;
    bool t_Stop22 = false;
    bool running_ = false;
};

}  // namespace korvel
