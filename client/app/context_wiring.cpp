#include "client/app/context_wiring.h"

#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "tessary/core/agent/agent_executor.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/agent_service.h"
#include "tessary/core/compact/compact_service.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/compact_store.h"
#include "tessary/stores/provider_store.h"

namespace qd::client {

void registerContextServices(framework::Locator& locator, framework::Clock& clock) {
    locator.registerSingleton(std::make_shared<tessary::CompactStore>());
    locator.registerLazySingleton<tessary::CompactService>([&clock] {
        auto& services = framework::Locator::instance();
        return std::make_shared<tessary::CompactService>(services.get<tessary::ProviderManager>(),
                                                         services.get<tessary::ProviderStore>(), clock);
    });
    locator.registerLazySingleton<tessary::AgentExecutor>([] {
        auto& services = framework::Locator::instance();
        const std::shared_ptr<tessary::ToolManager> tools = services.get<tessary::ToolManager>();
        // The executor refers to the tool manager; its owner keeps the manager alive with it.
        return std::shared_ptr<tessary::AgentExecutor>(
            new tessary::AgentExecutor(services.get<tessary::ProviderManager>(), *tools),
            [tools](tessary::AgentExecutor* executor) { delete executor; });
    });
    locator.registerLazySingleton<tessary::AgentService>([] {
        auto& services = framework::Locator::instance();
        return std::make_shared<tessary::AgentService>(services.get<tessary::AgentExecutor>(),
                                                       services.get<tessary::AgentRegistry>());
    });
}

}  // namespace qd::client
