#pragma once

#include "mainwindow/sort_rows.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace korvel {

class MainWindow;
class TitleCompareSettingsWindow;

// The sort panel "Panel7": a floating panel over the grid that sorts or filters the active sheet's rows
// by one key column in eleven modes and re-runs on the range the last run produced. It also brings the
// tool button "ToolButton30", the Esc key that hides the panel, and the settings menu item "N109" that
// shows the title comparison settings "Form47", which the "ASC" mode's comparison belongs to.
class SortPanel : public QFrame {
    Q_OBJECT
public:
    explicit SortPanel(MainWindow& window);

    SortSettings settings() const;
    const SortRange& range() const { return range_; }
    TitleCompareSettingsWindow* titleCompareSettings() const { return form47_; }

    // Shows the panel at the active grid's current cell, or hides it when shown.
    void ToolButton30Click();
    // The panel's corner at the top-right of cell (X, Y) of `view`; key column X, first row Y (2 for 1).
    void SETPanel7Pos(QTableView* view, int X, int Y);
    // Ctrl+Shift+click on cell (X, Y) of `view`: the panel placed there and shown.
    void showAtCell(QTableView* view, int X, int Y);
    // "Выполнить сортировку" (false) and "Выполнить сортировку только для диапазона" (true).
    void runSort(bool UsePrevDiapason);

private:
    void buildControls();

    MainWindow& window_;
    SortRange range_;
    QSpinBox* column_;
    QSpinBox* firstRow_;
    QRadioButton* modes_[11];
    QLineEdit* value_;
    QPushButton* run_;
    QPushButton* runOnRange_;
    QLabel* rangeLabel_;
    TitleCompareSettingsWindow* form47_;
};

}  // namespace korvel
