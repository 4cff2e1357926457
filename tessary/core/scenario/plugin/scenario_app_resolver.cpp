#include "tessary/core/scenario/plugin/scenario_app_resolver.h"

#include "tessary/core/scenario/plugin/scenario_app_failure.h"

namespace qd::tessary {

ScenarioAppResolver::ScenarioAppResolver(std::shared_ptr<const ScenarioCapabilityRegistry> capabilityRegistry,
                                         const ResourceRegistry* resourceRegistry,
                                         ScenarioSubjectPreflight subjectPreflight)
    : capabilityRegistry_(std::move(capabilityRegistry)),
      resourceRegistry_(resourceRegistry),
      subjectPreflight_(subjectPreflight) {}

ScenarioAppComposition::Providers ScenarioAppResolver::resolveProviders(
    const ScenarioPluginManifest& manifest, const AgenticScenario& scenario,
    const ScenarioSubjectRef& subject, bool workspaceResolved) const {
    if (scenario.scenarioId != manifest.scenarioId) {
        throw ScenarioAppFailure(ScenarioAppFailureCode::manifestInvalid,
                                 QStringLiteral("Manifest scenarioId does not match the selected Scenario."));
    }
    const ScenarioSubjectPreflightResult subjectCheck =
        subjectPreflight_.validate(manifest, subject, workspaceResolved);
    if (!subjectCheck.passed()) {
        throw ScenarioAppFailure(subjectCheck.code == u"workspace_unavailable"
                                     ? ScenarioAppFailureCode::workspaceUnavailable
                                     : ScenarioAppFailureCode::subjectUnavailable,
                                 subjectCheck.message.value_or(QStringLiteral("Subject preflight failed.")));
    }
    if (resourceRegistry_ != nullptr) {
        const ScenarioResourcePreflightResult resources = resourcePreflight_.validate(
            ScenarioResourceInventory::fromRegistry(*resourceRegistry_), scenario);
        if (!resources.missing.isEmpty()) {
            throw ScenarioAppFailure(
                ScenarioAppFailureCode::dependencyUnsatisfied,
                QStringLiteral("HARNESS_RESOURCE_MISSING: ") + resources.missing.join(QStringLiteral(", ")),
                resources.missing.first());
        }
    }
    ScenarioAppComposition::Providers providers;
    for (const ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
        const QString kindName = scenarioCapabilityKindName(kind);
        const std::optional<QString> id = manifest.providerFor(kindName);
        if (!id) {
            throw ScenarioAppFailure(
                ScenarioAppFailureCode::providerMissing,
                QStringLiteral("Manifest does not declare a ") + kindName + QStringLiteral(" provider."),
                kindName);
        }
        providers[kind] = capabilityRegistry_->resolve(manifest.domain, *id, kind);
    }
    return providers;
}

QCoro::Task<ScenarioAppComposition> ScenarioAppResolver::resolve(ScenarioPluginManifest manifest,
                                                                 AgenticScenario scenario,
                                                                 ScenarioSubjectRef subject,
                                                                 bool workspaceResolved) const {
    ScenarioAppComposition::Providers providers =
        resolveProviders(manifest, scenario, subject, workspaceResolved);
    const auto policy =
        std::dynamic_pointer_cast<SideEffectPolicyProvider>(providers.at(ScenarioCapabilityKind::policy));
    if (!policy) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::dependencyUnsatisfied,
            QStringLiteral("Policy provider does not implement SideEffectPolicyProvider."),
            providers.at(ScenarioCapabilityKind::policy)->descriptor().id);
    }
    ScenarioPolicyDecision decision = co_await policy->evaluate();
    ScenarioAppComposition composition;
    composition.workspaceId = subject.workspaceId;
    composition.scenario = std::move(scenario);
    composition.manifest = std::move(manifest);
    composition.subject = std::move(subject);
    composition.providers = std::move(providers);
    composition.policyDecision = std::move(decision);
    co_return composition;
}

}  // namespace qd::tessary
