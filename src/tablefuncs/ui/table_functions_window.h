#pragma once

#include "tablefuncs/duplicate_rows.h"
#include "workbook/list_rows.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvel {

class DuplicateKeyRulesWindow;
class DuplicateViewer;
class DuplicateViewerOptionsWindow;
class Sheets;
class StringGrid;
class TableRun;
class TitleCompareSettingsWindow;

// "Дополнительные функции обработки таблицы": one page per table function, the column and row range,
// run and stop. The window reads its controls into settings and runs the page's core function on the
// active sheet inside the run frame.
class TableFunctionsWindow : public QWidget {
    Q_OBJECT
public:
    // `titleCompare` holds the settings of the title comparison (also shown by the duplicate page).
    TableFunctionsWindow(Sheets& model, TitleCompareSettingsWindow* titleCompare, QWidget* parent = nullptr);

    // Shows the window on page `function` (1..21); 0 keeps the page it had.
    void showPage(int function);
    // The main grid's double click: the column goes into SpinEdit1 while the window is shown.
    bool takeColumn(int col);
    // The menu Button3 pops up (the main window's table-function menu).
    void setFunctionMenu(QMenu* menu) { functionMenu_ = menu; }
    // Called when the duplicate highlighting of the main grid changes, so the grid repaints.
    void setRepaintGrid(std::function<void()> repaint) { repaintGrid_ = std::move(repaint); }

    // The active sheet or the open tabs changed: the duplicate highlighting belongs to the sheet it was
    // found in and ends when another sheet is shown.
    void sheetsChanged();

    // The function of the active page (1..21).
    int activeFunction() const;

    // Button1Click: runs the active page's function; Button2Click: asks the run to stop.
    void Button1Click();
    void Button2Click();
    // Label51Click: the duplicate log to the clipboard.
    void Label51Click();

    DuplicateViewerOptionsWindow* duplicateViewerOptions() const { return form44_; }
    DuplicateKeyRulesWindow* duplicateKeyRules() const { return form51_; }
    DuplicateViewer* duplicateViewer() const { return viewer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader();
    void bindSettings();
    void connectPages();
    // Runs `function` (its settings read now) on `SG`; true when the sheet is to be marked changed.
    bool runFunction(int function, StringGrid& SG, TableRun& run);
    void runDuplicates(StringGrid& SG, TableRun& run);
    // Highlights and lists the groups found in `SG`, the grid of the run.
    void showDuplicateGroups(const DuplicateGroups& groups, const StringGrid& SG);
    void CheckTabSheet7ControlsEnability();
    void resetHighlight();
    void insertIntoTemplate(const QString& text);

    template <typename T>
    T* control(const char* name) const;
    int spinValue(const char* name) const;
    QString text(const char* name) const;
    bool checked(const char* name) const;

    Sheets& model_;
    TitleCompareSettingsWindow* form47_;
    DuplicateViewerOptionsWindow* form44_;
    DuplicateKeyRulesWindow* form51_;
    QTabWidget* pages_;
    QSpinBox* column_;
    QPushButton* runButton_;
    QPushButton* stopButton_;
    QProgressBar* gauge_;
    DuplicateViewer* viewer_;
    QMenu* functionMenu_ = nullptr;
    std::function<void()> repaintGrid_;
    bool running_ = false;
    // The main grid shows this window's duplicate highlighting.
    bool highlighting_ = false;
    // The sheet and rows of the invalid descriptions listed (ListBox3).
    ListRows invalidRowsTaken_;
    bool t_Stop11 = false;
    // The duplicate log of the last title-comparison removal.
    QString t_DelDupASCLogData;
};

}  // namespace korvel
