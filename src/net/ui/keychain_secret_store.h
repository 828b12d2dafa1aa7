#pragma once

#include "net/secret_store.h"

namespace korvel {

// The system keyring (Secret Service) through QtKeychain, under the service name "korvel". Each call
// waits for the keyring's answer, letting events run meanwhile.
class KeychainSecretStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
};

}  // namespace korvel
