#pragma once

namespace qd::client {

class ScreenRegistry;

// The dashboard ("Dashboard"), built over the wired clients, the research store and the account
// store.
void registerDashboardScreens(ScreenRegistry& screens);

}  // namespace qd::client
