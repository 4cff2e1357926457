#include "tessary/core/scenario/plugin/capability/scenario_kit.h"

namespace qd::tessary {

namespace {

ScenarioCapabilityDescriptor kitDescriptor(const ScenarioKit& kit, ScenarioCapabilityKind kind) {
    return {kit.capabilityIds[std::size_t(kind)], kind, kit.apiVersion, kit.owner, {kit.domain}};
}

// A lease without a release action: disposing it only updates the handle's bookkeeping.
QCoro::Task<ScenarioResourceLease> leaseOf(QString capabilityId) {
    co_return ScenarioResourceLease(std::move(capabilityId), {});
}

class KitProvider final : public ScenarioCapabilityProvider {
public:
    KitProvider(const ScenarioKit& kit, ScenarioCapabilityKind kind)
        : descriptor_(kitDescriptor(kit, kind)) {}
    const ScenarioCapabilityDescriptor& descriptor() const override { return descriptor_; }
    QCoro::Task<ScenarioResourceLease> activate() override { return leaseOf(descriptor_.id); }

private:
    ScenarioCapabilityDescriptor descriptor_;
};

class KitPolicyProvider final : public SideEffectPolicyProvider {
public:
    explicit KitPolicyProvider(const ScenarioKit& kit)
        : descriptor_(kitDescriptor(kit, ScenarioCapabilityKind::policy)), decision_(kit.policyDecision) {}
    const ScenarioCapabilityDescriptor& descriptor() const override { return descriptor_; }
    QCoro::Task<ScenarioResourceLease> activate() override { return leaseOf(descriptor_.id); }
    QCoro::Task<ScenarioPolicyDecision> evaluate() override { return decide(decision_); }

private:
    static QCoro::Task<ScenarioPolicyDecision> decide(QString decision) {
        co_return ScenarioPolicyDecision{decision};
    }

    ScenarioCapabilityDescriptor descriptor_;
    QString decision_;
};

}  // namespace

std::shared_ptr<ScenarioCapabilityRegistry> createScenarioKitRegistry(const ScenarioKit& kit) {
    auto registry = std::make_shared<ScenarioCapabilityRegistry>();
    for (const ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
        if (kind != ScenarioCapabilityKind::policy) {
            registry->registerProvider(std::make_shared<KitProvider>(kit, kind));
        }
    }
    registry->registerProvider(std::make_shared<KitPolicyProvider>(kit));
    return registry;
}

}  // namespace qd::tessary
