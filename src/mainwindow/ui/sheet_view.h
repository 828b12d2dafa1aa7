#pragma once

#include "mainwindow/ui/sheet_grid_view.h"

#include <QWidget>

class QSplitter;

namespace korvel {

class CellEditorWidget;
class GridModel;
class StringGrid;

// One sheet's widgets: the cell editor above the grid view, with a splitter between them. The view
// and the editor follow the grid's current cell; the user's typing in the editor writes that cell.
class SheetView : public QWidget {
    Q_OBJECT
public:
    explicit SheetView(StringGrid& grid, QWidget* parent = nullptr);

    StringGrid& grid() { return grid_; }
    QTableView* gridView() const { return view_; }
    CellEditorWidget* cellEditor() const { return editor_; }
    QSplitter* splitter() const { return splitter_; }
    GridModel* model() const { return model_; }

    // The view takes the grid's current cell, or drops its own when the grid has none (after a load),
    // and repaints the current-cell marks.
    void showGridCurrentCell();
    // Repaints the cells, the frozen rows and the row and column numbers, which show the marks.
    void repaintCurrentCellMarks();

signals:
    // The user moved the current cell with the mouse or the keyboard.
    void cellSelected(int col, int row);
    // The program moved the current cell (a find, a jump to a row) and the view now shows it.
    void currentCellShown(int col, int row);

private:
    void takeSelectionFromView();
    // settled: the view has finished changing its selection (not just moved its current cell).
    void takeRangeFromView(bool settled);
    void showGridSelection();
    void writeEditedCell(const QString& text);

    StringGrid& grid_;
    CellEditorWidget* editor_;
    SheetGridView* view_;
    QSplitter* splitter_;
    GridModel* model_;
    bool syncing_ = false;
};

}  // namespace korvel
