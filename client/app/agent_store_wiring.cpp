#include "client/app/agent_store_wiring.h"

#include "framework/core/locator.h"
#include "tessary/core/permission/default_permissions.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/task_store.h"
#include "tessary/stores/workspace_store.h"

namespace qd::client {

void registerAgentStores(framework::Locator& locator) {
    locator.registerSingleton(
        std::make_shared<tessary::PermissionChecker>(tessary::DefaultPermissions::defaults()));
    locator.registerSingleton(std::make_shared<tessary::PermissionStore>());
    locator.registerSingleton(std::make_shared<tessary::WorkspaceStore>());
    locator.registerSingleton(std::make_shared<tessary::WorkspaceWrapperStore>());
    locator.registerSingleton(std::make_shared<tessary::TaskStore>());
    locator.registerSingleton(std::make_shared<tessary::ClientStore>());
}

}  // namespace qd::client
