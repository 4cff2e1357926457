#pragma once

#include "tessary/core/scenario/plugin/capability/scenario_capability_registry.h"

#include <QString>

#include <array>
#include <memory>

namespace qd::tessary {

// A kit of capability providers that do no work of their own: each hands out a lease carrying
// its capability id that releases nothing, and the policy provider always takes the kit's one
// decision.
struct ScenarioKit {
    QString owner;
    // The capability id of each kind, in kind order.
    std::array<QString, 7> capabilityIds;
    QString domain;
    QString policyDecision;
    int apiVersion = 1;
};

// A fresh registry holding one provider per kind: subject, workspace, bootstrap, delivery,
// renderer, artifact, then the policy provider last.
std::shared_ptr<ScenarioCapabilityRegistry> createScenarioKitRegistry(const ScenarioKit& kit);

}  // namespace qd::tessary
