#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/own_child.h"

#include "mainwindow/file_association.h"
#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "mainwindow/ui/csv_options_window.h"
#include "mainwindow/ui/main_window.h"
#include "storage/project_file.h"
#include "workbook/host.h"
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
    QMenu* menu = fileMenu(window);
    connect(addMenuItem(menu, "N3", QStringLiteral("&Загрузить CSV")), &QAction::triggered, this,
            [this] { load(); });
    connect(addMenuItem(menu, "N90", QStringLiteral("Загрузить CSV (с указанием разделителей)")),
            &QAction::triggered, this, [this] { loadWithAlternativeOptions(); });
    connect(addMenuItem(menu, "CSV4", QStringLiteral("Сохранить CSV")), &QAction::triggered, this, [this] {
        if (auto* button = ownChild<QAction>(window_, QStringLiteral("ToolButton2")))
            button->trigger();
    });
    connect(addMenuItem(menu, "N7", QStringLiteral("Сохранить CSV как...")), &QAction::triggered, this,
            [this] { saveAs(); });
    connect(addMenuItem(menu, "N91", QStringLiteral("Сохранить CSV как... (с указанием разделителей)")),
            &QAction::triggered, this, [this] { saveAsWithAlternativeOptions(); });
    connect(addMenuItem(menu, "N8", QStringLiteral("Импортировать XLSX")), &QAction::triggered, this,
            [this] { importWorkbook(); });
    connect(addMenuItem(menu, "CSV2", QStringLiteral("&Параметры загрузки/сохранения CSV")), &QAction::triggered,
            form3_, &CsvOptionsWindow::showWindow);
    menu->addSeparator();
    connect(addMenuItem(menu, "N43", QStringLiteral("Загрузить проект")), &QAction::triggered, this,
            [] { loadProjectFromChosenFile(); });
    connect(addMenuItem(menu, "N44", QStringLiteral("Сохранить проект")), &QAction::triggered, this,
            [] { saveProjectToChosenFile(); });
    connect(addMenuItem(menu, "N56", QStringLiteral("Ассоциировать CSV файлы с программой")), &QAction::triggered,
            this, [] { associateCsvFiles(); });
    addToolButton3();
    addShortcut("CtrlO", QKeySequence(Qt::CTRL | Qt::Key_O), "ToolButton1");
    addShortcut("CtrlS", QKeySequence(Qt::CTRL | Qt::Key_S), "ToolButton2");
}

QMenu* FileCommands::fileMenu(MainWindow& window)
{
    if (auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("N1"), Qt::FindDirectChildrenOnly))
        return menu;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    menu->setObjectName(QStringLiteral("N1"));
    return menu;
}

QAction* FileCommands::addMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void FileCommands::addToolButton3()
{
    QToolBar* toolBar = ownChild<QToolBar>(window_, QStringLiteral("ToolBar1"));
    if (!toolBar)
        return;
    const QString hint = QStringLiteral("Параметры загрузки/сохранения CSV");
    auto* action = new QAction(window_.style()->standardIcon(QStyle::SP_FileDialogDetailedView), hint, toolBar);
    action->setObjectName(QStringLiteral("ToolButton3"));
    action->setToolTip(hint);
    // Beside the load and save buttons.
    toolBar->insertAction(ownChild<QAction>(window_, QStringLiteral("ToolButton8")), action);
    if (QWidget* button = toolBar->widgetForAction(action))
        button->setObjectName(QStringLiteral("ToolButton3"));
    connect(action, &QAction::triggered, form3_, &CsvOptionsWindow::showWindow);
}

void FileCommands::addShortcut(const char* name, const QKeySequence& key, const char* toolButton)
{
    auto* action = new QAction(&window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(action);
    connect(action, &QAction::triggered, this, [this, toolButton] {
        if (auto* button = ownChild<QAction>(window_, QString::fromLatin1(toolButton)))
            button->trigger();
    });
}

bool FileCommands::busy() const
{
    return host().isProgressVisible();
}

void FileCommands::load(const QStringList& files)
{
    if (busy())
        return;
    const QStringList chosen =
        files.isEmpty() ? host().chooseOpenFiles(QStringLiteral("Загрузить CSV"), kLoadFileFilter) : files;
    if (!chosen.isEmpty())
        loadFilesIntoSheets(chosen, csvOptions());
}

void FileCommands::loadWithAlternativeOptions()
{
    if (busy())
        return;
    const QStringList chosen = host().chooseOpenFiles(QStringLiteral("Загрузить CSV"), kLoadFileFilter);
    if (chosen.isEmpty())
        return;
    form39_->ask();
    loadFilesIntoSheets(chosen, form39_->loadOptions(csvOptions()));
}

void FileCommands::save()
{
    if (busy())
        return;
    SaveSG(sheets().GETActiveDataIndex());
    refreshOpenFileWindows();
}

void FileCommands::saveAs()
{
    if (busy())
        return;
    if (saveActiveSheetAs(csvOptions(), true))
        refreshOpenFileWindows();
}

void FileCommands::saveAsWithAlternativeOptions()
{
    const int index = sheets().GETActiveDataIndex();
    if (busy() || !sheets().grid(index))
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
    if (busy())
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
