/*
 * Builds the " Настройка FTP соединения" tool window, binds its fields to the settings registry,
 * and hands the FTP account to the rest of the program through account(). The password never goes
 * to the settings file. It is read from the SecretStore only on first use by loadPassword(), and
 * written back by storePassword() when editing ends or the window hides. storePassword() does
 * nothing until loadPassword() has run, so every path that stores calls loadPassword() first. The
 * connection test and the certificate fetch run on a worker through runWhilePumping, with
 * testStop_ as their shared cancel flag, which a hide sets.
 */
#include "net/ui/ftp_settings_window.h"

#include "storage/settings_registry.h"
#include "storage/ui/settings_bindings.h"
#include "net/ftp_certificates.h"
#include "net/secret_store.h"
#include "workbook/host.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// QInputDialog::getText gives an empty string when the dialog is cancelled, and account() then
// keeps that empty password.
QString askPasswordInDialog(QWidget* owner)
{
    return QInputDialog::getText(owner, QStringLiteral("FTP"),
                                 QStringLiteral("Пароль FTP (системное хранилище паролей недоступно):"),
                                 QLineEdit::Password);
}

}  // namespace

FtpSettingsWindow::FtpSettingsWindow(SecretStore& store, QWidget* parent)
    : QWidget(parent, Qt::Tool), store_(store)
{
    // The prompt belongs to the window that asks: this one while it is on the screen, else the one the
    // user works in (the download window starting a run); the keyboard goes back there after it.
    prompt_ = [this] { return askPasswordInDialog(isVisible() && !isMinimized() ? this : keyboardWindow()); };
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral(" Настройка FTP соединения"));

    auto* title = new QLabel(QStringLiteral("Настройки FTP соединения для редактора CSV файлов"), this);
    user_ = named(new QLineEdit(this), "Edit44");
    password_ = named(new QLineEdit(this), "Edit46");
    password_->setEchoMode(QLineEdit::Password);
    server_ = named(new QLineEdit(this), "Edit50");
    folder_ = named(new QLineEdit(this), "Edit51");
    passive_ = named(new QCheckBox(QStringLiteral("passive mode"), this), "CheckBox37");
    acceptCertificate_ = named(
        new QCheckBox(QStringLiteral("принимать собственный (самоподписанный) сертификат этого FTPS-сервера"), this),
        "CheckBoxCert");
    testButton_ = named(new QPushButton(QStringLiteral("проверить подключение"), this), "Button64");

    auto* fields = new QGridLayout;
    // Each pair is a caption and its edit, laid out one pair per grid row with the caption in
    // column 0.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"логин", user_},
        {"пароль", password_},
        {"server[PORT]port (для FTPS/SSH добавьте ftps:// в начало)", server_},
        {"рабочая папка", folder_},
    };
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        // The captions are narrow literals holding Cyrillic text, so they are decoded as UTF-8.
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        fields->addWidget(edit, row++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addWidget(passive_);
    layout->addWidget(acceptCertificate_);
    layout->addWidget(testButton_);
    resize(520, 260);

    closeOnEscape(this, "Esc");
    connect(testButton_, &QPushButton::clicked, this, &FtpSettingsWindow::runConnectionTest);
    connect(password_, &QLineEdit::editingFinished, this, &FtpSettingsWindow::storePassword);
    // Only clicked is connected, not toggled: the setChecked in the server lambda below does not
    // emit clicked, so retyping the server never forgets a certificate.
    connect(acceptCertificate_, &QCheckBox::clicked, this, &FtpSettingsWindow::certificateToggled);
    // The box shows whether the certificate of the server now typed was accepted.
    connect(server_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const FtpServer s = parseFtpServerString(text);
        // Only a TLS server can count as accepted; an empty certificate file path means no
        // acceptance on record for that host and port.
        const bool accepted = s.tls && !acceptedFtpCertificateFile(s.host, s.effectivePort()).isEmpty();
        acceptCertificate_->setChecked(accepted);
    });

    bindLineEdit(QStringLiteral("F18_EDIT44"), user_);
    bindLineEdit(QStringLiteral("F18_EDIT50"), server_);
    bindLineEdit(QStringLiteral("F18_EDIT51"), folder_);
    bindCheck(QStringLiteral("F18_CHCK37"), passive_);
    // The password item stays empty in the file; one that an older file holds moves to the keyring.
    settingsRegistry().bind(QStringLiteral("F18_EDIT46"),
                            {SettingKind::Text, [] { return std::optional<QString>(QString()); },
                             [this](const QString& v) {
                                 // loadPassword() must run first: it marks the password as loaded,
                                 // without which storePassword() does nothing, and reads the
                                 // keyring. The file's value is set after it, so that value is the
                                 // one compared and written.
                                 if (v.isEmpty())
                                     return;
                                 loadPassword();
                                 password_->setText(v);
                                 storePassword();
                             }},
                            password_);
}

void FtpSettingsWindow::loadPassword()
{
    // Asked for on first use, not at start-up: the keyring may take its time to answer.
    if (passwordLoaded_)
        return;
    passwordLoaded_ = true;
    // An empty optional means the store could not answer. The keyring then counts as unavailable
    // for the rest of the run, and account() asks for the password instead.
    if (const std::optional<QString> saved = store_.read(kFtpPasswordKey)) {
        storedPassword_ = *saved;
        // A password already in the field, typed or moved in from an older file, is not
        // overwritten by the keyring's.
        if (password_->text().isEmpty())
            password_->setText(*saved);
    } else {
        keyringAvailable_ = false;
    }
}

void FtpSettingsWindow::showEvent(QShowEvent* event)
{
    loadPassword();
    QWidget::showEvent(event);
}

void FtpSettingsWindow::showWindow()
{
    bringForward(this);
}

void FtpSettingsWindow::hideEvent(QHideEvent* event)
{
    // Setting the flag ends a test or certificate fetch still running on the worker.
    testStop_ = true;
    storePassword();
    QWidget::hideEvent(event);
}

void FtpSettingsWindow::storePassword()
{
    if (!passwordLoaded_)
        return;  // nothing typed or loaded yet
    const QString password = password_->text();
    // No keyring call when the field equals what the keyring holds: with "abc" stored and "abc" in
    // the field, nothing is written.
    if (!keyringAvailable_ || password == storedPassword_)
        return;
    // An emptied field removes the entry instead of writing an empty secret. On failure the
    // keyring is given up for the run.
    const bool stored = password.isEmpty() ? store_.remove(kFtpPasswordKey) : store_.write(kFtpPasswordKey, password);
    if (stored)
        storedPassword_ = password;
    else
        keyringAvailable_ = false;  // it stays in the field for this run
}

FtpAccount FtpSettingsWindow::account()
{
    loadPassword();
    // The prompt runs at most once per run, and only with an empty field and no keyring. A
    // declined prompt leaves the field empty, and askedThisRun_ keeps it from asking again.
    if (password_->text().isEmpty() && !keyringAvailable_ && !askedThisRun_ && prompt_) {
        askedThisRun_ = true;
        password_->setText(prompt_());
    }
    return {ClearStringTails(server_->text()), ClearStringTails(user_->text()), ClearStringTails(password_->text()),
            passive_->isChecked(), ClearStringTails(folder_->text())};
}

void FtpSettingsWindow::certificateToggled(bool on)
{
    const FtpServer s = parseFtpServerString(server_->text());
    // Unchecking forgets the accepted certificate at once. Checking does nothing here: the fetch
    // and the question come at the next test.
    if (!on && s.tls)
        forgetFtpCertificate(s.host, s.effectivePort());
}

bool FtpSettingsWindow::acceptCertificateIfAsked(const FtpAccount& account)
{
    const FtpServer s = parseFtpServerString(account.server);
    // True without any network work for plain FTP, an unchecked box, or a certificate already
    // accepted.
    if (!s.tls || !acceptCertificate_->isChecked() || !acceptedFtpCertificateFile(s.host, s.effectivePort()).isEmpty())
        return true;
    std::optional<QByteArray> pem;
    QString error;
    // Cleared because a hide during an earlier fetch or test may have left it set.
    testStop_ = false;
    // The events keep running meanwhile, so hiding the window can set testStop_ and end the fetch.
    runWhilePumping([&] { pem = fetchFtpCertificate(account, &error, {}, &testStop_); });
    if (!pem) {
        host().message(error);
        return false;
    }
    const QString question = QStringLiteral("Принять сертификат сервера %1:%2?\nОтпечаток SHA-256: %3")
                                 .arg(s.host)
                                 .arg(s.effectivePort())
                                 .arg(certificateFingerprint(*pem));
    // The certificate counts only when the user confirms and it is stored. Otherwise the box is
    // cleared, but true is still returned so that the test runs and reports the untrusted server.
    if (host().confirm(question) && acceptFtpCertificate(s.host, s.effectivePort(), *pem))
        return true;
    acceptCertificate_->setChecked(false);
    return true;  // the test then shows why the server is not trusted
}

void FtpSettingsWindow::runConnectionTest()
{
    loadPassword();
    // The cleaned texts are written back into the fields, so the account and the stored settings
    // use them.
    for (QLineEdit* edit : {user_, password_, server_, folder_})
        edit->setText(ALLSpacesClear(edit->text()));
    if (server_->text().isEmpty()) {
        host().message(QStringLiteral("Сначала введите адрес сервера (host)!"));
        return;
    }
    // Stored before the test, so a password typed without leaving the field reaches the keyring.
    storePassword();
    // Disabled while events are pumped, so a second click cannot start another test on top of this
    // one.
    testButton_->setEnabled(false);
    const FtpAccount acc = account();
    if (acceptCertificateIfAsked(acc)) {
        QString result;
        testStop_ = false;
        runWhilePumping([&] { result = testFtpConnection(acc, {}, &testStop_); });
        host().message(result);
    }
    testButton_->setEnabled(true);
}

}  // namespace korvel
