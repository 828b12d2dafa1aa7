/*
 * Keeps the FTPS server certificates the user accepted, one PEM file per host and port in the
 * configuration folder. Every function finds that file through certificateFile, so saving,
 * reading, checking and removing always touch the same file.
 */
#include "net/ftp_certificates.h"

#include "workbook/paths.h"
#include "workbook/safe_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace korvel {

namespace {

QString certificateFile(const QString& host, int port)
{
    // mkpath runs on every call, so even a lookup creates the folder.
    const QString folder = configDir() + QStringLiteral("ftp_certificates/");
    QDir().mkpath(folder);
    // The host is encoded so that no name can leave the folder.
    return folder + QString::fromLatin1(QUrl::toPercentEncoding(host.toLower())) + u'_' + QString::number(port)
           + QStringLiteral(".pem");
}

}  // namespace

QByteArray acceptedFtpCertificate(const QString& host, int port)
{
    QFile f(certificateFile(host, port));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString acceptedFtpCertificateFile(const QString& host, int port)
{
    const QString file = certificateFile(host, port);
    return QFile::exists(file) ? file : QString();
}

bool acceptFtpCertificate(const QString& host, int port, const QByteArray& pem)
{
    const QString file = certificateFile(host, port);
    if (!saveFileSafely(file, pem))
        return false;
    // Access is narrowed only after a successful save; a failed save returns false first.
    restrictToOwner(file);
    return true;
}

void forgetFtpCertificate(const QString& host, int port)
{
    QFile::remove(certificateFile(host, port));
}

QString certificateFingerprint(const QByteArray& pem)
{
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const QByteArray end = "-----END CERTIFICATE-----";
    const qsizetype from = pem.indexOf(begin);
    const qsizetype to = pem.indexOf(end, from);
    if (from < 0 || to < 0)
        return QString();
    // simplified() drops the line breaks, so the hash covers the decoded DER bytes, not the PEM
    // text.
    const QByteArray der = QByteArray::fromBase64(pem.mid(from + begin.size(), to - from - begin.size()).simplified());
    const QByteArray hash = QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper();
    return QString::fromLatin1(hash);
}

}  // namespace korvel
