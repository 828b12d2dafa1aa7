#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class QTableView;

// The drawing of every sheet grid: the cells and the two headers (row 0 and column 0) get, over the
// view's own drawing, the active sheet's colour overlay and the layers of the highlight state.
namespace korvel {

struct HighlightState;

// The one cell delegate of all sheet grids. It paints from the process-wide sheet model (the active
// sheet's overlay) and the highlight state; it computes nothing.
class SheetCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SheetCellDelegate(HighlightState& state, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The style lays out all of a cell's text each time it draws the cell: the text is cut to what the
    // cell's rectangle can show, so that a cell of megabytes draws as fast as a short one.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The overlay fill of a cell, with its text; false when the cell has no fill to show.
    bool paintOverlay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintLayers(QPainter* painter, const QRect& rect, const QModelIndex& index) const;

    HighlightState& state_;
};

// A header of a sheet grid: the row of column numbers (grid row 0) or the column of row numbers (grid
// column 0), with the column highlight, the current row and column frames and the fill statistics.
class SheetHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    SheetHeaderView(Qt::Orientation orientation, HighlightState& state, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    HighlightState& state_;
};

// The process-wide delegate (created on first use, owned by the application).
SheetCellDelegate* sheetCellDelegate();
// Gives a freshly built grid view the sheet drawing: the shared delegate, the two headers and the
// corner cell with the product count of the fill statistics. Call before anything else uses the
// view's headers.
void installSheetDrawing(QTableView* view);

}  // namespace korvel
