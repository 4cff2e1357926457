#pragma once

namespace qd::client {

class ScreenRegistry;

// The subject mode's home ("ResearchUserModeHomePage"), built over the account client, the account
// and research stores and the mode's persistence.
void registerUserModeScreens(ScreenRegistry& screens);

}  // namespace qd::client
