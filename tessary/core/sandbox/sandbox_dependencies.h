#pragma once

#include <memory>

namespace qd::tessary {

class ProviderManager;
class ProviderStore;

// The services of one sandbox that the agent loop looks up. A missing one is taken from the
// application's service locator.
struct SandboxDependencies {
    std::shared_ptr<ProviderManager> providerManager;
    std::shared_ptr<ProviderStore> providerStore;
};

}  // namespace qd::tessary
