/*
 * Wires the navigation and table information windows to named commands of the main window's
 * command registry and keeps them current. The constructor creates both windows, binds eight menu
 * items to scroll targets, binds the two tool buttons, and connects sheetsChanged to
 * refreshShownWindows, which refreshes a window only while it is visible.
 */
#include "mainwindow/ui/navigation_commands.h"

#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navigation_window.h"
#include "workbook/ui/window_manners.h"
#include "mainwindow/ui/table_info_window.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace korvel {

NavigationCommands::NavigationCommands(MainWindow* window, QObject* parent)
    : QObject(parent),
      window_(window),
      navigation_(new NavigationWindow(window)),
      tableInfo_(new TableInfoWindow(window)),
      menu_(window->commands().menu(QStringLiteral("PopupMenu5")))
{
    CommandRegistry& commands = window->commands();
    struct Item {
        const char* name;
        int mode;
    };
    // Each item pairs a command name with its NavigateTable mode, so "N96" scrolls to target 7;
    // modes 5 and 6 have no item here. The lambda captures its mode by value.
    const Item items[] = {{"N92", 1}, {"N93", 2}, {"N94", 3}, {"N95", 4}, {"N96", 7}, {"N97", 8}, {"N98", 9}, {"N99", 10}};
    for (const Item& item : items)
        commands.bind(QLatin1String(item.name), [this, mode = item.mode] { navigation_->NavigateTable(mode); });

    commands.bind(QStringLiteral("ToolButton55"), [this] { bringForward(navigation_); });
    commands.bindRightButton(QStringLiteral("ToolButton55"), [this] { menu_->popup(QCursor::pos()); });
    commands.bind(QStringLiteral("ToolButton34"), [this] {
        // A shown, non-minimised window is closed; a hidden or minimised one is brought forward,
        // so the button toggles the window.
        if (tableInfo_->isVisible() && !tableInfo_->isMinimized())
            tableInfo_->close();
        else
            bringForward(tableInfo_);
    });

    connect(window, &MainWindow::sheetsChanged, this, &NavigationCommands::refreshShownWindows);
}

void NavigationCommands::refreshShownWindows()
{
    if (navigation_->isVisible())
        navigation_->UPDateTablesTabsData();
    if (tableInfo_->isVisible())
        tableInfo_->GETActiveTableInfo();
}

}  // namespace korvel
