#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "net/ui/ftp_settings_window.h"

namespace korvel {

class MainWindow;
class ImageDownloadWindow;
class ImagePreviewWindow;
class ImageProcessingSettingsWindow;
class ImageRenamingWindow;
class ImageViewerWindow;
class PostProcessingWindow;
class SecretStore;

// The main window's web and image tools: "ToolButton18" shows the image download "Form17",
// "ToolButton23" the POST processing window "Form25", "ToolButton24" the image renaming "Form27"; the
// FTP settings "Form18" (password in the system keyring) and the image processing settings "Form19"
// serve the image download; the picture preview "Form32" serves the image picker. "ToolButton33" and
// F3 show the image viewer "Form37", which follows the grid's cell selection through the grid hooks.
class WebCommands : public QObject {
    Q_OBJECT
public:
    explicit WebCommands(MainWindow& window);
    ~WebCommands() override;

    PostProcessingWindow* postProcessingWindow() const { return form25_; }
    FtpSettingsWindow* ftpSettingsWindow() const { return form18_.data(); }
    ImageProcessingSettingsWindow* imageProcessingSettingsWindow() const { return form19_; }
    ImageRenamingWindow* imageRenamingWindow() const { return form27_; }
    ImageDownloadWindow* imageDownloadWindow() const { return form17_; }
    ImagePreviewWindow* imagePreviewWindow() const { return form32_; }
    ImageViewerWindow* imageViewerWindow() const { return form37_; }

private:
    std::unique_ptr<SecretStore> keyring_;
    PostProcessingWindow* form25_;
    QPointer<FtpSettingsWindow> form18_;
    ImageProcessingSettingsWindow* form19_;
    ImageRenamingWindow* form27_;
    ImageDownloadWindow* form17_;
    ImagePreviewWindow* form32_;
    ImageViewerWindow* form37_;
};

}  // namespace korvel
