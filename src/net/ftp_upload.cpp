#include "net/ftp_upload.h"

#include "net/ftp_certificates.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace korvel {

namespace {

const QString kUploaded = QStringLiteral("файл успешно загружен на FTP-сервер (");

bool startsWithNoCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// "ftp[s]://host:port/" and the path, percent-encoded; a path starting with "/" is absolute on the
// server ("%2F"), any other is relative to the login folder.
QByteArray ftpUrl(const FtpServer& server, const QString& path)
{
    const bool implicitTls = server.tls && server.effectivePort() == 990;
    QByteArray url = (implicitTls ? "ftps://" : "ftp://") + QUrl::toPercentEncoding(server.host, ":[]") + ':'
                     + QByteArray::number(server.effectivePort()) + '/';
    if (path.startsWith(u'/'))
        url += "%2F" + QUrl::toPercentEncoding(path.mid(1), "/");
    else
        url += QUrl::toPercentEncoding(path, "/");
    return url;
}

// The handle set up for one FTP request on `transfer`.
CURL* prepareFtp(Transfer& transfer, const FtpServer& server, const FtpAccount& account,
                 const TransferOptions& options, const QString& path)
{
    auto* c = static_cast<CURL*>(transfer.prepareRaw(options));
    if (!c)
        return nullptr;
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_URL, ftpUrl(server, path).constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, account.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    if (!ftpUsesPassiveMode(account))
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    if (server.tls) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // An accepted certificate is the only trust anchor, and it names the server itself. (A file,
        // not a blob: libcurl 7.88 gives the blob to the control connection only.)
        const QString accepted = acceptedFtpCertificateFile(server.host, server.effectivePort());
        if (!accepted.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(accepted).constData());
            curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        }
    }
    return c;
}

// What one try said to the server and heard back, as libcurl's debug stream shows it. A try may run on
// a connection an earlier request logged in, so its own replies need not hold a login.
struct TryWatch {
    bool loggedIn = false;     // the try logged in, or sent its store on a connection logged in before
    bool storeSent = false;    // the store command went out
    bool storeRefused = false; // its first reply was an error: the server opened no file
    bool awaitingStoreReply = false;

    // Part of the file may stand on the server: the store went out and was not refused outright.
    bool mayHaveBegun() const { return storeSent && !storeRefused; }
};

int watchTry(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* watch = static_cast<TryWatch*>(user);
    if (type == CURLINFO_HEADER_OUT && size >= 5 && std::memcmp(data, "STOR ", 5) == 0) {
        watch->storeSent = true;
        watch->loggedIn = true;
        watch->awaitingStoreReply = true;
    } else if (type == CURLINFO_HEADER_IN && size > 0) {
        if (size >= 3 && std::memcmp(data, "230", 3) == 0)
            watch->loggedIn = true;
        if (watch->awaitingStoreReply) {
            watch->awaitingStoreReply = false;
            watch->storeRefused = data[0] == '4' || data[0] == '5';
        }
    }
    return 0;
}

void watchTryOn(CURL* c, TryWatch& watch)
{
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &watchTry);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &watch);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
}

// The server's own error reply when it gave one ("530 Login incorrect."), else libcurl's text.
QString errorText(const Transfer& transfer, const TransferResult& r)
{
    const QStringList& replies = transfer.replies();
    for (auto it = replies.rbegin(); it != replies.rend(); ++it) {
        const QString& line = *it;
        if (line.size() >= 3 && (line[0] == u'4' || line[0] == u'5') && line[1].isDigit() && line[2].isDigit())
            return line;
    }
    return r.error;
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* user)
{
    const qint64 n = static_cast<QFile*>(user)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// The certificate a server shows, taken in the middle of the TLS handshake.
struct CertificateCapture {
    QByteArray pem;
};

int certificateCaptureIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Keeps the server's own certificate and fails its verification, which ends the handshake there.
int captureAndRefuse(int, X509_STORE_CTX* store)
{
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* capture =
        ssl ? static_cast<CertificateCapture*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), certificateCaptureIndex()))
            : nullptr;
    X509* cert = X509_STORE_CTX_get0_cert(store);
    if (capture && cert && capture->pem.isEmpty()) {
        BIO* bio = BIO_new(BIO_s_mem());
        if (bio && PEM_write_bio_X509(bio, cert) == 1) {
            char* data = nullptr;
            const long size = BIO_get_mem_data(bio, &data);
            capture->pem = QByteArray(data, qsizetype(size));
        }
        BIO_free(bio);
    }
    return 0;
}

CURLcode captureCertificateContext(CURL*, void* context, void* user)
{
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_ex_data(ctx, certificateCaptureIndex(), user);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, &captureAndRefuse);
    return CURLE_OK;
}

void createFolders(Transfer& transfer, const FtpServer& server, const FtpAccount& account, const FtpPolicy& policy,
                   const QString& folder)
{
    for (const QString& level : ftpFolderLevels(folder)) {
        CURL* c = prepareFtp(transfer, server, account, policy.options, QString());
        if (!c)
            return;
        curl_slist* commands = curl_slist_append(nullptr, ("MKD " + level).toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_QUOTE, commands);
        const TransferResult r = transfer.performRaw();
        curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(commands);
        if (!r.ok)
            MakeWait(policy.levelPauseMs);
    }
}

}  // namespace

unsigned runningCurlVersion()
{
    return curl_version_info(CURLVERSION_NOW)->version_num;
}

bool curlHandlesActiveFtps(unsigned curlVersion)
{
    // 7.87.0 lost the TLS layer of an active data connection; 8.0.0 put it back.
    return curlVersion < 0x075700 || curlVersion >= 0x080000;
}

bool ftpUsesPassiveMode(const FtpAccount& account, unsigned curlVersion)
{
    return account.passive || (parseFtpServerString(account.server).tls && !curlHandlesActiveFtps(curlVersion));
}

QString ftpActiveModeNote(const FtpAccount& account, unsigned curlVersion)
{
    if (account.passive || !ftpUsesPassiveMode(account, curlVersion))
        return QString();
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(curlVersion >> 16)
                                .arg((curlVersion >> 8) & 0xFF)
                                .arg(curlVersion & 0xFF);
    return QStringLiteral("Активный режим FTPS не работает с библиотекой libcurl %1 (нужна версия 8.0.0 или "
                          "новее): файлы передаются в пассивном режиме")
        .arg(version);
}

QString PROCeedCLFTPSSettingsByFTPServerStr(const QString& FTPServerStr, FtpServer& server)
{
    QString s = ClearStringTails(FTPServerStr);
    if (startsWithNoCase(s, "ftps://")) {
        server.tls = true;
        s.remove(0, 7);
    }
    if (startsWithNoCase(s, "ftp://"))
        s.remove(0, 6);
    return s;
}

FtpServer parseFtpServerString(const QString& FTP_Server)
{
    FtpServer server;
    const QString rest = PROCeedCLFTPSSettingsByFTPServerStr(FTP_Server, server);
    const int mark = int(rest.indexOf(QStringLiteral("[PORT]")));
    if (mark < 0) {
        server.host = rest;
        return server;
    }
    server.host = ClearStringTails(rest.left(mark));
    bool ok = false;
    const int port = ClearStringTails(rest.mid(mark + 6)).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        server.port = port;
    return server;
}

FtpRemotePath ftpRemotePath(const QString& localpath, const QString& FTP_CurrentDIR, const QString& FTPPath)
{
    const QString local = toPlatformPath(localpath);
    const QString localName = local.mid(local.lastIndexOf(u'/') + 1);
    QString relative = FTPPath;
    if (relative.isEmpty())
        relative = localName;
    else if (relative.endsWith(u'\\') || relative.endsWith(u'/'))
        relative += localName;
    relative = ClearStringTails(relative).replace(u'\\', u'/');
    const QString base = ClearStringTails(FTP_CurrentDIR);
    const int slash = int(relative.lastIndexOf(u'/'));
    const QString folder = slash >= 0 ? relative.left(slash) : QString();
    const QString name = slash >= 0 ? relative.mid(slash + 1) : relative;
    if (local.isEmpty() || name.isEmpty())
        return {};
    QString path = base + u'/' + folder + u'/' + name;
    path.replace(u'\\', u'/');
    for (int pass = 0; pass < 3; ++pass)
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (path.endsWith(u'/'))
        path.chop(1);
    return {path, path.left(std::max<qsizetype>(0, path.lastIndexOf(u'/')))};
}

QStringList ftpFolderLevels(const QString& folder)
{
    QStringList levels;
    QString sofar;
    for (const QString& part : folder.split(u'/')) {
        if (part.isEmpty() && !levels.isEmpty())
            continue;
        sofar += part + u'/';
        levels << sofar;
    }
    return levels;
}

void MakeWait(int WaitTime)
{
    for (int waited = 0; waited < WaitTime; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

QString uploadFileToFtp(const QString& localpath, const QString& FTPPath, const FtpAccount& account,
                        bool& IsSUCCESSFULL, const FtpPolicy& policy, const std::atomic<bool>* cancel,
                        bool* cutShort)
{
    IsSUCCESSFULL = false;
    if (cutShort)
        *cutShort = false;
    const FtpRemotePath remote = ftpRemotePath(localpath, account.folder, FTPPath);
    if (remote.path.isEmpty())
        return QString();
    const FtpServer server = parseFtpServerString(account.server);
    QFile file(toPlatformPath(localpath));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();

    Transfer transfer(cancel);
    QString result;
    // The time limit holds for the file as a whole: every try gets what the earlier ones left.
    const auto started = std::chrono::steady_clock::now();
    const qint64 totalMs = qint64(policy.options.totalSeconds) * 1000;
    const auto usedMs = [&] {
        return qint64(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    };
    const QString timeUp = QStringLiteral("превышено время передачи файла (%1 с)").arg(policy.options.totalSeconds);
    for (int failures = 0; failures < policy.tries;) {
        TransferOptions options = policy.options;
        if (totalMs > 0) {
            if (usedMs() >= totalMs) {
                result = timeUp;
                break;
            }
            options.totalSeconds = int(std::max<qint64>(1, (totalMs - usedMs() + 999) / 1000));
        }
        CURL* c = prepareFtp(transfer, server, account, options, remote.path);
        if (!c)
            return QStringLiteral("libcurl could not start");
        file.seek(0);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(c, CURLOPT_READDATA, &file);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        // The whole path goes with the STOR command: no change of folder is needed.
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        TryWatch watch;
        watchTryOn(c, watch);
        const TransferResult r = transfer.performRaw();
        if (r.ok) {
            IsSUCCESSFULL = true;
            if (cutShort)
                *cutShort = false;
            return kUploaded + remote.path + u')';
        }
        result = errorText(transfer, r);
        // What a try began stays on the server until a later one stores the file whole.
        if (cutShort && watch.mayHaveBegun())
            *cutShort = true;
        ++failures;
        if (r.cancelled || result.startsWith(QStringLiteral("530")) || failures >= policy.tries)
            break;
        if (failures <= 2 && watch.loggedIn && !remote.folder.isEmpty())
            createFolders(transfer, server, account, policy, remote.folder);
        if (totalMs > 0 && usedMs() + policy.retryPauseMs >= totalMs) {
            result = timeUp;
            break;
        }
        if (!sleepUnlessCancelled(policy.retryPauseMs, cancel))
            break;
    }
    return result;
}

QString UPLoadFileToFTP2(const QString& localpath, const QString& FTP_CurrentDIR, const QString& FTPPath,
                         const QString& FTP_Server, const QString& FTP_UserName, const QString& FTP_Password,
                         bool FTP_PassiveMode, bool& IsSUCCESSFULL)
{
    return uploadFileToFtp(localpath, FTPPath, {FTP_Server, FTP_UserName, FTP_Password, FTP_PassiveMode, FTP_CurrentDIR},
                           IsSUCCESSFULL);
}

QString testFtpConnection(const FtpAccount& account, const TransferOptions& options, const std::atomic<bool>* cancel)
{
    const FtpServer server = parseFtpServerString(account.server);
    QString folder = account.folder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    Transfer transfer(cancel);
    CURL* c = prepareFtp(transfer, server, account, options, folder);
    if (!c)
        return QStringLiteral("libcurl could not start");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const TransferResult r = transfer.performRaw();
    const QString result = r.ok ? QStringLiteral("Подключение выполнено успешно!") : errorText(transfer, r);
    const QString note = ftpActiveModeNote(account);
    return note.isEmpty() ? result : result + QStringLiteral("\r\n") + note;
}

std::optional<QByteArray> fetchFtpCertificate(const FtpAccount& account, QString* error,
                                              const TransferOptions& options, const std::atomic<bool>* cancel)
{
    FtpServer server = parseFtpServerString(account.server);
    if (!server.tls) {
        if (error)
            *error = QStringLiteral("Сервер подключается без TLS (нет ftps:// в адресе)");
        return std::nullopt;
    }
    // No login of the user's goes to a server that is not trusted yet: the handshake is broken off as
    // soon as the server has shown its certificate, so not even a USER command is sent. Should the
    // handshake ever go on, the login would be the anonymous one.
    FtpAccount anonymous;
    anonymous.server = account.server;
    anonymous.user = QStringLiteral("anonymous");
    anonymous.passive = true;
    Transfer transfer(cancel);
    CURL* c = prepareFtp(transfer, server, anonymous, options, QString());
    if (!c)
        return std::nullopt;
    CertificateCapture capture;
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &captureCertificateContext);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &capture);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const TransferResult r = transfer.performRaw();
    if (!capture.pem.isEmpty())
        return capture.pem;
    if (error)
        *error = r.ok ? QStringLiteral("Сервер не показал сертификат") : errorText(transfer, r);
    return std::nullopt;
}

}  // namespace korvel
