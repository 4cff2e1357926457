#pragma once

namespace qd::client {

class ScreenRegistry;

// The project area's screens: the project detail page ("ProjectDetailWidget"), built over the
// wired clients, the project store and the account store.
void registerProjectScreens(ScreenRegistry& screens);

}  // namespace qd::client
