/*
 * Tests the picture download window: its default settings, the toggled panel, settings stored
 * through the registry, and the buttons that open the FTP and processing settings windows. It also
 * covers a run against a local web server and the clearing of the cache file. The window reads the
 * active sheet of a Sheets model and rewrites each processed cell with the names of the pictures
 * it saved. A run started by Button39 returns only when it ends. RecordingHost stands in for the
 * user: it records messages, questions and the clipboard, hands out queued answers, and calls
 * onPump while a run is going.
 */
#include "images/ui/image_download_window.h"
#include "images/ui/image_processing_settings_window.h"
#include "workbook/ui/clickable_label.h"
#include "storage/settings_registry.h"
#include "net/secret_store.h"
#include "net/ui/ftp_settings_window.h"

#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/window_controls.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

// A secret store that reads every key as an empty string and reports each write and removal as
// done, so the FTP settings window can be built without a real keyring.
struct NoKeyring : SecretStore {
    std::optional<QString> read(const QString&) override { return QString(); }
    bool write(const QString&, const QString&) override { return true; }
    bool remove(const QString&) override { return true; }
};

// Members are built in declaration order, so the model and both settings windows exist before the
// download window that takes them. The download window is destroyed first.
struct DownloadWindow : ::testing::Test {
    RecordingHost rec;
    TempConfig dir;
    NoKeyring keyring;
    Sheets model;
    FtpSettingsWindow form18{keyring};
    ImageProcessingSettingsWindow form19;
    ImageDownloadWindow w{model, &form18, &form19};

    // The window works on the active grid, so a blank sheet is made before each test.
    void SetUp() override { model.CreateBlankSheet(); }
};

TEST_F(DownloadWindow, DefaultsPanelAndStoredSettings)
{
    EXPECT_EQ(w.objectName(), u"Form17");
    EXPECT_EQ(w.windowTitle(), u" Скачивание картинок");
    const ImageDownloadSettings s = w.settings();
    EXPECT_EQ(s.urlColumn, 3);
    EXPECT_EQ(s.firstRow, 2);
    EXPECT_EQ(s.namesColumn, 0);
    EXPECT_EQ(s.separator, u",");
    EXPECT_EQ(s.namePrefix, u"images/");
    EXPECT_EQ(s.maxNameLength, 100);
    EXPECT_EQ(s.workers, 10);
    EXPECT_EQ(s.filesPerFolder, 0);
    EXPECT_TRUE(s.indexRenaming);
    EXPECT_EQ(s.spaceReplace, u"-");
    EXPECT_TRUE(s.translit);
    EXPECT_FALSE(s.reencode);
    EXPECT_FALSE(s.ftpUpload);
    EXPECT_TRUE(s.useCache);
    EXPECT_FALSE(s.saveCache);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit44")->maximum(), 50);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit50")->singleStep(), 1000);
    // Button40 is disabled while no run is going.
    EXPECT_FALSE(child<QPushButton>(w, "Button40")->isEnabled());

    // The window is shown first because isVisible is false for every child of a hidden window,
    // whatever the panel's own state.
    w.show();
    EXPECT_FALSE(child<QFrame>(w, "Panel26")->isVisible());
    // Each click on ToolButton42 flips Panel26 between shown and hidden.
    QTest::mouseClick(child<QToolButton>(w, "ToolButton42"), Qt::LeftButton);
    EXPECT_TRUE(child<QFrame>(w, "Panel26")->isVisible());
    QTest::mouseClick(child<QToolButton>(w, "ToolButton42"), Qt::LeftButton);
    EXPECT_FALSE(child<QFrame>(w, "Panel26")->isVisible());

    // Values applied through the registry reach the window's settings at once. "0" turns index
    // renaming off, and the link prefix is trimmed with its trailing backslash dropped. Reading
    // F17_SPIN37 gives the URL column default back as text.
    settingsRegistry().find(u"F17_TB40"_qs)->apply(u"0"_qs);
    settingsRegistry().find(u"F17_EDIT49"_qs)->apply(u" http://shop.ru\\ "_qs);
    settingsRegistry().find(u"F17_SPIN49"_qs)->apply(u"4"_qs);
    EXPECT_FALSE(w.settings().indexRenaming);
    EXPECT_EQ(w.settings().linkPrefix, u"http://shop.ru");
    EXPECT_EQ(w.settings().folderColumn, 4);
    EXPECT_EQ(settingsRegistry().find(u"F17_SPIN37"_qs)->read(), u"3");

    // Image24 opens the processing settings window and Image32 the FTP one, the two passed in at
    // construction.
    QTest::mouseClick(child<QToolButton>(w, "Image24"), Qt::LeftButton);
    EXPECT_TRUE(form19.isVisible());
    QTest::mouseClick(child<QToolButton>(w, "Image32"), Qt::LeftButton);
    EXPECT_TRUE(form18.isVisible());
}

TEST_F(DownloadWindow, RunShowsItsStatusAndCopiesFailedAddresses)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    StringGrid& grid = *model.GETActiveStringGrid();
    // One cell holds two addresses joined by the default "," separator: one file, and one that
    // answers 404.
    grid.setCell(3, 2, server.http(u"/file/ok.jpg"_qs) + u","_qs + server.http(u"/status/404/no.jpg"_qs));
    child<QLineEdit>(w, "Edit27")->setText(dir.path() + u"pics"_qs);
    child<QSpinBox>(w, "SpinEdit44")->setValue(2);
    form19.findChild<QCheckBox*>(u"CheckBox27"_qs)->setChecked(true);
    child<QCheckBox>(w, "CheckBox21")->setChecked(true);  // re-encoding with conversion: ".jpg" names

    // The click runs the whole download before returning. The cell then keeps only the saved
    // picture under the images/ prefix, and the failed address is dropped from it.
    QTest::mouseClick(child<QPushButton>(w, "Button39"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(3, 2), u"images/ok.jpg");
    // The status line counts rows done out of all, downloads, errors and cache hits.
    EXPECT_EQ(child<QLabel>(w, "Label39")->text(), u"строка: 2/2   скачано: 1   ошибка: 1   взято из cache: 0");
    EXPECT_EQ(child<QLabel>(w, "Label87")->text(), u"ftp   (upload не включен)");
    EXPECT_TRUE(child<QPushButton>(w, "Button39")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "Button40")->isEnabled());
    // Label1 is shown after a run with failed addresses. A click copies them, each followed by
    // CRLF, to the clipboard and tells the user.
    EXPECT_FALSE(child<ClickableLabel>(w, "Label1")->isHidden());
    emit child<ClickableLabel>(w, "Label1")->clicked();
    EXPECT_EQ(rec.clipboard, server.http(u"/status/404/no.jpg"_qs) + u"\r\n"_qs);
    EXPECT_EQ(rec.messages.last(), u"Информация скопирована в буфер обмена");
}

TEST_F(DownloadWindow, LabelCopiesTheFailedAddressesOfTheRunGoingOn)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    StringGrid& grid = *model.GETActiveStringGrid();
    child<QLineEdit>(w, "Edit27")->setText(dir.path() + u"pics"_qs);
    child<QSpinBox>(w, "SpinEdit44")->setValue(2);
    w.show();
    auto* label = child<ClickableLabel>(w, "Label1");
    // Each run has a row that fails at once and a slow one that keeps the run going; the label is
    // clicked as soon as it shows.
    for (const QString& name : {u"first.jpg"_qs, u"second.jpg"_qs}) {
        const QString failing = server.http(u"/status/404/"_qs + name);
        grid.setCell(3, 2, failing);
        grid.setCell(3, 3, server.http(u"/delay/1500/file/slow-"_qs + name));
        bool clicked = false;
        QString copied;
        // onPump fires while the run is going. The label is clicked once, on the first pump where
        // the run is live and the label shows, and the clipboard is read right then.
        rec.onPump = [&] {
            if (clicked || !w.isRunning() || !label->isVisible())
                return;
            clicked = true;
            QTest::mouseClick(label, Qt::LeftButton);
            copied = rec.clipboard;
        };
        QTest::mouseClick(child<QPushButton>(w, "Button39"), Qt::LeftButton);
        rec.onPump = nullptr;
        ASSERT_TRUE(clicked) << name.toStdString();
        // Only this run's failing address is copied, so the second run starts with the first run's
        // list cleared.
        EXPECT_EQ(copied, failing + u"\r\n"_qs);
        EXPECT_EQ(rec.messages.last(), u"Информация скопирована в буфер обмена");
        EXPECT_EQ(grid.cell(3, 3), u"images/slow-"_qs + name);  // the run went on after the click
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(rec.clipboard, failing + u"\r\n"_qs);  // and the list stays until the next start
    }
}

TEST_F(DownloadWindow, FolderThatCannotBeMadeAndTheCacheFile)
{
    // A plain file named file makes the folder file/sub impossible to create. The message shows
    // the folder with a trailing slash added.
    dir.writeFile(u"file"_qs, "x");
    child<QLineEdit>(w, "Edit27")->setText(dir.path() + u"file/sub"_qs);
    QTest::mouseClick(child<QPushButton>(w, "Button39"), Qt::LeftButton);
    EXPECT_EQ(rec.messages.value(0), u"Программа не может создать папку "_qs + dir.path() + u"file/sub/!"_qs);

    const QString cache = dir.writeFile(u"cache.txt"_qs, "k{DATASEP}n\r\n");
    child<QLineEdit>(w, "Edit53")->setText(cache);
    // The answer is queued before the click, because the host hands answers out when the window
    // asks.
    rec.answers.push_back(Host::Answer::Yes);
    QTest::mouseClick(child<QToolButton>(w, "Image33"), Qt::LeftButton);
    EXPECT_EQ(rec.questions.value(0), u"Подтвердите очистку файла с кешем");
    EXPECT_EQ(rec.messages.last(), u"Файл "_qs + cache + u" очищен от записей"_qs);
    // Confirmed clearing empties the cache file rather than deleting it.
    EXPECT_TRUE(dir.readFile(u"cache.txt"_qs).isEmpty());
    // Once the file is gone, clearing reports that it does not exist.
    QFile::remove(cache);
    rec.answers.push_back(Host::Answer::Yes);
    QTest::mouseClick(child<QToolButton>(w, "Image33"), Qt::LeftButton);
    EXPECT_EQ(rec.messages.last(), u"Файла "_qs + cache + u" не существует на диске"_qs);
}

}  // namespace
