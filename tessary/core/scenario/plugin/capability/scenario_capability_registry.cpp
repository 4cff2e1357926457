#include "tessary/core/scenario/plugin/capability/scenario_capability_registry.h"

#include "tessary/core/scenario/plugin/scenario_app_failure.h"
#include "tessary/core/scenario/scenario_errors.h"

namespace qd::tessary {

QString scenarioCapabilityKindName(ScenarioCapabilityKind kind) {
    static constexpr std::array<const char*, 7> names{"subject",  "workspace", "bootstrap", "delivery",
                                                      "renderer", "policy",    "artifact"};
    return QLatin1String(names[std::size_t(kind)]);
}

void ScenarioCapabilityRegistry::registerProvider(ProviderPtr provider) {
    const ScenarioCapabilityDescriptor& descriptor = provider->descriptor();
    if (descriptor.id.trimmed().isEmpty() || descriptor.owner.trimmed().isEmpty()) {
        throw ScenarioArgumentError(QStringLiteral("Scenario capability id and owner are required."));
    }
    if (descriptor.domains.isEmpty()) {
        throw ScenarioArgumentError(QStringLiteral("Scenario capability requires apiVersion and domains."));
    }
    if (providers_.contains(descriptor.id)) {
        throw ScenarioStateError(QStringLiteral("Duplicate Scenario capability provider: ") + descriptor.id);
    }
    providers_.insert(descriptor.id, std::move(provider));
}

ScenarioCapabilityRegistry::ProviderPtr ScenarioCapabilityRegistry::resolve(
    const QString& domain, const QString& capabilityId, ScenarioCapabilityKind kind) const {
    const QString kindName = scenarioCapabilityKindName(kind);
    const QString detail = kindName + u':' + capabilityId;
    const ProviderPtr provider = providers_.value(capabilityId);
    if (!provider || provider->descriptor().kind != kind) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::providerMissing,
            QStringLiteral("Required ") + kindName + QStringLiteral(" provider is not registered."), detail);
    }
    if (!provider->descriptor().supportsDomain(domain)) {
        throw ScenarioAppFailure(ScenarioAppFailureCode::providerMissing,
                                 QStringLiteral("Provider is not allowed for domain ") + domain + u'.',
                                 detail);
    }
    return provider;
}

}  // namespace qd::tessary
