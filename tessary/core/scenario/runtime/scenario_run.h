#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/runtime/run_date_time.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

using framework::Json;
struct AgenticScenario;

enum class ScenarioRunStatus { draft, running, paused, waitingInput, completed, failed, archived };
enum class ScenarioRunScope { patient, account };
enum class ScenarioRuntimeScope { system, account, whiteboard, kivo, clinicalProject, clientWorkspace };

QString scenarioRunStatusName(ScenarioRunStatus status);
QString scenarioRunScopeName(ScenarioRunScope scope);
QString scenarioRuntimeScopeName(ScenarioRuntimeScope scope);
// The scope whose name is exactly `value`; none for other texts and non-text values.
std::optional<ScenarioRunScope> scenarioRunScopeFromName(const Json& value);

// The subject of a patient-scoped run. Only the profile id carries identity; the user id serves
// binding and audit.
struct ProfileKey {
    qint64 userId = 0;
    qint64 profileId = 0;
    QString profileName;

    bool isValid() const { return profileId > 0; }
    // The profile id in decimal, "0" when it is not positive.
    QString identityKey() const;
    // "ProfileKey(12)".
    QString toString() const;

    Json toJson() const;
    // None for a non-object or when neither a user id nor a profile id ("profileId", "subjectId",
    // "archiveId") reads; a non-text name raises JsonError.
    static std::optional<ProfileKey> fromJson(const Json& value);

    // Equal when the normalised profile ids are.
    bool operator==(const ProfileKey& other) const;
};
size_t qHash(const ProfileKey& key, size_t seed = 0);

// A subject attached to a run.
struct SubjectEntry {
    ProfileKey profileKey;
    std::optional<QString> role;
    RunDateTime joinedAt;

    Json toJson() const;
    // None without a readable "profileKey" (else "subjectKey"); a missing or unusable "joinedAt"
    // is the clock's present time.
    static std::optional<SubjectEntry> fromJson(const Json& value, const framework::Clock& clock);

    bool operator==(const SubjectEntry&) const = default;
};

// When a run was opened, paused and closed.
struct RunLifecycle {
    RunDateTime openedAt;
    qint64 pausedCount = 0;
    std::optional<RunDateTime> lastPausedAt;
    std::optional<RunDateTime> closedAt;
    std::optional<QString> closeReason;

    Json toJson() const;
    // None unless an object whose "openedAt" reads as a date-time.
    static std::optional<RunLifecycle> fromJson(const Json& value);

    bool operator==(const RunLifecycle&) const = default;
};

// How far a run is synchronised with the backend.
struct RunSyncState {
    QString status = QStringLiteral("localOnly");
    std::optional<RunDateTime> lastSyncedAt;
    std::optional<QString> remoteRevision;
    std::optional<QString> shareCode;
    qint64 pendingCount = 0;

    Json toJson() const;
    // None unless an object.
    static std::optional<RunSyncState> fromJson(const Json& value);

    bool operator==(const RunSyncState&) const = default;
};

// One stored working instance of a scenario or bench module, reopened where it was left. An
// immutable value: changes make a new record (`copyWith`). Its two documents, "run.json" and
// "state.json", are written key by key in a fixed order and read back tolerantly.
struct ScenarioRun {
    QString runId;
    QString scenarioId;
    std::optional<QString> scenarioVersion;
    ScenarioRuntimeScope runtimeScope = ScenarioRuntimeScope::system;
    std::optional<QString> kivoId;
    std::optional<QString> workspaceId;
    std::optional<qint64> ownerUserId;
    std::optional<qint64> projectId;
    std::optional<QString> patientId;
    std::optional<QString> customerId;
    std::optional<QString> merchant;
    std::optional<qint64> product;
    std::optional<QString> host;
    Json hostContext = Json::object();
    std::optional<QString> sessionId;
    std::optional<QString> sandboxId;
    QString workspacePath;
    ScenarioRunStatus status = ScenarioRunStatus::draft;
    Json launchArgs = Json::object();
    Json scenarioSnapshot = Json::object();
    Json context = Json::object();
    Json stepState = Json::object();
    Json formState = Json::object();
    Json uiState = Json::object();
    Json state = Json::object();
    RunDateTime createdAt;
    RunDateTime updatedAt;
    std::optional<RunDateTime> completedAt;
    std::optional<QString> lastError;
    qint64 metaSchemaVersion = 1;
    std::optional<ScenarioRunScope> scope;
    std::optional<QString> benchId;
    std::optional<qint64> scenarioType;
    std::optional<ProfileKey> profileKey;
    QList<SubjectEntry> patients;
    Json outputsSummary = Json::object();
    Json windowsSummary = Json::object();
    std::optional<RunSyncState> syncState;
    std::optional<RunLifecycle> lifecycle;

    // The document of "run.json".
    Json toRunJson() const;
    // The document of "state.json": the changing part, without the launch arguments, the
    // scenario snapshot and the creation time.
    Json toStateJson() const;

    // Reads the object of "run.json" with the object of "state.json" (or none). Raises JsonError
    // when "runId" or "scenarioId" is missing or not text, or a text key holds another kind of
    // value, also inside the nested records. Absent creation and update times are the clock's
    // present time.
    static ScenarioRun fromJson(const Json& runJson, const Json* stateJson, const framework::Clock& clock);
    // The same, taking the documents over instead of copying their objects.
    static ScenarioRun fromOwnedJson(Json runJson, std::optional<Json> stateJson,
                                     const framework::Clock& clock);

    struct Changes {
        std::optional<QString> sessionId = std::nullopt;
        std::optional<QString> sandboxId = std::nullopt;
        std::optional<QString> workspacePath = std::nullopt;
        std::optional<ScenarioRunStatus> status = std::nullopt;
        std::optional<Json> state = std::nullopt;
        std::optional<RunDateTime> updatedAt = std::nullopt;
        bool clearLastError = false;
    };
    // Given changes replace their fields, everything else is copied; `updatedAt` moves only when
    // given.
    ScenarioRun copyWith(Changes changes) const;

    // SHA-256 (lowercase hex) of the compact JSON of the scenario's id, version, location,
    // content, output contract, UI and workflow, in this order.
    static QString computeScenarioContentHash(const AgenticScenario& scenario);

    bool operator==(const ScenarioRun&) const = default;

private:
    static ScenarioRun read(const Json& runJson, const Json* stateJson, const framework::Clock& clock,
                            bool consume);
};

}  // namespace qd::tessary
