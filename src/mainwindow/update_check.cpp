/*
 * Runs version checks on background threads. start spawns a worker that sends the machine's hashed
 * id and the current version to the configured address, reads a number from the answer, and posts
 * the result to the thread that owns context_. notified_ allows one ask per checker even when
 * threads overlap. stopping_ lets the destructor cut transfers short and suppress results. The
 * mutex guards the worker list, and finished workers are reaped on the next start.
 */
#include "mainwindow/update_check.h"

#include "net/transfer.h"
#include "workbook/desktop_open.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMetaObject>
#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>


namespace korvel {

namespace {

// Cap on the answer body: the sink stops the transfer as soon as appending a block would pass it.
constexpr qsizetype kMaxAnswerBytes = 64 * 1024;

}  // namespace

QString checkNumberOfMachineId(const QByteArray& machineId)
{
    const QByteArray id = machineId.trimmed();
    // An empty or blank id gives "0", the same result as an unreadable file.
    if (id.isEmpty())
        return QStringLiteral("0");
    // An application-specific id, as the machine-id documentation asks of programs that send one.
    const QByteArray mac = QMessageAuthenticationCode::hash("korvel-update-check", id, QCryptographicHash::Sha256);
    // The first four bytes of the HMAC, read big-endian, make the number. For example, bytes 01 02
    // 03 04 would give 16909060.
    const quint32 n = (quint32(quint8(mac[0])) << 24) | (quint32(quint8(mac[1])) << 16)
                      | (quint32(quint8(mac[2])) << 8) | quint32(quint8(mac[3]));
    return QString::number(n);
}

QString getVSN()
{
    // The first file that opens is used even when it is empty, which then gives "0".
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            return checkNumberOfMachineId(f.readAll());
    }
    return QStringLiteral("0");
}

UpdateCheckSettings loadUpdateCheckSettings()
{
    // A missing file or key gives empty strings, which leaves the check switched off.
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
        openWebPageOnDesktop(settings.downloadPage);
    // The program folder opens on Yes whether or not a download page is set.
    openFolderOnDesktop(GETCurDir());
}

UpdateCheck::UpdateCheck(QString address, AskFunction askNewVersion, DoneFunction checkDone)
    : address_(std::move(address)), ask_(std::move(askNewVersion)), done_(std::move(checkDone)),
      context_(std::make_unique<QObject>())
{
}

UpdateCheck::~UpdateCheck()
{
    stopping_ = true;
    // stopping_ is set before the lock is taken, so each running transfer, which watches it, can
    // end early while the threads are joined.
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
    // Threads that already finished are joined and dropped under the lock, so the list holds only
    // the checks not yet reaped.
    reapFinished();
    Worker& w = workers_.emplace_back();
    // std::list keeps the worker and its finished flag at a fixed address while other workers are
    // added or erased, and the thread relies on that through the pointer it receives.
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
    // A failure gives -1, which is below t_PROgramVersion and so can never lead to an ask.
    const int number = requestNumber();
    // Only the first check that finds a newer version may ask.
    const bool ask = !stopping_ && number > t_PROgramVersion && !notified_.exchange(true);
    if (!stopping_) {
        // The callbacks run on the thread that owns context_, so ask_ and done_ are never called
        // from the worker itself.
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
    // chk carries the hashed machine number and ver the running version, for example
    // chk=123&ver=2098. addQueryItem keeps any query the address already has.
    query.addQueryItem(QStringLiteral("chk"), getVSN());
    query.addQueryItem(QStringLiteral("ver"), QString::number(t_PROgramVersion));
    url.setQuery(query);

    QByteArray body;
    TransferOptions options;
    options.userAgent = QStringLiteral("KORVEL/") + QLatin1String(t_StrPROgramVersion);
    options.maxRedirects = 5;
    // The transfer watches stopping_, so the destructor can cut a request short.
    Transfer transfer(&stopping_);
    const TransferResult r =
        transfer.get(QString::fromLatin1(url.toEncoded()), options, [&body](long, QByteArrayView block) {
            if (body.size() + block.size() > kMaxAnswerBytes)
                return false;  // an answer this long is no version number
            body.append(block);
            return true;
        });
    // Every failure is silent: no network, an error page, an answer without digits.
    if (!r.ok || r.status < 200 || r.status > 299)
        return -1;
    // Whatever GETINTEGERFromString reads from the body is returned as is, and run compares it
    // with t_PROgramVersion.
    return GETINTEGERFromString(QString::fromUtf8(body));
}

}  // namespace korvel
