#pragma once

#include "tessary/core/scenario/plugin/capability/scenario_capability_provider.h"

#include <QHash>
#include <QString>

#include <memory>

namespace qd::tessary {

// The providers of one kit by capability id. A kit's factory fills it; the resolver reads it.
class ScenarioCapabilityRegistry {
public:
    using ProviderPtr = std::shared_ptr<ScenarioCapabilityProvider>;

    // ScenarioArgumentError for a blank id or owner ("Scenario capability id and owner are
    // required.") or no domains ("Scenario capability requires apiVersion and domains.");
    // ScenarioStateError "Duplicate Scenario capability provider: <id>" for an id already held.
    void registerProvider(ProviderPtr provider);

    // ScenarioAppFailure providerMissing (detail "<kind>:<id>") when no provider of that kind has
    // the id, or when it does not serve `domain`.
    ProviderPtr resolve(const QString& domain, const QString& capabilityId,
                        ScenarioCapabilityKind kind) const;

private:
    QHash<QString, ProviderPtr> providers_;
};

}  // namespace qd::tessary
