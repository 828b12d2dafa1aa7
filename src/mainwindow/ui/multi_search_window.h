#pragma once

#include "mainwindow/table_multi_search.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace korvel {

class MainWindow;

// "Мульти поиск": a list of terms searched in one column of the active sheet, the terms found with
// their number of rows, the rows of the selected term, and the deletion of every row holding a found
// term (with an undo copy).
class MultiSearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit MultiSearchWindow(MainWindow& window);

    void showWindow();
    MultiSearchSettings settings() const;
    const MultiSearchResults& results() const { return results_; }

    void Button1Click();   // search
    void ListBox1Click();  // the rows of the selected term
    void ListBox2Click();  // show the selected row
    void N1Click();        // delete every row with a found term

private:
    void clearLists();

    MainWindow& window_;
    MultiSearchResults results_;
    QSpinBox* column_;
    QSpinBox* headerRows_;
    QRadioButton* full_;
    QRadioButton* partial_;
    QPlainTextEdit* terms_;
    QListWidget* found_;
    QLabel* foundLabel_;
    QListWidget* rows_;
    QLabel* rowsLabel_;
    QMenu* menu_;
};

}  // namespace korvel
