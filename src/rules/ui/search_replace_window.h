#pragma once

#include "rules/rule_set_run.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace korvel {

class Sheets;

// The search-replace window "Form12": five rule sets on the tabs of "PageControl5", each with its
// range list, start, columns-or-rows choice, case box and rule memo. "Выполнить" runs the set of the
// active tab over the active sheet. Sets are numbered 1..5.
class SearchReplaceWindow : public QWidget {
    Q_OBJECT
public:
    explicit SearchReplaceWindow(Sheets& model, QWidget* parent = nullptr);

    // The set's controls read into settings.
    RuleSetSettings setSettings(int set) const;
    // The number of the set on the active tab, and selecting a set's tab.
    int activeSet() const;
    void selectSet(int set);
    QPlainTextEdit* ruleMemo(int set) const;
    // The editor's write-back: the memo's text, its caret at the end, the focus when the window is shown.
    void writeRules(int set, const QString& text);

    // "Выполнить": runs the active set; returns the changed-cell count (0, and nothing run, while a
    // run of the window goes on or when the run is refused).
    int runActiveSet();
    // True while a run of the window goes on (it lets events through).
    bool running() const { return running_; }
    // "Остановить".
    void stop() { t_Stop12 = true; }
    // The last run was asked to stop.
    bool stopRequested() const { return t_Stop12; }
    // The last run was refused and touched no cell: another run held the sheet.
    bool lastRunRefused() const { return refused_; }

signals:
    // An editor image was clicked: open the rule-list editor on the set.
    void editorRequested(int set);

private:
    struct SetControls {
        QLineEdit* range = nullptr;
        QSpinBox* start = nullptr;
        QRadioButton* columns = nullptr;
        QRadioButton* rows = nullptr;
        QPlainTextEdit* memo = nullptr;
        QCheckBox* caseBox = nullptr;
    };

    QWidget* buildSet(int set);
    QMenu* buildFlagMenu();
    void addFlagToSet1(const QString& flag);
    void bindSettings();

    Sheets& model_;
    QTabWidget* pages_;
    std::array<SetControls, 5> sets_;
    QPushButton* runButton_;
    QPushButton* stopButton_;
    QProgressBar* gauge_;
    QStatusBar* status_;
    bool t_Stop12 = false;
    bool running_ = false;
    bool refused_ = false;
};

}  // namespace korvel
