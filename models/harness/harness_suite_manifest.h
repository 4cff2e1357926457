#pragma once

#include "models/harness/harness_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A harness suite file: a suite header and the plug-ins, skills, scenarios, knowledge bases,
// agents and policies an administrator imports in one step. Read tolerantly (texts, numbers, flags
// and lists are made of whatever kind arrives); only a malformed structure fails. Never written
// back: the import builds its own bodies. Digests are kept exactly as they stand in the file.

namespace qd::models {

using framework::Json;

struct HarnessSuiteInfo : harness::HarnessRecord<HarnessSuiteInfo> {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> suiteVersion;
    std::optional<QString> author;
    QStringList tags;
    // "group_id": the package group of the suite's entries and the namespace of the resources it
    // registers ("system" when absent).
    std::optional<QString> groupId;

    static const framework::RecordSchema<HarnessSuiteInfo>& fields();
    bool operator==(const HarnessSuiteInfo&) const = default;
};

struct HarnessSuitePluginEntry : harness::HarnessRecord<HarnessSuitePluginEntry> {
    QString pluginId;
    QString version;
    std::optional<QString> pluginName;
    std::optional<QString> pluginIcon;
    std::optional<QString> description;
    qint64 languageType = 1;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    qint64 status = 1;  // 1: in force
    std::optional<QString> urn;
    std::optional<Json> extension;  // the resource's capability manifest

    static const framework::RecordSchema<HarnessSuitePluginEntry>& fields();
    bool operator==(const HarnessSuitePluginEntry&) const = default;
};

struct HarnessSuiteSkillEntry : harness::HarnessRecord<HarnessSuiteSkillEntry> {
    QString skillId;
    QString version;
    std::optional<QString> skillName;
    std::optional<QString> skillIcon;
    std::optional<QString> description;
    qint64 languageType = 1;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessSuiteSkillEntry>& fields();
    bool operator==(const HarnessSuiteSkillEntry&) const = default;
};

struct HarnessSuiteScenarioEntry : harness::HarnessRecord<HarnessSuiteScenarioEntry> {
    QString scenarioId;
    QString version;
    // Read but not used: the suite's group applies to every entry.
    std::optional<QString> groupId;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    bool enabled = true;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<Json> output;
    std::optional<Json> ui;
    std::optional<Json> workflow;
    std::optional<Json> dependencies;
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessSuiteScenarioEntry>& fields();
    bool operator==(const HarnessSuiteScenarioEntry&) const = default;
};

struct HarnessSuiteKbEntry : harness::HarnessRecord<HarnessSuiteKbEntry> {
    QString kbId;
    QString version;
    QString contentType = QStringLiteral("document");  // also when given empty
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessSuiteKbEntry>& fields();
    bool operator==(const HarnessSuiteKbEntry&) const = default;
};

struct HarnessSuiteAgentEntry : harness::HarnessRecord<HarnessSuiteAgentEntry> {
    QString agentId;
    QString agentName;
    QString pluginId;
    QString version;
    std::optional<QString> urn;
    std::optional<QString> agentIcon;
    std::optional<QString> category;
    QStringList exposes;  // resource URN texts
    std::optional<Json> extension;

    static const framework::RecordSchema<HarnessSuiteAgentEntry>& fields();
    bool operator==(const HarnessSuiteAgentEntry&) const = default;
};

struct HarnessSuitePolicyEntry : harness::HarnessRecord<HarnessSuitePolicyEntry> {
    QString policyKey;
    std::optional<QString> merchant;
    QString layer;
    QString policyType;
    std::optional<QString> scene;
    std::optional<QString> contentJson;  // the policy body as JSON text
    std::optional<qint64> priority;
    qint64 status = 1;
    QStringList platforms;
    QStringList executionProfiles;
    QList<qint64> languageTypes;

    static const framework::RecordSchema<HarnessSuitePolicyEntry>& fields();
    bool operator==(const HarnessSuitePolicyEntry&) const = default;
};

struct HarnessSuiteAgentPolicyEntry : harness::HarnessRecord<HarnessSuiteAgentPolicyEntry> {
    QString policyKey;
    std::optional<QString> merchant;
    QString layer;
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
    qint64 status = 1;
    QStringList platforms;
    QStringList executionProfiles;
    QList<qint64> languageTypes;

    static const framework::RecordSchema<HarnessSuiteAgentPolicyEntry>& fields();
    bool operator==(const HarnessSuiteAgentPolicyEntry&) const = default;
};

struct HarnessSuiteManifest {
    HarnessSuiteInfo suite;
    QList<HarnessSuitePluginEntry> plugins;
    QList<HarnessSuiteSkillEntry> skills;
    QList<HarnessSuiteScenarioEntry> scenarios;
    QList<HarnessSuiteKbEntry> kbs;
    QList<HarnessSuiteAgentEntry> agents;
    QList<HarnessSuitePolicyEntry> globalPolicies;
    QList<HarnessSuiteAgentPolicyEntry> agentPolicies;

    static const framework::RecordSchema<HarnessSuiteManifest>& schema();
    // Fails with JsonError when the document, "suite" (unless null) or an entry-list element
    // (unless null) is not an object; nothing else makes it fail.
    static HarnessSuiteManifest fromJson(const Json& object);
};

}  // namespace qd::models
