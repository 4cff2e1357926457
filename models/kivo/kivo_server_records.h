#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The workbench bodies of the workspace cloud copies and the dream synchronisation. Readers are
// tolerant (numbers as text, snake_case spellings, missing values); they never fail on a field.
// Times are milliseconds since the Unix epoch.
namespace qd::models {

// The cloud copy of a workspace configuration (configJson: the configuration's map form as JSON).
struct KivoConfigEntity {
    qint64 id = 0;
    qint64 kivoId = 0;
    QString configJson;
    qint64 version = 0;
    qint64 updatedAt = 0;

    static KivoConfigEntity fromJson(const framework::Json& map);
    // "id" (null when 0 or less, so the server creates a row), "kivoId", "configJson", "version".
    framework::Json toJson() const;
    friend bool operator==(const KivoConfigEntity&, const KivoConfigEntity&) = default;
};

// The cloud copy of one memory document.
struct KivoMemoryEntity {
    qint64 id = 0;
    qint64 kivoId = 0;
    QString topic;  // "MEMORY" for the workspace memory file
    QString content;
    QString scope;  // "personal", "organizational" or "global"
    qint64 version = 0;
    qint64 updatedAt = 0;

    static KivoMemoryEntity fromJson(const framework::Json& map);
    // "id" (null when 0 or less), "kivoId", "topic", "content", "scope", "version".
    framework::Json toJson() const;
    friend bool operator==(const KivoMemoryEntity&, const KivoMemoryEntity&) = default;
};

// One consolidation ("dream") run as the server stores it.
struct KivoDreamSyncRunEntity {
    QString id;
    QString scope = QStringLiteral("account");  // "account" or "kivo"
    std::optional<qint64> kivoId;
    QString kivoDirName;
    QString status;
    QString syncStatus;
    qint64 scheduledFor = 0;
    qint64 startedAt = 0;
    std::optional<qint64> completedAt;
    std::optional<qint64> syncedAt;
    qint64 syncAttempts = 0;
    std::optional<QString> summary;
    std::optional<QString> outputMarkdown;
    framework::Json resultJson = framework::Json::object();
    std::optional<QString> errorMessage;
    std::optional<QString> syncError;
    framework::Json metadata = framework::Json::object();

    static KivoDreamSyncRunEntity fromJson(const framework::Json& map);
    // All 17 camelCase keys, absent values as null.
    framework::Json toJson() const;
    friend bool operator==(const KivoDreamSyncRunEntity&, const KivoDreamSyncRunEntity&) = default;
};

struct KivoDreamSyncPullRequest {
    qint64 userId = 0;
    QString deviceId;
    QString scope;
    std::optional<qint64> kivoId;
    QString syncStatus;  // empty: no filter
    qint64 cursor = 0;
    qint64 limit = 0;

    // "userId", "deviceId", "scope", "cursor", "limit"; "kivoId" only when present; "syncStatus"
    // only when not empty.
    framework::Json toJson() const;
};

struct KivoDreamSyncPullResult {
    QList<KivoDreamSyncRunEntity> runs;
    qint64 cursor = 0;

    static KivoDreamSyncPullResult fromJson(const framework::Json& map);
    framework::Json toJson() const;
};

struct KivoDreamSyncPushRequest {
    qint64 userId = 0;
    QString deviceId;
    QString opId;  // a fresh UUID per push
    QString scope;
    std::optional<qint64> kivoId;
    QList<KivoDreamSyncRunEntity> runs;

    // "userId", "deviceId", "opId", "scope", "kivoId" only when present, "runs".
    framework::Json toJson() const;
};

struct KivoDreamSyncPushResult {
    qint64 runsCount = 0;
    qint64 cursor = 0;

    static KivoDreamSyncPushResult fromJson(const framework::Json& map);
    framework::Json toJson() const;
};

}  // namespace qd::models
