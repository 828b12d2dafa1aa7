/*
 * Wires the smart copy tool button to the copy itself and to its settings window. A left click
 * runs DOSmartCopy on the active sheet's grid with the template and row separator read from the
 * SmartCopyWindow, and a right press shows or closes that window. The window is created once here,
 * with the main window as its parent.
 */
#include "mainwindow/ui/smart_copy_commands.h"

#include "mainwindow/smart_copy.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "workbook/ui/window_manners.h"
#include "mainwindow/ui/smart_copy_window.h"
#include "workbook/host.h"

#include <QAction>
#include <QToolBar>

namespace korvel {

SmartCopyCommands::SmartCopyCommands(MainWindow* window, QObject* parent)
    : QObject(parent), window_(window), window45_(new SmartCopyWindow(window))
{
    // Clear of its own tool button, which shows and closes it.
    centreOverGridWhenShown(window45_, *window);
    button_ = window->commands().bind(QStringLiteral("ToolButton58"), [this] { ToolButton58Click(); });
    window->commands().bindRightButton(QStringLiteral("ToolButton58"), [this] { toggleSettings(); });
}

void SmartCopyCommands::ToolButton58Click()
{
    const StringGrid* grid = window_->sheetModel().GETActiveStringGrid();
    if (!grid)
        return;
    // The button stays disabled while the copy runs and is enabled again whether the copy
    // succeeded or failed.
    button_->setEnabled(false);
    if (!DOSmartCopy(*grid, window45_->copyTemplate(), window45_->rowSeparator()))
        host().message(kSmartCopyFailed);
    button_->setEnabled(true);
}

void SmartCopyCommands::toggleSettings()
{
    // A window that is shown but minimized counts as hidden, so the right press brings it forward
    // instead of closing it.
    if (window45_->isVisible() && !window45_->isMinimized())
        window45_->close();
    else
        bringForward(window45_);
}

}  // namespace korvel
