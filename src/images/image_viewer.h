#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The entries of the image viewer: the local picture files named in one column of a sheet, and the
// thumbnails shown beside them.
namespace korvel {

class StringGrid;

// A click on an entry of a list taken before a sort or a deletion would select another product's row.
inline const QString kViewerRowsChanged =
    QStringLiteral("Таблица изменилась после загрузки списка картинок! Загрузите список заново.");

struct ViewerEntry {
    QString path;
    int row = 0;  // the grid row that names it
};

// The trimmed text before the first separator (the whole trimmed text when there is none).
QString GETSeparatedTextPart(const QString& text, const QString& separator);
// The trimmed text after the first separator ("" when there is none).
QString CutSeparatedTextPart(const QString& text, const QString& separator);
// The size of a file in bytes; -1 when there is no such file.
qint64 GetFileSize78(const QString& path);

// The viewer's folder setting: lines trimmed, "\" read as "/", "~/" expanded, ending with "/" unless empty.
QString imageViewerFolder(const QString& setting);
// The entries of rows 1 to the column's last non-empty row: each cell split at the separator ("{br}"
// = line break; empty: the whole cell), one leading "/" dropped, "\" read as "/", with `namesOnly`
// only the file name kept, then put inside `folder` ("." and ".." levels dropped; a path with a drive
// letter gives no entry); a part without "." gives no entry.
QList<ViewerEntry> imageViewerEntries(const StringGrid& SG, int column, const QString& separatorSetting,
                                      const QString& folder, bool namesOnly);

// A picture read for the list: its size, file size and a thumbnail of at most 90 × 90 pixels with the
// offsets that centre it in a 90 × 90 square. Safe on any thread.
struct ViewerThumbnail {
    bool usable = false;
    int width = 0;
    int height = 0;
    qint64 bytes = -1;
    QImage image;
    int offsetX = 0;
    int offsetY = 0;
};
// Only a regular file is read (a FIFO or a device named like a picture gives an unusable one at once).
ViewerThumbnail makeViewerThumbnail(const QString& path);
// The picture shown large; a null image when it is no regular file or cannot be read. Never blocks on
// a FIFO or a device.
QImage loadViewerPicture(const QString& path);
// "не загружена..." for an unusable picture, else "WxH (N kb)" with the size rounded to kilobytes.
QString viewerThumbnailText(const ViewerThumbnail& thumbnail);

}  // namespace korvel
