#include "tessary/core/scenario/plugin/scenario_resource_preflight.h"

#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/scenario/models/agentic_scenario.h"

namespace qd::tessary {

namespace {

QString scenarioKey(const AgenticScenario& scenario) {
    return scenario.scenarioId + u'@' + scenario.version;
}

}  // namespace

ScenarioResourceInventory ScenarioResourceInventory::fromRegistry(const ResourceRegistry& registry) {
    ScenarioResourceInventory inventory;
    for (const AgenticScenario& scenario : registry.activeScenarios(false)) {
        inventory.scenarioKeys.insert(scenarioKey(scenario));
    }
    return inventory;
}

ScenarioResourcePreflightResult ScenarioResourcePreflight::validate(
    const ScenarioResourceInventory& inventory, const AgenticScenario& scenario) const {
    const QString key = scenarioKey(scenario);
    if (inventory.scenarioKeys.contains(key)) {
        return {};
    }
    return {{QStringLiteral("scenario:") + key}};
}

}  // namespace qd::tessary
