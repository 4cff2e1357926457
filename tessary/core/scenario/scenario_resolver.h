#pragma once

#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/scenario/scenario_resource_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct ScenarioResolveOptions {
    std::optional<QString> kivoId;
    bool includeActiveKivo = true;
    // The scenario package's own items and its loader's warnings.
    QList<AgenticAgent> localAgents;
    QList<SkillInfo> localSkills;
    QStringList packageWarnings;
};

// Combines a scenario with the registry's and its package's agents and skills. Never throws for
// a bad reference: defects become warning or error texts of the resolution.
class ScenarioResolver {
public:
    // `registry` may be null: the catalogue then holds the package items only.
    explicit ScenarioResolver(const ScenarioResourceSource* registry = nullptr) : registry_(registry) {}

    ScenarioResolution resolve(const AgenticScenario& scenario, const std::optional<QString>& language,
                               const ScenarioResolveOptions& options = {}) const;

private:
    const ScenarioResourceSource* registry_;
};

}  // namespace qd::tessary
