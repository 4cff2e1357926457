#include "models/harness/harness_package.h"

#include "framework/core/canonical_json.h"
#include "models/harness/harness_admin_json.h"

namespace qd::models {

using framework::field;
using framework::OmitIfNull;
using framework::RecordSchema;
using harness::tolerantField;

QString harnessListText(const QStringList& values) {
    return QString::fromUtf8(framework::canonicalJson(framework::JsonCodec<QStringList>::write(values)));
}

const RecordSchema<HarnessScenarioPackage>& HarnessScenarioPackage::fields() {
    using R = HarnessScenarioPackage;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("scenarioId", &R::scenarioId),
        tolerantField("version", &R::version),
        tolerantField("groupId", &R::groupId),
        tolerantField("scenarioName", &R::scenarioName),
        tolerantField("description", &R::description),
        tolerantField("scenario", &R::scenario),
        tolerantField("urn", &R::urn),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("signature", &R::signature),
        tolerantField("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        tolerantField("allowedPlatformsJson", &R::allowedPlatformsJson),
        tolerantField("outputJson", &R::outputJson),
        tolerantField("uiJson", &R::uiJson),
        tolerantField("workflowJson", &R::workflowJson),
        tolerantField("dependenciesJson", &R::dependenciesJson),
        tolerantField("extensionJson", &R::extensionJson),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<HarnessSkillPackage>& HarnessSkillPackage::fields() {
    using R = HarnessSkillPackage;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("skillId", &R::skillId),
        tolerantField("version", &R::version),
        tolerantField("groupId", &R::groupId),
        tolerantField("skillName", &R::skillName),
        tolerantField("skillIcon", &R::skillIcon),
        tolerantField("description", &R::description),
        tolerantField("urn", &R::urn),
        tolerantField("category", &R::category),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("signature", &R::signature),
        tolerantField("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        tolerantField("allowedPlatformsJson", &R::allowedPlatformsJson),
        tolerantField("extensionJson", &R::extensionJson),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("status", &R::status),
        tolerantField("installCount", &R::installCount),
        tolerantField("favoriteCount", &R::favoriteCount),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<HarnessPluginPackage>& HarnessPluginPackage::fields() {
    using R = HarnessPluginPackage;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("pluginId", &R::pluginId),
        tolerantField("version", &R::version),
        tolerantField("groupId", &R::groupId),
        tolerantField("pluginName", &R::pluginName),
        tolerantField("pluginIcon", &R::pluginIcon),
        tolerantField("description", &R::description),
        tolerantField("urn", &R::urn),
        tolerantField("category", &R::category),
        tolerantField("icon", &R::icon),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("signature", &R::signature),
        tolerantField("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        tolerantField("allowedPlatformsJson", &R::allowedPlatformsJson),
        tolerantField("extensionJson", &R::extensionJson),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<HarnessKbPackage>& HarnessKbPackage::fields() {
    using R = HarnessKbPackage;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("kbId", &R::kbId),
        tolerantField("version", &R::version),
        tolerantField("suiteId", &R::suiteId),
        tolerantField("merchant", &R::merchant),
        tolerantField("urn", &R::urn),
        tolerantField("category", &R::category),
        tolerantField("kbFormat", &R::kbFormat),
        tolerantField("contentType", &R::contentType),
        tolerantField("displayName", &R::displayName),
        tolerantField("description", &R::description),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("provides", &R::provides),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<HarnessAgentResource>& HarnessAgentResource::fields() {
    using R = HarnessAgentResource;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("agentId", &R::agentId),
        tolerantField("pluginId", &R::pluginId),
        tolerantField("version", &R::version),
        tolerantField("suiteId", &R::suiteId),
        tolerantField("merchant", &R::merchant),
        tolerantField("agentName", &R::agentName),
        tolerantField("urn", &R::urn),
        tolerantField("resourceType", &R::resourceType),
        tolerantField("category", &R::category),
        tolerantField("agentIcon", &R::agentIcon),
        tolerantField("exposes", &R::exposes),
        tolerantField("triggers", &R::triggers, harness_admin::asList),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessScenarioPackageRequest>& SaveHarnessScenarioPackageRequest::schema() {
    using R = SaveHarnessScenarioPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id, OmitIfNull),
        field("scenarioId", &R::scenarioId),
        field("version", &R::version),
        field("groupId", &R::groupId),
        field("scenario", &R::scenario, OmitIfNull),
        field("artifactUrl", &R::artifactUrl),
        field("artifactSha256", &R::artifactSha256),
        harness::fixedField<R>("signature", Json()),
        field("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        field("allowedPlatformsJson", &R::allowedPlatformsJson),
        field("outputJson", &R::outputJson, OmitIfNull),
        field("uiJson", &R::uiJson, OmitIfNull),
        field("workflowJson", &R::workflowJson, OmitIfNull),
        field("dependenciesJson", &R::dependenciesJson, OmitIfNull),
        field("extensionJson", &R::extensionJson, OmitIfNull),
        field("sizeBytes", &R::sizeBytes),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessScenarioPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<SaveHarnessSkillPackageRequest>& SaveHarnessSkillPackageRequest::schema() {
    using R = SaveHarnessSkillPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id, OmitIfNull),
        field("skillId", &R::skillId),
        field("version", &R::version),
        field("groupId", &R::groupId),
        field("artifactUrl", &R::artifactUrl),
        field("artifactSha256", &R::artifactSha256),
        harness::fixedField<R>("signature", Json()),
        field("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        field("allowedPlatformsJson", &R::allowedPlatformsJson),
        field("sizeBytes", &R::sizeBytes),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessSkillPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<SaveHarnessPluginPackageRequest>& SaveHarnessPluginPackageRequest::schema() {
    using R = SaveHarnessPluginPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id, OmitIfNull),
        field("pluginId", &R::pluginId),
        field("version", &R::version),
        field("groupId", &R::groupId),
        field("artifactUrl", &R::artifactUrl),
        field("artifactSha256", &R::artifactSha256),
        harness::fixedField<R>("signature", Json()),
        field("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        field("allowedPlatformsJson", &R::allowedPlatformsJson),
        field("sizeBytes", &R::sizeBytes),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessPluginPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<DeleteHarnessScenarioPackageRequest>& DeleteHarnessScenarioPackageRequest::schema() {
    using R = DeleteHarnessScenarioPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
    };
    return s;
}

Json DeleteHarnessScenarioPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<DeleteHarnessSkillPackageRequest>& DeleteHarnessSkillPackageRequest::schema() {
    using R = DeleteHarnessSkillPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
    };
    return s;
}

Json DeleteHarnessSkillPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<DeleteHarnessPluginPackageRequest>& DeleteHarnessPluginPackageRequest::schema() {
    using R = DeleteHarnessPluginPackageRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
    };
    return s;
}

Json DeleteHarnessPluginPackageRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessScenarioPackagesRequest>& QueryHarnessScenarioPackagesRequest::schema() {
    using R = QueryHarnessScenarioPackagesRequest;
    static const RecordSchema<R> s{
        field("scenarioId", &R::scenarioId), field("groupId", &R::groupId),   field("status", &R::status),
        field("pageNo", &R::pageNo),         field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessScenarioPackagesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessSkillPackagesRequest>& QueryHarnessSkillPackagesRequest::schema() {
    using R = QueryHarnessSkillPackagesRequest;
    static const RecordSchema<R> s{
        field("skillId", &R::skillId), field("groupId", &R::groupId),   field("status", &R::status),
        field("pageNo", &R::pageNo),   field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessSkillPackagesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessPluginPackagesRequest>& QueryHarnessPluginPackagesRequest::schema() {
    using R = QueryHarnessPluginPackagesRequest;
    static const RecordSchema<R> s{
        field("pluginId", &R::pluginId), field("groupId", &R::groupId),   field("status", &R::status),
        field("pageNo", &R::pageNo),     field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessPluginPackagesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessKbPackagesRequest>& QueryHarnessKbPackagesRequest::schema() {
    using R = QueryHarnessKbPackagesRequest;
    static const RecordSchema<R> s{
        field("suiteId", &R::suiteId),
        field("merchant", &R::merchant),
        field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessKbPackagesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessAgentResourcesRequest>& QueryHarnessAgentResourcesRequest::schema() {
    using R = QueryHarnessAgentResourcesRequest;
    static const RecordSchema<R> s{
        field("suiteId", &R::suiteId),
        field("merchant", &R::merchant),
        field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessAgentResourcesRequest::toJson() const {
    return framework::toJson(*this);
}
}  // namespace qd::models
