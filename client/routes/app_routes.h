#pragma once

#include "client/routes/screen_registry.h"
#include "framework/router/route.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qd::client {

// What the route table needs from the application.
struct AppRouteContext {
    // Builds every page; screens not registered show placeholders.
    std::shared_ptr<const ScreenRegistry> screens;
    // Frames the pages of the shell route (the tab screen with the sidebar).
    framework::ShellBuilder shellFrame;
    // Replaces the current location; used by the actions the routes give their screens.
    std::function<void(const QString&)> go;
};

// The application's route tree: the full-window routes of the root navigator and, between them,
// the shell route framing every other page. Each route names its screen, reads the screen's
// arguments from the path, the query and the extra object, and sets the navigation-bar flag
// where it has one.
std::vector<framework::Route> appRoutes(const AppRouteContext& context);

// The assistant-workspace routes, appended to the shell's list.
class KivoRoutes {
public:
    KivoRoutes() = delete;
    static std::vector<framework::Route> routes(const AppRouteContext& context);
};

}  // namespace qd::client
