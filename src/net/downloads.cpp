/*
 * Download helpers. Each file is fetched through a Transfer into a SafeFileWriter, which is opened
 * only when the first block of a 2xx answer arrives and committed only when the transfer ends well
 * with a non-empty body; any other outcome cancels it. DownloadFileNEW retries one file with a
 * pause between attempts, and downloadFiles spreads many files over parallel connections. The
 * remaining helpers parse proxy strings and reduce addresses for duplicate checking.
 */
#include "net/downloads.h"

#include "workbook/host.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"

#include <QSet>

#include <vector>


namespace korvel {

namespace {

bool startsWithNoCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QString proxyAddress(const QString& ProxyString)
{
    // Without a host there is no proxy. Otherwise the result is host and port, with the port 8080
    // when it is missing or not a number.
    const QString host = GetProxyIP(ProxyString);
    if (host.isEmpty())
        return QString();
    return host + u':' + QString::number(GetProxyPort(ProxyString));
}

}  // namespace

QString normaliseDownloadAddress(const QString& url)
{
    QString u = ClearStringTails(url);
    u.replace(QStringLiteral("\\u002F"), QStringLiteral("/"));
    if (u.startsWith(QStringLiteral("//")))
        u.prepend(QStringLiteral("http:"));
    if (!startsWithNoCase(u, "http"))
        u.prepend(QStringLiteral("http://"));
    // The fragment is cut off because it is not part of what the server is asked for.
    const int hash = int(u.indexOf(u'#'));
    if (hash >= 0)
        u.truncate(hash);
    return u;
}

bool downloadToFile(Transfer& transfer, const QString& url, const QString& Path, const TransferOptions& options,
                    QString* error)
{
    SafeFileWriter writer(Path);
    bool opened = false;
    bool refusedStatus = false;
    QString writeError;
    // The sink sees each block together with the answer's status. A non-2xx status stops the
    // transfer before anything is written, so an error page does not land in the file.
    const auto sink = [&](long status, QByteArrayView block) {
        if (status < 200 || status > 299) {
            refusedStatus = true;
            return false;
        }
        // The file is opened lazily, so a request that is refused or fails before any body arrives
        // creates nothing.
        if (!opened) {
            if (!writer.open()) {
                writeError = writer.errorString();
                return false;
            }
            opened = true;
        }
        if (!writer.write(block)) {
            writeError = writer.errorString();
            return false;
        }
        return true;
    };
    const TransferResult r = transfer.get(url, options, sink);
    const QString httpStatus = QStringLiteral("ответ сервера: HTTP ") + QString::number(r.status);
    QString reason;
    // The first matching reason is used, in this order: the writer's own error, a refused status,
    // the transfer's error, a non-2xx status with no body, and an empty body. commit runs only
    // when none of these applies.
    if (!writeError.isEmpty())
        reason = writeError;
    else if (refusedStatus)
        reason = httpStatus;
    else if (!r.ok)
        reason = r.error;
    else if (r.status < 200 || r.status > 299)
        reason = httpStatus;
    else if (r.bytes == 0)
        reason = QStringLiteral("сервер прислал пустой ответ");
    else if (!writer.commit())
        reason = writer.errorString();
    if (!reason.isEmpty()) {
        // A stopped, cut or refused body leaves nothing behind: the temporary file goes.
        if (opened)
            writer.cancel();
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool DownloadFileNEW(const QString& url, const QString& UserAgent, const QString& Path, int ReTryCOUNT,
                     bool DOPROcessMessages, const QString& ProxyString)
{
    const QString address = normaliseDownloadAddress(url);
    TransferOptions options;
    options.userAgent = UserAgent;
    options.proxy = proxyAddress(ProxyString);
    Transfer transfer;
    if (DOPROcessMessages)
        transfer.setProgress([](qint64, qint64) { host().pump(); });
    // ReTryCOUNT counts attempts: 0 or 1 gives a single try, and 3 gives up to three tries with
    // 500 ms between them.
    for (int attempt = 1;; ++attempt) {
        if (downloadToFile(transfer, address, Path, options))
            return true;
        if (attempt >= ReTryCOUNT)
            return false;
        sleepUnlessCancelled(500, nullptr);
    }
}

QList<bool> downloadFiles(const QList<DownloadJob>& jobs, int connections, const TransferOptions& options,
                          const std::atomic<bool>* cancel, const std::function<void(int)>& done)
{
    // One element per job, each written by the one worker that took the job.
    std::vector<char> ok(std::size_t(jobs.size()), 0);
    std::atomic<int> finished{0};
    // done gets the running count of finished jobs, from 1 up to jobs.size(), in the order the
    // jobs complete.
    runTransfers(int(jobs.size()), connections, cancel, [&](Transfer& transfer, int i) {
        const DownloadJob& job = jobs[i];
        ok[std::size_t(i)] = downloadToFile(transfer, normaliseDownloadAddress(job.url), job.path, options);
        const int n = ++finished;
        if (done)
            done(n);
    });
    // vector<char> is used instead of vector<bool>, because the packed bits of vector<bool> could
    // not be written by separate workers.
    return QList<bool>(ok.begin(), ok.end());
}

QString GetProxyIP(const QString& str)
{
    QString s = ClearStringTails(str);
    // Takes the text after the last @, which drops any credentials, up to the first colon. For
    // example, "user:pw@proxy:3128" gives "proxy", while a string with no colon gives an empty
    // host.
    s = s.mid(s.lastIndexOf(u'@') + 1);
    const int colon = int(s.indexOf(u':'));
    return colon < 0 ? QString() : s.left(colon);
}

int GetProxyPort(const QString& str)
{
    QString s = ClearStringTails(str);
    s = s.mid(s.lastIndexOf(u'@') + 1);
    const int colon = int(s.indexOf(u':'));
    bool ok = false;
    // No colon or a non-numeric port gives 8080: "proxy:abc" gives 8080 and "proxy:3128" gives
    // 3128.
    const int port = colon < 0 ? 0 : s.mid(colon + 1).toInt(&ok);
    return ok ? port : 8080;
}

QStringList& DeleteDuplicatesFromStringList(QStringList& t, bool CaseSensitive)
{
    // Keeps the first of each group of equal strings, in their original order. The
    // case-insensitive mode compares lower-cased copies but keeps the original spelling.
    QSet<QString> seen;
    for (qsizetype i = 0; i < t.size();) {
        const QString key = CaseSensitive ? t[i] : t[i].toLower();
        if (seen.contains(key)) {
            t.removeAt(i);
        } else {
            seen.insert(key);
            ++i;
        }
    }
    return t;
}

QString DeleteHTTPProtocol(const QString& presite)
{
    QString s = ClearStringTails(presite);
    // The https check runs after the http one, so at most one scheme is removed, followed by a
    // leading // as in scheme-relative addresses.
    if (startsWithNoCase(s, "http://"))
        s.remove(0, 7);
    if (startsWithNoCase(s, "https://"))
        s.remove(0, 8);
    if (s.startsWith(QStringLiteral("//")))
        s.remove(0, 2);
    return s;
}

QString PrepareAbsoluteURLForDupChecking(const QString& Str)
{
    QString s = Str;
    s.replace(u'\\', u'/');
    s = DeleteHTTPProtocol(s);
    const int slash = int(s.indexOf(u'/'));
    if (slash >= 0)
        s = s.left(slash).toLower() + s.mid(slash);
    if (s.startsWith(QStringLiteral("www.")))
        s.remove(0, 4);
    if (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

}  // namespace korvel
