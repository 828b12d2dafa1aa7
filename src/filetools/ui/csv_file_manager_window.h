#pragma once

#include "filetools/csv_file_listing.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace korvel {

// "CSV File Manager" (Form50): two panes of places and the CSV files in the selected place, sorted by
// a header click. From a pane the user opens files into sheets, marks files (the program-wide marked
// files list) and saves the active sheet into the pane's folder. It fills the save-name boxes from
// the active sheet's file name when the other windows call MakePasteF50FN.
class CsvFileManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit CsvFileManagerWindow(QWidget* parent = nullptr);
    ~CsvFileManagerWindow() override;

    void showWindow();

    // One pane's controls and state; pane 0 is the left one.
    struct Pane {
        QListWidget* places = nullptr;   // ListBox3 / ListBox4
        QTreeWidget* files = nullptr;    // ListBox1 / ListBox2
        QLineEdit* search = nullptr;     // Edit1 / Edit2
        QLineEdit* saveName = nullptr;   // Edit3 / Edit4
        QPushButton* save = nullptr;     // Button17 / Button18
        QFrame* stripe = nullptr;        // Panel11 / Panel12
        QString currentDir;              // t_LB3CurrentDir / t_LB4CurrentDir
        QList<CsvFileRecord> records;    // parallel to the file items
        int sortType = 1;                // t_LB1SortType / t_LB2SortType
    };
    const Pane& pane(int index) const { return panes_[index]; }

    // LoadCSVSFromDirectoryToLB / LoadCSVSFromDirectoryToLB2.
    void listPlace(int pane, const QString& DirPath);
    // "Обновить": the selected place listed again (while the window is shown), then the save-name check.
    void refreshPane(int pane);
    // The active sheet's file name (without folder; "Unnamed.csv" when none) into both save boxes.
    void MakePasteF50FN();
    // The stripe beside a pane's save name: red when a save would replace a listed file.
    void CheckSaveWarningImage(int ObjectIndex);

    void addPlace(int pane);
    void removePlace(int pane);
    void openPlaceFolder(int pane);
    void sortBySection(int pane, int section);
    // "Загрузить файл(ы)": the selected files in list order; `focusedOnly` for a double click.
    void openFiles(int pane, bool focusedOnly);
    // "Маркировка".
    void toggleMarks(int pane);
    // "Сброс маркировки".
    void resetMarks();
    void search(int pane);
    // "Сохранить": the active sheet into the pane's folder under the typed name.
    void saveIntoPane(int pane);
    // "Сохранить как".
    void saveAs(int pane);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPane(int index);
    void bindSettings();
    void fillFileItems(int pane);
    void styleItem(int pane, int row);
    void copySelectedNames(int pane);
    void setStatus(const QString& text);

    Pane panes_[2];
    QLabel* status_ = nullptr;
    bool t_F50_AnOperationIsGoing = false;
    bool t_CanCheckColorPanels = false;
};

}  // namespace korvel
