#include "tessary/core/provider/auth/auth_manager.h"

#include "framework/core/json.h"
#include "framework/core/json_parse.h"
#include "framework/core/keyed_async_lock.h"
#include "plat/services/secure_store.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

namespace {

using framework::Json;

// One queue for the index of every instance: the start-up, the web-search client and the
// manager each hold their own AuthManager over the one credential store.
framework::KeyedAsyncLock& indexLock() {
    static framework::KeyedAsyncLock lock;
    return lock;
}

QString indexText(const QStringList& ids) {
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(id.toStdString());
    }
    return framework::toQString(list.dump());
}

}  // namespace

AuthManager::AuthManager(std::shared_ptr<plat::SecureStore> store) : store_(std::move(store)) {}

QCoro::Task<> AuthManager::initialize() {
    initialized_ = true;
    co_return;
}

QString AuthManager::entryName(const QString& providerId) {
    return kEntryPrefix.toString() + providerId;
}

QCoro::Task<QStringList> AuthManager::readIndex() {
    const std::optional<QString> text = co_await store_->read(kIndexEntry.toString());
    QStringList ids;
    if (!text || text->isEmpty()) {
        co_return ids;
    }
    const Json list = framework::parseJson(text->toStdString());
    if (!list.is_array()) {
        // Only the index is lost; the keys stay in their entries and come back with their next save.
        qCWarning(lcTessary) << "API key index is unreadable; listing no keys";
        co_return ids;
    }
    for (const Json& id : list) {
        if (id.is_string()) {
            const QString value = framework::toQString(id.get<std::string>());
            if (!value.isEmpty() && !ids.contains(value)) {
                ids.append(value);
            }
        }
    }
    co_return ids;
}

QCoro::Task<QHash<QString, QString>> AuthManager::getAllAPIKeys() {
    co_await initialize();
    QHash<QString, QString> keys;
    const QStringList ids = co_await readIndex();
    for (const QString& id : ids) {
        // An id whose entry is gone (a save that failed half-way) lists nothing.
        if (const std::optional<QString> key = co_await store_->read(entryName(id))) {
            keys.insert(id, *key);
        }
    }
    co_return keys;
}

QCoro::Task<> AuthManager::saveAPIKey(QString providerId, QString apiKey) {
    co_await initialize();
    auto guard = co_await indexLock().acquire(kIndexEntry.toString());
    // The index first: a failure after it leaves an id without entry, which lists nothing, never a
    // stored key that cannot be found.
    QStringList ids = co_await readIndex();
    if (!ids.contains(providerId)) {
        ids.append(providerId);
        co_await store_->write(kIndexEntry.toString(), indexText(ids));
    }
    co_await store_->write(entryName(providerId), apiKey);
}

QCoro::Task<std::optional<QString>> AuthManager::getAPIKey(QString providerId) {
    co_await initialize();
    co_return co_await store_->read(entryName(providerId));
}

}  // namespace qd::tessary
