#pragma once

#include <QObject>

class QAction;
class QDockWidget;
class QLabel;
class QPushButton;
class QWidget;

namespace korvel {

class MainWindow;
class SheetView;

// Row marks: the marking panel "Panel5" at the bottom of the main window, the grid menu item "N59"
// that opens and closes it, and the tool button "ToolButton53" that runs N59.
class RowMarkCommands : public QObject {
    Q_OBJECT
public:
    RowMarkCommands(MainWindow* window, QObject* parent);

    QWidget* panel() const { return panel_; }
    bool isPanelOpen() const;
    QAction* menuItem() const { return n59_; }

    // N59: closes the panel when open, else opens it.
    void N59Click();
    void openPanel();
    // Drops every sheet's marks and hides the panel.
    void closePanel();
    // Ctrl+Click on a data cell of row `row`: opens the panel when closed, then flips the row's mark.
    void toggleRowMark(int row);
    // Shows the active sheet's count of marks.
    void ReCountSelectedRows();

private:
    void markSelection(bool mark);
    void reset();
    void stepTo(bool forward);
    void deleteMarked();
    void sheetsChanged();
    // The rows of sheet `index` changed in bulk: marks of rows a command replaced go, with a word, and
    // the count follows the rows (a deleted marked row, an undo that brings it back).
    void rowsChanged(int index);
    void watchRows(int index, SheetView* view);
    void repaintActiveGrid();

    MainWindow* window_;
    QDockWidget* dock_;
    QWidget* panel_;
    QLabel* counter_;
    QPushButton* deleteButton_;
    QAction* n59_;
    QAction* toolButton53_;
};

}  // namespace korvel
