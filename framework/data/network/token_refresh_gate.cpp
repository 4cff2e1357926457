#include "framework/data/network/token_refresh_gate.h"

#include "framework/data/network/network_logging.h"
#include "framework/data/network/token_refresher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace qd::framework {

namespace {

// Waiters resume from the event loop, in the order they arrived, after the refresh has fully
// ended: none of them runs inside the refresh's own stack.
void resumeLater(std::coroutine_handle<> handle) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        handle.resume();
        return;
    }
    QMetaObject::invokeMethod(
        app, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

}  // namespace

QCoro::Task<std::optional<QString>> TokenRefreshGate::refreshOnce(std::weak_ptr<TokenRefresher> refresher) {
    if (refreshing_) {
        auto waiter = std::make_shared<Waiter>();
        waiters_.push_back(waiter);
        co_return co_await WaiterAwaiter(waiter);
    }
    // Set before the first suspension, so a second 401 cannot start a refresh of its own.
    refreshing_ = true;
    std::optional<QString> token = co_await runRefresh(refresher.lock());
    finish(token);
    co_return token;
}

QCoro::Task<std::optional<QString>> TokenRefreshGate::runRefresh(std::shared_ptr<TokenRefresher> refresher) {
    if (!refresher) {
        qCWarning(lcNetwork) << "token refresh requested, but no refresher is set";
        co_return std::nullopt;
    }
    try {
        QString token = co_await refresher->refreshToken();
        if (token.isEmpty()) {
            co_return std::nullopt;
        }
        co_return token;
    } catch (const std::exception& error) {
        // The refresher's own failure has been recorded where it happened; the text carries no token.
        qCWarning(lcNetwork).noquote() << "token refresh failed:" << error.what();
    } catch (...) {
        qCWarning(lcNetwork) << "token refresh failed";
    }
    co_return std::nullopt;
}

void TokenRefreshGate::finish(const std::optional<QString>& token) {
    std::vector<std::shared_ptr<Waiter>> waiters;
    waiters.swap(waiters_);
    refreshing_ = false;
    for (const auto& waiter : waiters) {
        waiter->done = true;
        waiter->token = token;
        if (waiter->handle) {
            resumeLater(std::exchange(waiter->handle, {}));
        }
    }
}

}  // namespace qd::framework
