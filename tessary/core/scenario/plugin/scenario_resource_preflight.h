#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace qd::tessary {

class ResourceRegistry;
struct AgenticScenario;

// The scenarios installed for the account: id + "@" + version of each scenario active in the
// registry's system namespace (current language) and account namespace; assistant workspaces
// are not included.
struct ScenarioResourceInventory {
    QSet<QString> scenarioKeys;

    static ScenarioResourceInventory fromRegistry(const ResourceRegistry& registry);
};

struct ScenarioResourcePreflightResult {
    // "scenario:" + id + "@" + version for what is missing; empty when nothing is.
    QStringList missing;
};

// Whether the scenario an app runs is installed.
class ScenarioResourcePreflight {
public:
    ScenarioResourcePreflightResult validate(const ScenarioResourceInventory& inventory,
                                             const AgenticScenario& scenario) const;
};

}  // namespace qd::tessary
