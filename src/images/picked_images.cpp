/*
 * Downloads a picture picked for a product row, reads picture sizes, applies the picker's
 * minimum-size filter and computes where a picture is drawn inside a box. AutoDownloadImage takes
 * the extension from the address first, then resolves the folder through pickedImagesFolder,
 * searches for a free name, reserves it, and downloads into it with up to two tries. readImageSize
 * and fitPictureRect stand apart from the download and are used by the preview window.
 * fitPictureRect's positions go through roundEven.
 */
#include "images/picked_images.h"

#include "images/image_naming.h"
#include "images/image_renaming.h"
#include "net/downloads.h"
#include "net/user_agent.h"
#include "workbook/case_folded_names.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace korvel {

namespace {

int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Trims the setting, turns it into a platform path and tries to create it. When it is empty or
// still no directory, the default images folder is created and used instead. The result ends with
// "/" so a file name can be appended directly.
QString pickedImagesFolder(const QString& setting)
{
    QString folder = toPlatformPath(ClearStringTails(setting));
    if (!folder.isEmpty())
        CreatePath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = defaultImagesFolder();
        CreatePath(folder);
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

}  // namespace

QString GETImageExtensionFromAnURL(const QString& address)
{
    // Backslashes become slashes so the last segment is found with either separator. A trailing
    // slash is dropped so "a/b.jpg/" still yields "b.jpg".
    QString a = ClearStringTails(address).replace(u'\\', u'/');
    if (a.endsWith(u'/'))
        a.chop(1);
    // Lowercased so "PNG" matches; the returned extension is always lowercase.
    a = a.toLower();
    const QString segment = a.mid(a.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot >= 0) {
        const QString ext = segment.mid(dot + 1);
        // Exact match after the last dot, for example "a/B.PNG" gives "png". "gif" is accepted
        // only in this exact form.
        for (const char* known : {"jpg", "jpeg", "png", "gif", "bmp"})
            if (ext == QLatin1String(known))
                return ext;
    }
    // Fallback for addresses with a tail after the extension: in "pic.jpg?w=100" the part after
    // the dot is "jpg?w=100", which is not known, but ".jpg" is found in the segment, so "jpg" is
    // returned.
    for (const char* known : {"jpg", "jpeg", "png", "bmp"})
        if (segment.contains(u'.' + QLatin1String(known)))
            return QLatin1String(known);
    return QString();
}

QString AutoDownloadImage(const QString& imgurl, const QString& folderSetting, const QString& nameCell,
                          QString& FNToPaste, bool& ImageSuccessfullyDownloaded, QString& PossibleErrorText,
                          const std::atomic<bool>* cancel)
{
    // Outputs are reset first so every early return leaves them empty and false.
    FNToPaste.clear();
    PossibleErrorText.clear();
    ImageSuccessfullyDownloaded = false;
    const QString ext = GETImageExtensionFromAnURL(imgurl);
    // Without an extension nothing is created on disk and an empty path is returned.
    if (ext.isEmpty()) {
        PossibleErrorText = QStringLiteral("Не удалось извлечь расширение изображения из URL!");
        return QString();
    }
    const QString folder = pickedImagesFolder(folderSetting);
    QString name = ClearStringTails(nameCell);
    if (!name.isEmpty())
        name = MakeFancyFileName_New(name, QStringLiteral("-"), 88, true, true, true);
    // Also covers a name that cleaning left empty.
    if (name.isEmpty())
        name = QStringLiteral("image");
    // The name is held by an empty file from the start: a name another writer (the image download)
    // takes during the download is never this picture's too.
    // A name a file has in any letter case is taken, as on a shop's server.
    TakenFileNames names;
    QString index;
    QString path;
    bool reserved = false;
    // The first candidate has no index, then "_2", "_3" and so on: if "chair.jpg" is held,
    // "chair_2.jpg" is tried. The loop has no bound; it ends only when a candidate is reserved, or
    // when it has no holder, cannot be reserved and does not exist.
    for (int i = 2;; ++i) {
        path = folder + name + index + u'.' + ext;
        if (names.holder(path).isEmpty()) {
            reserved = reserveFileName(path);
            if (reserved || !QFileInfo::exists(path))
                break;
        }
        index = u'_' + QString::number(i);
    }
    // Only the file name is written into the cell, without the folder.
    FNToPaste = name + index + u'.' + ext;

    Transfer transfer(cancel);
    TransferOptions options;
    options.userAgent = t_ActualUserAgent;
    // The extension was taken from the raw address, but the download uses the normalised one.
    const QString address = normaliseDownloadAddress(imgurl);
    QString error;
    // A null cancel pointer means the run is never stopped.
    const auto stopped = [cancel] { return cancel && cancel->load(); };
    // The second try runs only after the first failed and no stop was asked for. `error` keeps the
    // last try's message.
    ImageSuccessfullyDownloaded = downloadToFile(transfer, address, path, options, &error)
                                  || (!stopped() && downloadToFile(transfer, address, path, options, &error));
    if (!ImageSuccessfullyDownloaded) {
        PossibleErrorText = error;
        // Only a file this call reserved is removed. The path is still returned on failure.
        if (reserved)
            QFile::remove(path);
    }
    return path;
}

bool CheckIMGFilters(int X, int Y, bool filterOn, int minWidth, int minHeight, QString& PossibleErrorText)
{
    PossibleErrorText.clear();
    // With the filter off every size passes. A side equal to the minimum passes, since the test is
    // strict: 100x50 against a minimum of 100x60 fails on the height.
    if (filterOn && (X < minWidth || Y < minHeight)) {
        PossibleErrorText = QStringLiteral("Изображение размером %1x%2 меньше указанного в фильтрах!").arg(X).arg(Y);
        return false;
    }
    return true;
}

QSize readImageSize(const QString& path)
{
    QImageReader reader(path);
    // The format is taken from the content, so a wrong extension does not stop the read.
    reader.setDecideFormatFromContent(true);
    // The size can come from the header without decoding. When it is invalid, the whole picture is
    // decoded.
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    const QImage image = reader.read();  // formats that do not tell their size up front
    return image.isNull() ? QSize() : image.size();
}

QRect fitPictureRect(QSize picture, QSize box)
{
    const int w = picture.width();
    const int h = picture.height();
    const int W = box.width();
    const int H = box.height();
    // Any side zero or negative gives a null rectangle.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    if (w > W || h > H) {
        // The picture is relatively wider than the box, so its width is held to W - 5. For 400x200
        // in 100x100: drawnH = roundEven(95 / 400 * 200 = 47.5) = 48, and y = roundEven(50 - 24) =
        // 26, giving (3, 26, 95, 48).
        if (double(w) / h > double(W) / H) {
            const int drawnH = roundEven(double(W - 5) / w * h);
            return {3, roundEven(H / 2.0 - drawnH / 2.0), W - 5, drawnH};
        }
        // Relatively taller or same ratio: the height is held to H - 5, the top is at 3, and the
        // picture is centred horizontally.
        const int drawnW = roundEven(double(H - 5) / h * w);
        return {roundEven(W / 2.0 - drawnW / 2.0), 3, drawnW, H - 5};
    }
    // A picture no larger than the box on either side is not scaled, and a box-sized one gets no
    // margin. For 50x30 in 100x100: (25, 35, 50, 30).
    return {roundEven(W / 2.0 - w / 2.0), roundEven(H / 2.0 - h / 2.0), w, h};
}

}  // namespace korvel
