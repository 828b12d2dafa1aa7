#include "images/image_reencoding.h"

#include "support/printers.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace korvel;

namespace {

using Mode = ImageProcessingSettings::Mode;

TEST(ImageDimensions, ModesAndRounding)
{
    struct Case {
        int mode;
        bool keep, widthLeads;
        int w, h, W, H, newW, newH;
    };
    const Case cases[] = {
        {Mode::MaxWidth, true, true, 500, 500, 1000, 601, 500, 300},  // 300.5 rounds to the even 300
        {Mode::MaxWidth, true, true, 500, 500, 1000, 603, 500, 302},  // 301.5 rounds to 302
        {Mode::MaxWidth, true, true, 500, 500, 400, 300, 400, 300},
        {Mode::MaxHeight, true, true, 500, 500, 900, 1000, 450, 500},
        {Mode::MaxHeight, true, true, 500, 500, 900, 400, 900, 400},
        {Mode::BothMaximal, true, true, 500, 500, 2000, 4000, 250, 500},
        {Mode::BothMaximal, true, true, 500, 500, 300, 1000, 150, 500},
        {Mode::BothMaximal, true, true, 500, 500, 300, 400, 300, 400},
        {Mode::SetSize, false, true, 640, 480, 100, 100, 640, 480},
        {Mode::SetSize, true, true, 640, 480, 100, 50, 640, 320},
        {Mode::SetSize, true, false, 640, 480, 100, 50, 960, 480},
        {Mode::SetSize, true, true, 640, 480, 0, 50, 0, 50},  // nothing to scale by: the size stays
    };
    for (const Case& c : cases) {
        ImageProcessingSettings s;
        s.mode = c.mode;
        s.keepProportions = c.keep;
        s.widthLeads = c.widthLeads;
        s.width = c.w;
        s.height = c.h;
        int nw = 0, nh = 0;
        GETNEWDFIMAGEDIMENSIONS(s, c.W, c.H, nw, nh);
        EXPECT_EQ(nw, c.newW) << c.mode << " " << c.W << "x" << c.H;
        EXPECT_EQ(nh, c.newH) << c.mode << " " << c.W << "x" << c.H;
    }
    ImageProcessingSettings off;
    off.resize = false;
    off.mode = Mode::SetSize;
    int nw = 0, nh = 0;
    GETNEWDFIMAGEDIMENSIONS(off, 1000, 601, nw, nh);
    EXPECT_EQ(nw, 1000);
    EXPECT_EQ(nh, 601);
}

struct ImageFiles : ::testing::Test {
    TempConfig dir;

    // Left half red, right half blue; the top-left corner transparent.
    QString makeImage(const QString& name, const char* format, int w = 40, int h = 20)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, x < w / 2 ? QColor(Qt::red) : QColor(Qt::blue));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                img.setPixelColor(x, y, Qt::transparent);
        const QString path = dir.path() + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ImageFiles, TransparentPngConvertedToJpegOnWhite)
{
    const QString path = makeImage(u"a.png"_qs, "png");
    ImageProcessingSettings s;
    s.convertToJpg = true;
    s.quality = 90;
    EXPECT_EQ(ReCompressDownloadedImage(s, path, u"png"_qs), u"jpg");
    const QByteArray bytes = bytesOf(path);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "JPEG data under the old name";
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage out = reader.read();
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), QSize(40, 20));  // within the maximal width: no resize
    EXPECT_GT(out.pixelColor(0, 0).lightness(), 240);  // transparent became white
    EXPECT_GT(out.pixelColor(10, 15).red(), 200);
}

TEST_F(ImageFiles, MirrorWithoutResizeAndShrinkByWidth)
{
    const QString path = makeImage(u"m.png"_qs, "png");
    ImageProcessingSettings s;
    s.resize = false;
    s.mirror = true;
    EXPECT_EQ(ReCompressDownloadedImage(s, path, u"png"_qs), u"png");
    QImage out(path);
    ASSERT_EQ(out.size(), QSize(40, 20));
    EXPECT_EQ(out.pixelColor(2, 10), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(37, 10), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(38, 1).alpha(), 0);  // the transparent corner moved right

    ImageProcessingSettings shrink;
    shrink.width = 10;
    const QString bmp = makeImage(u"b.bmp"_qs, "bmp");
    EXPECT_EQ(ReCompressDownloadedImage(shrink, bmp, u"bmp"_qs), u"bmp");
    EXPECT_EQ(QImage(bmp).size(), QSize(10, 5));
}

TEST_F(ImageFiles, FilesWithoutAWriterOrUnreadableStayAsTheyWere)
{
    ImageProcessingSettings s;
    s.width = 10;
    const QString gif = makeImage(u"g.gif"_qs, "png");  // any bytes: a GIF cannot be written back
    const QByteArray gifBytes = bytesOf(gif);
    EXPECT_EQ(ReCompressDownloadedImage(s, gif, u"gif"_qs), u"gif");
    EXPECT_EQ(bytesOf(gif), gifBytes);

    const QString webp = makeImage(u"w.webp"_qs, "png");
    const QByteArray webpBytes = bytesOf(webp);
    EXPECT_EQ(ReCompressDownloadedImage(s, webp, u"webp"_qs), u"webp");
    EXPECT_EQ(bytesOf(webp), webpBytes);

    const QString broken = dir.writeFile(u"x.png"_qs, "not an image");
    EXPECT_EQ(ReCompressDownloadedImage(s, broken, u"png"_qs), u"png");
    EXPECT_EQ(bytesOf(broken), "not an image");

    // Converting writes JPEG even into a .gif name, as the download expects.
    s.convertToJpg = true;
    EXPECT_EQ(ReCompressDownloadedImage(s, gif, u"gif"_qs), u"jpg");
    EXPECT_TRUE(bytesOf(gif).startsWith("\xFF\xD8"));
}

}  // namespace
