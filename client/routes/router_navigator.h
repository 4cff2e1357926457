#pragma once

#include "client/app/navigator.h"

#include <QPointer>

namespace qd::framework {
class Router;
}

namespace qd::client {

// Global's navigation, carried out by the application's router. Once the router is gone,
// navigation does nothing and pushes complete with null.
class RouterNavigator final : public Navigator {
public:
    explicit RouterNavigator(framework::Router* router);

    void go(const QString& path) override;
    QCoro::Task<QVariant> push(QString path, QVariant extra) override;

private:
    QPointer<framework::Router> router_;
};

}  // namespace qd::client
