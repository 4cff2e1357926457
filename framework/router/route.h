#pragma once

#include "framework/router/route_state.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qd::framework {

// How a page comes in and goes out.
enum class PageTransition {
    // The platform's default: the page replaces the one below at once.
    Standard,
    // Slides in from the right edge and out the same way (Router::kSlideDurationMs).
    Slide,
};

// Builds a route's page. Runs every time the router shows the page for a matched location; may
// throw RouteError (a parameter that is not a number, a missing extra key), which shows the
// router's error page instead. The router owns the widget it returns.
using PageBuilder = std::function<QWidget*(const RouteState&)>;
// Builds the frame of a shell route around `content`, the view of the shell's nested navigator;
// the frame must take `content` into its own layout. Runs when the shell is entered; moving
// between the shell's routes keeps the frame.
using ShellBuilder = std::function<QWidget*(QWidget* content, const RouteState&)>;

// One node of the route tree: either a page route (a path, a builder and child routes below its
// path) or a shell route (no path; its children are matched as if they stood in its place, and
// their pages are shown inside the shell's frame).
struct Route {
    QString path;
    QString name;
    PageBuilder builder;
    // Told to the navigation-bar sink before the page is built: true or false when the route sets
    // the flag, nullopt when it leaves it alone.
    std::optional<bool> navBar;
    PageTransition transition = PageTransition::Standard;
    std::vector<Route> children;
    ShellBuilder shellBuilder;

    bool isShell() const { return static_cast<bool>(shellBuilder); }

    static Route page(QString path, PageBuilder builder, std::optional<bool> navBar = std::nullopt,
                      std::vector<Route> children = {});
    static Route shell(ShellBuilder builder, std::vector<Route> children);

    Route& named(QString routeName) {
        name = std::move(routeName);
        return *this;
    }
    Route& sliding() {
        transition = PageTransition::Slide;
        return *this;
    }
};

}  // namespace qd::framework
