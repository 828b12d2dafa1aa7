/*
 * Creates the web and image tool windows as children of the main window and binds four tool
 * buttons to them. The FTP settings window reads its password through a keychain secret store
 * owned by this object. Three grid hooks route the image column, the cell selection and F3 to the
 * image viewer, and the destructor clears them.
 */
#include "mainwindow/ui/web_commands.h"
#include "mainwindow/ui/command_registry.h"

#include "images/ui/image_download_window.h"
#include "images/ui/image_preview_window.h"
#include "images/ui/image_processing_settings_window.h"
#include "images/ui/image_renaming_window.h"
#include "images/ui/image_viewer_window.h"
#include "workbook/grid_hooks.h"
#include "workbook/ui/window_manners.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "net/ui/ftp_settings_window.h"
#include "net/ui/keychain_secret_store.h"
#include "web/ui/post_processing_window.h"

namespace korvel {

// Members are created in declaration order. keyring_ comes first because form18_ takes a reference
// to it, and form18_ and form19_ come before form17_, which is handed both.
WebCommands::WebCommands(MainWindow& window)
    : QObject(&window),
      keyring_(std::make_unique<KeychainSecretStore>()),
      form25_(new PostProcessingWindow(window.sheetModel(), &window)),
      form18_(new FtpSettingsWindow(*keyring_, &window)),
      form19_(new ImageProcessingSettingsWindow(&window)),
      form27_(new ImageRenamingWindow(window.sheetModel(), &window)),
      form17_(new ImageDownloadWindow(window.sheetModel(), form18_, form19_, &window)),
      form32_(new ImagePreviewWindow(&window)),
      form37_(new ImageViewerWindow(window.sheetModel(), &window))
{
    setObjectName(QStringLiteral("WebCommands"));
    // Only these five windows are centred over the grid when shown; the preview and the viewer
    // keep their own placement.
    for (QWidget* tool : std::initializer_list<QWidget*>{form17_, form18_, form19_, form25_, form27_})
        centreOverGridWhenShown(tool, window);
    window.commands().bind(QStringLiteral("ToolButton18"), [this] { form17_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton23"), [this] { form25_->showWindow(); });
    window.commands().bind(QStringLiteral("ToolButton24"), [this] { form27_->showWindow(); });
    // The viewer is brought forward, while the other three open through their own showWindow.
    window.commands().bind(QStringLiteral("ToolButton33"), [this] { bringForward(form37_); });
    MainGridHooks& hooks = mainGridHooks();
    hooks.setF37ImagesColumn = [this](int col) { form37_->setImagesColumn(col); };
    hooks.SelectF37LB1Item = [this](StringGrid& SG, int ACol, int ARow) { form37_->SelectF37LB1Item(SG, ACol, ARow); };
    hooks.F3_F37Execute = [this] { form37_->F3_F37Execute(); };
}

// The hooks go with the viewer; the windows are children of the main window and go before the store
// they use.
WebCommands::~WebCommands()
{
    MainGridHooks& hooks = mainGridHooks();
    hooks.setF37ImagesColumn = nullptr;
    hooks.SelectF37LB1Item = nullptr;
    hooks.F3_F37Execute = nullptr;
    // form18_ is a QPointer, so if that window was already destroyed it is null here and the
    // delete does nothing.
    delete form18_;
}

}  // namespace korvel
