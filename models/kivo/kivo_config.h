#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// How strongly patient information is de-identified; travels by its name.
enum class PrivacyLevel { strict, standard, relaxed };
QString wireText(PrivacyLevel level);
// "strict" and "relaxed" give those levels, any other text standard.
PrivacyLevel privacyLevelFromText(const QString& text);

// Which memory file a workspace reads or writes; travels by its name.
enum class KivoKnowledgeScope { personal, organizational, global };
QString wireText(KivoKnowledgeScope scope);
// "organizational" and "global" give those scopes, any other text personal.
KivoKnowledgeScope knowledgeScopeFromText(const QString& text);

// The five policies below read from a map in which each key must hold a value of the field's kind
// (or be absent, giving the field's default); a wrong kind throws framework::JsonError naming the key.

struct MemoryPolicy {
    bool autoExtract = true;
    int retentionDays = -1;
    bool updateAfterSession = true;
    int maxMemoryLines = 200;

    static MemoryPolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    friend bool operator==(const MemoryPolicy&, const MemoryPolicy&) = default;
};

struct KnowledgePolicy {
    bool autoIndex = true;
    int maxItems = -1;

    static KnowledgePolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    friend bool operator==(const KnowledgePolicy&, const KnowledgePolicy&) = default;
};

struct DataSourceConfig {
    bool captureHomeConversations = true;
    bool capturePatientConversations = true;
    bool captureDailyReports = true;
    bool captureRoundsReminders = true;
    bool captureAgenticResults = true;

    static DataSourceConfig fromMap(const framework::Json& map);
    framework::Json toMap() const;
    friend bool operator==(const DataSourceConfig&, const DataSourceConfig&) = default;
};

struct AutoCleanupPolicy {
    int cacheRetentionHours = 24;
    int workspaceRetentionDays = 90;

    static AutoCleanupPolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    friend bool operator==(const AutoCleanupPolicy&, const AutoCleanupPolicy&) = default;
};

struct NudgePolicy {
    int memoryNudgeInterval = 10;
    int skillNudgeInterval = 10;
    bool enabled = true;

    static NudgePolicy fromMap(const framework::Json& map);
    framework::Json toMap() const;
    friend bool operator==(const NudgePolicy&, const NudgePolicy&) = default;
};

// The configuration of one assistant workspace: the file config/kivo.yaml and, as a map, the cloud
// copy's configJson. The id always comes from the caller, never from the content.
struct KivoConfig {
    qint64 kivoId = 0;
    std::optional<QString> preferredModel;
    MemoryPolicy memoryPolicy;
    KnowledgePolicy knowledgePolicy;
    DataSourceConfig dataSources;
    std::optional<QString> systemPromptPrefix;  // may span lines
    PrivacyLevel privacyLevel = PrivacyLevel::standard;
    AutoCleanupPolicy cleanupPolicy;
    QList<KivoKnowledgeScope> readScopes{KivoKnowledgeScope::personal};
    KivoKnowledgeScope writeScope = KivoKnowledgeScope::personal;
    std::optional<QString> orgId;
    NudgePolicy nudgePolicy;

    static KivoConfig defaults(qint64 kivoId);
    // Never fails: a text that cannot be read (syntax, a top level that is not a map, a wrong kind
    // anywhere) gives the defaults, logged with its line or key.
    static KivoConfig fromYamlString(qint64 kivoId, const QString& text);
    // Throws framework::JsonError when a present value has the wrong kind.
    static KivoConfig fromMap(qint64 kivoId, const framework::Json& map);

    // All twelve keys, absent texts as null.
    framework::Json toMap() const;
    // The file form, line by line; texts are quoted only where YAML would read them otherwise.
    QString toYamlString() const;

    friend bool operator==(const KivoConfig&, const KivoConfig&) = default;
};

}  // namespace qd::models
