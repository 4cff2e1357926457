#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace qd::framework {

class TokenRefresher;

// Makes the session token refresh single-flight: the first caller runs the refresh, everyone who
// asks while it runs waits for that same outcome. A new refresh starts only after the running one
// has ended; the gate is free again before any waiter resumes.
class TokenRefreshGate {
public:
    TokenRefreshGate() = default;
    TokenRefreshGate(const TokenRefreshGate&) = delete;
    TokenRefreshGate& operator=(const TokenRefreshGate&) = delete;

    // The new token, or none when the refresh failed, gave an empty token or no refresher is set.
    // The gate must outlive the call.
    QCoro::Task<std::optional<QString>> refreshOnce(std::weak_ptr<TokenRefresher> refresher);

    bool isRefreshing() const { return refreshing_; }
    int waiterCount() const { return int(waiters_.size()); }

private:
    struct Waiter {
        bool done = false;
        std::optional<QString> token;
        std::coroutine_handle<> handle;
    };

    // Has a constructor on purpose: GCC 12 destroys a braced aggregate temporary in a co_await
    // expression twice.
    class WaiterAwaiter {
    public:
        explicit WaiterAwaiter(std::shared_ptr<Waiter> waiter) : waiter_(std::move(waiter)) {}
        bool await_ready() const noexcept { return waiter_->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { waiter_->handle = handle; }
        std::optional<QString> await_resume() const { return waiter_->token; }

    private:
        std::shared_ptr<Waiter> waiter_;
    };

    static QCoro::Task<std::optional<QString>> runRefresh(std::shared_ptr<TokenRefresher> refresher);
    void finish(const std::optional<QString>& token);

    bool refreshing_ = false;
    std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace qd::framework
