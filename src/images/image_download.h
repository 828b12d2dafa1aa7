#pragma once

#include "images/image_download_cache.h"
#include "images/image_reencoding.h"
#include "net/ftp_upload.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

// The download of the images whose addresses stand in one column of the active sheet: every image
// gets a file name in the download folder, may be re-encoded and uploaded by FTP, and the address
// cell is replaced by the relative names of the images saved for it. Worker threads download; the
// grid is read before they start and written on the calling (main) thread only.
namespace korvel {

class Sheets;

// Everything a run reads, taken from the window before the workers start.
struct ImageDownloadSettings {
    int urlColumn = 3;
    int firstRow = 2;
    int namesColumn = 0;   // 0: names from the addresses
    int folderColumn = 0;  // 0: no row folders
    QString separator = QStringLiteral(",");  // "in[OUT]out" or one text for both
    QString folder;        // the download folder
    QString namePrefix = QStringLiteral("images/");
    QString linkPrefix;    // put before addresses without "http:" / "https:"
    int maxNameLength = 100;
    int workers = 10;
    int filesPerFolder = 0;  // 0: no limit
    bool indexRenaming = true;
    QString spaceReplace = QStringLiteral("-");
    bool translit = true;
    bool reencode = false;
    ImageProcessingSettings processing;  // its convertToJpg names images ".jpg" when re-encoding is on
    bool ftpUpload = false;
    FtpAccount ftp;
    bool useCache = true;
    bool saveCache = false;
    QString cacheFile;
    QString userAgent;
    TransferOptions transfer;
};

// The addresses of the images that failed: the workers add to it, the window copies it while the run
// goes on.
class FailedAddressList {
public:
    void clear();
    void append(const QString& address);
    // Each address followed by CR LF, in the order they failed.
    QString text() const;

private:
    mutable std::mutex mutex_;
    QString text_;
};

// What a run did, for the status and the summary; a run starts them from nothing.
struct ImageDownloadCounters {
    std::atomic<int> currentRow{0};
    std::atomic<int> lastRow{0};
    std::atomic<int> downloaded{0};
    std::atomic<int> failed{0};
    std::atomic<int> fromCache{0};
    std::atomic<int> ftpUploaded{0};
    std::atomic<int> ftpFailed{0};
    FailedAddressList failedAddresses;
};

struct ImageDownloadResult {
    bool started = false;      // false: the folder could not be made (or no active sheet)
    int rowsWritten = 0;
    bool stopped = false;
    // What the run says about single images (animated GIFs left as they are, uploads the stop broke
    // off) and, once, about an FTPS account whose active mode this libcurl cannot give.
    QStringList log;
};

// The in- and out-separators of a separator setting: the texts around the first "[OUT]", or the
// whole text for both.
void splitImageSeparator(const QString& setting, QString& in, QString& out);
// The addresses of one cell: split at the in-separator, trimmed, "\" read as "/", the link prefix put
// before relative ones, non-addresses dropped, repeats (any letter case) dropped.
QStringList imageAddressList(const QString& cell, const QString& in, const QString& linkPrefix);
// The row's sub-folder from its folder cell ("a/b/" with the trailing "/"; "Untitled/" for a cell of
// blanks), cleaned like file names, each level cut to 255 bytes; "." and ".." levels dropped, so it
// stays inside the download folder.
QString imageRowFolder(const QString& cell, const QString& spaceReplace, bool translit);
// The download folder of the setting: trimmed, "\" read as "/", "~/" expanded, ending with "/".
QString imageDownloadFolder(const QString& setting);

// The run's log as a message: its first 30 lines and how many more there are.
QString imageDownloadLogText(const QStringList& log);
// The log line for an upload that a stop broke off after it had begun: part of the file may stand on
// the server under `remotePath`.
QString imageUploadCutText(const QString& remotePath);
// The log line for an upload that failed (`error`) after it had begun: part of the file may stand there.
QString imageUploadFailedText(const QString& remotePath, const QString& error);

// The run over the active sheet: `settings.workers` threads download, the calling thread pumps events,
// writes each finished row into the sheet the run started on (undo snapshot; the sheet is marked
// changed; its tab cannot be closed meanwhile) and calls `status` now and then. `stop` (or closing the
// progress window) ends the downloads and uploads in progress within a second and takes no new row: a
// row it cut short keeps its cell, an image it cut short leaves no file (nor its reserved name), and
// neither counts as failed; an upload it broke off reaches the server as broken off. An upload, stopped
// or failed, that may have left part of its file on the server counts as an FTP failure and the log
// names the file; an image whose upload did not succeed is not saved in the cache file. A cached name
// is used only while its file still holds what the download wrote (an entry without its check in the
// checks file is fetched again; only a cache file without a checks file takes its files as they are at
// their first use), and one name is never given to two addresses, nor to names that differ only in
// letter case. A row folder that stands in another letter case (on the disk, or made by the run), at
// any level, is that folder. "взято из cache" counts the cached images of the rows written. Reports
// only a cache file (or its checks) that cannot be read (before the run starts; the run then goes on
// without it and leaves it alone); one that cannot be written keeps its old lines and a line of the log
// says why.
ImageDownloadResult runImageDownload(Sheets& model, const ImageDownloadSettings& settings,
                                     const std::atomic<bool>& stop, ImageDownloadCounters& counters,
                                     const std::function<void()>& status = {});

// "строка: R/L   скачано: D   ошибка: F   взято из cache: C"
QString imageDownloadStatus(const ImageDownloadCounters& counters);
// "ftp   uploaded: U   ошибка: E" or "ftp   (upload не включен)".
QString imageDownloadFtpStatus(const ImageDownloadCounters& counters, bool ftpUpload);

}  // namespace korvel
