#include "tessary/core/scenario/plugin/scenario_app_composition.h"

#include "framework/core/canonical_json.h"

namespace qd::tessary {

Json ScenarioAppComposition::toAuditSnapshot() const {
    Json providerMap = Json::object();
    for (const auto& [kind, provider] : providers) {
        const ScenarioCapabilityDescriptor& descriptor = provider->descriptor();
        Json entry = Json::object();
        entry["id"] = descriptor.id.toStdString();
        entry["apiVersion"] = descriptor.apiVersion;
        entry["owner"] = descriptor.owner.toStdString();
        providerMap[scenarioCapabilityKindName(kind).toStdString()] = std::move(entry);
    }
    Json snapshot = Json::object();
    snapshot["scenarioId"] = scenario.scenarioId.toStdString();
    snapshot["scenarioVersion"] = scenario.version.toStdString();
    snapshot["manifest"] = manifest.toJson();
    snapshot["profileType"] = subject.profileType.toStdString();
    snapshot["profileId"] = subject.profileId;
    snapshot["workspaceId"] = workspaceId.toStdString();
    snapshot["policyDecision"] = policyDecision.policyDecision.toStdString();
    snapshot["providers"] = std::move(providerMap);
    return snapshot;
}

QString ScenarioAppComposition::auditDigest() const {
    Json snapshot = toAuditSnapshot();
    snapshot.erase("profileId");
    return QString::fromLatin1(framework::sha256Hex(framework::canonicalJson(snapshot)));
}

}  // namespace qd::tessary
