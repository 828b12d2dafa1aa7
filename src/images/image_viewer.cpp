/*
 * Builds the image viewer's list and thumbnails. imageViewerEntries walks a column row by row and
 * splits each cell with GETSeparatedTextPart and CutSeparatedTextPart. It then turns each part
 * into a path inside the folder with entryPath. makeViewerThumbnail and loadViewerPicture both
 * read through UserFileReader, and viewerThumbnailText formats a thumbnail for display.
 */
#include "images/image_viewer.h"

#include "workbook/grid_primitives.h"
#include "workbook/paths.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace korvel {

namespace {

// The side of the thumbnail square. It sets both the decode size and the centring offsets.
constexpr int kThumb = 90;

// Rounds to the nearest integer, halves to even: 22.5 becomes 22.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// A part of a cell as a path inside the folder; "" when it must not become an entry.
QString entryPath(QString part, const QString& folder, bool namesOnly)
{
    if (part.startsWith(u'/') || part.startsWith(u'\\'))
        part.remove(0, 1);
    part.replace(u'\\', u'/');
    // With no "/" the lastIndexOf result −1 + 1 keeps the whole part.
    if (namesOnly)
        part = part.mid(part.lastIndexOf(u'/') + 1);
    // The drive check comes after namesOnly, so with namesOnly "C:/x/a.jpg" becomes "a.jpg" and
    // still gives an entry.
    if (part.size() > 1 && part[1] == u':')
        return QString();  // a path of another disk
    QStringList levels;
    for (const QString& level : part.split(u'/'))
        if (!level.isEmpty() && level != u"." && level != u"..")
            levels << level;
    if (levels.isEmpty())
        return QString();
    const QString path = folder + levels.join(u'/');
    return path.contains(u'.') ? path : QString();
}

}  // namespace

QString GETSeparatedTextPart(const QString& text, const QString& separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return ClearStringTails(at < 0 ? text : text.left(at));
}

QString CutSeparatedTextPart(const QString& text, const QString& separator)
{
    // An empty separator returns "", which ends the caller's do-while after a single part.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? QString() : ClearStringTails(text.mid(at + separator.size()));
}

qint64 GetFileSize78(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

QString imageViewerFolder(const QString& setting)
{
    return typedFolder(setting);
}

QList<ViewerEntry> imageViewerEntries(const StringGrid& SG, int column, const QString& separatorSetting,
                                      const QString& folder, bool namesOnly)
{
    QList<ViewerEntry> entries;
    if (column < 1 || column >= SG.colCount())
        return entries;
    const QString separator = QString(separatorSetting).replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    const int last = getlastcellinrow(SG, column);
    for (int row = 1; row <= last; ++row) {
        // The do-while runs once even for an empty cell; entryPath then returns "" and no entry is
        // added.
        QString rest = ALLSpacesClear(SG.cell(column, row));
        do {
            const QString part = GETSeparatedTextPart(rest, separator);
            rest = CutSeparatedTextPart(rest, separator);
            const QString path = entryPath(part, folder, namesOnly);
            if (!path.isEmpty())
                entries.append({path, row});
        } while (!rest.isEmpty());
    }
    return entries;
}

ViewerThumbnail makeViewerThumbnail(const QString& path)
{
    ViewerThumbnail t;
    // Only a regular file is opened: a FIFO named like a picture would block this thread for good.
    UserFileReader file(path);
    if (!file.open())
        return t;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The size comes from the file header without decoding, and it may be invalid.
    QSize size = reader.size();
    if (size.isValid() && (size.width() > kThumb || size.height() > kThumb)) {
        // Large pictures are decoded straight into the thumbnail's size where the format allows it.
        const QSize scaled = size.height() - kThumb >= size.width() - kThumb
                                 ? QSize(roundEven(double(size.width()) * kThumb / size.height()), kThumb)
                                 : QSize(kThumb, roundEven(double(size.height()) * kThumb / size.width()));
        // A very thin picture could round one side to 0 (1000 × 5 gives 0.45), so each side is
        // kept at least 1.
        reader.setScaledSize(scaled.expandedTo({1, 1}));
    }
    QImage image = reader.read();
    if (image.isNull())
        return t;
    // When the header gave no size, the decoded size is used instead; no scaled size was requested
    // in that case.
    if (!size.isValid())
        size = image.size();
    // Scales again for formats that ignore setScaledSize.
    if (image.width() > kThumb || image.height() > kThumb)
        image = image.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    t.usable = size.width() > 0;
    t.width = size.width();
    t.height = size.height();
    t.bytes = GetFileSize78(path);
    t.image = image;
    // A 90 × 45 thumbnail gets offsetY = 45 − 22.5 = 22.5, which rounds to 22.
    t.offsetX = roundEven(kThumb / 2.0 - image.width() / 2.0);
    t.offsetY = roundEven(kThumb / 2.0 - image.height() / 2.0);
    return t;
}

QImage loadViewerPicture(const QString& path)
{
    UserFileReader file(path);
    if (!file.open())
        return {};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString viewerThumbnailText(const ViewerThumbnail& thumbnail)
{
    if (!thumbnail.usable)
        return QStringLiteral("не загружена...");
    // A missing file has bytes −1, which rounds to 0 kb.
    return QStringLiteral("%1x%2 (%3kb)").arg(thumbnail.width).arg(thumbnail.height).arg(roundEven(thumbnail.bytes / 1024.0));
}

}  // namespace korvel
