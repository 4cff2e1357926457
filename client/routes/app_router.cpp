#include "client/routes/app_router.h"

#include "client/routes/app_routes.h"
#include "client/routes/locked_mode_guard.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/router/router.h"
#include "framework/stores/app_store.h"

#include <QPointer>

namespace qd::client {

std::unique_ptr<framework::Router> createAppRouter(AppRouterSetup setup) {
    // The routes' actions navigate through the router they belong to, which exists only after
    // the routes: they reach it through this pointer.
    auto self = std::make_shared<QPointer<framework::Router>>();
    AppRouteContext context;
    context.screens = setup.screens;
    context.shellFrame = std::move(setup.shellFrame);
    context.go = [self](const QString& location) {
        if (*self) {
            (*self)->go(location);
        }
    };
    auto router = std::make_unique<framework::Router>(appRoutes(context));
    *self = router.get();

    if (QPointer<framework::AppStore> store = setup.appStore) {
        router->setNavBarSink([store](bool show) {
            if (store) {
                store->setShowNavBar(show);
            }
        });
    }
    if (QPointer<UserModePersistence> userMode = setup.userMode) {
        router->setGuard(LockedModeGuard::make([userMode] { return userMode && userMode->locked().get(); }));
    }
    return router;
}

}  // namespace qd::client
