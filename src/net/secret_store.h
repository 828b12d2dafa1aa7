#pragma once

#include <QString>

#include <optional>

// Where the program keeps passwords: the system keyring in the program, a map in tests. Never a
// project or options file.
namespace korvel {

// The keyring entry of the FTP password of the FTP settings.
inline const QString kFtpPasswordKey = QStringLiteral("ftp-password");

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret under `key` ("" when there is none); std::nullopt when no keyring answered.
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the keyring could not keep it.
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
};

}  // namespace korvel
