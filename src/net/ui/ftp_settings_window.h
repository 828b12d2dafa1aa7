#pragma once

#include "net/ftp_upload.h"

#include <QWidget>

#include <atomic>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvel {

class SecretStore;

// " Настройка FTP соединения": the FTP account of the image upload and its connection test. The
// password lives in the keyring (`store`), never in the project file: a password an older project
// file still holds moves into the keyring when it is loaded. Without a keyring it is asked for once
// per run. "CheckBoxCert" accepts a self-signed FTPS server's own certificate (off by default).
class FtpSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit FtpSettingsWindow(SecretStore& store, QWidget* parent = nullptr);

    // The account as the fields hold it now, trimmed; the password asked for when there is no keyring
    // and none was typed this run.
    FtpAccount account();
    // How the password is asked for (a password dialog by default); "" when the user declines.
    void setPasswordPrompt(std::function<QString()> prompt) { prompt_ = std::move(prompt); }

public slots:
    void showWindow();
    // "проверить подключение": the test, its network work on a worker thread.
    void runConnectionTest();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadPassword();
    void storePassword();
    void certificateToggled(bool on);
    bool acceptCertificateIfAsked(const FtpAccount& account);

    SecretStore& store_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* server_;
    QLineEdit* folder_;
    QCheckBox* passive_;
    QCheckBox* acceptCertificate_;
    QPushButton* testButton_;
    std::function<QString()> prompt_;
    bool passwordLoaded_ = false;
    bool keyringAvailable_ = true;
    bool askedThisRun_ = false;
    // Ends the connection test or the certificate fetch in progress (the window was hidden).
    std::atomic<bool> testStop_{false};
    QString storedPassword_;
};

}  // namespace korvel
