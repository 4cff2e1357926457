#include "framework/data/api/auth_token_refresher.h"

#include "framework/core/errors.h"
#include "framework/stores/auth_store.h"

namespace qd::framework {

namespace {

QCoro::Task<QString> withoutStore() {
    throw Error(QStringLiteral("The account store is gone; the session cannot be refreshed"));
    co_return QString();
}

}  // namespace

AuthTokenRefresher::AuthTokenRefresher(std::weak_ptr<AuthStore> store) : store_(std::move(store)) {}

QCoro::Task<QString> AuthTokenRefresher::refreshToken() {
    if (const std::shared_ptr<AuthStore> store = store_.lock()) {
        return store->refreshToken();
    }
    return withoutStore();
}

}  // namespace qd::framework
