#include "mainwindow/ui/main_window.h"

#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/command_table.h"
#include "mainwindow/ui/main_window_commands.h"
#include "mainwindow/ui/merge_commands.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/file_tools_commands.h"
#include "mainwindow/ui/grid_commands.h"
#include "mainwindow/ui/rule_commands.h"
#include "mainwindow/ui/web_commands.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/search_panel.h"
#include "mainwindow/ui/sort_panel.h"
#include "mainwindow/ui/table_function_commands.h"
#include "mainwindow/ui/product_data_commands.h"
#include "mainwindow/ui/table_tool_commands.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/command_guard.h"
#include "workbook/progress_run.h"
#include "workbook/ui/window_keys.h"
#include "workbook/ui/window_layers.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace korvel {

namespace {

// A red dot: the tab of a sheet with unsaved changes.
QIcon makeChangedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(220, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(3, 3, 10, 10);
    return QIcon(pixmap);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent, bool startWithBlankSheet)
    : QMainWindow(parent), pages_(new QTabWidget(this)), changedIcon_(makeChangedIcon())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KORVEL 2.098"));
    pages_->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(pages_);
    resize(1200, 800);
    // The main window's keys stay live in its tool windows; a tool window's own keys win there.
    installActiveWindowKeys();
    installWindowManners();
    installWindowLayers();
    installWholeCaptions();
    // The commands and their controls first; each controller then binds the commands of its area.
    commands_ = new CommandRegistry(*this);
    declareMainWindowCommands(*commands_, t_ChromiumModuleIsOnline());
    buildMainWindowLayout(*this, *commands_);
    bindSheetCommands();
    fileCommands_ = new FileCommands(*this);
    new RuleCommands(*this);
    new FileToolsCommands(*this);
    new WebCommands(*this);
    new PeripheryCommands(this);
    gridCommands_ = new GridCommands(*this);
    new MainWindowCommands(*this);
    connect(pages_, &QTabWidget::currentChanged, this, guarded([this](int tab) { tabActivatedByUser(tab); }));
    sheets_.setObserver(this);
    new FillCommands(*this);
    auto* sortPanel = new SortPanel(*this);
    new TableFunctionCommands(*this, sortPanel->titleCompareSettings());
    new SearchPanel(*this);
    // After the sort panel: the row filter reads the title-comparison settings window it owns.
    new TableToolCommands(*this);
    new ProductDataCommands(*this);
    new BrowserCommands(*this);
    new MergeCommands(*this, sortPanel->titleCompareSettings());
    if (startWithBlankSheet)
        sheets_.CreateBlankSheet();
}

MainWindow::~MainWindow()
{
    sheets_.setObserver(nullptr);
    // The tabs observe the grids: they go first.
    delete pages_;
}

void MainWindow::bindSheetCommands()
{
    commands_->bind(QStringLiteral("ToolButton2"), [this] { saveActiveSheet(); });
    commands_->bind(QStringLiteral("ToolButton8"), [this] { newSheet(); });
    commands_->bind(QStringLiteral("ToolButton10"), [this] { sheets_.ToolButton10Click(); });
    undoAction_ = commands_->bind(QStringLiteral("ToolButton14"), [this] { undo(); });
    // Nothing to undo before the first change.
    undoAction_->setEnabled(false);
}

SheetView* MainWindow::activeSheetView() const
{
    return qobject_cast<SheetView*>(pages_->currentWidget());
}

SheetView* MainWindow::sheetView(int index) const
{
    const auto it = views_.find(index);
    return it == views_.end() ? nullptr : it->second;
}

void MainWindow::sheetCreated(int index, int tab)
{
    auto* view = new SheetView(*sheets_.grid(index));
    views_[index] = view;
    sheets_.setEditor(index, view->cellEditor());
    settingTab_ = true;
    pages_->insertTab(tab, view, sheets_.caption(index));
    settingTab_ = false;
    emit sheetViewCreated(index, view);
}

void MainWindow::sheetClosed(int index)
{
    SheetView* view = sheetView(index);
    if (!view)
        return;
    // The keyboard leaves the sheet before its controls go; the sheet that becomes active takes it.
    if (view->isAncestorOf(focusWidget()))
        pages_->setFocus();
    settingTab_ = true;
    pages_->removeTab(pages_->indexOf(view));
    settingTab_ = false;
    views_.erase(index);
    // Synchronously: the grid it shows goes right after this.
    delete view;
}

void MainWindow::activeTabChanged(int tab, int)
{
    settingTab_ = true;
    pages_->setCurrentIndex(tab);
    settingTab_ = false;
    keyboardToActiveGrid();
    emit sheetsChanged();
}

// The grid's keys work without a click on it first: the active sheet's grid takes the keyboard when
// it was on none of the window's controls yet, on the tab bar or on a sheet no longer shown.
void MainWindow::keyboardToActiveGrid()
{
    SheetView* view = activeSheetView();
    QWidget* focus = focusWidget();
    const bool onSheets = !focus || focus == pages_ || pages_->isAncestorOf(focus);
    if (view && onSheets && !view->isAncestorOf(focus))
        view->gridView()->setFocus();
}

void MainWindow::captionChanged(int index, const QString& caption)
{
    if (SheetView* view = sheetView(index))
        pages_->setTabText(pages_->indexOf(view), caption);
    emit sheetsChanged();
}

void MainWindow::changedMarkChanged(int index, bool changed)
{
    if (SheetView* view = sheetView(index))
        pages_->setTabIcon(pages_->indexOf(view), changed ? changedIcon_ : QIcon());
}

void MainWindow::undoButtonEnabled(bool enabled)
{
    undoAction_->setEnabled(enabled);
}

void MainWindow::repaintRequested(int index)
{
    if (SheetView* view = sheetView(index))
        view->gridView()->viewport()->update();
}

void MainWindow::sheetLoaded(int index)
{
    if (SheetView* view = sheetView(index))
        view->showGridCurrentCell();
}

void MainWindow::tabActivatedByUser(int tab)
{
    if (settingTab_ || tab < 0)
        return;
    // Refused while a file is being read or written: back to the sheet that stays active, with a word.
    if (!progressRunMayStart() || !sheets_.PageControl1Change(tab)) {
        settingTab_ = true;
        pages_->setCurrentIndex(sheets_.activeTab());
        settingTab_ = false;
    }
}

void MainWindow::newSheet()
{
    if (progressRunMayStart())
        sheets_.CreateBlankSheet();
}

void MainWindow::undo()
{
    sheets_.ToolButton14Click();
}

void MainWindow::loadFiles(const QStringList& files)
{
    fileCommands_->load(files);
}

void MainWindow::saveActiveSheet()
{
    fileCommands_->save();
}

}  // namespace korvel
