#include "testing/standin/password_check_throttle.h"

namespace qd::test {

bool PasswordCheckThrottle::allows(qint64 userId, qint64 nowMs) {
    const auto it = accounts_.find(userId);
    if (it == accounts_.end() || it->lockedUntilMs == 0) {
        return true;
    }
    if (nowMs < it->lockedUntilMs) {
        return false;
    }
    accounts_.erase(it);
    return true;
}

void PasswordCheckThrottle::record(qint64 userId, bool matched, qint64 nowMs) {
    if (matched) {
        accounts_.remove(userId);
        return;
    }
    Account& account = accounts_[userId];
    if (++account.failures >= maxFailures_) {
        account.lockedUntilMs = nowMs + lockMs_;
    }
}

}  // namespace qd::test
