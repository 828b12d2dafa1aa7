#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "web/ui/ftp_settings_window.h"

namespace korvel {

class MainWindow;
class ImageProcessingSettingsWindow;
class ImageRenamingWindow;
class PostProcessingWindow;
class SecretStore;

// The main window's web and image tools: "ToolButton23" shows the POST processing window "Form25",
// "ToolButton24" the image renaming "Form27"; the FTP settings "Form18" (password in the system
// keyring) and the image processing settings "Form19" serve the image download.
class WebCommands : public QObject {
    Q_OBJECT
public:
    explicit WebCommands(MainWindow& window);
    ~WebCommands() override;

    PostProcessingWindow* postProcessingWindow() const { return form25_; }
    FtpSettingsWindow* ftpSettingsWindow() const { return form18_.data(); }
    ImageProcessingSettingsWindow* imageProcessingSettingsWindow() const { return form19_; }
    ImageRenamingWindow* imageRenamingWindow() const { return form27_; }

private:
    std::unique_ptr<SecretStore> keyring_;
    PostProcessingWindow* form25_;
    QPointer<FtpSettingsWindow> form18_;
    ImageProcessingSettingsWindow* form19_;
    ImageRenamingWindow* form27_;
};

}  // namespace korvel
