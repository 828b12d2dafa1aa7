/*
 * Tests the picture preview window through GETImageDimensions. That call reports a file's size
 * and, with a last argument of 1, also shows the picture fitted on a grey background, with its
 * size and path in the status bar. A click on the picture toggles a wide mode.
 */
#include "images/ui/image_preview_window.h"
#include "workbook/ui/clickable_label.h"

#include "support/printers.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStatusBar>

using namespace korvel;

namespace {

TEST(ImagePreviewWindow, ShowsThePictureFittedAndItsSize)
{
    TempConfig dir;
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString path = dir.path() + u"p.png"_qs;
    ASSERT_TRUE(img.save(path));

    ImagePreviewWindow w;
    EXPECT_EQ(w.objectName(), u"Form32");
    EXPECT_EQ(w.windowTitle(), u"AnImagePreView");
    int x = -1, y = -1;
    w.GETImageDimensions(path, x, y, 0);  // size only: nothing shown
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_FALSE(w.isVisible());

    // [CACHEDLFN] reuses the path from the previous call, as the path in the status bar shows.
    w.GETImageDimensions(u"[CACHEDLFN]"_qs, x, y, 1);
    EXPECT_TRUE(w.isVisible());
    auto* status = w.findChild<QStatusBar*>(u"StatusBar1"_qs);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentMessage(), u"400x300 ("_qs + path + u")"_qs);
    auto* picture = w.findChild<ClickableLabel*>(u"Image1"_qs);
    ASSERT_NE(picture, nullptr);
    const QImage shown = picture->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    // The corner lies outside the fitted picture and shows the grey background.
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(128, 128, 128));

    emit picture->clicked();
    EXPECT_TRUE(w.isWide());
    emit picture->clicked();
    EXPECT_FALSE(w.isWide());

    // A file that is not a picture gives a zero width and clears the status text.
    w.GETImageDimensions(dir.writeFile(u"n.png"_qs, "no picture"), x, y, 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(status->currentMessage(), u"");
}

}  // namespace
