/*
 * Drives the web-related windows through their widgets, settings bindings and the main window's
 * tool buttons. The windows covered are post-processing a grid column through an HTTP script on a
 * local server, FTP settings whose password is kept in a secret store, image-processing defaults
 * and stored values, and the main window opening each window. Messages the code shows land in
 * RecordingHost's messages list, and answers to its questions are taken from its answers queue, so
 * the tests check these lists instead of dialogs.
 */
#include "images/ui/image_download_window.h"
#include "images/ui/image_processing_settings_window.h"
#include "images/ui/image_renaming_window.h"
#include "images/ui/image_viewer_window.h"
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/web_commands.h"
#include "storage/settings_registry.h"
#include "net/ftp_certificates.h"
#include "net/secret_store.h"
#include "net/ui/ftp_settings_window.h"
#include "web/ui/post_processing_window.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/window_controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <map>

using namespace korvel;

namespace {

const SettingBinding& binding(const char* tag)
{
    // A missing tag fails the current test through EXPECT_NE, and the function then returns a
    // shared default binding, so the caller's apply or read still has an object instead of a null
    // dereference.
    const SettingBinding* b = settingsRegistry().find(QLatin1String(tag));
    EXPECT_NE(b, nullptr) << tag;
    static const SettingBinding none;
    return b ? *b : none;
}

// A keyring in memory; `available` false answers like a system without one.
struct FakeSecretStore : SecretStore {
    // Tests seed this map directly to act as a password already kept in the keyring.
    std::map<QString, QString> secrets;
    bool available = true;
    // Counts every read, including reads made while unavailable, so a test can prove the window
    // reads nothing when it is constructed.
    int reads = 0;
    // Gives nullopt only when unavailable; a missing key gives an empty QString, so a caller can
    // tell "no keyring" from "nothing stored".
    std::optional<QString> read(const QString& key) override
    {
        ++reads;
        if (!available)
            return std::nullopt;
        const auto it = secrets.find(key);
        return it == secrets.end() ? QString() : it->second;
    }
    // Stores only while available and returns the same flag, so an unavailable store keeps the map
    // empty.
    bool write(const QString& key, const QString& secret) override
    {
        if (available)
            secrets[key] = secret;
        return available;
    }
    // Erases even when unavailable, yet reports failure in that case.
    bool remove(const QString& key) override
    {
        secrets.erase(key);
        return available;
    }
};

// Two words sit in column 2, rows 2 and 3, and go through the script at /field/word, which the
// expectations show upper-cases them. The window's defaults are checked before anything is
// changed.
TEST(PostProcessingWindow, RunsTheColumnThroughTheScript)
{
    RecordingHost rec;
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setCell(2, 2, u"кот"_qs);
    grid.setCell(2, 3, u"пёс"_qs);

    PostProcessingWindow w(model);
    EXPECT_EQ(w.objectName(), u"Form25");
    EXPECT_EQ(w.windowTitle(), u" Обработка PHP скриптом или Api");
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit15")->value(), 3);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit16")->value(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "Edit4")->text(), u"data");
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox35")->isChecked());
    EXPECT_FALSE(child<QPushButton>(w, "StopButton")->isEnabled());
    EXPECT_EQ(settingsRegistry().find(u"F25_EDIT3"_qs), nullptr);  // nothing of it is stored

    // SpinEdit15 is moved from 3 to 2 to match the column the words were written in.
    child<QSpinBox>(w, "SpinEdit15")->setValue(2);
    child<QLineEdit>(w, "Edit3")->setText(server.http(u"/field/word"_qs));
    child<QLineEdit>(w, "Edit4")->setText(u"word="_qs);
    // The click runs to completion before mouseClick returns: both cells are rewritten, one
    // summary message is recorded, and Button16 is enabled again.
    QTest::mouseClick(child<QPushButton>(w, "Button16"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(2, 2), u"КОТ");
    EXPECT_EQ(grid.cell(2, 3), u"ПЁС");
    EXPECT_EQ(rec.messages, QStringList{u"Обработано строк: 2, изменено ячеек: 2, ошибок: 0"_qs});
    EXPECT_TRUE(child<QPushButton>(w, "Button16")->isEnabled());

    // Button18 replaces Edit3 with an address; only its http prefix is checked.
    QTest::mouseClick(child<QPushButton>(w, "Button18"), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(w, "Edit3")->text().startsWith(u"http"));
}

// Each FTP test gets a fresh recording host, temporary directory and in-memory keyring; the window
// takes the store in its constructor.
struct FtpWindow : ::testing::Test {
    RecordingHost rec;
    TempConfig dir;
    FakeSecretStore store;
};

TEST_F(FtpWindow, PasswordLivesInTheKeyringAndAnOldFilesPasswordMovesThere)
{
    store.secrets[kFtpPasswordKey] = u"kept"_qs;
    FtpSettingsWindow w(store);
    EXPECT_EQ(w.objectName(), u"Form18");
    EXPECT_EQ(store.reads, 0);  // not at start-up
    // The keyring is read only when the window is shown, which is when Edit46 gets the stored
    // password.
    w.showWindow();
    EXPECT_EQ(child<QLineEdit>(w, "Edit46")->text(), u"kept");
    EXPECT_EQ(child<QLineEdit>(w, "Edit46")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(child<QCheckBox>(w, "CheckBoxCert")->isChecked());

    // Applying F18_EDIT46 is the path by which a project file written with a password delivers it.
    // The binding moves the value into the store, and its read gives empty, so the next save
    // writes no password to the file.
    binding("F18_EDIT46").apply(u"from old project"_qs);
    EXPECT_EQ(store.secrets[kFtpPasswordKey], u"from old project");
    EXPECT_EQ(binding("F18_EDIT46").read(), u"");  // never written to the file
    binding("F18_EDIT44").apply(u"shop"_qs);
    // account() reflects both the user applied through the F18_EDIT44 binding and the password
    // just moved to the store.
    EXPECT_EQ(w.account().user, u"shop");
    EXPECT_EQ(w.account().password, u"from old project");

    child<QLineEdit>(w, "Edit46")->setText(u"typed"_qs);
    // Hiding the window is what writes the typed password to the store; no save call is needed.
    w.hide();
    EXPECT_EQ(store.secrets[kFtpPasswordKey], u"typed");
}

// With the store unavailable, the first account() call asks through the prompt callback; later
// calls reuse the field, so clearing it gives an empty password without asking again.
TEST_F(FtpWindow, WithoutAKeyringThePasswordIsAskedOncePerRun)
{
    store.available = false;
    FtpSettingsWindow w(store);
    int asked = 0;
    w.setPasswordPrompt([&] {
        ++asked;
        return u"asked"_qs;
    });
    EXPECT_EQ(w.account().password, u"asked");
    child<QLineEdit>(w, "Edit46")->clear();
    EXPECT_EQ(w.account().password, u"");
    EXPECT_EQ(asked, 1);
    // The unavailable store kept nothing, since write only stores while available.
    EXPECT_TRUE(store.secrets.empty());
}

TEST_F(FtpWindow, ConnectionTestAndAcceptedCertificate)
{
    FtpSettingsWindow w(store);
    // With no host entered, the connection test stops at the host message before any network work.
    QTest::mouseClick(child<QPushButton>(w, "Button64"), Qt::LeftButton);
    EXPECT_EQ(rec.messages.value(0), u"Сначала введите адрес сервера (host)!");

    const QString root = dir.path() + u"root"_qs;
    QDir().mkpath(root + u"/img"_qs);
    // make_cert.py writes c.pem and k.pem into the temporary directory, and the server loads them
    // for --tls.
    ASSERT_TRUE(runFixtureScript(u"make_cert.py"_qs, {dir.path() + u"c.pem"_qs, dir.path() + u"k.pem"_qs}));
    FixtureServer server(u"ftp_server.py"_qs, {root, u"shop"_qs, u"pw"_qs, u"--tls"_qs, dir.path() + u"c.pem"_qs,
                                               dir.path() + u"k.pem"_qs});
    ASSERT_GT(server.port(), 0);
    // The spaces here and the CR LF after /img are checked below to be trimmed by the connection
    // test.
    child<QLineEdit>(w, "Edit44")->setText(u" shop "_qs);
    child<QLineEdit>(w, "Edit46")->setText(u"pw"_qs);
    child<QLineEdit>(w, "Edit50")->setText(u"ftps://127.0.0.1[PORT]"_qs + QString::number(server.port()));
    child<QLineEdit>(w, "Edit51")->setText(u"/img\r\n"_qs);
    child<QCheckBox>(w, "CheckBox37")->setChecked(true);

    // Not accepted: the self-signed certificate is refused.
    rec.messages.clear();
    QTest::mouseClick(child<QPushButton>(w, "Button64"), Qt::LeftButton);
    // Exactly one message: the refusal, not the success text.
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_NE(rec.messages[0], u"Подключение выполнено успешно!");
    EXPECT_EQ(child<QLineEdit>(w, "Edit44")->text(), u"shop");  // the fields were trimmed
    EXPECT_EQ(child<QLineEdit>(w, "Edit51")->text(), u"/img");

    // Accepted after the user saw its fingerprint.
    auto* cert = child<QCheckBox>(w, "CheckBoxCert");
    QTest::mouseClick(cert, Qt::LeftButton);
    // Queues Yes for the fingerprint question that the next connection test asks.
    rec.answers.push_back(Host::Answer::Yes);
    rec.messages.clear();
    QTest::mouseClick(child<QPushButton>(w, "Button64"), Qt::LeftButton);
    // One question carrying the SHA-256 fingerprint comes before the success message.
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions[0].contains(u"SHA-256"));
    EXPECT_EQ(rec.messages, QStringList{u"Подключение выполнено успешно!"_qs});
    // Accepting stores a certificate file keyed by host and port, which acceptedFtpCertificateFile
    // then finds.
    EXPECT_FALSE(acceptedFtpCertificateFile(u"127.0.0.1"_qs, server.port()).isEmpty());

    QTest::mouseClick(cert, Qt::LeftButton);  // unticked: the certificate is forgotten
    EXPECT_TRUE(acceptedFtpCertificateFile(u"127.0.0.1"_qs, server.port()).isEmpty());
}

// Checks what settings() returns before anything is stored, then applies four bindings and checks
// that both settings() and the widgets follow them.
TEST(ImageProcessingSettingsWindow, DefaultsAndStoredValues)
{
    ImageProcessingSettingsWindow w;
    EXPECT_EQ(w.objectName(), u"Form19");
    const ImageProcessingSettings d = w.settings();
    EXPECT_TRUE(d.resize);
    EXPECT_EQ(d.mode, ImageProcessingSettings::MaxWidth);
    EXPECT_EQ(d.width, 500);
    EXPECT_EQ(d.height, 500);
    EXPECT_TRUE(d.keepProportions);
    EXPECT_TRUE(d.widthLeads);
    EXPECT_EQ(d.quality, 75);
    EXPECT_FALSE(d.mirror);
    EXPECT_FALSE(d.convertToJpg);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit58")->maximum(), 777777777);

    // The value 4 for F19_RB27 selects SetSize, as RadioButton30 being checked shows.
    binding("F19_RB27").apply(u"4"_qs);
    binding("F19_TRACKBAR1").apply(u"40"_qs);
    binding("F19_SPIN59").apply(u"120"_qs);
    binding("F19_CHCK27").apply(u"1"_qs);
    const ImageProcessingSettings s = w.settings();
    EXPECT_EQ(s.mode, ImageProcessingSettings::SetSize);
    EXPECT_TRUE(child<QRadioButton>(w, "RadioButton30")->isChecked());
    EXPECT_EQ(s.quality, 40);
    EXPECT_EQ(s.height, 120);
    EXPECT_TRUE(s.convertToJpg);
    // Reading the trackbar binding back gives the applied text, so the value round-trips through
    // the widget.
    EXPECT_EQ(binding("F19_TRACKBAR1").read(), u"40");
}

// Clicking each tool button on a shown main window makes WebCommands create and show the matching
// window, registering its settings as it goes.
TEST(WebCommands, ToolButtonsShowTheirWindows)
{
    RecordingHost rec;
    TempConfig dir;
    MainWindow window;
    window.show();
    clickToolButton(window, "ToolButton23");
    auto* commands = window.findChild<WebCommands*>(u"WebCommands"_qs);
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->postProcessingWindow()->isVisible());
    // The FTP settings window already exists after ToolButton23, though only the post-processing
    // window was shown.
    EXPECT_NE(commands->ftpSettingsWindow(), nullptr);
    clickToolButton(window, "ToolButton24");
    EXPECT_TRUE(window.commands().action(u"ToolButton24"_qs)->isEnabled());
    EXPECT_TRUE(commands->imageRenamingWindow()->isVisible());
    clickToolButton(window, "ToolButton18");
    EXPECT_TRUE(commands->imageDownloadWindow()->isVisible());
    EXPECT_NE(settingsRegistry().find(u"F17_TB40"_qs), nullptr);
    clickToolButton(window, "ToolButton33");
    EXPECT_TRUE(commands->imageViewerWindow()->isVisible());
    // Showing the viewer window sets the SelectF37LB1Item hook in the main grid hooks.
    EXPECT_TRUE(static_cast<bool>(mainGridHooks().SelectF37LB1Item));
    EXPECT_NE(settingsRegistry().find(u"F37_E22"_qs), nullptr);
    // By the end, the FTP and image-processing settings are registered without their windows
    // having been shown.
    EXPECT_NE(settingsRegistry().find(u"F18_EDIT50"_qs), nullptr);
    EXPECT_NE(settingsRegistry().find(u"F19_SPIN58"_qs), nullptr);
}

}  // namespace
