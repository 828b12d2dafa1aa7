#pragma once

#include "tablefuncs/table_merge.h"
#include "workbook/csv_options.h"
#include "workbook/string_grid.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace korvel {

class GridModel;
class HeaderTransferWindow;
class ManualMatchingWindow;
class Sheets;
class TitleCompareSettingsWindow;

// "Добавить данные из другой таблицы" (Form41): holds the added table in its own grid (from a CSV
// file or from the active tab), the key columns, the column mapping lines and the header lists of
// both tables, and merges the added table into the active sheet. Owns the manual matching window
// (Form49) and the header transfer window (Form64).
class MergeTableWindow : public QWidget {
    Q_OBJECT
public:
    MergeTableWindow(Sheets& model, TitleCompareSettingsWindow* form47, QWidget* parent = nullptr);
    ~MergeTableWindow() override;

    // The load options of the added table: `ask` (Ctrl held on "Загрузить") shows their dialog first.
    void setLoadOptions(std::function<CsvOptions(bool ask)> options) { loadOptions_ = std::move(options); }
    // Repaints the main grid after a merge.
    void setRepaintGrid(std::function<void()> repaint) { repaintGrid_ = std::move(repaint); }

    StringGrid& addedTable() { return added_; }
    ManualMatchingWindow* manualMatching() const { return form49_; }
    HeaderTransferWindow* headerTransfer() const { return form64_; }
    TableMergeSettings settings() const;
    // t_F41LB1Colors, t_F41LB2Colors: 1 for a mapped column of the main, of the added table.
    const std::vector<int>& mainMarks() const { return t_F41LB1Colors; }
    const std::vector<int>& addedMarks() const { return t_F41LB2Colors; }

    // "Выполнить слияние"; std::nullopt when nothing ran.
    std::optional<TableMergeResult> merge();
    // "Загрузить": the added table from `file` (chosen when empty); `ask` shows the options dialog.
    void loadAddedTable(const QString& file = {}, bool ask = false);
    // "Получить": the active sheet becomes the added table.
    void takeActiveSheet();
    // "Обновить данные": refills both header lists and their marks.
    void refreshHeaderLists();
    // Another sheet became the active one: the main table's header list, once filled, lists its
    // columns, as the merge and the mapping lines made from the list work on the active sheet.
    void followActiveSheet();
    // Space in a list: the mapping line of the selected columns.
    void addSelectedMapping();
    // The header transfer window filled from both tables and shown.
    void showHeaderTransfer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillMainList();
    void colourHeaderLists();
    void selectKeyColumn(bool main);
    void selectPlacedColumns();
    void setRunning(bool running);

    Sheets& model_;
    TitleCompareSettingsWindow* form47_;
    ManualMatchingWindow* form49_;
    HeaderTransferWindow* form64_;
    std::function<CsvOptions(bool)> loadOptions_;
    std::function<void()> repaintGrid_;

    StringGrid added_;
    GridModel* addedModel_;
    QTableView* addedView_;  // StringGrid1
    QSpinBox* addedKey_;     // SpinEdit1
    QSpinBox* mainKey_;      // SpinEdit2
    QSpinBox* addedHeader_;  // SpinEdit3
    QSpinBox* mainHeader_;   // SpinEdit4
    QPlainTextEdit* mapping_;
    QCheckBox* appendToCells_;
    QCheckBox* prepend_;
    QCheckBox* appendRows_;
    QCheckBox* highlight_;
    QLineEdit* separator_;
    QRadioButton* exact_;
    QRadioButton* titles_;
    QPushButton* runButton_;
    QWidget* settingsPanel_;
    QWidget* progressPanel_;
    QProgressBar* addedGauge_;
    QProgressBar* mainGauge_;
    QListWidget* mainList_;   // ListBox1
    QListWidget* addedList_;  // ListBox2
    std::vector<int> t_F41LB1Colors;
    std::vector<int> t_F41LB2Colors;
    int mainListSheet_ = -1;  // the sheet the main header list shows; -1 before the first fill
    bool placed_ = false;
    bool running_ = false;
};

}  // namespace korvel
