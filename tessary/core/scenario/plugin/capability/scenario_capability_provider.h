#pragma once

#include "tessary/core/scenario/plugin/scenario_run_handle.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

namespace qd::tessary {

// The capabilities a scenario app is composed of; resolution and activation go through them in
// this order (the kind order).
enum class ScenarioCapabilityKind { subject, workspace, bootstrap, delivery, renderer, policy, artifact };

inline constexpr std::array<ScenarioCapabilityKind, 7> kScenarioCapabilityKinds{
    ScenarioCapabilityKind::subject,  ScenarioCapabilityKind::workspace, ScenarioCapabilityKind::bootstrap,
    ScenarioCapabilityKind::delivery, ScenarioCapabilityKind::renderer,  ScenarioCapabilityKind::policy,
    ScenarioCapabilityKind::artifact,
};

// "subject", "workspace", ... as the manifest's provider keys name them.
QString scenarioCapabilityKindName(ScenarioCapabilityKind kind);

struct ScenarioCapabilityDescriptor {
    // owner.kit.kind.vN by convention; nothing parses it.
    QString id;
    ScenarioCapabilityKind kind = ScenarioCapabilityKind::subject;
    int apiVersion = 1;
    QString owner;
    QStringList domains;

    bool supportsDomain(const QString& domain) const { return domains.contains(domain); }
};

// The decision a policy provider took, named by a word of its kit.
struct ScenarioPolicyDecision {
    QString policyDecision;
};

// One capability of a kit. Activation hands out a lease that the run handle releases.
class ScenarioCapabilityProvider {
public:
    virtual ~ScenarioCapabilityProvider() = default;
    virtual const ScenarioCapabilityDescriptor& descriptor() const = 0;
    virtual QCoro::Task<ScenarioResourceLease> activate() = 0;
};

// The provider registered for the policy kind must be one of these.
class SideEffectPolicyProvider : public ScenarioCapabilityProvider {
public:
    virtual QCoro::Task<ScenarioPolicyDecision> evaluate() = 0;
};

}  // namespace qd::tessary
