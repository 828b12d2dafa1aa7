/*
 * Checks how downloaded images are resized and rewritten in place. GETNEWDFIMAGEDIMENSIONS turns
 * the settings and an image's size into a new size. ReCompressDownloadedImage reads the file,
 * applies resizing, mirroring and JPEG conversion, writes it back under the same path, and returns
 * the extension the data now has. The ImageFiles fixture draws a picture with two coloured halves
 * and a transparent corner, and a GIF is written by hand, so single-frame, many-coloured, animated
 * and broken files can each be checked. Unreadable files and animated GIFs must come back byte for
 * byte unchanged.
 */
#include "images/image_reencoding.h"

#include "support/printers.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdlib>

using namespace korvel;

namespace {

using Mode = ImageProcessingSettings::Mode;

TEST(ImageDimensions, ModesAndRounding)
{
    // w and h are the settings' width and height, W and H the source size, newW and newH the
    // expected result.
    struct Case {
        int mode;
        bool keep, widthLeads;
        int w, h, W, H, newW, newH;
    };
    // BothMaximal with 500x500 on 2000x4000 takes the tighter factor 500/4000, giving 250x500. In
    // SetSize with proportions kept, the leading side is set and the other scaled: 640 over 100x50
    // is a factor of 6.4, so 320, and a height lead of 480 is 9.6, so 960.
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
    // With resize off, the source size comes back even in SetSize mode.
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
        // ARGB32 keeps an alpha channel, so the transparent corner survives formats that store it.
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, x < w / 2 ? QColor(Qt::red) : QColor(Qt::blue));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                img.setPixelColor(x, y, Qt::transparent);
        const QString path = dir.path() + name;
        // EXPECT, not ASSERT: a failed save marks the test failed, but the path is still returned.
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives an empty array, which the byte comparisons then show as a
        // mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ImageFiles, TransparentPngConvertedToJpegOnWhite)
{
    const QString path = makeImage(u"a.png"_qs, "png");
    ImageProcessingSettings s;
    s.convertToJpg = true;
    s.quality = 90;
    // The data becomes JPEG while the path stays a.png. The return value tells the caller the new
    // extension.
    EXPECT_EQ(ReCompressDownloadedImage(s, path, u"png"_qs), u"jpg");
    const QByteArray bytes = bytesOf(path);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "JPEG data under the old name";
    QImageReader reader(path);
    // The reader must judge by content, since the .png name no longer matches the data.
    reader.setDecideFormatFromContent(true);
    const QImage out = reader.read();
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), QSize(40, 20));  // within the maximal width: no resize
    EXPECT_GT(out.pixelColor(0, 0).lightness(), 240);  // transparent became white
    EXPECT_GT(out.pixelColor(10, 15).red(), 200);
}

TEST_F(ImageFiles, MirrorWithoutResizeAndShrinkByWidth)
{
    // Resizing is off, so only the horizontal flip is checked: the red left half must end up on
    // the right.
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
    // The other settings stay at their defaults, which shrink 40x20 by width to 10x5.
    shrink.width = 10;
    const QString bmp = makeImage(u"b.bmp"_qs, "bmp");
    EXPECT_EQ(ReCompressDownloadedImage(shrink, bmp, u"bmp"_qs), u"bmp");
    EXPECT_EQ(QImage(bmp).size(), QSize(10, 5));
}

TEST_F(ImageFiles, FilesWithoutAWriterOrUnreadableStayAsTheyWere)
{
    ImageProcessingSettings s;
    s.width = 10;
    // PNG data under a .webp name must keep its bytes, and the given extension must come back.
    const QString webp = makeImage(u"w.webp"_qs, "png");
    const QByteArray webpBytes = bytesOf(webp);
    EXPECT_EQ(ReCompressDownloadedImage(s, webp, u"webp"_qs), u"webp");
    EXPECT_EQ(bytesOf(webp), webpBytes);

    // Unreadable data, including data with a GIF signature, is left untouched and the extension
    // returned as given.
    const QString broken = dir.writeFile(u"x.png"_qs, "not an image");
    EXPECT_EQ(ReCompressDownloadedImage(s, broken, u"png"_qs), u"png");
    EXPECT_EQ(bytesOf(broken), "not an image");

    const QString brokenGif = dir.writeFile(u"x.gif"_qs, "GIF89a broken");
    EXPECT_EQ(ReCompressDownloadedImage(s, brokenGif, u"gif"_qs), u"gif");
    EXPECT_EQ(bytesOf(brokenGif), "GIF89a broken");
}

// A GIF written byte by byte: a 128-colour table (0 red, 1 blue, 2 the transparent colour), and for
// each frame a control block making colour 2 transparent and LZW data of 8-bit codes with a clear
// code every 100 pixels, so that the code width never grows.
QByteArray handMadeGif(int w, int h, int frames)
{
    // GIF stores 16-bit numbers low byte first.
    auto le16 = [](QByteArray& b, int v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    QByteArray gif("GIF89a");
    le16(gif, w);
    le16(gif, h);
    gif += char(0xF6);  // a global table of 128 colours
    // Background colour index and pixel aspect ratio, both zero.
    gif += '\0';
    gif += '\0';
    // Each entry takes three bytes, so entry 1's blue is byte 5 and entry 2 fills bytes 6 to 8.
    QByteArray table(128 * 3, '\0');
    table[0] = char(0xFF);                       // red
    table[5] = char(0xFF);                       // blue
    table[6] = table[7] = table[8] = char(0xFF); // white, used as transparent
    gif += table;
    for (int f = 0; f < frames; ++f) {
        gif += QByteArray("\x21\xF9\x04\x01\x0A\x00\x02\x00", 8);  // transparent colour 2
        // Image descriptor: each frame covers the whole screen from 0,0, with no local colour
        // table.
        gif += char(0x2C);
        le16(gif, 0);
        le16(gif, 0);
        le16(gif, w);
        le16(gif, h);
        gif += '\0';
        gif += char(7);  // minimum code size: codes of 8 bits, clear 128, end 129
        QByteArray codes;
        for (int i = 0; i < w * h; ++i) {
            if (i % 100 == 0)
                codes += char(128);
            const int x = i % w;
            const int y = i / w;
            // Same layout as makeImage: a 4x4 transparent corner, a red left half and a blue right
            // half.
            codes += char(x < 4 && y < 4 ? 2 : x < w / 2 ? 0 : 1);
        }
        codes += char(129);
        // Data goes in sub-blocks of at most 255 bytes, each preceded by its length; the zero byte
        // after the loop closes them.
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif += char(block.size());
            gif += block;
        }
        gif += '\0';
    }
    // The trailer ends the file.
    gif += ';';
    return gif;
}

QImage readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

TEST_F(ImageFiles, SingleFrameGifIsResizedAndMirroredAnAnimatedOneLeftWithALine)
{
    const QString path = dir.writeFile(u"one.gif"_qs, handMadeGif(40, 20, 1));
    const QImage before = readImage(path);
    ASSERT_EQ(before.size(), QSize(40, 20));  // Qt reads the hand-made file as a GIF
    ImageProcessingSettings s;
    s.width = 20;
    s.mirror = true;
    QString note;
    // A note pointer is passed; for a single frame it must stay empty.
    EXPECT_EQ(ReCompressDownloadedImage(s, path, u"gif"_qs, &note), u"gif");
    EXPECT_EQ(note, u"");
    EXPECT_TRUE(bytesOf(path).startsWith("GIF8"));
    const QImage out = readImage(path);
    // Width 20 halves 40x20 to 20x10, and the flip puts blue on the left.
    ASSERT_EQ(out.size(), QSize(20, 10));
    EXPECT_EQ(out.pixelColor(3, 6), QColor(Qt::blue));  // the halves changed sides
    EXPECT_EQ(out.pixelColor(16, 6), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(19, 0).alpha(), 0);  // the transparent corner moved right
    // After the flip, the top-left pixel comes from the opaque right edge.
    EXPECT_EQ(out.pixelColor(0, 0).alpha(), 255);

    // A GIF of more colours than a table holds is brought down to 256 and keeps its look.
    QImage ramp(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            ramp.setPixelColor(x, y, QColor::fromHsv(x * 359 / 299, 255, 255 - y * 3));
    const QString many = dir.path() + u"many.gif"_qs;
    ASSERT_TRUE(ramp.save(many, "png"));  // PNG data under a .gif name: read by its content
    s.width = 150;
    s.mirror = false;
    ReCompressDownloadedImage(s, many, u"gif"_qs);
    EXPECT_TRUE(bytesOf(many).startsWith("GIF8"));
    const QImage manyOut = readImage(many);
    // 300x40 at width 150 halves to 150x20, so source pixel 100,10 lands at 50,5. The summed
    // channel difference there must stay under 60.
    ASSERT_EQ(manyOut.size(), QSize(150, 20));
    const QColor want = ramp.pixelColor(100, 10);
    const QColor got = manyOut.pixelColor(50, 5);
    EXPECT_LT(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) + std::abs(want.blue() - got.blue()),
              60);

    const QByteArray animated = handMadeGif(40, 20, 2);
    const QString moving = dir.writeFile(u"moving.gif"_qs, animated);
    QImageReader frames(moving);
    // Qt must see both frames, otherwise the animated case is not reached.
    ASSERT_EQ(frames.imageCount(), 2);
    EXPECT_EQ(ReCompressDownloadedImage(s, moving, u"gif"_qs, &note), u"gif");
    EXPECT_EQ(bytesOf(moving), animated);
    EXPECT_EQ(note, u"Анимированный GIF оставлен без изменений: "_qs + moving);

    // Converting writes JPEG even into a .gif name, as the download expects, animated or not.
    s.convertToJpg = true;
    // The return value reports jpg, and the data starts with the JPEG signature.
    EXPECT_EQ(ReCompressDownloadedImage(s, moving, u"gif"_qs), u"jpg");
    EXPECT_TRUE(bytesOf(moving).startsWith("\xFF\xD8"));
}

}  // namespace
