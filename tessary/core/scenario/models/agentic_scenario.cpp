#include "tessary/core/scenario/models/agentic_scenario.h"

namespace qd::tessary {

namespace {}  // namespace

bool SkillScopePolicy::isDefault() const {
    return includeIds.isEmpty() && includeTags.isEmpty() && excludeIds.isEmpty() && excludeTags.isEmpty() &&
           !includeAllActive;
}

SkillScopePolicy SkillScopePolicy::fromLegacy(const QStringList& skillIds, const QStringList& skillTags,
                                              const QStringList& deniedSkillIds) {
    SkillScopePolicy policy;
    policy.includeIds = skillIds;
    policy.includeTags = skillTags;
    policy.excludeIds = deniedSkillIds;
    return policy;
}

Json SkillScopePolicy::toJson() const {
    Json json = Json::object();
    writeListIfNotEmpty(json, "includeIds", includeIds);
    writeListIfNotEmpty(json, "includeTags", includeTags);
    writeListIfNotEmpty(json, "excludeIds", excludeIds);
    writeListIfNotEmpty(json, "excludeTags", excludeTags);
    if (includeAllActive) {
        json["includeAllActive"] = true;
    }
    return json;
}

Json ScenarioDeliveryCapability::toJson() const {
    Json json = Json::object();
    writeTextIfPresent(json, "tool", tool);
    writeTextIfPresent(json, "schemaId", schemaId);
    writeTextIfPresent(json, "renderer", renderer);
    return json;
}

bool ScenarioCapabilities::isEmpty() const {
    return !domain && !profileType && !hostScope && !runtimeScope && !primaryAgentId && delivery.isEmpty() &&
           !mode && !supportsVersions;
}

Json ScenarioCapabilities::toJson() const {
    Json json = Json::object();
    writeTextIfPresent(json, "domain", domain);
    writeTextIfPresent(json, "profileType", profileType);
    writeTextIfPresent(json, "hostScope", hostScope);
    writeTextIfPresent(json, "runtimeScope", runtimeScope);
    writeTextIfPresent(json, "primaryAgentId", primaryAgentId);
    if (!delivery.isEmpty()) {
        json["delivery"] = delivery.toJson();
    }
    if (mode || supportsVersions) {
        Json ui = Json::object();
        writeTextIfPresent(ui, "mode", mode);
        if (supportsVersions) {
            ui["supportsVersions"] = true;
        }
        json["ui"] = std::move(ui);
    }
    return json;
}

Json ScenarioForkInfo::toJson() const {
    Json json = Json::object();
    json["sourceScenarioId"] = sourceScenarioId.toStdString();
    json["sourceVersion"] = sourceVersion.toStdString();
    json["sourceContentSha256"] = sourceContentSha256.toStdString();
    json["forkedAt"] = isoDateTimeText(forkedAt, true).toStdString();
    return json;
}

SkillScopePolicy AgenticScenario::effectiveSkillScope() const {
    if (!skillScope.isDefault()) {
        return skillScope;
    }
    return SkillScopePolicy::fromLegacy(skillIds, skillTags, deniedSkillIds);
}

Json AgenticScenario::toJson() const {
    Json json = Json::object();
    json["scenarioId"] = scenarioId.toStdString();
    json["scenarioName"] = scenarioName.toStdString();
    json["description"] = description.toStdString();
    json["version"] = version.toStdString();
    json["scenarioType"] = scenarioType;
    json["isOfficial"] = isOfficial;
    if (fork) {
        json["fork"] = fork->toJson();
    }
    writeTextIfPresent(json, "groupId", groupId);
    writeTextIfPresent(json, "agentId", agentId);
    if (module) {
        json["module"] = module->toJson();
    }
    writeListIfNotEmpty(json, "skillIds", skillIds);
    writeListIfNotEmpty(json, "skillTags", skillTags);
    writeListIfNotEmpty(json, "deniedSkillIds", deniedSkillIds);
    if (!skillScope.isDefault()) {
        json["skillScope"] = skillScope.toJson();
    }
    writeListIfNotEmpty(json, "tools", tools);
    writeListIfNotEmpty(json, "deniedTools", deniedTools);
    writeTextIfPresent(json, "model", model);
    if (temperature) {
        json["temperature"] = *temperature;
    }
    if (maxTokens) {
        json["maxTokens"] = *maxTokens;
    }
    writeListIfNotEmpty(json, "requires", requires_);
    writeListIfNotEmpty(json, "exposes", exposes);
    if (!output.isDefault()) {
        json["output"] = output.toJson();
    }
    if (!capabilities.isEmpty()) {
        json["capabilities"] = capabilities.toJson();
    }
    if (ui) {
        json["ui"] = *ui;
    }
    if (workflow) {
        json["workflow"] = *workflow;
    }
    if (!metadata.empty()) {
        json["metadata"] = metadata;
    }
    json["content"] = content.toStdString();
    json["location"] = location.toStdString();
    return json;
}

}  // namespace qd::tessary
