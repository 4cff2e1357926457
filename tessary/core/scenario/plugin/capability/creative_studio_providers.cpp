#include "tessary/core/scenario/plugin/capability/creative_studio_providers.h"

#include "tessary/core/scenario/plugin/capability/scenario_kit.h"

namespace qd::tessary {

std::shared_ptr<ScenarioCapabilityRegistry> createCreativeStudioScenarioCapabilityRegistry() {
    static const ScenarioKit kit{
        QStringLiteral("tessary"),
        {QStringLiteral("tessary.creative-studio.subject.v1"),
         QStringLiteral("tessary.creative-studio.workspace.v1"),
         QStringLiteral("tessary.creative-studio.bootstrap.v1"),
         QStringLiteral("tessary.creative-studio.delivery.v1"),
         QStringLiteral("tessary.creative-studio.renderer.v1"),
         QStringLiteral("tessary.creative-studio.policy.v1"),
         QStringLiteral("tessary.creative-studio.artifact.v1")},
        QStringLiteral("creative-studio"),
        QStringLiteral("creative_studio_draft_only"),
    };
    return createScenarioKitRegistry(kit);
}

}  // namespace qd::tessary
