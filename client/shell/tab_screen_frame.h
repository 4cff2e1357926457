#pragma once

#include "client/shell/tab_screen.h"
#include "framework/router/route.h"

namespace qd::client {

// The shell route's frame builder: a TabScreen around the shell navigator's view.
inline framework::ShellBuilder tabScreenFrame(TabScreen::Environment environment) {
    return [environment](QWidget* content, const framework::RouteState&) -> QWidget* {
        return new TabScreen(content, environment);
    };
}

}  // namespace qd::client
