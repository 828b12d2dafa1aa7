#pragma once

#include <QTableView>

#include <optional>

namespace korvel {

class FrozenRowsView;

// The grid view of a sheet. Its first frozenRowCount() model rows (grid rows 1 .. count) can be frozen:
// they then stay in view at the top, under the column numbers, on a FrozenRowsView while the other
// rows scroll beneath it. Positions on the frozen band mean the frozen rows, and a current cell below
// the band is never left hidden under it. Of the view's own keys only its navigation is kept.
class SheetGridView final : public QTableView {
    Q_OBJECT
public:
    explicit SheetGridView(QWidget* parent = nullptr);

    // Freezes model rows 0 .. count - 1; 0 removes the overlay.
    void setFrozenRowCount(int count);
    int frozenRowCount() const { return frozenRows_; }
    // The overlay; nullptr while no row is frozen.
    FrozenRowsView* frozenView() const { return frozen_; }
    // Frozen rows the model has, and the height of the band they cover at the top of the viewport.
    int shownFrozenRows() const;
    int frozenHeight() const { return rowsHeight(shownFrozenRows()); }

    // Makes `index` the cell that Shift moves and Shift+clicks stretch the selection from, as a
    // selection set by the program puts its anchor there; neither the selection nor the current cell changes.
    void setSelectionStart(const QModelIndex& index);
    // Makes `index` the current cell, the only one selected and the start of the next Shift move or
    // Shift+click, as a plain click does, whatever modifiers are held. An invalid index leaves no
    // current cell and nothing selected.
    void moveCurrentTo(const QModelIndex& index);

    // The horizontal bar's value that shows the last column whole at the right edge: the end of the
    // wheel's and Ctrl+Shift+Right's scrolling. The bar itself goes on past it (reachPastLastColumn).
    int columnsEdge() const { return columnsEdge_; }

    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view's own move of the current cell by a navigation key.
    void moveCurrentCell(QKeyEvent* event);
    // Height of the first `rows` rows.
    int rowsHeight(int rows) const;
    void placeFrozenView();

    int frozenRows_ = 0;
    int columnsEdge_ = 0;
    // The selection command the next setCurrentIndex() takes in place of the one the modifiers give.
    std::optional<QItemSelectionModel::SelectionFlags> command_;
    FrozenRowsView* frozen_ = nullptr;
};

}  // namespace korvel
