#pragma once

#include "framework/router/router.h"

#include <QString>

#include <functional>

namespace qd::client {

// While the locked subject mode is on, the device is in a research subject's hands: only the pages
// meant for that subject (the mode's home page, its resource library, the subject's own detail
// pages and the pre-inquiry) and the account pages outside the shell stay reachable, except the
// edition chooser, whose choice would drop the lock. Any other
// navigation, including a pop back to such a page, goes to the mode's home page, whose exit asks
// for the account password.
class LockedModeGuard {
public:
    LockedModeGuard() = delete;

    static QString homeLocation() { return QStringLiteral("/subject/home"); }
    // Whether a locked device may show the route of `target`.
    static bool allows(const framework::RouteState& target);
    // The router guard: redirects to homeLocation() while `isLocked` answers true.
    static framework::Router::Guard make(std::function<bool()> isLocked);
};

}  // namespace qd::client
