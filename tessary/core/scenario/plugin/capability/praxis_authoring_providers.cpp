#include "tessary/core/scenario/plugin/capability/praxis_authoring_providers.h"

#include "tessary/core/scenario/plugin/capability/scenario_kit.h"

namespace qd::tessary {

std::shared_ptr<ScenarioCapabilityRegistry> createPraxisAuthoringScenarioCapabilityRegistry() {
    static const ScenarioKit kit{
        QStringLiteral("tessary"),
        {QStringLiteral("tessary.praxis-authoring.subject.v1"),
         QStringLiteral("tessary.praxis-authoring.workspace.v1"),
         QStringLiteral("tessary.praxis-authoring.bootstrap.v1"),
         QStringLiteral("tessary.praxis-authoring.delivery.v1"),
         QStringLiteral("tessary.praxis-authoring.renderer.v1"),
         QStringLiteral("tessary.praxis-authoring.policy.v1"),
         QStringLiteral("tessary.praxis-authoring.artifact.v1")},
        QStringLiteral("praxis-bench"),
        QStringLiteral("praxis_authoring_draft_only"),
    };
    return createScenarioKitRegistry(kit);
}

}  // namespace qd::tessary
