#pragma once

namespace qd::framework {
class Locator;
}

namespace qd::client {

// The account's resource registry around login: the registry (also serving as the scenario
// resource source), its store and the observability store are registered once per process; the
// preload itself runs in the account bootstrap.
void registerResourceRegistry(framework::Locator& locator);
// A capability negotiator over the registry for the tool manager, when both are registered.
void connectNegotiator(framework::Locator& locator);
// Attaches the store, activates the language store's code (lower case) and follows it. A failure
// is logged and login goes on.
void setUpRegistryLanguage(framework::Locator& locator);
// Stops following the language, detaches the store, resets the registry (it stays registered)
// and unregisters the observability store.
void tearDownResourceRegistry(framework::Locator& locator);

}  // namespace qd::client
