#include "models/harness/harness_suite_manifest.h"

#include "models/resource/json_text_form.h"

namespace qd::models {

using framework::JsonPath;
using framework::RecordSchema;
using harness::tolerantField;

namespace {

// Suite flags know "yes"/"no" too, and anything unreadable counts as true.
bool suiteFlag(const Json& v) {
    if (v.is_boolean()) {
        return v.get<bool>();
    }
    if (v.is_null()) {
        return true;
    }
    const QString text = jsonTextForm(v).toLower();
    return !(text == u"false" || text == u"0" || text == u"no");
}

QList<qint64> suiteIntList(const Json& v) {
    QList<qint64> out;
    if (!v.is_array()) {
        return out;
    }
    for (const Json& item : v) {
        if (const auto value = harness::asIntOrNull(item)) {
            out.append(*value);
        }
    }
    return out;
}

QString suiteContentType(const Json& v) {
    return harness::asStringOrNull(v).value_or(QStringLiteral("document"));
}

// Not an array gives none; null elements are skipped; any other element must be an object.
template <class Entry>
auto entryListField(std::string_view key, QList<Entry> HarnessSuiteManifest::*member) {
    return framework::custom<HarnessSuiteManifest>(
        key,
        [member](const Json& v, HarnessSuiteManifest& r, const JsonPath& path) {
            QList<Entry>& out = r.*member;
            out.clear();
            if (!v.is_array()) {
                return;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                const Json& item = v[i];
                if (item.is_null()) {
                    continue;
                }
                const JsonPath itemPath(path, i);
                if (!item.is_object()) {
                    itemPath.failType("an object", item);
                }
                framework::JsonCodec<Entry>::read(item, out.emplace_back(), itemPath);
            }
        },
        [member](const HarnessSuiteManifest& r) {
            return framework::JsonCodec<QList<Entry>>::write(r.*member);
        });
}

}  // namespace

const RecordSchema<HarnessSuiteInfo>& HarnessSuiteInfo::fields() {
    using R = HarnessSuiteInfo;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("name", &R::name),
        tolerantField("description", &R::description),
        tolerantField("suiteVersion", &R::suiteVersion),
        tolerantField("author", &R::author),
        tolerantField("tags", &R::tags),
        tolerantField("group_id", &R::groupId),
    };
    return s;
}

const RecordSchema<HarnessSuitePluginEntry>& HarnessSuitePluginEntry::fields() {
    using R = HarnessSuitePluginEntry;
    static const RecordSchema<R> s{
        tolerantField("pluginId", &R::pluginId),
        tolerantField("version", &R::version),
        tolerantField("pluginName", &R::pluginName),
        tolerantField("pluginIcon", &R::pluginIcon),
        tolerantField("description", &R::description),
        tolerantField("languageType", &R::languageType),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("status", &R::status),
        tolerantField("urn", &R::urn),
        tolerantField("extension", &R::extension),
    };
    return s;
}

const RecordSchema<HarnessSuiteSkillEntry>& HarnessSuiteSkillEntry::fields() {
    using R = HarnessSuiteSkillEntry;
    static const RecordSchema<R> s{
        tolerantField("skillId", &R::skillId),
        tolerantField("version", &R::version),
        tolerantField("skillName", &R::skillName),
        tolerantField("skillIcon", &R::skillIcon),
        tolerantField("description", &R::description),
        tolerantField("languageType", &R::languageType),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("status", &R::status),
        tolerantField("urn", &R::urn),
        tolerantField("extension", &R::extension),
    };
    return s;
}

const RecordSchema<HarnessSuiteScenarioEntry>& HarnessSuiteScenarioEntry::fields() {
    using R = HarnessSuiteScenarioEntry;
    static const RecordSchema<R> s{
        tolerantField("scenarioId", &R::scenarioId),
        tolerantField("version", &R::version),
        tolerantField("groupId", &R::groupId),
        tolerantField("scenarioName", &R::scenarioName),
        tolerantField("description", &R::description),
        tolerantField("scenario", &R::scenario),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("enabled", &R::enabled, suiteFlag),
        tolerantField("status", &R::status),
        tolerantField("urn", &R::urn),
        tolerantField("output", &R::output),
        tolerantField("ui", &R::ui),
        tolerantField("workflow", &R::workflow),
        tolerantField("dependencies", &R::dependencies),
        tolerantField("extension", &R::extension),
    };
    return s;
}

const RecordSchema<HarnessSuiteKbEntry>& HarnessSuiteKbEntry::fields() {
    using R = HarnessSuiteKbEntry;
    static const RecordSchema<R> s{
        tolerantField("kbId", &R::kbId),
        tolerantField("version", &R::version),
        tolerantField("contentType", &R::contentType, suiteContentType),
        tolerantField("displayName", &R::displayName),
        tolerantField("description", &R::description),
        tolerantField("artifactUrl", &R::artifactUrl),
        tolerantField("artifactSha256", &R::artifactSha256),
        tolerantField("sizeBytes", &R::sizeBytes),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("status", &R::status),
        tolerantField("urn", &R::urn),
        tolerantField("extension", &R::extension),
    };
    return s;
}

const RecordSchema<HarnessSuiteAgentEntry>& HarnessSuiteAgentEntry::fields() {
    using R = HarnessSuiteAgentEntry;
    static const RecordSchema<R> s{
        tolerantField("agentId", &R::agentId),
        tolerantField("agentName", &R::agentName),
        tolerantField("pluginId", &R::pluginId),
        tolerantField("version", &R::version),
        tolerantField("urn", &R::urn),
        tolerantField("agentIcon", &R::agentIcon),
        tolerantField("category", &R::category),
        tolerantField("exposes", &R::exposes),
        tolerantField("extension", &R::extension),
    };
    return s;
}

const RecordSchema<HarnessSuitePolicyEntry>& HarnessSuitePolicyEntry::fields() {
    using R = HarnessSuitePolicyEntry;
    static const RecordSchema<R> s{
        tolerantField("policyKey", &R::policyKey),
        tolerantField("merchant", &R::merchant),
        tolerantField("layer", &R::layer),
        tolerantField("policyType", &R::policyType),
        tolerantField("scene", &R::scene),
        tolerantField("contentJson", &R::contentJson),
        tolerantField("priority", &R::priority),
        tolerantField("status", &R::status),
        tolerantField("platforms", &R::platforms),
        tolerantField("executionProfiles", &R::executionProfiles),
        tolerantField("languageTypes", &R::languageTypes, suiteIntList),
    };
    return s;
}

const RecordSchema<HarnessSuiteAgentPolicyEntry>& HarnessSuiteAgentPolicyEntry::fields() {
    using R = HarnessSuiteAgentPolicyEntry;
    static const RecordSchema<R> s{
        tolerantField("policyKey", &R::policyKey),
        tolerantField("merchant", &R::merchant),
        tolerantField("layer", &R::layer),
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
        tolerantField("platforms", &R::platforms),
        tolerantField("executionProfiles", &R::executionProfiles),
        tolerantField("languageTypes", &R::languageTypes, suiteIntList),
    };
    return s;
}

const RecordSchema<HarnessSuiteManifest>& HarnessSuiteManifest::schema() {
    using R = HarnessSuiteManifest;
    static const RecordSchema<R> s{
        framework::custom<R>(
            "suite",
            [](const Json& v, R& r, const JsonPath& path) {
                if (v.is_null()) {
                    return;
                }
                if (!v.is_object()) {
                    path.failType("an object", v);
                }
                framework::JsonCodec<HarnessSuiteInfo>::read(v, r.suite, path);
            },
            [](const R& r) { return framework::toJson(r.suite); }),
        entryListField("plugins", &R::plugins),
        entryListField("skills", &R::skills),
        entryListField("scenarios", &R::scenarios),
        entryListField("kbs", &R::kbs),
        entryListField("agents", &R::agents),
        entryListField("globalPolicies", &R::globalPolicies),
        entryListField("agentPolicies", &R::agentPolicies),
    };
    return s;
}

HarnessSuiteManifest HarnessSuiteManifest::fromJson(const Json& object) {
    return framework::fromJson<HarnessSuiteManifest>(object);
}

}  // namespace qd::models
