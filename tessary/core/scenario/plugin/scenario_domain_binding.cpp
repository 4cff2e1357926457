#include "tessary/core/scenario/plugin/scenario_domain_binding.h"

#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"

namespace qd::tessary {

const ScenarioDomainBindingCatalog& ScenarioDomainBindingCatalog::fixed() {
    static const ScenarioDomainBindingCatalog catalog({
        {QStringLiteral("clinical"), {QStringLiteral("patient")}},
        {QStringLiteral("counseling"), {QStringLiteral("client")}},
        {QStringLiteral("business"),
         {QStringLiteral("company"), QStringLiteral("employee"), QStringLiteral("collection")}},
        {QStringLiteral("creative-studio"),
         {QStringLiteral("account"), QStringLiteral("patient"), QStringLiteral("subject")}},
        {QStringLiteral("praxis-bench"), {QStringLiteral("account")}},
        {QStringLiteral("research"), {QStringLiteral("project")}},
        {QStringLiteral("family"), {QStringLiteral("family_member")}},
    });
    return catalog;
}

bool ScenarioDomainBindingCatalog::supports(const ScenarioPluginManifest& manifest) const {
    for (const ScenarioDomainBinding& binding : bindings_) {
        if (binding.domain == manifest.domain && binding.supports(manifest.profileType)) {
            return true;
        }
    }
    return false;
}

}  // namespace qd::tessary
