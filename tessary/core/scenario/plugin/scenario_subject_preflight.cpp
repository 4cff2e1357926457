#include "tessary/core/scenario/plugin/scenario_subject_preflight.h"

#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"

namespace qd::tessary {

namespace {

ScenarioSubjectPreflightResult failed(const char* code, const char* message) {
    return {QLatin1String(code), QLatin1String(message)};
}

}  // namespace

ScenarioSubjectPreflightResult ScenarioSubjectPreflight::validate(const ScenarioPluginManifest& manifest,
                                                                  const ScenarioSubjectRef& subject,
                                                                  bool workspaceResolved) const {
    if (!catalog_->supports(manifest)) {
        return failed("invalid_scenario_domain_contract",
                      "Scenario domain does not support its declared profileType.");
    }
    if (!subject.isValid()) {
        return failed("subject_unavailable", "Current domain subject is unavailable.");
    }
    if (subject.profileType != manifest.profileType) {
        return failed("subject_type_mismatch", "Resolved profileType does not match the Scenario manifest.");
    }
    if (!workspaceResolved || subject.workspaceId.trimmed().isEmpty()) {
        return failed("workspace_unavailable", "A resolved subject workspace is required before execution.");
    }
    return {};
}

}  // namespace qd::tessary
