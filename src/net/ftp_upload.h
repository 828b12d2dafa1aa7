#pragma once

#include "net/transfer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Upload of files to an FTP or FTPS server, the reading of the FTP server string and the connection
// test of the FTP settings. FTPS verifies the server's certificate and host name, unless the user
// accepted that server's own certificate (then that certificate alone is trusted).
namespace korvel {

// Where the server string points: "ftps://" (any case) switches TLS on, "ftp://" is dropped,
// "host[PORT]port" gives the port (0: the default port, 21).
struct FtpServer {
    QString host;
    int port = 0;
    bool tls = false;
    int effectivePort() const { return port > 0 ? port : 21; }
};

// Applies the "ftps://" and "ftp://" prefixes of the server string to `server` (TLS) and returns the
// rest (host, perhaps with "[PORT]").
QString PROCeedCLFTPSSettingsByFTPServerStr(const QString& FTPServerStr, FtpServer& server);
// The whole server string read: TLS, host and port.
FtpServer parseFtpServerString(const QString& FTP_Server);

// The remote path of an upload: base folder + relative folder + name with single "/" between them,
// and the folder holding it. Empty when the local path or the name is empty.
struct FtpRemotePath {
    QString path;
    QString folder;
};
FtpRemotePath ftpRemotePath(const QString& localpath, const QString& FTP_CurrentDIR, const QString& FTPPath);
// The folders to create, level by level, for a remote folder: "/www/img" gives "/", "/www/", "/www/img/".
QStringList ftpFolderLevels(const QString& folder);

// Sleeps WaitTime ms in steps of 10 ms on the calling thread; lets no events run.
void MakeWait(int WaitTime);

// Everything an upload or a test needs to reach the server.
struct FtpAccount {
    QString server;  // the FTP server string
    QString user;
    QString password;
    bool passive = false;
    QString folder;  // the remote base folder
};

// The version of the libcurl in use, as curl_version_info gives it (0xMMmmpp: 7.88.1 is 0x075801).
unsigned runningCurlVersion();
// Whether libcurl of `curlVersion` starts TLS on an active-mode data connection: 7.87.0 to 7.88.1 do
// not (the server refuses the plain connection), earlier and later versions do.
bool curlHandlesActiveFtps(unsigned curlVersion);
// Whether the account's transfers run in passive mode: as asked, except that FTPS stays passive where
// libcurl of `curlVersion` cannot do active mode.
bool ftpUsesPassiveMode(const FtpAccount& account, unsigned curlVersion = runningCurlVersion());
// The note for an account that asks for active mode and gets passive mode (in Russian, naming the
// libcurl version); "" for every other account.
QString ftpActiveModeNote(const FtpAccount& account, unsigned curlVersion = runningCurlVersion());

// Tries and pauses of an upload (tests shorten them).
struct FtpPolicy {
    int tries = 5;
    int retryPauseMs = 1000;
    int levelPauseMs = 300;
    TransferOptions options;
};

// Uploads `localpath` to the base folder + FTPPath (relative, "\" or "/"; ending with "\" or empty: the
// local file's name is added). Up to `tries` tries; after the first and second failed try on a
// connection that logged in, the remote folders are created level by level; a refused login ("530")
// ends the tries. Returns "файл успешно загружен на FTP-сервер (" + remote path + ")" or the last
// error text (a server reply such as "530 ..." when the server gave one); "" when there was nothing to
// upload. A set `cancel` breaks the upload off: the server sees the data connection reset, not ended.
// `cutShort` (optional) is set when the upload did not succeed and part of the file may stand on the
// server under its name: a try sent the store command and the server did not refuse it outright (a stop,
// a broken connection or the time limit ended it), and no later try stored the file whole. Never raises
// or reports.
QString uploadFileToFtp(const QString& localpath, const QString& FTPPath, const FtpAccount& account,
                        bool& IsSUCCESSFULL, const FtpPolicy& policy = {}, const std::atomic<bool>* cancel = nullptr,
                        bool* cutShort = nullptr);
// The same with the arguments in the image download's order.
QString UPLoadFileToFTP2(const QString& localpath, const QString& FTP_CurrentDIR, const QString& FTPPath,
                         const QString& FTP_Server, const QString& FTP_UserName, const QString& FTP_Password,
                         bool FTP_PassiveMode, bool& IsSUCCESSFULL);

// Connects, logs in and changes into the base folder when one is given: "Подключение выполнено
// успешно!" or the text of the error that stopped it, followed on a line of its own by the account's
// active mode note when it has one. Blocks the calling thread (a set `cancel` ends it within a second);
// never raises.
QString testFtpConnection(const FtpAccount& account, const TransferOptions& options = {},
                          const std::atomic<bool>* cancel = nullptr);

// The certificate an FTPS server shows (PEM), fetched without trusting it, for the user to accept;
// std::nullopt with `error` set when none could be read.
// Nothing of the account but the server string is used: no login is sent.
std::optional<QByteArray> fetchFtpCertificate(const FtpAccount& account, QString* error,
                                              const TransferOptions& options = {},
                                              const std::atomic<bool>* cancel = nullptr);

}  // namespace korvel
