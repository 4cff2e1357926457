#include "tessary/core/plugin/plugin_agent_registrar.h"

#include "framework/core/locator.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/logging.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/stores/agent_execution_store.h"

namespace qd::tessary {

void PluginAgentRegistrar::registerFromPlugins(const QList<AgenticPlugin>& plugins,
                                               ResourceRegistry& registry) const {
    framework::Locator& locator = framework::Locator::instance();
    if (!locator.isReady<AgentExecutionStore>()) {
        qCDebug(lcTessary) << "PluginAgentRegistrar: AgentExecutionStore not registered, skipping";
        return;
    }
    try {
        const std::shared_ptr<AgentExecutionStore> store = locator.get<AgentExecutionStore>();
        AgentRegistry& agents = store->agentRegistry();
        int count = 0;
        for (const AgenticPlugin& plugin : plugins) {
            for (const PluginComponent& component : plugin.components) {
                const auto* agentComponent = std::get_if<AgentComponent>(&component);
                if (!agentComponent) {
                    continue;
                }
                if (agents.getAgent(agentComponent->name)) {
                    qCDebug(lcTessary).noquote()
                        << "PluginAgentRegistrar: agent already registered: " + agentComponent->name;
                    continue;
                }
                const AgenticAgent agent = AgenticAgent::fromComponent(*agentComponent);
                agents.registerAgent(agent);
                registry.registerRuntimeAgent(agent);
                qCInfo(lcTessary).noquote() << "PluginAgentRegistrar: registered agent: " + agent.name;
                ++count;
            }
        }
        store->agents().set(agents.getAllAgents());
        qCInfo(lcTessary).noquote() << QStringLiteral(
                                           "PluginAgentRegistrar: registered %1 plugin agents (total: %2)")
                                           .arg(count)
                                           .arg(store->agents().get().size());
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote()
            << "PluginAgentRegistrar: failed to register plugin agents: " + QString::fromUtf8(error.what());
    }
}

}  // namespace qd::tessary
