#pragma once

namespace qd::client {

class ScreenRegistry;

// Registers the account screens (loading, login, code, review, registration, agreements, edition
// choice, error, welcome, profile) under the names the route table gives them.
void registerAccountScreens(ScreenRegistry& screens);

}  // namespace qd::client
