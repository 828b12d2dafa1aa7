#include "mainwindow/update_check.h"

#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMetaObject>
#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#include <curl/curl.h>

namespace korvel {

namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    if (size_t(body->size()) + n > kMaxAnswerBytes)
        return 0;  // an answer this long is no version number
    body->append(data, qsizetype(n));
    return n;
}

int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

QString checkNumberOfMachineId(const QByteArray& machineId)
{
    const QByteArray id = machineId.trimmed();
    if (id.isEmpty())
        return QStringLiteral("0");
    // An application-specific id, as the machine-id documentation asks of programs that send one.
    const QByteArray mac = QMessageAuthenticationCode::hash("korvel-update-check", id, QCryptographicHash::Sha256);
    const quint32 n = (quint32(quint8(mac[0])) << 24) | (quint32(quint8(mac[1])) << 16)
                      | (quint32(quint8(mac[2])) << 8) | quint32(quint8(mac[3]));
    return QString::number(n);
}

QString getVSN()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            return checkNumberOfMachineId(f.readAll());
    }
    return QStringLiteral("0");
}

UpdateCheckSettings loadUpdateCheckSettings()
{
    QSettings ini(configDir() + QStringLiteral("update.ini"), QSettings::IniFormat);
    return {ini.value(QStringLiteral("address")).toString().trimmed(),
            ini.value(QStringLiteral("download_page")).toString().trimmed()};
}

void askAboutNewVersion(int version, const UpdateCheckSettings& settings)
{
    const QString text = QStringLiteral("Вышла новая версия (") + QString::number(version)
                         + QStringLiteral(")! Хотите ли вы обновить программу?");
    if (!host().confirm(text))
        return;
    if (!settings.downloadPage.isEmpty())
        QDesktopServices::openUrl(QUrl(settings.downloadPage));
    QDesktopServices::openUrl(QUrl::fromLocalFile(GETCurDir()));
}

UpdateCheck::UpdateCheck(QString address, AskFunction askNewVersion, DoneFunction checkDone)
    : address_(std::move(address)), ask_(std::move(askNewVersion)), done_(std::move(checkDone)),
      context_(std::make_unique<QObject>())
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

UpdateCheck::~UpdateCheck()
{
    stopping_ = true;
    std::lock_guard lock(mutex_);
    for (Worker& w : workers_)
        if (w.thread.joinable())
            w.thread.join();
    // Results still queued for the main thread go away with their context.
    context_.reset();
}

void UpdateCheck::start()
{
    if (address_.isEmpty() || stopping_)
        return;
    std::lock_guard lock(mutex_);
    reapFinished();
    Worker& w = workers_.emplace_back();
    w.thread = std::thread(&UpdateCheck::run, this, &w.finished);
}

void UpdateCheck::reapFinished()
{
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void UpdateCheck::run(std::atomic<bool>* finished)
{
    const int number = requestNumber();
    // Only the first check that finds a newer version may ask.
    const bool ask = !stopping_ && number > t_PROgramVersion && !notified_.exchange(true);
    if (!stopping_) {
        QMetaObject::invokeMethod(
            context_.get(),
            [this, number, ask] {
                if (ask && ask_)
                    ask_(number);
                if (done_)
                    done_(number);
            },
            Qt::QueuedConnection);
    }
    *finished = true;
}

int UpdateCheck::requestNumber()
{
    QUrl url(address_);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("chk"), getVSN());
    query.addQueryItem(QStringLiteral("ver"), QString::number(t_PROgramVersion));
    url.setQuery(query);

    CURL* curl = curl_easy_init();
    if (!curl)
        return -1;
    QByteArray body;
    const QByteArray urlBytes = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, (QByteArray("KORVEL/") + t_StrPROgramVersion).constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Every failure is silent: no network, an error page, an answer without digits.
    if (rc != CURLE_OK || status < 200 || status > 299)
        return -1;
    return GETINTEGERFromString(QString::fromUtf8(body));
}

}  // namespace korvel
