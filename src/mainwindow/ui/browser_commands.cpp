/*
 * Creates the image picker and the web preview windows and binds their two tool buttons. When the
 * browser module is online, it also connects the windows' open, close and request signals to the
 * shared grid state and installs the grid hooks. The hooks reach the windows through a QPointer to
 * this object, so a hook that is called later does nothing. The destructor sets every hook back to
 * null.
 */
#include "mainwindow/ui/browser_commands.h"

#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "mainwindow/ui/product_data_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/web_commands.h"
#include "images/ui/image_preview_window.h"
#include "images/ui/image_viewer_window.h"
#include "web/ui/image_picker_window.h"
#include "web/ui/option_tool_settings_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"
#include "workbook/ui/window_manners.h"

#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace korvel {

namespace {

// Without the browser module the factory is empty. Otherwise it captures the profile name by value
// and builds one engine browser per call.
BrowserFactory browserFactory(const QString& profile)
{
    if (!t_ChromiumModuleIsOnline())
        return {};
    return [profile](QWidget* parent) { return createWebEngineBrowser(parent, profile); };
}

}  // namespace

namespace {

// Looks the web commands up among the window's children. If they are not yet created, the picker
// gets a null preview, so their creation has to come first.
ImagePreviewWindow* picturePreview(MainWindow& window)
{
    auto* web = window.findChild<WebCommands*>();
    return web ? web->imagePreviewWindow() : nullptr;
}

}  // namespace

BrowserCommands::BrowserCommands(MainWindow& window)
    : QObject(&window), window_(window),
      form28_(new ImagePickerWindow(window.sheetModel(), browserFactory(QStringLiteral("picker")),
                                    picturePreview(window), &window)),
      form30_(new WebPreviewWindow(window.sheetModel(), browserFactory(QStringLiteral("preview")), &window))
{
    setObjectName(QStringLiteral("BrowserCommands"));
    centreOverGridWhenShown(form30_->optionToolSettings(), window);
    CommandRegistry& commands = window.commands();
    QAction* picker = commands.bind(QStringLiteral("ToolButton29"), [this] { bringForward(form28_); });
    QAction* preview = commands.bind(QStringLiteral("ToolButton31"), [this] { bringForward(form30_); });
    const bool online = t_ChromiumModuleIsOnline();
    picker->setEnabled(online);
    preview->setEnabled(online);
    // Offline, both buttons stay disabled and nothing below runs. No signal is connected and no
    // hook is installed, though the destructor still clears the hooks.
    if (!online)
        return;

    MainGridState& state = mainGridState();
    // The first show of each window shows the cell that is current then, as a later selection would.
    connect(form28_, &ImagePickerWindow::browserWindowOpened, this, [this, &state] {
        state.t_UseF28WB = true;
        // std::exchange returns the old flag and stores false. The current cell is therefore
        // loaded on the first open only, and later opens rely on selection changes.
        if (std::exchange(form28FirstShow_, false))
            showCurrentCell(false);
    });
    connect(form28_, &ImagePickerWindow::browserWindowClosed, this, [&state] { state.t_UseF28WB = false; });
    connect(form30_, &WebPreviewWindow::browserWindowOpened, this, [this, &state] {
        state.t_UseF30WB = true;
        if (std::exchange(form30FirstShow_, false))
            showCurrentCell(true);
    });
    connect(form30_, &WebPreviewWindow::browserWindowClosed, this, [&state] { state.t_UseF30WB = false; });
    connect(form30_, &WebPreviewWindow::gridCellShown, this,
            guarded([this](int col, int row) { showGridCell(col, row); }));
    auto* web = window.findChild<WebCommands*>();
    // `web` may be null, and then the ToolButton33 action is triggered. A visible viewer is only
    // told to reload its list.
    connect(form28_, &ImagePickerWindow::imageViewerRequested, this, [web, &commands] {
        ImageViewerWindow* viewer = web ? web->imageViewerWindow() : nullptr;
        if (viewer && viewer->isVisible())
            viewer->LoadItemsToLB1();
        else
            commands.action(QStringLiteral("ToolButton33"))->trigger();
    });
    if (ImagePreviewWindow* preview = picturePreview(window)) {
        // The pick request is dropped while the picker is hidden.
        connect(preview, &ImagePreviewWindow::pickRequested, this, [this] {
            if (form28_->isVisible())
                form28_->GETDOMElementDATA();
        });
    }
    // The preview is the page of the characteristics helper and the option tool.
    if (auto* products = window.findChild<ProductDataCommands*>())
        form30_->linkProductTools(products->characteristicsHelper(), products->optionTool());
    installHooks();
}

// Clears the hooks so the grid stops calling into this object. This also covers the offline case,
// where they were never set.
BrowserCommands::~BrowserCommands()
{
    MainGridHooks& hooks = mainGridHooks();
    hooks.PerformF30ItemLoad = nullptr;
    hooks.OpenImageHandlerURL = nullptr;
    hooks.F1Execute = nullptr;
    hooks.isF30Visible = nullptr;
    hooks.F30Action2Execute = nullptr;
    hooks.F30Action6Execute = nullptr;
    hooks.F30Action3Execute = nullptr;
}

void BrowserCommands::installHooks()
{
    MainGridHooks& hooks = mainGridHooks();
    // Each hook checks this pointer first. After destruction, calls do nothing and isF30Visible
    // reports false.
    QPointer<BrowserCommands> self(this);
    hooks.PerformF30ItemLoad = [self](StringGrid& SG, int ARow, int ACol, bool LoadAnyWay, bool MakeSelectF58LB2Item,
                                      bool MustObtainFullData, bool OnlyUpdateLB2ViewInfo) {
        if (self)
            self->form30_->PerformF30ItemLoad(SG, ARow, ACol, LoadAnyWay, MakeSelectF58LB2Item, MustObtainFullData,
                                              OnlyUpdateLB2ViewInfo);
    };
    hooks.OpenImageHandlerURL = [self](StringGrid& SG, int X, int Y) {
        if (self)
            self->form28_->OpenImageHandlerURL(SG, X, Y);
    };
    hooks.F1Execute = [self] {
        if (self)
            self->F1Execute();
    };
    hooks.isF30Visible = [self] { return self && self->form30_->isVisible(); };
    hooks.F30Action2Execute = [self] {
        if (self)
            self->form30_->Action2Execute();
    };
    hooks.F30Action6Execute = [self] {
        if (self)
            self->form30_->Action6Execute();
    };
    hooks.F30Action3Execute = [self] {
        if (self)
            self->form30_->Action3Execute();
    };
}

// While the picker is hidden, F1 shows it and starts Timer2 if the window has that child, without
// searching. While it is visible, F1 restores it if it is minimized and then searches the current
// cell.
void BrowserCommands::F1Execute()
{
    if (!form28_->isVisible()) {
        form28_->show();
        if (auto* timer2 = ownChild<QTimer>(window_, QStringLiteral("Timer2")))
            timer2->start();
        return;
    }
    if (form28_->isMinimized())
        bringForward(form28_);
    form28_->searchCurrentCell();
}

void BrowserCommands::showCurrentCell(bool preview)
{
    StringGrid* grid = window_.sheetModel().GETActiveStringGrid();
    // Nothing is shown without an active grid, or when the current cell lies in row 0 or column 0.
    if (!grid || grid->row() < 1 || grid->col() < 1)
        return;
    // Note the argument order: the preview load takes row then column, while the picker's URL call
    // takes column then row.
    if (preview)
        form30_->PerformF30ItemLoad(*grid, grid->row(), grid->col(), false, true, false, false);
    else
        form28_->OpenImageHandlerURL(*grid, grid->col(), grid->row());
}

void BrowserCommands::showGridCell(int col, int row)
{
    // Scrolls the active sheet's view so that `row` becomes the top row and `col` the leftmost
    // column. Nothing happens with no active sheet view.
    if (SheetView* view = window_.activeSheetView()) {
        setTopRow(view->gridView(), row);
        setLeftCol(view->gridView(), col);
    }
}

}  // namespace korvel
