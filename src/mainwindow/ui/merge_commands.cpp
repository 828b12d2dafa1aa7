#include "mainwindow/ui/merge_commands.h"

#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navigation_commands.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "tablefuncs/ui/header_transfer_window.h"
#include "tablefuncs/ui/manual_matching_window.h"
#include "tablefuncs/ui/merge_table_window.h"
#include "workbook/ui/window_manners.h"

#include <QPointer>

namespace korvel {

MergeCommands::MergeCommands(MainWindow& window, TitleCompareSettingsWindow* titleCompare)
    : QObject(&window), form41_(new MergeTableWindow(window.sheetModel(), titleCompare, &window))
{
    setObjectName(QStringLiteral("MergeCommands"));
    centreOverGridWhenShown(form41_->manualMatching(), window);
    // The header transfer keeps its place at the left edge of the screen.
    centreOverGridWhenShown(form41_->headerTransfer(), window, Qt::Vertical);
    // The added table is read with the options of Form39, which is shown first when Ctrl is held.
    QPointer<AltCsvOptionsDialog> form39 = window.fileCommands()->altOptionsDialog();
    form41_->setLoadOptions([form39](bool ask) {
        if (!form39)
            return csvOptions();
        if (ask)
            form39->ask();
        return form39->loadOptions(csvOptions());
    });
    form41_->setRepaintGrid([&window] {
        if (auto* fill = window.findChild<FillCommands*>())
            fill->RePaintCurrentSG();
    });
    connect(&window, &MainWindow::sheetsChanged, form41_, &MergeTableWindow::followActiveSheet);
    // The transfer renames columns: the navigation window's column list shows the new names.
    if (auto* navigation = window.findChild<NavigationCommands*>())
        connect(form41_->headerTransfer(), &HeaderTransferWindow::transferred, navigation,
                &NavigationCommands::refreshShownWindows);
    window.commands().bind(QStringLiteral("CSV5"), [this] { bringForward(form41_); });
}

}  // namespace korvel
