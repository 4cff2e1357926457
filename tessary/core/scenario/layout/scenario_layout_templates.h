#pragma once

#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"

#include <vector>

namespace qd::tessary {

// The thirteen built-in template definitions with their builders, in catalogue order.
std::vector<ScenarioLayoutTemplateDefinition> scenarioLayoutTemplateDefinitions();

}  // namespace qd::tessary
