/*
 * Wires the main window's fill tools: a fill palette window, a fill map window, and commands for
 * column fill statistics, jumping to the next empty cell, narrowing or widening selected columns,
 * and highlighting smaller values. Most actions change highlight or grid state and then call
 * RePaintCurrentSG, which only schedules repaints of the active sheet's table. The map remembers
 * in mapSheet_ which sheet it was built from, so a press on it returns to that sheet before
 * scrolling. Changing tabs repaints only when ResetSGHighLight reports a change.
 */
#include "mainwindow/ui/fill_commands.h"

#include "mainwindow/fill_tools.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "workbook/highlight_state.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/fill_map_window.h"
#include "mainwindow/ui/fill_palette_window.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
#include "workbook/sheets.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>


namespace korvel {

namespace {

// The width of an expanded column, as a new sheet's columns have.
constexpr int kExpandedColumnWidth = 150;
// ToolButton64 uses this width to narrow the selected columns, and ToolButton65 sets them back to
// kExpandedColumnWidth.
constexpr int kCollapsedColumnWidth = 3;

}  // namespace

FillCommands::FillCommands(MainWindow& window)
    : QObject(&window), window_(window), palette_(new FillPaletteWindow(&window)), map_(new FillMapWindow(&window))
{
    setObjectName(QStringLiteral("FillCommands"));
    centreOverGridWhenShown(palette_, window);
    centreOverGridWhenShown(map_, window);
    connect(palette_, &FillPaletteWindow::fillChanged, this, &FillCommands::RePaintCurrentSG);
    connect(map_, &FillMapWindow::mapRequested, this, guarded([this] {
        Sheets& model = window_.sheetModel();
        const StringGrid* SG = model.GETActiveStringGrid();
        // mapSheet_ changes only when Button1Click reports success. If no map is built, later
        // jumps still point at the sheet mapped before.
        if (map_->Button1Click(SG))
            mapSheet_ = ListRows(model.GETActiveDataIndex(), *SG);
    }));
    // A press on the map scrolls the sheet it was taken from, its tab made active.
    connect(map_, &FillMapWindow::jumpRequested, this, guarded([this](int row, int col) {
        // When goToSheet returns false, the press does nothing. Otherwise the view fetched next
        // belongs to the sheet just made active, so the scroll lands on the mapped sheet.
        if (!mapSheet_.goToSheet(window_.sheetModel()))
            return;
        if (SheetView* view = window_.activeSheetView()) {
            setTopRow(view->gridView(), row);
            setLeftCol(view->gridView(), col);
        }
    }));

    CommandRegistry& commands = window_.commands();
    commands.bind(QStringLiteral("ToolButton68"), [this] { ToolButton68Click(); });
    commands.bindRightButton(QStringLiteral("ToolButton68"), [this] { hideStatistics(); }, true);
    commands.bind(QStringLiteral("ToolButton70"), [this] { palette_->showWindow(); });
    commands.bindRightButton(QStringLiteral("ToolButton70"), [this] {
        ColorizeSGSelection(0);
        RePaintCurrentSG();
    });
    commands.bind(QStringLiteral("ToolButton72"), [this] { map_->showWindow(); });
    commands.bind(QStringLiteral("ToolButton69"), [this] { ToolButton69Click(); });
    commands.bind(QStringLiteral("ToolButton64"), [this] { ToolButton64Click(); });
    commands.bind(QStringLiteral("ToolButton65"), [this] { ToolButton65Click(); });
    commands.bind(QStringLiteral("N118"), [this] { N118Click(); });

    // Each sheet view created from now on gets its cellSelected connection here.
    connect(&window_, &MainWindow::sheetViewCreated, this, [this](int, SheetView* view) { sheetViewCreated(view); });
    connect(window_.pageControl(), &QTabWidget::currentChanged, this, [this] {
        if (ResetSGHighLight(highlightState()))
            RePaintCurrentSG();
    });
}

void FillCommands::sheetViewCreated(SheetView* view)
{
    // The user's moves (which set t_ActiveRow and t_ActiveColumn) move the current-cell markers.
    connect(view, &SheetView::cellSelected, this, [this](int, int) { RePaintCurrentSG(); });
}

void FillCommands::RePaintCurrentSG()
{
    // With no active sheet view, there is nothing to repaint.
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    QTableView* table = view->gridView();
    table->viewport()->update();
    // The header viewports are widgets separate from the table viewport, so each needs its own
    // update. Direct child widgets of the table are also refreshed. update() only queues a paint.
    table->horizontalHeader()->viewport()->update();
    table->verticalHeader()->viewport()->update();
    for (QWidget* child : table->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->update();
}

void FillCommands::ToolButton68Click()
{
    const StringGrid* SG = window_.sheetModel().GETActiveStringGrid();
    if (!SG)
        return;
    HighlightState& state = highlightState();
    // The statistics are computed from the grid as it is at the press; pressing again recomputes
    // them.
    state.t_SGHeaderCaptionsArray = ColumnFillStatistics(*SG);
    state.t_ShowSGHeaderCaptions = true;
    RePaintCurrentSG();
}

void FillCommands::hideStatistics()
{
    highlightState().t_ShowSGHeaderCaptions = false;
    RePaintCurrentSG();
}

void FillCommands::ToolButton69Click()
{
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const int col = SG->col();
    const std::optional<int> row = NextEmptyCellRow(*SG, col, SG->row());
    // If no empty cell is found below the current row, the selection, the markers and the scroll
    // position stay as they were.
    if (!row)
        return;
    scrollRowIntoView(view->gridView(), *row);
    SG->setSelection(GridRect{col, *row, col, *row});
    // The selection here is not a user move, so the active row and column are set by hand to keep
    // the current-cell markers on the new cell.
    mainGridState().t_ActiveRow = *row;
    mainGridState().t_ActiveColumn = col;
    RePaintCurrentSG();
    enableeditcelltext(model.editor(model.GETActiveDataIndex()), *SG);
}

void FillCommands::setColumnWidths(int width)
{
    const StringGrid* SG = window_.sheetModel().GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const GridRect rect = SG->selection();
    // An empty selection changes no widths.
    if (rect.isEmpty())
        return;
    // Grid columns count from 1, while view columns count from 0. Example: a selection with Left 0
    // and Right 3 on a grid with a colCount of 10 runs col from 1 to 3 and sets view columns 0 to
    // 2. A Right of 12 would stop at col 9.
    for (int col = std::max(rect.Left, 1); col <= rect.Right && col < SG->colCount(); ++col)
        view->gridView()->setColumnWidth(col - 1, width);
}

void FillCommands::ToolButton64Click()
{
    setColumnWidths(kCollapsedColumnWidth);
}

void FillCommands::ToolButton65Click()
{
    setColumnWidths(kExpandedColumnWidth);
}

void FillCommands::N118Click()
{
    Sheets& model = window_.sheetModel();
    const StringGrid* SG = model.GETActiveStringGrid();
    if (!SG)
        return;
    // Uses the grid's current column.
    HighlightSmallerValues(model, SG->col());
    RePaintCurrentSG();
}

}  // namespace korvel
