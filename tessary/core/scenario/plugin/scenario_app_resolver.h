#pragma once

#include "tessary/core/scenario/plugin/capability/scenario_capability_registry.h"
#include "tessary/core/scenario/plugin/scenario_app_composition.h"
#include "tessary/core/scenario/plugin/scenario_resource_preflight.h"
#include "tessary/core/scenario/plugin/scenario_subject_preflight.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::tessary {

class ResourceRegistry;

// Turns a scenario, its manifest and a subject into a composition: the subject preflight, the
// resource preflight (when a registry is given), one provider per kind in kind order from the
// kit's registry, then the policy's decision. Every failure is a ScenarioAppFailure; a failed
// resolution leaves no state.
class ScenarioAppResolver {
public:
    // `resourceRegistry` (may be null: the check is skipped) must outlive the resolver.
    explicit ScenarioAppResolver(std::shared_ptr<const ScenarioCapabilityRegistry> capabilityRegistry,
                                 const ResourceRegistry* resourceRegistry = nullptr,
                                 ScenarioSubjectPreflight subjectPreflight = ScenarioSubjectPreflight());

    // Hosts pass for `workspaceResolved` whether the subject's workspace id is non-empty.
    QCoro::Task<ScenarioAppComposition> resolve(ScenarioPluginManifest manifest, AgenticScenario scenario,
                                                ScenarioSubjectRef subject, bool workspaceResolved) const;

    // The resolution up to the policy's decision: every check, the providers in kind order.
    // Throws ScenarioAppFailure.
    ScenarioAppComposition::Providers resolveProviders(const ScenarioPluginManifest& manifest,
                                                       const AgenticScenario& scenario,
                                                       const ScenarioSubjectRef& subject,
                                                       bool workspaceResolved) const;

private:
    std::shared_ptr<const ScenarioCapabilityRegistry> capabilityRegistry_;
    const ResourceRegistry* resourceRegistry_;
    ScenarioSubjectPreflight subjectPreflight_;
    ScenarioResourcePreflight resourcePreflight_;
};

}  // namespace qd::tessary
