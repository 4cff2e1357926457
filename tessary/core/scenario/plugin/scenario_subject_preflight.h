#pragma once

#include "tessary/core/scenario/plugin/scenario_domain_binding.h"

#include <QString>

#include <optional>

namespace qd::tessary {

// The subject a scenario app works on, as a host resolved it.
struct ScenarioSubjectRef {
    QString profileType;
    qint64 profileId = 0;
    QString workspaceId;

    bool isValid() const { return !profileType.trimmed().isEmpty() && profileId > 0; }
};

// Both absent when the subject passes.
struct ScenarioSubjectPreflightResult {
    std::optional<QString> code;
    std::optional<QString> message;

    bool passed() const { return !code.has_value(); }
};

// Whether a subject fits a manifest; the first failing check wins:
//   "invalid_scenario_domain_contract"  the catalog does not bind the manifest's domain and type
//   "subject_unavailable"               no valid subject
//   "subject_type_mismatch"             another profile type than the manifest's
//   "workspace_unavailable"             no resolved, non-blank subject workspace
class ScenarioSubjectPreflight {
public:
    explicit ScenarioSubjectPreflight(
        const ScenarioDomainBindingCatalog& catalog = ScenarioDomainBindingCatalog::fixed())
        : catalog_(&catalog) {}

    ScenarioSubjectPreflightResult validate(const ScenarioPluginManifest& manifest,
                                            const ScenarioSubjectRef& subject, bool workspaceResolved) const;

private:
    const ScenarioDomainBindingCatalog* catalog_;
};

}  // namespace qd::tessary
