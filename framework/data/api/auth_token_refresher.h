#pragma once

#include "framework/data/network/token_refresher.h"

#include <memory>

namespace qd::framework {

class AuthStore;

// The REST client's token refresh is the account store's own refresh action
// (AuthStore::refreshToken): one routine, so a refresh after an expired session also settles the
// store's user id (the stored one when the store has none above 0). Fails as that action fails,
// or when the store is gone.
class AuthTokenRefresher : public TokenRefresher {
public:
    explicit AuthTokenRefresher(std::weak_ptr<AuthStore> store);

    QCoro::Task<QString> refreshToken() override;

private:
    std::weak_ptr<AuthStore> store_;
};

}  // namespace qd::framework
