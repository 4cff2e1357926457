#pragma once

#include <memory>

namespace qd::tessary {

class ScenarioCapabilityRegistry;

// A fresh registry of the praxis-authoring kit: one provider per capability kind, ids
// "tessary.praxis-authoring.<kind>.v1", serving the domain "praxis-bench"; its policy decides
// "praxis_authoring_draft_only".
std::shared_ptr<ScenarioCapabilityRegistry> createPraxisAuthoringScenarioCapabilityRegistry();

}  // namespace qd::tessary
