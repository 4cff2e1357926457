#pragma once

#include <QString>

#include <memory>

namespace qd::framework {
class Locator;
}

namespace qd::tessary {

class AgentExecutionStore;
class AgentService;
class CompactService;
class CompactStore;
class PermissionStore;
class ProviderManager;
class ProviderStore;
class WorkspaceStore;

// What a sandbox's chat and conversation loop reach through: the sandbox's own stores, and the
// services every sandbox shares (provider layer, compaction), looked up in the application's
// locator at each call. A service absent there is null. UI thread only.
class SandboxDependencies {
public:
    // Shared services from `globalLocator`, nothing of a sandbox's own; the locator outlives the record.
    explicit SandboxDependencies(framework::Locator& globalLocator);

    // `agentService` may be null: the global one is used then.
    static SandboxDependencies forSandbox(std::shared_ptr<AgentExecutionStore> agentExecutionStore,
                                          std::shared_ptr<AgentService> agentService,
                                          framework::Locator& globalLocator,
                                          std::shared_ptr<PermissionStore> permissionStore,
                                          std::shared_ptr<WorkspaceStore> workspaceStore);

    std::shared_ptr<ProviderManager> providerManager() const;
    std::shared_ptr<ProviderStore> providerStore() const;
    std::shared_ptr<CompactService> compactService() const;
    std::shared_ptr<CompactStore> compactStore() const;
    // The sandbox's own, else the global one.
    std::shared_ptr<AgentService> agentService() const;

    const std::shared_ptr<PermissionStore>& permissionStore() const { return permissionStore_; }
    const std::shared_ptr<WorkspaceStore>& workspaceStore() const { return workspaceStore_; }
    const std::shared_ptr<AgentExecutionStore>& agentExecutionStore() const { return agentExecutionStore_; }
    bool fallbackToGlobal() const { return fallbackToGlobal_; }
    framework::Locator& globalLocator() const { return *globalLocator_; }

    // "SandboxDependencies(providerManager: false, workspaceStore: true, fallbackToGlobal: true)".
    QString toString() const;

private:
    std::shared_ptr<AgentService> agentService_;
    std::shared_ptr<PermissionStore> permissionStore_;
    std::shared_ptr<WorkspaceStore> workspaceStore_;
    std::shared_ptr<AgentExecutionStore> agentExecutionStore_;
    bool fallbackToGlobal_ = true;
    framework::Locator* globalLocator_;
};

}  // namespace qd::tessary
