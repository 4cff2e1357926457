#pragma once

#include "client/routes/screen_registry.h"
#include "framework/router/route.h"

#include <memory>

namespace qd::framework {
class AppStore;
class Router;
}  // namespace qd::framework

namespace qd::client {

class UserModePersistence;

struct AppRouterSetup {
    std::shared_ptr<const ScreenRegistry> screens = std::make_shared<ScreenRegistry>();
    // Receives every route's navigation-bar flag.
    framework::AppStore* appStore = nullptr;
    // Closes the router to other subjects' pages while the locked subject mode is on; none: open.
    UserModePersistence* userMode = nullptr;
    // Frames the pages of the shell route (the tab screen).
    framework::ShellBuilder shellFrame;
};

// The application's one router over the route tree: the navigation-bar flag goes to the
// application store and the locked subject mode guards it. It does not listen to "routerGo" /
// "routerPush" itself: those have one owner, Global, which navigates through the router's
// RouterNavigator. Nothing is shown until the first navigation (the application starts at "/").
std::unique_ptr<framework::Router> createAppRouter(AppRouterSetup setup);

}  // namespace qd::client
