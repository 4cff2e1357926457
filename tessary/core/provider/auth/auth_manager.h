#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::plat {
class SecureStore;
}

namespace qd::tessary {

// The API keys of the model providers and of the web-search service ("bocha"), kept only in the
// secure credential store: one entry "provider_api_key_<providerId>" per provider.
//
// The credential store cannot list its entries, so the ids that have a key are also kept in the
// index entry "provider_api_keys" (a JSON list of ids, no keys). Saves of all instances go through
// one queue, so two saves never lose each other's index entry.
//
// Keys never reach a log; failures of the credential store propagate unchanged.
class AuthManager {
public:
    static constexpr QStringView kEntryPrefix = u"provider_api_key_";
    static constexpr QStringView kIndexEntry = u"provider_api_keys";

    explicit AuthManager(std::shared_ptr<plat::SecureStore> store);

    // Marks the instance ready; every operation calls it first. The platform store needs no
    // opening of its own.
    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }

    // Every stored key by provider id, an empty key included.
    QCoro::Task<QHash<QString, QString>> getAllAPIKeys();
    // Stores the key unchanged (an empty text too), replacing an earlier one.
    QCoro::Task<> saveAPIKey(QString providerId, QString apiKey);
    // The stored key, none when there is no entry.
    QCoro::Task<std::optional<QString>> getAPIKey(QString providerId);

    static QString entryName(const QString& providerId);

private:
    QCoro::Task<QStringList> readIndex();

    std::shared_ptr<plat::SecureStore> store_;
    bool initialized_ = false;
};

}  // namespace qd::tessary
