#pragma once

#include "models/harness/harness_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The runtime harness manifest one client receives, and its two queries. Readers are tolerant:
// no missing or wrongly typed value makes them fail. Digests (`sha256`) and the manifest's `sign`
// are kept exactly as received, for the installer to check.

namespace qd::models {

using framework::Json;

// Packages read `packageUrl` / `sha256`, falling back to `artifactUrl` / `artifactSha256` when the
// first key is missing or null (an empty first value gives none without a fallback). The fallback
// keys are never written.
struct HarnessPluginItem : harness::HarnessRecord<HarnessPluginItem> {
    QString pluginId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    bool required = false;
    bool enabled = true;
    std::optional<QString> urn;
    std::optional<Json> extension;  // an object; {} stays {}

    static const framework::RecordSchema<HarnessPluginItem>& fields();
    bool operator==(const HarnessPluginItem&) const = default;
    static void readFallbacks(const Json& object, HarnessPluginItem& out);
};

struct HarnessSkillItem : harness::HarnessRecord<HarnessSkillItem> {
    QString skillId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    bool enabled = true;
    std::optional<QString> urn;
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessSkillItem>& fields();
    bool operator==(const HarnessSkillItem&) const = default;
    static void readFallbacks(const Json& object, HarnessSkillItem& out);
};

struct HarnessScenarioItem : harness::HarnessRecord<HarnessScenarioItem> {
    QString scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;  // the scenario code, a dotted identifier
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    bool enabled = true;
    std::optional<qint64> status;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    std::optional<QString> urn;
    std::optional<Json> skillScope;
    std::optional<Json> output;
    std::optional<Json> ui;
    std::optional<Json> workflow;
    std::optional<Json> dependencies;
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessScenarioItem>& fields();
    bool operator==(const HarnessScenarioItem&) const = default;
    static void readFallbacks(const Json& object, HarnessScenarioItem& out);
};

// An agent policy of the manifest; also kept in the preferences through toJson / fromJson.
struct HarnessAgentPolicy : harness::HarnessRecord<HarnessAgentPolicy> {
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> scene;
    std::optional<qint64> languageType;
    QString agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    QStringList tools;
    QStringList skills;
    QStringList deniedTools;
    QStringList requiredCapabilities;
    std::optional<QString> model;
    std::optional<QString> mode;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> version;
    std::optional<qint64> id;

    static const framework::RecordSchema<HarnessAgentPolicy>& fields();
    bool operator==(const HarnessAgentPolicy&) const = default;
};

struct HarnessKbItem : harness::HarnessRecord<HarnessKbItem> {
    QString kbId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QStringList provides;
    bool enabled = true;
    std::optional<QString> urn;

    static const framework::RecordSchema<HarnessKbItem>& fields();
    bool operator==(const HarnessKbItem&) const = default;
    static void readFallbacks(const Json& object, HarnessKbItem& out);
};

// An entry the server left out of the manifest, and why.
struct HarnessSkippedItem : harness::HarnessRecord<HarnessSkippedItem> {
    std::optional<QString> itemType;
    std::optional<QString> itemId;
    std::optional<QString> reason;
    std::optional<QString> message;

    static const framework::RecordSchema<HarnessSkippedItem>& fields();
    bool operator==(const HarnessSkippedItem&) const = default;
};

struct HarnessManifest : harness::HarnessRecord<HarnessManifest> {
    bool notModified = false;  // the server's copy is the version the client announced
    std::optional<QString> manifestVersion;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<qint64> ttlSeconds;
    std::optional<QString> sign;  // as received, written back unchanged
    QList<HarnessPluginItem> plugins;
    QList<HarnessSkillItem> skills;
    QList<HarnessScenarioItem> scenarios;
    QList<HarnessAgentPolicy> agentPolicies;
    QList<HarnessKbItem> kbs;
    QList<HarnessSkippedItem> skippedItems;

    static const framework::RecordSchema<HarnessManifest>& fields();
    bool operator==(const HarnessManifest&) const = default;
};

struct HarnessMultiLangManifestResponse : harness::HarnessRecord<HarnessMultiLangManifestResponse> {
    QList<HarnessManifest> manifests;  // each with its own languageType

    static const framework::RecordSchema<HarnessMultiLangManifestResponse>& fields();
    bool operator==(const HarnessMultiLangManifestResponse&) const = default;
};

// The runtime manifest query for one language; all eleven keys, null where absent.
struct QueryHarnessManifestRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    qint64 languageType = 0;
    std::optional<QString> deviceId;
    std::optional<QString> currentManifestVersion;  // none on first sync
    QStringList capabilities;
    std::optional<QString> appVersion;  // version code as decimal text
    std::optional<QString> merchant;
    std::optional<QString> channel;

    static const framework::RecordSchema<QueryHarnessManifestRequest>& schema();
    Json toJson() const;
};

// The same query for several languages at once; all ten keys.
struct QueryHarnessManifestByLanguagesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QList<qint64> languageTypes;
    std::optional<QString> deviceId;
    QStringList capabilities;
    std::optional<QString> appVersion;
    std::optional<QString> merchant;
    std::optional<QString> channel;

    static const framework::RecordSchema<QueryHarnessManifestByLanguagesRequest>& schema();
    Json toJson() const;
};

}  // namespace qd::models
