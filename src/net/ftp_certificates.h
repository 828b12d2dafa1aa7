#pragma once

#include <QByteArray>
#include <QString>

// Certificates of FTPS servers that the user accepted (self-signed ones): one PEM file per server in
// the configuration folder, readable by the user only. An accepted certificate is the only one that
// server is trusted with.
namespace korvel {

// The accepted certificate of host:port; empty when none.
QByteArray acceptedFtpCertificate(const QString& host, int port);
// The file holding it; "" when none was accepted.
QString acceptedFtpCertificateFile(const QString& host, int port);
// Keeps `pem` as the accepted certificate of host:port; false when it could not be saved.
bool acceptFtpCertificate(const QString& host, int port, const QByteArray& pem);
void forgetFtpCertificate(const QString& host, int port);
// The SHA-256 fingerprint of the first certificate in `pem`, as colon-separated hex pairs; "" for no
// certificate.
QString certificateFingerprint(const QByteArray& pem);

}  // namespace korvel
