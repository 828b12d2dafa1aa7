#include "mainwindow/ui/file_commands.h"
#include "workbook/ui/own_child.h"

#include "mainwindow/file_association.h"
#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/csv_options_window.h"
#include "mainwindow/ui/main_window.h"
#include "storage/project_file.h"
#include "storage/settings_reset.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheet_files.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace korvel {

FileCommands::FileCommands(MainWindow& window)
    : QObject(&window), window_(window), form3_(new CsvOptionsWindow(&window)),
      form39_(new AltCsvOptionsDialog(&window))
{
    setObjectName(QStringLiteral("FileCommands"));
    // The tool buttons ToolButton1 and ToolButton3, the item CSV4 and the keys CtrlO and CtrlS forward
    // to these commands (command_table.cpp).
    CommandRegistry& commands = window.commands();
    commands.bind(QStringLiteral("N3"), [this] { load(); });
    commands.bind(QStringLiteral("N90"), [this] { loadWithAlternativeOptions(); });
    commands.bind(QStringLiteral("N7"), [this] { saveAs(); });
    commands.bind(QStringLiteral("N91"), [this] { saveAsWithAlternativeOptions(); });
    commands.bind(QStringLiteral("N8"), [this] { importWorkbook(); });
    commands.bind(QStringLiteral("CSV2"), [this] { form3_->showWindow(); });
    commands.bind(QStringLiteral("N43"), [] { loadProjectFromChosenFile(); });
    commands.bind(QStringLiteral("N44"), [] { saveProjectToChosenFile(); });
    commands.bind(QStringLiteral("N45"), [] {
        if (host().confirm(QStringLiteral("Подтверждаете сброс всех настроек?")))
            ReSETPROjectSettings();
    });
    commands.bind(QStringLiteral("N56"), [] { associateCsvFiles(); });
}

// Every command first asks progressRunMayStart: while a run shows the progress window (a file read or
// written, a download, a POST run) it waits with a word, before any dialog.
void FileCommands::load(const QStringList& files)
{
    if (!progressRunMayStart())
        return;
    const QStringList chosen =
        files.isEmpty() ? host().chooseOpenFiles(QStringLiteral("Загрузить CSV"), kLoadFileFilter) : files;
    if (!chosen.isEmpty())
        loadFilesIntoSheets(chosen, csvOptions());
}

void FileCommands::loadWithAlternativeOptions()
{
    if (!progressRunMayStart())
        return;
    const QStringList chosen = host().chooseOpenFiles(QStringLiteral("Загрузить CSV"), kLoadFileFilter);
    if (chosen.isEmpty())
        return;
    form39_->ask();
    loadFilesIntoSheets(chosen, form39_->loadOptions(csvOptions()));
}

void FileCommands::save()
{
    if (!progressRunMayStart())
        return;
    SaveSG(sheets().GETActiveDataIndex());
    refreshOpenFileWindows();
}

void FileCommands::saveAs()
{
    if (!progressRunMayStart())
        return;
    if (saveActiveSheetAs(csvOptions(), true))
        refreshOpenFileWindows();
}

void FileCommands::saveAsWithAlternativeOptions()
{
    const int index = sheets().GETActiveDataIndex();
    if (!sheets().grid(index) || !progressRunMayStart() || !sheets().maySave(index))
        return;
    const QString name = chooseSaveSheetName(QString());
    if (name.isEmpty())
        return;
    form39_->ask();
    // Numbers without container and the byte-order mark stay those of Form3.
    if (saveSheetToFile(index, name, form39_->saveOptions(csvOptions())))
        refreshOpenFileWindows();
}

void FileCommands::importWorkbook()
{
    if (!progressRunMayStart())
        return;
    const QString file =
        host().chooseOpenFile(QStringLiteral("Импортировать XLSX"), kWorkbookFileFilter);
    if (file.isEmpty())
        return;
    // The sheets are not drawn while the rows arrive.
    QWidget* pages = window_.pageControl();
    pages->setUpdatesEnabled(false);
    importWorkbookIntoSheet(file);
    pages->setUpdatesEnabled(true);
}

}  // namespace korvel
