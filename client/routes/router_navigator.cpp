#include "client/routes/router_navigator.h"

#include "framework/router/router.h"

namespace qd::client {

RouterNavigator::RouterNavigator(framework::Router* router) : router_(router) {}

void RouterNavigator::go(const QString& path) {
    if (router_) {
        router_->go(path);
    }
}

QCoro::Task<QVariant> RouterNavigator::push(QString path, QVariant extra) {
    if (!router_) {
        co_return QVariant();
    }
    co_return co_await router_->push(std::move(path), std::move(extra));
}

}  // namespace qd::client
