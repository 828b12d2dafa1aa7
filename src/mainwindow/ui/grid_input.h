#pragma once

#include <QObject>

class QHeaderView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace korvel {

class GridCommands;
class SheetView;

// Mouse and keyboard on every sheet's grid and cell editor: the cell selection (growth at the last
// row and column, previews), typing into the current cell, the grid's command keys and scrolls, right
// and Ctrl presses (row marks), double clicks (smart copy and the windows that take a column), the
// wheel, moved rows and columns, and the editor's own keys (Ctrl+Enter, the one-line choice on
// Shift/Ctrl/Alt+F6). Commands always act on the active sheet.
class GridInput : public QObject {
    Q_OBJECT
public:
    explicit GridInput(GridCommands& commands);

    // Called for every new sheet.
    void attach(SheetView* view);

protected:
    // Every key and click on a grid or editor runs through runUserCommand: memory that runs out in a
    // command is told and the event is taken; the program goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterEvent(QObject* watched, QEvent* event);
    bool gridKey(SheetView* view, QKeyEvent* event);
    bool editorKey(SheetView* view, QKeyEvent* event);
    bool cellPress(SheetView* view, QMouseEvent* event);
    // Ctrl+Shift+click: the sort panel placed at the current cell, or the sort button clicked.
    void sortClick();
    bool headerPress(SheetView* view, QHeaderView* header, QMouseEvent* event);
    void attachFrozenRows(SheetView* view);
    bool wheel(SheetView* view, QWheelEvent* event);
    void doubleClick(SheetView* view);
    void cellSelected(SheetView* view, int col, int row);
    void currentCellShown(SheetView* view, int col, int row);
    void typeText(SheetView* view, const QString& text);
    void sectionMoved(SheetView* view, Qt::Orientation orientation, int from, int to);
    // Scrolls by `step` columns or rows; toEdge: to the first (step < 0) or last position, where the
    // table's end shows whole. A step on from there stops, except with pastEnd: the columns then go on
    // into the empty space past the last one (Ctrl+Right), up to the last column at the left edge.
    void scroll(SheetView* view, Qt::Orientation orientation, int step, bool toEdge = false, bool pastEnd = false);

    GridCommands& commands_;
    // A Ctrl+Shift press on a cell waits for the view to make that cell current.
    bool sortOnPress_ = false;
};

}  // namespace korvel
