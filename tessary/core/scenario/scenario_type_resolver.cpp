#include "tessary/core/scenario/scenario_type_resolver.h"

#include <array>
#include <utility>

namespace qd::tessary {

namespace {

// Tried in this order: "mdt" before "cohort" decides ids holding both.
constexpr std::array<std::pair<const char*, int>, 11> kLegacyFragments{{
    {"profile-bench", 1},
    {"inquiry-bench", 2},
    {"mdt", 3},
    {"decision-bench", 4},
    {"document-bench", 5},
    {"record-gen", 5},
    {"quality-bench", 6},
    {"cohort", 7},
    {"ward-round", 7},
    {"creative-bench", 8},
    {"scholar-bench", 9},
}};

bool isWorkbenchType(int type) {
    return type >= 1 && type <= 9;
}

}  // namespace

int ScenarioTypeResolver::resolve(const AgenticScenario& scenario) {
    if (isWorkbenchType(scenario.scenarioType)) {
        return scenario.scenarioType;
    }
    if (scenario.hasExplicitScenarioType) {
        return 0;
    }
    return resolveLegacyId(scenario.scenarioId);
}

int ScenarioTypeResolver::resolveLegacyId(const QString& scenarioId) {
    const QString id = scenarioId.trimmed().toLower();
    for (const auto& [fragment, type] : kLegacyFragments) {
        if (id.contains(QLatin1String(fragment))) {
            return type;
        }
    }
    return 0;
}

bool ScenarioWorkbenchQuery::matches(const AgenticScenario& scenario) const {
    if (ScenarioTypeResolver::resolve(scenario) != scenarioType) {
        return false;
    }
    if (scenario.hasExplicitScenarioType || isWorkbenchType(scenario.scenarioType)) {
        if (const auto& renderer = scenario.capabilities.delivery.renderer) {
            return *renderer == deliveryRenderer;
        }
    }
    const QString id = scenario.scenarioId.trimmed().toLower();
    for (const QString& fragment : legacyIdFragments) {
        if (id.contains(fragment.trimmed().toLower())) {
            return true;
        }
    }
    return false;
}

ScenarioWorkbenchQuery ScenarioWorkbenchQuery::creativeBench() {
    return {8, QStringLiteral("scenario-card"), {}};
}

}  // namespace qd::tessary
