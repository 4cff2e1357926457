#include "framework/router/route.h"

namespace qd::framework {

Route Route::page(QString path, PageBuilder builder, std::optional<bool> navBar,
                  std::vector<Route> children) {
    Route route;
    route.path = std::move(path);
    route.builder = std::move(builder);
    route.navBar = navBar;
    route.children = std::move(children);
    return route;
}

Route Route::shell(ShellBuilder builder, std::vector<Route> children) {
    Route route;
    route.shellBuilder = std::move(builder);
    route.children = std::move(children);
    return route;
}

}  // namespace qd::framework
