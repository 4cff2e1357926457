#pragma once

#include "plat/services/secure_store.h"

#include <QHash>

namespace qd::plat {

// The secure credential store over the desktop keyring (QtKeychain). When no keyring answers,
// the store falls back to memory for the rest of the run and logs that once: secrets are then
// lost at exit, but never written to disk in clear.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString serviceName);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return !memoryOnly_; }

private:
    void fallBackToMemory(const QString& reason);

    QString serviceName_;
    bool memoryOnly_ = false;
    QHash<QString, QString> memory_;
};

}  // namespace qd::plat
