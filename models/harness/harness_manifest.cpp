#include "models/harness/harness_manifest.h"

namespace qd::models {

using framework::field;
using framework::OmitIfNull;
using framework::RecordSchema;
using harness::tolerantField;

namespace {

// `key`, else `fallbackKey` when `key` is missing or null.
void readWithFallback(const Json& object, std::string_view key, std::string_view fallbackKey,
                      std::optional<QString>& out) {
    if (harness::member(object, key).is_null()) {
        out = harness::asStringOrNull(harness::member(object, fallbackKey));
    }
}

template <class Item>
void readPackageFallbacks(const Json& object, Item& out) {
    readWithFallback(object, "packageUrl", "artifactUrl", out.packageUrl);
    readWithFallback(object, "sha256", "artifactSha256", out.sha256);
}

}  // namespace

const RecordSchema<HarnessPluginItem>& HarnessPluginItem::fields() {
    using R = HarnessPluginItem;
    static const RecordSchema<R> s{
        tolerantField("pluginId", &R::pluginId),
        tolerantField("version", &R::version),
        tolerantField("packageUrl", &R::packageUrl),
        tolerantField("sha256", &R::sha256),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("required", &R::required),
        tolerantField("enabled", &R::enabled),
        tolerantField("urn", &R::urn, OmitIfNull),
        tolerantField("extension", &R::extension, OmitIfNull),
    };
    return s;
}

void HarnessPluginItem::readFallbacks(const Json& object, HarnessPluginItem& out) {
    readPackageFallbacks(object, out);
}

const RecordSchema<HarnessSkillItem>& HarnessSkillItem::fields() {
    using R = HarnessSkillItem;
    static const RecordSchema<R> s{
        tolerantField("skillId", &R::skillId),
        tolerantField("version", &R::version),
        tolerantField("packageUrl", &R::packageUrl),
        tolerantField("sha256", &R::sha256),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("enabled", &R::enabled),
        tolerantField("urn", &R::urn, OmitIfNull),
        tolerantField("extension", &R::extension, OmitIfNull),
    };
    return s;
}

void HarnessSkillItem::readFallbacks(const Json& object, HarnessSkillItem& out) {
    readPackageFallbacks(object, out);
}

const RecordSchema<HarnessScenarioItem>& HarnessScenarioItem::fields() {
    using R = HarnessScenarioItem;
    static const RecordSchema<R> s{
        tolerantField("scenarioId", &R::scenarioId),
        tolerantField("version", &R::version),
        tolerantField("groupId", &R::groupId),
        tolerantField("scenarioName", &R::scenarioName),
        tolerantField("description", &R::description),
        tolerantField("scenario", &R::scenario),
        tolerantField("packageUrl", &R::packageUrl),
        tolerantField("sha256", &R::sha256),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("enabled", &R::enabled),
        tolerantField("status", &R::status),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
        tolerantField("urn", &R::urn, OmitIfNull),
        tolerantField("skillScope", &R::skillScope, OmitIfNull),
        tolerantField("output", &R::output, OmitIfNull),
        tolerantField("ui", &R::ui, OmitIfNull),
        tolerantField("workflow", &R::workflow, OmitIfNull),
        tolerantField("dependencies", &R::dependencies, OmitIfNull),
        tolerantField("extension", &R::extension, OmitIfNull),
    };
    return s;
}

void HarnessScenarioItem::readFallbacks(const Json& object, HarnessScenarioItem& out) {
    readPackageFallbacks(object, out);
}

const RecordSchema<HarnessAgentPolicy>& HarnessAgentPolicy::fields() {
    using R = HarnessAgentPolicy;
    static const RecordSchema<R> s{
        tolerantField("policyKey", &R::policyKey),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("scene", &R::scene),
        tolerantField("languageType", &R::languageType),
        tolerantField("agentId", &R::agentId),
        tolerantField("agentName", &R::agentName),
        tolerantField("icon", &R::icon),
        tolerantField("tools", &R::tools),
        tolerantField("skills", &R::skills),
        tolerantField("deniedTools", &R::deniedTools),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("model", &R::model),
        tolerantField("mode", &R::mode),
        tolerantField("priority", &R::priority),
        tolerantField("status", &R::status),
        tolerantField("version", &R::version),
        tolerantField("id", &R::id),
    };
    return s;
}

const RecordSchema<HarnessKbItem>& HarnessKbItem::fields() {
    using R = HarnessKbItem;
    static const RecordSchema<R> s{
        tolerantField("kbId", &R::kbId),
        tolerantField("version", &R::version),
        tolerantField("packageUrl", &R::packageUrl),
        tolerantField("sha256", &R::sha256),
        tolerantField("provides", &R::provides),
        tolerantField("enabled", &R::enabled),
        tolerantField("urn", &R::urn, OmitIfNull),
    };
    return s;
}

void HarnessKbItem::readFallbacks(const Json& object, HarnessKbItem& out) {
    readPackageFallbacks(object, out);
}

const RecordSchema<HarnessSkippedItem>& HarnessSkippedItem::fields() {
    using R = HarnessSkippedItem;
    static const RecordSchema<R> s{
        tolerantField("itemType", &R::itemType),
        tolerantField("itemId", &R::itemId),
        tolerantField("reason", &R::reason),
        tolerantField("message", &R::message),
    };
    return s;
}

const RecordSchema<HarnessManifest>& HarnessManifest::fields() {
    using R = HarnessManifest;
    static const RecordSchema<R> s{
        tolerantField("notModified", &R::notModified),
        tolerantField("manifestVersion", &R::manifestVersion),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("languageType", &R::languageType),
        tolerantField("ttlSeconds", &R::ttlSeconds),
        tolerantField("sign", &R::sign),
        tolerantField("plugins", &R::plugins),
        tolerantField("skills", &R::skills),
        tolerantField("scenarios", &R::scenarios),
        tolerantField("agentPolicies", &R::agentPolicies),
        tolerantField("kbs", &R::kbs),
        tolerantField("skippedItems", &R::skippedItems),
    };
    return s;
}

const RecordSchema<HarnessMultiLangManifestResponse>& HarnessMultiLangManifestResponse::fields() {
    static const RecordSchema<HarnessMultiLangManifestResponse> s{
        tolerantField("manifests", &HarnessMultiLangManifestResponse::manifests),
    };
    return s;
}

const RecordSchema<QueryHarnessManifestRequest>& QueryHarnessManifestRequest::schema() {
    using R = QueryHarnessManifestRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("languageType", &R::languageType),
        field("deviceId", &R::deviceId),
        field("currentManifestVersion", &R::currentManifestVersion),
        field("capabilities", &R::capabilities),
        field("appVersion", &R::appVersion),
        field("merchant", &R::merchant),
        field("channel", &R::channel),
    };
    return s;
}

Json QueryHarnessManifestRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessManifestByLanguagesRequest>& QueryHarnessManifestByLanguagesRequest::schema() {
    using R = QueryHarnessManifestByLanguagesRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("languageTypes", &R::languageTypes),
        field("deviceId", &R::deviceId),
        field("capabilities", &R::capabilities),
        field("appVersion", &R::appVersion),
        field("merchant", &R::merchant),
        field("channel", &R::channel),
    };
    return s;
}

Json QueryHarnessManifestByLanguagesRequest::toJson() const {
    return framework::toJson(*this);
}

}  // namespace qd::models
