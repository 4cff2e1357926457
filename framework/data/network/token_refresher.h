#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

// Obtains a new session token when the backend reports an expired one (the account store's
// refresh action). It stores the token it returns and fails when the refresh fails.
class TokenRefresher {
public:
    virtual ~TokenRefresher() = default;

    virtual QCoro::Task<QString> refreshToken() = 0;
};

}  // namespace qd::framework
