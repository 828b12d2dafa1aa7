/*
 * Creates the main window's CSV file tool windows, each parented to the main window, and binds a
 * command name to showing each one. The compare and merge windows get a callback that opens the
 * shared CSV options window owned by FileCommands. Because of that callback, window.fileCommands()
 * must already exist when this constructor runs.
 */
#include "mainwindow/ui/file_tools_commands.h"

#include "filetools/ui/batch_window.h"
#include "filetools/ui/big_file_split_window.h"
#include "filetools/ui/category_split_window.h"
#include "filetools/ui/compare_files_window.h"
#include "filetools/ui/filter_rows_settings_window.h"
#include "filetools/ui/csv_file_manager_window.h"
#include "filetools/ui/merge_files_window.h"
#include "filetools/ui/workbook_conversion_window.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/csv_options_window.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"

namespace korvel {

FileToolsCommands::FileToolsCommands(MainWindow& window) : QObject(&window)
{
    setObjectName(QStringLiteral("FileToolsCommands"));
    // The lambda captures this pointer by value. The window it points to was created by
    // FileCommands as a child of the main window.
    CsvOptionsWindow* form3 = window.fileCommands()->csvOptionsWindow();
    auto showCsvOptions = [form3] { form3->showWindow(); };
    form2_ = new CompareFilesWindow(showCsvOptions, &window);
    form21_ = new MergeFilesWindow(showCsvOptions, &window);
    form50_ = new CsvFileManagerWindow(&window);
    form20_ = new CategorySplitWindow(&window);
    form10_ = new BigFileSplitWindow(&window);
    // The filter-rows settings window is created only to be handed to the batch window; no member
    // here keeps it.
    form35_ = new BatchWindow(new FilterRowsSettingsWindow(&window), &window);
    form9_ = new WorkbookConversionWindow(&window);
    // form10_ is left out of this list, so the big-file splitter is not centred over the grid when
    // shown.
    for (QWidget* tool : std::initializer_list<QWidget*>{form2_, form21_, form50_, form20_, form35_, form9_})
        centreOverGridWhenShown(tool, window);
    window.commands().bind(QStringLiteral("CSV1"), [this] { form2_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton20"), [this] { form21_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton62"), [this] { form50_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton19"), [this] { form20_->showWindow(); });
    window.commands().bind(QStringLiteral("CSV1GB1"), [this] { form10_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton32"), [this] { form35_->showWindow(); });
    window.commands().bind(QStringLiteral("N10"), [this] { form9_->showWindow(); });
}

}  // namespace korvel
