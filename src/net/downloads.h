#pragma once

#include "net/transfer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Downloads of single files over HTTP and the address-list helpers of the image download.
namespace korvel {

// The address as a download fetches it: trimmed, "\u002F" read as "/", "//host" and scheme-less
// addresses made "http://", a "#" part cut off.
QString normaliseDownloadAddress(const QString& url);

// One attempt: fetches `url` into the file `Path` through a temporary file in its folder. True only for
// a final 2xx answer with a non-empty body that was written whole; then the file is replaced. On any
// failure the file that stood at Path stays as it was. `error` gets the reason. Never reports.
bool downloadToFile(Transfer& transfer, const QString& url, const QString& Path, const TransferOptions& options,
                    QString* error = nullptr);

// Fetches `url` into `Path` with up to ReTryCOUNT attempts 500 ms apart (`downloadToFile`). Only http
// and https; redirects followed; connect and stall time-outs. DOPROcessMessages (main thread only)
// lets window events run while data arrives. ProxyString: "[user@]host:port" of an HTTP proxy or "".
// Never raises or reports.
bool DownloadFileNEW(const QString& url, const QString& UserAgent, const QString& Path, int ReTryCOUNT,
                     bool DOPROcessMessages, const QString& ProxyString);

struct DownloadJob {
    QString url;
    QString path;
};

// Fetches every job over `connections` parallel connections (kept open between files); entry i of the
// result tells whether job i succeeded. `done` (optional, called on worker threads) counts finished
// jobs. A set `cancel` ends the run early; the jobs not done count as failed.
QList<bool> downloadFiles(const QList<DownloadJob>& jobs, int connections, const TransferOptions& options,
                          const std::atomic<bool>* cancel, const std::function<void(int)>& done = {});

// Host part of a proxy string (text after the last "@", before the first ":"); "" without ":".
QString GetProxyIP(const QString& str);
// Port part of a proxy string; 8080 when it is not a number or missing.
int GetProxyPort(const QString& str);

// Removes repeated lines of `t` in place, keeping each first occurrence and the order; without
// CaseSensitive lines that differ only in letter case count as repeated. Returns `t`.
QStringList& DeleteDuplicatesFromStringList(QStringList& t, bool CaseSensitive);

// The address without "http://", "https://" or "//" in front.
QString DeleteHTTPProtocol(const QString& presite);
// The key of an address in the download cache: no scheme, no "www.", host lower-cased, no trailing "/".
QString PrepareAbsoluteURLForDupChecking(const QString& Str);

}  // namespace korvel
