#include "net/ftp_upload.h"

#include "net/ftp_certificates.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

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
    // FTPS stays passive: libcurl 7.88 leaves an active-mode data connection unencrypted.
    if (!account.passive && !server.tls)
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

bool loggedIn(const Transfer& transfer)
{
    for (const QString& line : transfer.replies())
        if (line.startsWith(QStringLiteral("230")))
            return true;
    return false;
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
                        bool& IsSUCCESSFULL, const FtpPolicy& policy, const std::atomic<bool>* cancel)
{
    IsSUCCESSFULL = false;
    const FtpRemotePath remote = ftpRemotePath(localpath, account.folder, FTPPath);
    if (remote.path.isEmpty())
        return QString();
    const FtpServer server = parseFtpServerString(account.server);
    QFile file(toPlatformPath(localpath));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();

    Transfer transfer(cancel);
    QString result;
    for (int failures = 0; failures < policy.tries;) {
        CURL* c = prepareFtp(transfer, server, account, policy.options, remote.path);
        if (!c)
            return QStringLiteral("libcurl could not start");
        file.seek(0);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(c, CURLOPT_READDATA, &file);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        // The whole path goes with the STOR command: no change of folder is needed.
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        const TransferResult r = transfer.performRaw();
        if (r.ok) {
            IsSUCCESSFULL = true;
            return kUploaded + remote.path + u')';
        }
        result = errorText(transfer, r);
        ++failures;
        if (r.cancelled || result.startsWith(QStringLiteral("530")) || failures >= policy.tries)
            break;
        if (failures <= 2 && loggedIn(transfer) && !remote.folder.isEmpty())
            createFolders(transfer, server, account, policy, remote.folder);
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

QString testFtpConnection(const FtpAccount& account, const TransferOptions& options)
{
    const FtpServer server = parseFtpServerString(account.server);
    QString folder = account.folder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    Transfer transfer;
    CURL* c = prepareFtp(transfer, server, account, options, folder);
    if (!c)
        return QStringLiteral("libcurl could not start");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const TransferResult r = transfer.performRaw();
    return r.ok ? QStringLiteral("Подключение выполнено успешно!") : errorText(transfer, r);
}

std::optional<QByteArray> fetchFtpCertificate(const FtpAccount& account, QString* error,
                                              const TransferOptions& options)
{
    FtpServer server = parseFtpServerString(account.server);
    if (!server.tls) {
        if (error)
            *error = QStringLiteral("Сервер подключается без TLS (нет ftps:// в адресе)");
        return std::nullopt;
    }
    Transfer transfer;
    CURL* c = prepareFtp(transfer, server, account, options, QString());
    if (!c)
        return std::nullopt;
    // Only to read the certificate: nothing is sent after the handshake but the login.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const TransferResult r = transfer.performRaw();
    curl_certinfo* info = nullptr;
    curl_easy_getinfo(c, CURLINFO_CERTINFO, &info);
    if (info && info->num_of_certs > 0) {
        for (curl_slist* item = info->certinfo[0]; item; item = item->next) {
            const QByteArray line(item->data);
            if (line.startsWith("Cert:"))
                return line.mid(5);
        }
    }
    if (error)
        *error = r.ok ? QStringLiteral("Сервер не показал сертификат") : errorText(transfer, r);
    return std::nullopt;
}

}  // namespace korvel
