#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/plugin/capability/scenario_capability_provider.h"
#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"
#include "tessary/core/scenario/plugin/scenario_subject_preflight.h"

#include <map>
#include <memory>

namespace qd::tessary {

// A resolved scenario app: the scenario, its manifest, the subject, one provider per capability
// kind and the policy's decision. Immutable; nothing is activated yet.
struct ScenarioAppComposition {
    using Providers = std::map<ScenarioCapabilityKind, std::shared_ptr<ScenarioCapabilityProvider>>;

    AgenticScenario scenario;
    ScenarioPluginManifest manifest;
    ScenarioSubjectRef subject;
    // The subject's workspace id at resolution.
    QString workspaceId;
    // In kind order.
    Providers providers;
    ScenarioPolicyDecision policyDecision;

    // "scenarioId", "scenarioVersion", "manifest", "profileType", "profileId", "workspaceId",
    // "policyDecision", "providers" (kind name to id, apiVersion and owner, in kind order).
    Json toAuditSnapshot() const;
    // SHA-256 (lowercase hex) of the compact snapshot without "profileId": the same app for
    // another subject of the same type and workspace has the same digest.
    QString auditDigest() const;
};

}  // namespace qd::tessary
