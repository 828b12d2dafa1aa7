/*
 * Creates the main window's six table tool windows over the shared sheet model and binds five
 * commands that bring one of them forward. The word-frequency window has no command here; it is
 * reached through the grid hook that counts selected words. The row filter looks up the title
 * compare settings window among the main window's children, so it gets that window only if it was
 * created earlier. The two grid hooks hold QPointer guards instead of being cleared, so a hook
 * called after its target is gone does nothing or answers false.
 */
#include "mainwindow/ui/table_tool_commands.h"

#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "workbook/ui/window_manners.h"
#include "tablefuncs/ui/id_generation_window.h"
#include "tablefuncs/ui/near_duplicates_window.h"
#include "tablefuncs/ui/price_recalc_window.h"
#include "tablefuncs/ui/row_filter_window.h"
#include "tablefuncs/ui/table_rebuild_window.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "tablefuncs/ui/word_frequency_window.h"
#include "workbook/host.h"

#include <QPointer>

namespace korvel {

TableToolCommands::TableToolCommands(MainWindow& window)
    : QObject(&window),
      form26_(new RowFilterWindow(window.sheetModel(), window.findChild<TitleCompareSettingsWindow*>(), &window)),
      form22_(new TableRebuildWindow(window.sheetModel(), &window)),
      form23_(new PriceRecalcWindow(window.sheetModel(), &window)),
      form24_(new IdGenerationWindow(window.sheetModel(), &window)),
      form43_(new WordFrequencyWindow(window.sheetModel(), &window)),
      form52_(new NearDuplicatesWindow(window.sheetModel(), &window))
{
    setObjectName(QStringLiteral("TableToolCommands"));
    CommandRegistry& commands = window.commands();
    // Only the row filter is centred over the grid each time it is shown; the other tools keep
    // their own placement.
    centreOverGridWhenShown(form26_, window);
    commands.bind(QStringLiteral("ToolButton25"), [this] { bringForward(form26_); });
    commands.bind(QStringLiteral("ToolButton28"), [this] { bringForward(form22_); });
    commands.bind(QStringLiteral("ToolButton7"), [this] { bringForward(form23_); });
    commands.bind(QStringLiteral("ToolButton21"), [this] { bringForward(form24_); });
    commands.bind(QStringLiteral("N116"), [this] { bringForward(form52_); });

    MainGridHooks& hooks = mainGridHooks();
    // Returns false once the row filter has been destroyed, so the grid then treats the column as
    // not taken.
    hooks.rowFilterTakesColumn = [form = QPointer<RowFilterWindow>(form26_)](int col) {
        return form && form->takeColumn(col);
    };
    // Does nothing once this object is destroyed, because the hook outlives it and has no
    // destructor clearing it.
    hooks.UPDateWordsData = [self = QPointer<TableToolCommands>(this)] {
        if (self)
            self->countSelectedWords();
    };
}

void TableToolCommands::countSelectedWords()
{
    // A hidden or minimized window is shown first, and events are pumped so it is laid out and
    // painted before the count fills it.
    if (!form43_->isVisible() || form43_->isMinimized()) {
        showOnScreen(form43_);
        host().pump();
    }
    // The count runs whether or not the window had to be shown first.
    form43_->UPDateWordsData();
}

}  // namespace korvel
