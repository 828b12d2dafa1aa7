#pragma once

#include "mainwindow/table_search.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolBar;

namespace korvel {

class MainWindow;
class MultiSearchWindow;

// The search panel "Panel2": one text in one column or in the whole table of the active sheet, found
// from the start and stepped forwards and backwards with one wrap-around; with the tool button
// "ToolButton17" (right button: the multi-search window "Form67") and the keys Ctrl+F and Ctrl+D.
class SearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchPanel(MainWindow& window);

    TableSearchSettings settings() const;
    const TableSearchHit& lastHit() const { return hit_; }
    MultiSearchWindow* multiSearchWindow() const { return multiSearch_; }
    bool isPanelShown() const;

    void Button1Click();  // find
    void Button2Click();  // next
    void Button4Click();  // previous
    void Button3Click();  // hide the panel
    void Button17Click(); // the multi-search window
    void CtrlFExecute();
    void CtrlDExecute();
    void ToolButton17Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Hides the panel; the keyboard it had goes to the grid.
    void hidePanel();
    // Runs one search on the active sheet and shows its outcome.
    void search(TableSearchResult (*run)(StringGrid&, CellEditor*, const TableSearchSettings&, TableSearchHit&));
    // Ctrl+Right / Ctrl+Left in the search text: the search column one step right or left.
    void stepColumn(int step);
    // What a key of the search text does (Enter, Esc, Ctrl+arrows).
    void searchKey(int key);

    MainWindow& window_;
    QToolBar* bar_;
    TableSearchHit hit_;
    QSpinBox* column_;
    QSpinBox* startRow_;
    QRadioButton* partial_;
    QRadioButton* full_;
    QLineEdit* text_;
    QLabel* notFound_;
    MultiSearchWindow* multiSearch_;
};

}  // namespace korvel
