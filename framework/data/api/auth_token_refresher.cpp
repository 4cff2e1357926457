#include "framework/data/api/auth_token_refresher.h"

#include "framework/data/api/account_preferences.h"
#include "framework/data/api/auth_repository.h"

namespace qd::framework {

namespace {

QCoro::Task<QString> refresh(std::shared_ptr<AuthRepository> repository,
                             std::shared_ptr<AccountPreferences> preferences, qint64 userId) {
    if (userId < 1) {
        userId = co_await preferences->userId();
    }
    QString token = co_await repository->refreshToken(userId);
    co_await repository->saveAuthToken(token);
    co_return token;
}

}  // namespace

AuthTokenRefresher::AuthTokenRefresher(std::shared_ptr<AuthRepository> repository,
                                       std::shared_ptr<AccountPreferences> preferences,
                                       std::function<qint64()> currentUserId)
    : repository_(std::move(repository)),
      preferences_(std::move(preferences)),
      currentUserId_(std::move(currentUserId)) {}

QCoro::Task<QString> AuthTokenRefresher::refreshToken() {
    return refresh(repository_, preferences_, currentUserId_ ? currentUserId_() : -1);
}

}  // namespace qd::framework
