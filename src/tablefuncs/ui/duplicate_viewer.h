#pragma once

#include "tablefuncs/duplicate_rows.h"

#include "workbook/list_rows.h"

#include <QWidget>

class QListWidget;

namespace korvel {

class DuplicateViewerOptionsWindow;
class Sheets;

// The viewer of the last highlighting run: its groups (ListBox1) and the rows of the chosen group
// (ListBox2, each with the text of an information column). Choosing a row selects it in the grid;
// Space writes a note quoting the chosen row into the other rows of its group.
class DuplicateViewer : public QWidget {
    Q_OBJECT
public:
    DuplicateViewer(Sheets& model, DuplicateViewerOptionsWindow& options, QWidget* parent = nullptr);

    // Shows the groups found in sheet `sheet`; the first group is chosen.
    void setGroups(const DuplicateGroups& groups, int sheet);
    // The sheet the groups were found in (-1 before the first run).
    int sheet() const { return taken_.sheet(); }

    // ListBox1Click, ListBox2Click, and Space on ListBox2.
    void ListBox1Click();
    void ListBox2Click();
    // Takes the place on its page that the page's size, its controls and the key-columns field leave it.
    void fitToPage();
    void writeNote();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepRoomOnPage();

    Sheets& model_;
    DuplicateViewerOptionsWindow& options_;
    QListWidget* groupList_;
    QListWidget* rowList_;
    QWidget* controls_ = nullptr;  // the page's controls, above the viewer
    DuplicateGroups DupsData;
    ListRows taken_;  // the sheet the groups were found in and its rows then
};

}  // namespace korvel
