#pragma once

#include "models/harness/harness_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The harness package registry: scenario, skill, plug-in and knowledge-base package versions and
// the agent resources plug-ins expose, with the console's requests. Registry entries hold their
// list attributes as JSON texts (held unchanged, even when they are not valid JSON). Writers emit
// every key in the order listed, null where a value is absent; digests and signatures are kept as
// received.

namespace qd::models {

using framework::Json;

// The compact JSON text of a list of texts, as the registry holds lists: ["a","b"], [] when empty.
QString harnessListText(const QStringList& values);

// A scenario package version in the registry. Digest and signature are kept as received.
struct HarnessScenarioPackage : harness::HarnessRecord<HarnessScenarioPackage> {
    std::optional<qint64> id;
    std::optional<QString> scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;
    std::optional<QString> urn;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<QString> outputJson;
    std::optional<QString> uiJson;
    std::optional<QString> workflowJson;
    std::optional<QString> dependenciesJson;
    std::optional<QString> extensionJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessScenarioPackage>& fields();
    bool operator==(const HarnessScenarioPackage&) const = default;
};

// A skill package version in the registry.
struct HarnessSkillPackage : harness::HarnessRecord<HarnessSkillPackage> {
    std::optional<qint64> id;
    std::optional<QString> skillId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> skillName;
    std::optional<QString> skillIcon;
    std::optional<QString> description;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<QString> extensionJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> installCount;
    std::optional<qint64> favoriteCount;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessSkillPackage>& fields();
    bool operator==(const HarnessSkillPackage&) const = default;
};

// A plug-in package version in the registry.
struct HarnessPluginPackage : harness::HarnessRecord<HarnessPluginPackage> {
    std::optional<qint64> id;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> pluginName;
    std::optional<QString> pluginIcon;
    std::optional<QString> description;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> icon;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<QString> extensionJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessPluginPackage>& fields();
    bool operator==(const HarnessPluginPackage&) const = default;
};

// A knowledge-base package a suite brought.
struct HarnessKbPackage : harness::HarnessRecord<HarnessKbPackage> {
    std::optional<qint64> id;
    std::optional<QString> kbId;
    std::optional<QString> version;
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> kbFormat;
    std::optional<QString> contentType;
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QStringList provides;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessKbPackage>& fields();
    bool operator==(const HarnessKbPackage&) const = default;
};

// An agent a plug-in of a suite exposes.
struct HarnessAgentResource : harness::HarnessRecord<HarnessAgentResource> {
    std::optional<qint64> id;
    std::optional<QString> agentId;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<QString> agentName;
    std::optional<QString> urn;
    std::optional<QString> resourceType;
    std::optional<QString> category;
    std::optional<QString> agentIcon;
    QStringList exposes;
    QList<Json> triggers;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessAgentResource>& fields();
    bool operator==(const HarnessAgentResource&) const = default;
};

// Without an id the server creates an entry. No caller signs: signature is always null.
struct SaveHarnessScenarioPackageRequest {
    std::optional<qint64> id;
    std::optional<QString> scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenario;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<QString> outputJson;
    std::optional<QString> uiJson;
    std::optional<QString> workflowJson;
    std::optional<QString> dependenciesJson;
    std::optional<QString> extensionJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 0;

    static const framework::RecordSchema<SaveHarnessScenarioPackageRequest>& schema();
    Json toJson() const;
};

struct SaveHarnessSkillPackageRequest {
    std::optional<qint64> id;
    std::optional<QString> skillId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 0;

    static const framework::RecordSchema<SaveHarnessSkillPackageRequest>& schema();
    Json toJson() const;
};

struct SaveHarnessPluginPackageRequest {
    std::optional<qint64> id;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 0;

    static const framework::RecordSchema<SaveHarnessPluginPackageRequest>& schema();
    Json toJson() const;
};

struct DeleteHarnessScenarioPackageRequest {
    qint64 id = 0;

    static const framework::RecordSchema<DeleteHarnessScenarioPackageRequest>& schema();
    Json toJson() const;
};

struct DeleteHarnessSkillPackageRequest {
    qint64 id = 0;

    static const framework::RecordSchema<DeleteHarnessSkillPackageRequest>& schema();
    Json toJson() const;
};

struct DeleteHarnessPluginPackageRequest {
    qint64 id = 0;

    static const framework::RecordSchema<DeleteHarnessPluginPackageRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessScenarioPackage. Every key but pageSize is an optional filter.
struct QueryHarnessScenarioPackagesRequest {
    std::optional<QString> scenarioId;
    std::optional<QString> groupId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessScenarioPackagesRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessSkillPackage.
struct QueryHarnessSkillPackagesRequest {
    std::optional<QString> skillId;
    std::optional<QString> groupId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessSkillPackagesRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessPluginPackage.
struct QueryHarnessPluginPackagesRequest {
    std::optional<QString> pluginId;
    std::optional<QString> groupId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessPluginPackagesRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessKbPackage.
struct QueryHarnessKbPackagesRequest {
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessKbPackagesRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessAgentResource.
struct QueryHarnessAgentResourcesRequest {
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessAgentResourcesRequest>& schema();
    Json toJson() const;
};
}  // namespace qd::models
