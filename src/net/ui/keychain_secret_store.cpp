/*
 * Turns QtKeychain's asynchronous jobs into blocking calls under the service name "korvel". Each
 * method builds a job on the stack, and finish() runs a nested event loop until the job signals
 * that it is finished. read() maps a missing entry to an empty string and any other failure to an
 * empty optional. remove() counts a missing entry as success.
 */
#include "net/ui/keychain_secret_store.h"

#include "workbook/answer_waits.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace korvel {

namespace {

const QString kService = QStringLiteral("korvel");

// Runs the job to its end and returns its error.
QKeychain::Error finish(QKeychain::Job& job)
{
    // The job lives on the stack, so it must not delete itself after it finishes.
    job.setAutoDelete(false);
    const AnswerWait waiting;
    QEventLoop loop;
    // Connected before start(), so a job that finishes quickly cannot end before the loop hears of
    // it.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error();
}

}  // namespace

std::optional<QString> KeychainSecretStore::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    switch (finish(job)) {
    case QKeychain::NoError:
        return job.textData();
    case QKeychain::EntryNotFound:
        return QString();
    default:
        return std::nullopt;
    }
}

bool KeychainSecretStore::write(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return finish(job) == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    const QKeychain::Error e = finish(job);
    return e == QKeychain::NoError || e == QKeychain::EntryNotFound;
}

}  // namespace korvel
