#pragma once

#include <memory>

namespace qd::tessary {

class ScenarioCapabilityRegistry;

// A fresh registry of the creative-studio kit: one provider per capability kind, ids
// "tessary.creative-studio.<kind>.v1", serving the domain "creative-studio"; its policy decides
// "creative_studio_draft_only".
std::shared_ptr<ScenarioCapabilityRegistry> createCreativeStudioScenarioCapabilityRegistry();

}  // namespace qd::tessary
