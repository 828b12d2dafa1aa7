#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

// Pictures picked in the image picker: their download under a name from the product row, their size,
// the picker's size filter, and where a picture sits when it is shown fitted into a box.
namespace korvel {

// "jpg", "jpeg", "png", "gif" or "bmp" from the address's last segment (after its last "."), or else
// the first of ".jpg", ".jpeg", ".png", ".bmp" found in that segment; "" otherwise.
QString GETImageExtensionFromAnURL(const QString& address);

// Downloads one picture into `folderSetting` (the default images folder when it cannot be made) as
// name + index + "." + extension: the name is the cleaned `nameCell` ("image" when empty; a name never
// holds a folder), the index "" or "_2", "_3"... for the first free name, held by an empty file while
// the picture comes. Two tries. Returns the full path (also when the download failed); FNToPaste gets
// the name to write into the cell. Without an extension nothing is fetched and the result is "". A
// failed download, or one a set `cancel` ends within a second, leaves no file. Never reports; may run
// on any thread.
QString AutoDownloadImage(const QString& imgurl, const QString& folderSetting, const QString& nameCell,
                          QString& FNToPaste, bool& ImageSuccessfullyDownloaded, QString& PossibleErrorText,
                          const std::atomic<bool>* cancel = nullptr);

// The picker's size filter: false, with "Изображение размером WxH меньше указанного в фильтрах!", when
// the filter is on and the picture is narrower or lower than the minimum.
bool CheckIMGFilters(int X, int Y, bool filterOn, int minWidth, int minHeight, QString& PossibleErrorText);

// The width and height of a picture file (read from its header); an empty size when it is no picture.
QSize readImageSize(const QString& path);

// Where a picture of `picture` size is drawn in a box: a larger one fitted with a 5-pixel margin,
// 3 pixels from the leading edge and centred on the other axis; a smaller one centred at its own size.
// Rounding half to even.
QRect fitPictureRect(QSize picture, QSize box);

}  // namespace korvel
