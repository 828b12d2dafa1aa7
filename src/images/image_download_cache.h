#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The image download's address cache file, and the checks of its files kept beside it: a cached name is
// given to an address only while its file still holds what the download wrote there.
namespace korvel {

// One address cache entry: the address key and the image's relative name ("folder/name").
using ImageCacheEntry = QPair<QString, QString>;
// The md5 (hex) of each entry's file as the download left it.
using ImageCacheChecks = QHash<ImageCacheEntry, QByteArray>;

// The address cache of the cache file: its lines read from the last up (at most 1,000,000), each
// "key{DATASEP}name" line an entry. Nothing when `enabled` is off, the path is empty or no file is
// there. A file that cannot be read (read as a user-named file: a FIFO, a device or a folder is never
// opened, a huge file never read) gives nothing and sets `error` (Russian). Never reports.
QList<ImageCacheEntry> LoadF78LLDataArray(const QString& path, bool enabled, QString* error = nullptr);
// Writes the entries with a key, one line each, UTF-8 with a byte-order mark, through a temporary
// file; false with `error` set to the message of a failed save (the old file then stays whole). Never
// reports.
bool SaveF78LLDataArray(const QString& path, bool enabled, const QList<ImageCacheEntry>& entries,
                        QString* error = nullptr);

// The file beside the cache file that holds its checks: the cache file's path + ".md5". Its lines are
// "md5{DATASEP}key{DATASEP}name", so the cache file keeps the lines it always had. An empty md5 stands
// for an entry kept from a cache file without checks, whose file is taken as it is at its first use; an
// entry without a line has no check and its file is never taken.
QString imageCacheChecksPath(const QString& cacheFile);
// The checks kept beside the cache file `cacheFile`, under the guards of LoadF78LLDataArray (its error
// too); nullopt when no checks file stands there (a cache file of an earlier version, or none at all).
// Never reports.
std::optional<ImageCacheChecks> loadImageCacheChecks(const QString& cacheFile, bool enabled,
                                                     QString* error = nullptr);
// Writes a line for each of `entries` that `checks` holds beside the cache file, as SaveF78LLDataArray
// writes it, and reports a failure as it does.
bool saveImageCacheChecks(const QString& cacheFile, bool enabled, const QList<ImageCacheEntry>& entries,
                          const ImageCacheChecks& checks, QString* error = nullptr);
// The md5 (hex) of a regular file's bytes; "" for anything else or a file that cannot be read.
QByteArray imageFileCheck(const QString& path);

// The message for a cache file that cannot be read.
QString imageCacheFileErrorText(const QString& path, const QString& error);

}  // namespace korvel
