/*
 * Creates the characteristics helper and the option tool at start-up and turns their signals into
 * work on the active sheet's grid. The handlers scroll it, bring a column or cell into view,
 * repaint it through FillCommands, or open the price recalculation window of TableToolCommands.
 * Each handler does nothing when no sheet view or needed controller is found. The constructor also
 * installs the SelectMostPreferedRow grid hook; the destructor clears it, so the hook does not
 * outlive this object.
 */
#include "mainwindow/ui/product_data_commands.h"

#include "workbook/grid_hooks.h"
#include "workbook/ui/window_manners.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/table_tool_commands.h"
#include "tablefuncs/ui/price_recalc_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/option_tool_window.h"
#include "web/ui/option_values_window.h"

#include <QPointer>

namespace korvel {

ProductDataCommands::ProductDataCommands(MainWindow& window)
    : QObject(&window),
      window_(window),
      form58_(new CharacteristicsHelperWindow(window.sheetModel(), &window)),
      form29_(new OptionToolWindow(window.sheetModel(), &window))
{
    setObjectName(QStringLiteral("ProductDataCommands"));
    // The values window of the option tool is centred over the grid cells each time it is shown.
    centreOverGridWhenShown(form29_->valuesWindow(), window);
    connect(form58_, &CharacteristicsHelperWindow::gridScrollRequested, this, &ProductDataCommands::scrollActiveGrid);
    connect(form58_, &CharacteristicsHelperWindow::characteristicWritten, this,
            &ProductDataCommands::showWrittenColumn);
    connect(form58_, &CharacteristicsHelperWindow::gridRepaintRequested, this, &ProductDataCommands::repaintGrid);
    connect(form29_, &OptionToolWindow::gridColumnShown, this, &ProductDataCommands::showGridColumn);
    connect(form29_, &OptionToolWindow::gridCellShown, this, &ProductDataCommands::showGridCell);
    connect(form29_, &OptionToolWindow::priceRecalcRequested, this, &ProductDataCommands::openPriceRecalc);

    // The QPointer turns null when the helper is deleted, and a hidden helper is skipped, so the
    // hook forwards only to a live, shown window.
    mainGridHooks().SelectMostPreferedRow = [form = QPointer<CharacteristicsHelperWindow>(form58_)](bool b) {
        if (form && form->isVisible())
            form->SelectMostPreferedRow(b);
    };
}

ProductDataCommands::~ProductDataCommands()
{
    mainGridHooks().SelectMostPreferedRow = nullptr;
}

void ProductDataCommands::scrollActiveGrid(int topRow, int leftCol)
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    // A negative value leaves that direction as it is; 0 or above scrolls.
    if (topRow >= 0)
        setTopRow(view->gridView(), topRow);
    if (leftCol >= 0)
        setLeftCol(view->gridView(), leftCol);
}

void ProductDataCommands::showWrittenColumn(int column, int row)
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    QTableView* grid = view->gridView();
    // A column at or beyond the last one shown whole comes in from the right; one left of the view
    // becomes the left column.
    const int left = leftCol(grid);
    const int visible = visibleColCount(grid);
    // Example: with left column 5 and 10 columns visible, column 14 or beyond sets the left column
    // to column − 8, so 14 gives 6 and shows as the second-to-last column. Column 3 becomes the
    // left column; column 0 is not moved to.
    if (column >= left + visible - 1)
        setLeftCol(grid, column - visible + 2);
    else if (column < left && column > 0)
        setLeftCol(grid, column);
    setTopRow(grid, row);
    repaintGrid();
}

void ProductDataCommands::showGridColumn(int column)
{
    if (SheetView* view = window_.activeSheetView()) {
        // The grid goes back to row 1 before the column is brought into view.
        setTopRow(view->gridView(), 1);
        scrollColIntoView(view->gridView(), column);
    }
}

void ProductDataCommands::showGridCell(int column, int row)
{
    if (SheetView* view = window_.activeSheetView()) {
        scrollRowIntoView(view->gridView(), row);
        scrollColIntoView(view->gridView(), column);
    }
}

void ProductDataCommands::repaintGrid()
{
    // The fill controller is looked up among the main window's children at each call; if none is
    // found, nothing is repainted.
    if (auto* fill = window_.findChild<FillCommands*>())
        fill->RePaintCurrentSG();
}

void ProductDataCommands::openPriceRecalc(int column, int firstRow)
{
    auto* tools = window_.findChild<TableToolCommands*>();
    if (!tools)
        return;
    PriceRecalcWindow* form23 = tools->priceRecalc();
    // The column and first row are set before the window is shown, so it opens with them.
    form23->setPriceColumn(column);
    form23->setFirstRow(firstRow);
    showOnScreen(form23);
}

}  // namespace korvel
