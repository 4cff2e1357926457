#pragma once

#include "framework/data/network/token_refresher.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace qd::framework {

class AccountPreferences;
class AuthRepository;

// The token refresh of the account store, over the account repository: takes the signed-in user's
// id (the stored one when the account store has none above 0), asks for a new token, stores it and
// returns it. Fails as the refresh request fails.
class AuthTokenRefresher : public TokenRefresher {
public:
    // `currentUserId` gives the account store's user id; without it the stored id is used.
    AuthTokenRefresher(std::shared_ptr<AuthRepository> repository,
                       std::shared_ptr<AccountPreferences> preferences,
                       std::function<qint64()> currentUserId = {});

    QCoro::Task<QString> refreshToken() override;

private:
    std::shared_ptr<AuthRepository> repository_;
    std::shared_ptr<AccountPreferences> preferences_;
    std::function<qint64()> currentUserId_;
};

}  // namespace qd::framework
