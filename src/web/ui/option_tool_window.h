#pragma once

#include "web/option_tool.h"
#include "workbook/list_rows.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QsciScintilla;

namespace korvel {

class OptionValuesWindow;
class Sheets;
class StringGrid;

// "Работа с опциями товаров" (Form29): the table's column headings beside the attribute names of the
// shop's admin panel, and the values of one column checked against the attribute's allowed values.
// The tool works on the sheet its columns were listed from (by sheet index); it owns the window of
// values that did not pass (Form6). Its settings window (Form4) belongs to the web preview, which
// shows it and reads its addresses.
class OptionToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit OptionToolWindow(Sheets& model, QWidget* parent = nullptr);

    OptionValuesWindow* valuesWindow() const { return form6_; }

    // The web preview's "Получить атрибуты" (append false) and "+ Добавить атрибуты" (append true):
    // shows the window, reads the attribute table of the admin page `html` into the attribute list
    // (emptied first unless appending), compares the names and, when not appending, lists the columns.
    void readAttributePage(const QString& html, bool append);
    // The attribute links, parallel to the attribute list.
    const QStringList& attributeLinks() const { return t_F29_LB1Data; }

    // Button1 "GET": lists the headings of the active sheet from SpinEdit1 on; that sheet becomes
    // the tool's sheet.
    void listColumns();
    // Button5: colours attribute names and headings.
    void compareNames();
    // Button6: checks the listed values against the options in the checked mode.
    void checkValidity();
    // Button3: lists the values of the chosen column; false when none is chosen or its sheet is gone.
    bool loadColumnValues();
    // Form6's commands on its chosen value.
    void addChosenValue();
    void deleteChosenValue();
    void replaceChosenValue();
    // Button8 "Заменить": runs the rule list over the chosen column.
    void runRules();

signals:
    // The web preview should load the admin page of an attribute: `link` after Form4's prefix.
    void attributePageRequested(const QString& link);
    // The main grid should show column `col` from its top row / cell (col, row).
    void gridColumnShown(int col);
    void gridCellShown(int col, int row);
    // "Пересчет чисел": the price recalculation window on column `column` from row `firstRow`.
    void priceRecalcRequested(int column, int firstRow);

private:
    QWidget* buildTop();
    QWidget* buildLists();
    QWidget* buildRules();
    void connectControls();
    QListWidget* makeList(const char* name);
    // The tool's sheet when it is the active one; otherwise a message and null.
    StringGrid* toolGrid();
    OptionCheckMode mode() const;
    void paintCodes(QListWidget* list, const QVector<int>& codes, bool attributeColours);
    void assignHeading();
    void deleteColumn();
    void pasteOptions();
    void showValueOptions();
    void followGrid(int item);
    void selectNextFailing(QListWidget* list, const QVector<int>& codes);
    int chosenColumn() const;
    void reloadAfterValueChange();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Sheets& model_;
    int sheet_ = -1;
    QStringList t_F29_LB1Data;
    QVector<int> t_F29_LB2Data;
    QVector<int> t_F29_LB1ColorData;
    QVector<int> t_F29_LB2ColorData;
    QVector<int> t_F29_LB3ColorData;
    QVector<int> t_F29_LB5ColorData;
    int t_F29LB5ParentItemIndex = 0;
    ListRows valuesRows_;  // the sheet the values list was read from and its rows then
    int t_SE1CachedValue = 11;

    QLabel* label7_;
    QLabel* label1_;
    QSpinBox* spinEdit1_;
    QListWidget* listBox1_;
    QListWidget* listBox2_;
    QListWidget* listBox3_;
    QListWidget* listBox5_;
    QRadioButton* modes_[4];
    QsciScintilla* synEdit1_;
    QPushButton* button8_;
    OptionValuesWindow* form6_;
};

}  // namespace korvel
