#pragma once

namespace qd::framework {
class Locator;
}

namespace qd::client {

// The agent runtime's process-wide rule and workspace services: the permission checker on the
// default rules, the global permission store, the workspace file-tree and working-folder stores,
// the task and client stores.
void registerAgentStores(framework::Locator& locator);

}  // namespace qd::client
