#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "web/ui/ftp_settings_window.h"

namespace korvel {

class MainWindow;
class ImageProcessingSettingsWindow;
class PostProcessingWindow;
class SecretStore;

// The main window's web tools: "ToolButton23" shows the POST processing window "Form25"; the FTP
// settings "Form18" (password in the system keyring) and the image processing settings "Form19"
// serve the image download.
class WebCommands : public QObject {
    Q_OBJECT
public:
    explicit WebCommands(MainWindow& window);
    ~WebCommands() override;

    PostProcessingWindow* postProcessingWindow() const { return form25_; }
    FtpSettingsWindow* ftpSettingsWindow() const { return form18_.data(); }
    ImageProcessingSettingsWindow* imageProcessingSettingsWindow() const { return form19_; }

private:
    std::unique_ptr<SecretStore> keyring_;
    PostProcessingWindow* form25_;
    QPointer<FtpSettingsWindow> form18_;
    ImageProcessingSettingsWindow* form19_;
};

}  // namespace korvel
