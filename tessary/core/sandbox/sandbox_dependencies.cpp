#include "tessary/core/sandbox/sandbox_dependencies.h"

#include "framework/core/locator.h"
#include "tessary/core/agent/agent_service.h"
#include "tessary/core/compact/compact_service.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/compact_store.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/workspace_store.h"

namespace qd::tessary {

namespace {

template <class T>
std::shared_ptr<T> readyIn(const framework::Locator& locator) {
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

QLatin1StringView yesNo(bool value) {
    return value ? QLatin1StringView("true") : QLatin1StringView("false");
}

}  // namespace

SandboxDependencies::SandboxDependencies(framework::Locator& globalLocator)
    : globalLocator_(&globalLocator) {}

SandboxDependencies SandboxDependencies::forSandbox(std::shared_ptr<AgentExecutionStore> agentExecutionStore,
                                                    std::shared_ptr<AgentService> agentService,
                                                    framework::Locator& globalLocator,
                                                    std::shared_ptr<PermissionStore> permissionStore,
                                                    std::shared_ptr<WorkspaceStore> workspaceStore) {
    SandboxDependencies dependencies(globalLocator);
    dependencies.agentService_ = std::move(agentService);
    dependencies.permissionStore_ = std::move(permissionStore);
    dependencies.workspaceStore_ = std::move(workspaceStore);
    dependencies.agentExecutionStore_ = std::move(agentExecutionStore);
    dependencies.fallbackToGlobal_ = true;
    return dependencies;
}

std::shared_ptr<ProviderManager> SandboxDependencies::providerManager() const {
    return readyIn<ProviderManager>(*globalLocator_);
}

std::shared_ptr<ProviderStore> SandboxDependencies::providerStore() const {
    return readyIn<ProviderStore>(*globalLocator_);
}

std::shared_ptr<CompactService> SandboxDependencies::compactService() const {
    return readyIn<CompactService>(*globalLocator_);
}

std::shared_ptr<CompactStore> SandboxDependencies::compactStore() const {
    return readyIn<CompactStore>(*globalLocator_);
}

std::shared_ptr<AgentService> SandboxDependencies::agentService() const {
    return agentService_ ? agentService_ : readyIn<AgentService>(*globalLocator_);
}

QString SandboxDependencies::toString() const {
    // The record never holds a provider manager of its own: that one is always the global one.
    return QStringLiteral(
               "SandboxDependencies(providerManager: false, workspaceStore: %1, fallbackToGlobal: %2)")
        .arg(yesNo(workspaceStore_ != nullptr), yesNo(fallbackToGlobal_));
}

}  // namespace qd::tessary
