#pragma once

#include "tessary/core/plugin/models/plugin.h"

#include <QList>

namespace qd::tessary {

class ResourceRegistry;

// Makes the agents of loaded plug-ins usable: each becomes an agent of the agent execution store's
// registry (the first of a name wins; built-in agents stay) and a runtime agent of the resource
// registry, and the store's agent list is refreshed for the pickers. Never throws.
class PluginAgentRegistrar {
public:
    // Does nothing while no AgentExecutionStore is registered in the locator.
    void registerFromPlugins(const QList<AgenticPlugin>& plugins, ResourceRegistry& registry) const;
};

}  // namespace qd::tessary
