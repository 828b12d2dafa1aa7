/*
 * Tests the picture renaming window: its defaults, a folder chosen through the host, and a run.
 * The run renames a file on disk after the product name in another column and writes the new name
 * back into the cell. RecordingHost answers the folder dialog with its folder field and records
 * the messages the run shows.
 */
#include "images/ui/image_renaming_window.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/window_controls.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

TEST(ImageRenamingWindow, DefaultsFolderChoiceAndRun)
{
    RecordingHost rec;
    TempConfig dir;
    Sheets model;
    model.CreateBlankSheet();
    ImageRenamingWindow w(model);
    EXPECT_EQ(w.objectName(), u"Form27");
    EXPECT_EQ(w.windowTitle(), u" Переименование картинок");
    const ImageRenamingSettings d = w.settings();
    EXPECT_EQ(d.imagesColumn, 3);
    EXPECT_EQ(d.firstRow, 1);
    EXPECT_EQ(d.lastRow, 0);
    EXPECT_EQ(d.namesColumn, 1);
    EXPECT_EQ(d.maxLength, 100);
    EXPECT_EQ(d.separator, u",");
    EXPECT_EQ(d.folder, QDir::homePath() + u"/Content/Images/"_qs);
    EXPECT_FALSE(d.keepFolders);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit48")->maximum(), 200);

    rec.folder = dir.path() + u"pics"_qs;
    QDir().mkpath(rec.folder);
    // Image7 takes the folder RecordingHost returns and adds a trailing slash.
    QTest::mouseClick(child<QToolButton>(w, "Image7"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "Edit34")->text(), dir.path() + u"pics/"_qs);

    // An empty file is enough: the run succeeds without any picture data in it.
    QFile f(dir.path() + u"pics/1.PNG"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setCell(1, 1, u"Синий чайник"_qs);
    grid.setCell(3, 1, u"1.PNG"_qs);
    // The Cyrillic name in column 1 is transliterated, its space becomes '-', and the extension is
    // lowered to .png. The cell takes the new name, and one summary message counts the renamed
    // files.
    QTest::mouseClick(child<QPushButton>(w, "Button42"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(3, 1), u"Sinij-chajnik.png");
    EXPECT_TRUE(QFile::exists(dir.path() + u"pics/Sinij-chajnik.png"_qs));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith(u"Переименовано файлов на диске: 1\r\n"));
}

}  // namespace
