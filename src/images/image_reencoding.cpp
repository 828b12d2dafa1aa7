/*
 * Works out an image's new size from the settings, redraws it onto a fresh canvas and writes it
 * back in place. ReCompressDownloadedImage picks the target extension and maps it to a Qt writer
 * format. GIF goes through recompressGif, which checks the frame count and encodes with encodeGif.
 * The other formats are read, passed through redraw, encoded into memory and only then handed to
 * replaceImage. No state is kept between calls.
 */
#include "images/image_reencoding.h"

#include "images/gif_codec.h"
#include "workbook/safe_file.h"
#include "workbook/user_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace korvel {

namespace {

// Rounds side × target / source to the nearest integer, halves to even: side 333, target 500,
// source 1000 gives 166.5, which becomes 166. Every caller checks that source is above zero first.
int scaled(int side, int target, int source)
{
    return int(std::nearbyint(double(side) * (double(target) / double(source))));
}

// The Qt writer format of an extension; "" for none.
QByteArray writerFormat(const QString& ext)
{
    if (ext == u"bmp")
        return "bmp";
    if (ext == u"jpg" || ext == u"jpeg")
        return "jpg";
    if (ext == u"gif")
        return "gif";
    if (ext == u"tiff")
        return "tiff";
    if (ext == u"png")
        return "png";
    // webp and any other extension end here, so ReCompressDownloadedImage leaves such a file
    // untouched.
    return {};
}

// A null result means a zero or negative size or a canvas that could not be allocated, and callers
// then keep the old file. ARGB32 keeps transparency for PNG and GIF.
QImage redraw(const QImage& source, const ImageProcessingSettings& settings)
{
    int w = source.width();
    int h = source.height();
    GETNEWDFIMAGEDIMENSIONS(settings, source.width(), source.height(), w, h);
    if (w <= 0 || h <= 0)
        return {};
    QImage canvas(w, h, QImage::Format_ARGB32);
    if (canvas.isNull())
        return {};
    // Converted images are drawn on white: a JPEG has no transparency.
    canvas.fill(settings.convertToJpg ? Qt::white : Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translating by w and then flipping x maps each x to w − x, so the image drawn into (0, 0, w,
    // h) lands mirrored inside the canvas. The opposite order would draw it off the canvas.
    if (settings.mirror) {
        painter.translate(w, 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(QRect(0, 0, w, h), source);
    painter.end();
    return canvas;
}

// The re-encoded image in place of the old one; a write that fails (a full disk, a file-size limit)
// leaves the old one and a line in `note` says why.
void replaceImage(const QString& path, const QByteArray& bytes, QString* note)
{
    QString error;
    if (!saveFileSafely(path, bytes, &error) && note)
        *note = saveFailureMessage(path, error);
}

// GIF is written by giflib. An animated GIF is left as it is (a line in `note` says so): one redrawn
// frame would lose the animation.
void recompressGif(const ImageProcessingSettings& settings, const QString& path, QString* note)
{
    QString error;
    const std::optional<QByteArray> bytes = readUserFile(path, error);
    if (!bytes)
        return;
    // The frame count is checked on the raw bytes before decoding, because QImageReader would
    // return only the first frame.
    if (gifFrameCount(*bytes) > 1) {
        if (note)
            *note = QStringLiteral("Анимированный GIF оставлен без изменений: ") + path;
        return;
    }
    // Decodes from the bytes already read, so the file is opened only once and its content, not
    // its name, decides the format.
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QImage source = reader.read();
    if (source.isNull())
        return;
    const QImage image = redraw(source, settings);
    if (image.isNull())
        return;
    // An encodeGif failure leaves the file as it was and writes nothing to `note`.
    if (const std::optional<QByteArray> gif = encodeGif(image))
        replaceImage(path, *gif, note);
}

}  // namespace

void GETNEWDFIMAGEDIMENSIONS(const ImageProcessingSettings& settings, int W, int H, int& NewW, int& NewH)
{
    NewW = W;
    NewH = H;
    if (!settings.resize)
        return;
    const int w = settings.width;
    const int h = settings.height;
    switch (settings.mode) {
    case ImageProcessingSettings::MaxWidth:
        // Only shrinks. W 1000, H 600, width 500 gives 500 × scaled(600, 500, 1000) = 500 × 300. W
        // 400 stays 400 × 600.
        if (w < W && W > 0) {
            NewW = w;
            NewH = scaled(H, w, W);
        }
        return;
    case ImageProcessingSettings::MaxHeight:
        if (h < H && H > 0) {
            NewH = h;
            NewW = scaled(W, h, H);
        }
        return;
    case ImageProcessingSettings::SetSize:
        // Without proportions both sides are set as given, even when that enlarges or distorts the
        // image.
        if (!settings.keepProportions) {
            NewW = w;
            NewH = h;
        } else if (settings.widthLeads) {
            if (W > 0) {
                NewW = w;
                NewH = scaled(H, w, W);
            }
        } else if (H > 0) {
            NewH = h;
            NewW = scaled(W, h, H);
        }
        return;
    // Width first, then height applied to the result. 1000 × 1200 with 500/500 gives 500 × 600,
    // then 417 × 500.
    case ImageProcessingSettings::BothMaximal:
        if (w < W && W > 0) {
            NewW = w;
            NewH = scaled(H, w, W);
        }
        if (h < NewH && NewH > 0) {
            NewW = scaled(NewW, h, NewH);
            NewH = h;
        }
        return;
    // An unknown mode keeps the original size.
    default:
        return;
    }
}

QString ReCompressDownloadedImage(const ImageProcessingSettings& settings, const QString& FilePath, const QString& ext,
                                  QString* note)
{
    // The target is returned whether or not the file was rewritten.
    const QString target = settings.convertToJpg ? QStringLiteral("jpg") : ext;
    const QByteArray format = writerFormat(target);
    if (format.isEmpty())
        return target;
    if (format == "gif") {
        recompressGif(settings, FilePath, note);
        return target;
    }
    // A format with no Qt writer plugin installed leaves the file as it is.
    if (!QImageWriter::supportedImageFormats().contains(format))
        return target;

    QImageReader reader(FilePath);
    reader.setDecideFormatFromContent(true);
    const QImage source = reader.read();
    if (source.isNull())
        return target;
    const QImage image = redraw(source, settings);
    if (image.isNull())
        return target;

    // Encoding goes to memory first, so a failed encode never touches the file on disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(settings.quality);
    if (writer.write(image))
        replaceImage(FilePath, bytes, note);
    return target;
}

}  // namespace korvel
