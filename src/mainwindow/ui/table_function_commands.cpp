/*
 * Builds the table-functions window over the sheet model and wires it to the main window. Menu
 * items and a tool button open its pages, a repaint callback reaches the fill commands, and sheet
 * changes are forwarded to it. Two grid hooks let the grid hand it a column or open one of its
 * pages. The hooks capture this, so the destructor clears them, and the grid cannot call into the
 * object after it is gone.
 */
#include "mainwindow/ui/table_function_commands.h"

#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "tablefuncs/ui/duplicate_key_rules_window.h"
#include "tablefuncs/ui/duplicate_viewer_options_window.h"
#include "tablefuncs/ui/table_function_pages.h"
#include "tablefuncs/ui/table_functions_window.h"

namespace korvel {

TableFunctionCommands::TableFunctionCommands(MainWindow& window, TitleCompareSettingsWindow* titleCompare)
    : QObject(&window), form11_(new TableFunctionsWindow(window.sheetModel(), titleCompare, &window))
{
    setObjectName(QStringLiteral("TableFunctionCommands"));
    centreOverGridWhenShown(form11_->duplicateViewerOptions(), window);
    centreOverGridWhenShown(form11_->duplicateKeyRules(), window);
    CommandRegistry& commands = window.commands();
    // Pages are numbered 1 to kTableFunctionCount, and each menu item named in a page's entry
    // opens that page. Page 0 is the one the tool button opens.
    for (int function = 1; function <= kTableFunctionCount; ++function) {
        commands.bind(QLatin1String(tableFunctionPage(function).menuItem),
                      [this, function] { form11_->showPage(function); });
    }
    commands.bind(QStringLiteral("ToolButton6"), [this] { form11_->showPage(0); });
    form11_->setFunctionMenu(commands.menu(QStringLiteral("PopupMenu1")));
    // The fill commands are looked up on each call, so the repaint does nothing when the main
    // window has no FillCommands child at that moment.
    form11_->setRepaintGrid([&window] {
        if (auto* fill = window.findChild<FillCommands*>())
            fill->RePaintCurrentSG();
    });
    connect(&window, &MainWindow::sheetsChanged, form11_, &TableFunctionsWindow::sheetsChanged);

    MainGridHooks& hooks = mainGridHooks();
    // The grid offers a double-clicked column, and the window's answer tells the grid whether it
    // took the column.
    hooks.tableFunctionsTakesColumn = [this](int col) { return form11_->takeColumn(col); };
    hooks.showTableFunctionsPage = [this](int function) { form11_->showPage(function); };
}

TableFunctionCommands::~TableFunctionCommands()
{
    MainGridHooks& hooks = mainGridHooks();
    hooks.tableFunctionsTakesColumn = nullptr;
    hooks.showTableFunctionsPage = nullptr;
}

}  // namespace korvel
