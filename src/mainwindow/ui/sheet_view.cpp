#include "mainwindow/ui/sheet_view.h"

#include "mainwindow/ui/cell_editor_widget.h"
#include "workbook/ui/grid_model.h"
#include "mainwindow/ui/sheet_drawing.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace korvel {

SheetView::SheetView(StringGrid& grid, QWidget* parent)
    : QWidget(parent),
      grid_(grid),
      editor_(new CellEditorWidget),
      view_(new SheetGridView),
      splitter_(new QSplitter(Qt::Vertical)),
      model_(new GridModel(grid, this))
{
    editor_->setObjectName(QStringLiteral("SynEdit"));
    editor_->setMaximumWidth(1920);
    editor_->setEnabled(false);
    view_->setObjectName(QStringLiteral("StringGrid"));
    view_->setModel(model_);
    installSheetDrawing(view_);
    view_->setWordWrap(false);
    // Uniform row heights keep a million rows scrolling smoothly.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->verticalHeader()->setMinimumWidth(42);
    view_->horizontalHeader()->setDefaultSectionSize(150);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);

    // Grid rows 1 .. fixedRows - 1 stay in view below the column numbers.
    view_->setFrozenRowCount(grid_.fixedRows() - 1);

    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(editor_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({37 + 20, 600});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this] { takeSelectionFromView(); }));
    // The view moves its current cell first and widens the selection after (Shift moves, drags): the
    // grid takes that final rectangle too, so that commands work on what is shown selected.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { takeRangeFromView(true); }));
    connect(model_, &GridModel::selectionSet, this, guarded([this] { showGridSelection(); }));
    connect(model_, &GridModel::fixedRowsChanged, this, [this] { view_->setFrozenRowCount(grid_.fixedRows() - 1); });
    // Every way a sheet is filled (loads, imports, pastes, undo, the tools) ends a bulk change: the
    // editor then shows what the current cell now holds, so that typing in it edits that text.
    connect(model_, &GridModel::changedInBulk, this, guarded([this] { followeditcelltext(editor_, grid_); }));
    connect(editor_, &CellEditorWidget::userEdited, this,
            guarded([this](const QString& t) { writeEditedCell(t); }));
    // Qt would pass the keyboard on along the focus chain, to no control the user sees: the grid takes it.
    connect(editor_, &CellEditorWidget::keyboardReleased, this, [this] { view_->setFocus(); });
}

void SheetView::takeSelectionFromView()
{
    if (syncing_)
        return;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    const int col = GridModel::gridCol(current), row = GridModel::gridRow(current);
    syncing_ = true;
    grid_.setCurrentCell(col, row);
    syncing_ = false;
    takeRangeFromView(false);
    loadeditcelltext(editor_, grid_);
    emit cellSelected(col, row);
}

void SheetView::takeRangeFromView(bool settled)
{
    if (syncing_)
        return;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    const QItemSelection selection = view_->selectionModel()->selection();
    if (!current.isValid() || selection.isEmpty())
        return;
    const int col = GridModel::gridCol(current), row = GridModel::gridRow(current);
    const QItemSelectionRange& range = selection.first();
    const int left = range.left() + 1, right = range.right() + 1;
    const int top = range.top() + 1, bottom = range.bottom() + 1;
    if (selection.size() > 1 || col < left || col > right || row < top || row > bottom) {
        // While the view moves its current cell, the old selection may not hold it yet: the grid keeps
        // the one cell until the new selection comes. A settled selection that no rectangle of the grid
        // (one block holding the current cell) matches is replaced by the grid's.
        if (settled)
            showGridSelection();
        return;
    }
    syncing_ = true;
    grid_.setSelection({col == left ? right : left, row == top ? bottom : top, col, row});
    syncing_ = false;
}

void SheetView::showGridSelection()
{
    if (syncing_)
        return;
    syncing_ = true;
    const GridRect rect = grid_.selection();
    QItemSelectionModel* sm = view_->selectionModel();
    if (rect.isEmpty() || rect.Right < 1 || rect.Bottom < 1) {
        sm->clearSelection();
    } else {
        const QModelIndex anchor = model_->index(std::max(grid_.anchorRow(), 1) - 1, std::max(grid_.anchorCol(), 1) - 1);
        const QModelIndex current = model_->index(std::max(grid_.row(), 1) - 1, std::max(grid_.col(), 1) - 1);
        // Shift moves and Shift+clicks then stretch the rectangle from the grid's anchor.
        view_->setSelectionStart(anchor);
        sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        sm->select(QItemSelection(anchor, current), QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = false;
    if (!rect.isEmpty() && grid_.col() >= 1 && grid_.row() >= 1)
        emit currentCellShown(grid_.col(), grid_.row());
}

void SheetView::showGridCurrentCell()
{
    // Only here does the view drop a current cell that the grid no longer has: an undo clears the
    // selection for a moment and sets it again, and a current cell set again scrolls the view to it.
    // Told it has none, the view no longer makes its first cell current when it takes the focus.
    if (grid_.col() >= 1 && grid_.row() >= 1) {
        showGridSelection();
    } else if (view_->currentIndex().isValid()) {
        syncing_ = true;
        view_->moveCurrentTo(QModelIndex());
        syncing_ = false;
    }
    repaintCurrentCellMarks();
}

void SheetView::repaintCurrentCellMarks()
{
    view_->viewport()->update();
    view_->horizontalHeader()->viewport()->update();
    view_->verticalHeader()->viewport()->update();
    for (QWidget* child : view_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->update();  // the frozen rows
}

void SheetView::writeEditedCell(const QString& text)
{
    const int col = grid_.col(), row = grid_.row();
    if (col < 1 || row < 1)
        return;
    Sheets& model = sheets();
    // A sheet held by a run keeps its cell, and the editor shows it again.
    if (!model.changeSheet(model.indexOfGrid(&grid_), [&](StringGrid& SG) { SG.setCell(col, row, text); }))
        loadeditcelltext(editor_, grid_);
}

}  // namespace korvel
