#include "tessary/core/scenario/runtime/scenario_run.h"

#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "models/harness/harness_json.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QHashFunctions>

#include <array>
#include <string_view>

namespace qd::tessary {

namespace {

constexpr std::array<std::string_view, 7> kStatusNames{"draft",     "running", "paused",  "waitingInput",
                                                       "completed", "failed",  "archived"};
constexpr std::array<std::string_view, 2> kScopeNames{"patient", "account"};
constexpr std::array<std::string_view, 6> kRuntimeScopeNames{"system", "account",         "whiteboard",
                                                             "kivo",   "clinicalProject", "clientWorkspace"};

template <class E, std::size_t N>
std::optional<E> enumFromName(const std::array<std::string_view, N>& names, const Json* value) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const std::string& text = value->get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            return E(i);
        }
    }
    return std::nullopt;
}

Json nameJson(std::string_view name) {
    return Json(std::string(name));
}

// The entry of `key`, or nullptr when missing or null: the "first non-null source" rule.
const Json* present(const Json* object, std::string_view key) {
    if (object == nullptr) {
        return nullptr;
    }
    const Json* value = jsonMember(*object, key);
    return value != nullptr && !value->is_null() ? value : nullptr;
}

const Json* firstPresent(std::initializer_list<const Json*> values) {
    for (const Json* value : values) {
        if (value != nullptr) {
            return value;
        }
    }
    return nullptr;
}

// A text key: missing or null is absent; anything but text fails the read.
std::optional<QString> textValue(const Json* value, std::string_view key) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw framework::JsonError(QStringLiteral("Scenario run key \"%1\" must be text").arg(toQString(key)),
                                   toQString(key));
    }
    return toQString(value->get_ref<const std::string&>());
}

std::optional<QString> textAt(const Json* object, std::string_view key) {
    return textValue(present(object, key), key);
}

std::optional<qint64> intValue(const Json* value) {
    return value != nullptr ? models::harness::asIntOrNull(*value) : std::nullopt;
}

// A JSON-object field: a copy of an object, else the empty object. When `consume` holds, the
// caller owns the (non-const) documents and the object is moved out instead of copied.
Json mapValue(const Json* value, bool consume = false) {
    if (value == nullptr || !value->is_object()) {
        return Json::object();
    }
    return consume ? std::move(*const_cast<Json*>(value)) : *value;
}

std::optional<RunDateTime> dateValue(const Json* value) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const std::string& text = value->get_ref<const std::string&>();
    return text.empty() ? std::nullopt : RunDateTime::parse(text);
}

Json dateJson(const RunDateTime& time) {
    return Json(time.text().toStdString());
}

void putText(Json& json, const char* key, const std::optional<QString>& value) {
    if (value) {
        json[key] = value->toStdString();
    }
}

void putInt(Json& json, const char* key, const std::optional<qint64>& value) {
    if (value) {
        json[key] = *value;
    }
}

void putDate(Json& json, const char* key, const std::optional<RunDateTime>& value) {
    if (value) {
        json[key] = dateJson(*value);
    }
}

void putMap(Json& json, const char* key, const Json& value) {
    if (!value.empty()) {
        json[key] = value;
    }
}

// "kivoId" to "sandboxId" minus what each document places itself.
void putBindings(Json& json, const ScenarioRun& run) {
    putText(json, "kivoId", run.kivoId);
    putText(json, "workspaceId", run.workspaceId);
    putInt(json, "ownerUserId", run.ownerUserId);
    putInt(json, "projectId", run.projectId);
    putText(json, "patientId", run.patientId);
    putText(json, "customerId", run.customerId);
    putText(json, "merchant", run.merchant);
    putInt(json, "product", run.product);
    putText(json, "host", run.host);
    putMap(json, "hostContext", run.hostContext);
}

void putStepFormUi(Json& json, const ScenarioRun& run) {
    putMap(json, "stepState", run.stepState);
    putMap(json, "formState", run.formState);
    putMap(json, "uiState", run.uiState);
    json["state"] = run.state;
}

void putIdentityAndDynamic(Json& json, const ScenarioRun& run) {
    json["metaSchemaVersion"] = run.metaSchemaVersion;
    if (run.scope) {
        json["scope"] = scenarioRunScopeName(*run.scope).toStdString();
    }
    putText(json, "benchId", run.benchId);
    putInt(json, "scenarioType", run.scenarioType);
    if (run.profileKey) {
        json["profileKey"] = run.profileKey->toJson();
    }
    if (!run.patients.isEmpty()) {
        Json list = Json::array();
        for (const SubjectEntry& entry : run.patients) {
            list.push_back(entry.toJson());
        }
        json["patients"] = std::move(list);
    }
    putMap(json, "outputsSummary", run.outputsSummary);
    putMap(json, "windowsSummary", run.windowsSummary);
    if (run.syncState) {
        json["syncState"] = run.syncState->toJson();
    }
    if (run.lifecycle) {
        json["lifecycle"] = run.lifecycle->toJson();
    }
}

qint64 normalisedProfileId(qint64 id) {
    return id > 0 ? id : 0;
}

// "stepState", "formState", "uiState": the top-level object of state.json, else the one nested in
// its "state" object (the older layout).
Json nestedState(const Json* stateJson, std::string_view key, bool consume) {
    if (stateJson == nullptr) {
        return Json::object();
    }
    if (const Json* top = jsonMember(*stateJson, key); top != nullptr && top->is_object()) {
        return mapValue(top, consume);
    }
    // Copied: `state` keeps it too.
    return mapValue(jsonMember(jsonValueAt(*stateJson, "state"), key));
}

}  // namespace

QString scenarioRunStatusName(ScenarioRunStatus status) {
    return toQString(kStatusNames[std::size_t(status)]);
}

QString scenarioRunScopeName(ScenarioRunScope scope) {
    return toQString(kScopeNames[std::size_t(scope)]);
}

QString scenarioRuntimeScopeName(ScenarioRuntimeScope scope) {
    return toQString(kRuntimeScopeNames[std::size_t(scope)]);
}

std::optional<ScenarioRunScope> scenarioRunScopeFromName(const Json& value) {
    return enumFromName<ScenarioRunScope>(kScopeNames, &value);
}

QString ProfileKey::identityKey() const {
    return QString::number(normalisedProfileId(profileId));
}

QString ProfileKey::toString() const {
    return QStringLiteral("ProfileKey(") + identityKey() + u')';
}

Json ProfileKey::toJson() const {
    Json json = Json::object();
    json["userId"] = userId;
    json["profileId"] = profileId;
    json["profileName"] = profileName.toStdString();
    return json;
}

std::optional<ProfileKey> ProfileKey::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::optional<qint64> userId = intValue(present(&value, "userId"));
    const std::optional<qint64> profileId = intValue(firstPresent(
        {present(&value, "profileId"), present(&value, "subjectId"), present(&value, "archiveId")}));
    if (!userId && !profileId) {
        return std::nullopt;
    }
    ProfileKey key;
    key.userId = userId.value_or(0);
    key.profileId = profileId.value_or(0);
    key.profileName = textValue(firstPresent({present(&value, "profileName"), present(&value, "subjectName"),
                                              present(&value, "patientName")}),
                                "profileName")
                          .value_or(QString());
    return key;
}

bool ProfileKey::operator==(const ProfileKey& other) const {
    return normalisedProfileId(profileId) == normalisedProfileId(other.profileId);
}

size_t qHash(const ProfileKey& key, size_t seed) {
    return ::qHash(normalisedProfileId(key.profileId), seed);
}

Json SubjectEntry::toJson() const {
    Json json = Json::object();
    json["profileKey"] = profileKey.toJson();
    putText(json, "role", role);
    json["joinedAt"] = dateJson(joinedAt);
    return json;
}

std::optional<SubjectEntry> SubjectEntry::fromJson(const Json& value, const framework::Clock& clock) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const Json* keyValue = firstPresent({present(&value, "profileKey"), present(&value, "subjectKey")});
    std::optional<ProfileKey> key = keyValue != nullptr ? ProfileKey::fromJson(*keyValue) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    SubjectEntry entry;
    entry.profileKey = std::move(*key);
    entry.role = textAt(&value, "role");
    entry.joinedAt = dateValue(present(&value, "joinedAt")).value_or(RunDateTime::now(clock));
    return entry;
}

Json RunLifecycle::toJson() const {
    Json json = Json::object();
    json["openedAt"] = dateJson(openedAt);
    if (pausedCount > 0) {
        json["pausedCount"] = pausedCount;
    }
    putDate(json, "lastPausedAt", lastPausedAt);
    putDate(json, "closedAt", closedAt);
    putText(json, "closeReason", closeReason);
    return json;
}

std::optional<RunLifecycle> RunLifecycle::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::optional<RunDateTime> openedAt = dateValue(present(&value, "openedAt"));
    if (!openedAt) {
        return std::nullopt;
    }
    RunLifecycle lifecycle;
    lifecycle.openedAt = *openedAt;
    lifecycle.pausedCount = intValue(present(&value, "pausedCount")).value_or(0);
    lifecycle.lastPausedAt = dateValue(present(&value, "lastPausedAt"));
    lifecycle.closedAt = dateValue(present(&value, "closedAt"));
    lifecycle.closeReason = textAt(&value, "closeReason");
    return lifecycle;
}

Json RunSyncState::toJson() const {
    Json json = Json::object();
    json["status"] = status.toStdString();
    putDate(json, "lastSyncedAt", lastSyncedAt);
    putText(json, "remoteRevision", remoteRevision);
    putText(json, "shareCode", shareCode);
    if (pendingCount > 0) {
        json["pendingCount"] = pendingCount;
    }
    return json;
}

std::optional<RunSyncState> RunSyncState::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    RunSyncState sync;
    if (std::optional<QString> status = textAt(&value, "status")) {
        sync.status = std::move(*status);
    }
    sync.lastSyncedAt = dateValue(present(&value, "lastSyncedAt"));
    sync.remoteRevision = textAt(&value, "remoteRevision");
    sync.shareCode = textAt(&value, "shareCode");
    sync.pendingCount = intValue(present(&value, "pendingCount")).value_or(0);
    return sync;
}

Json ScenarioRun::toRunJson() const {
    Json json = Json::object();
    json["runId"] = runId.toStdString();
    json["scenarioId"] = scenarioId.toStdString();
    putText(json, "scenarioVersion", scenarioVersion);
    json["runtimeScope"] = nameJson(kRuntimeScopeNames[std::size_t(runtimeScope)]);
    putBindings(json, *this);
    putText(json, "sessionId", sessionId);
    putText(json, "sandboxId", sandboxId);
    json["workspacePath"] = workspacePath.toStdString();
    json["status"] = nameJson(kStatusNames[std::size_t(status)]);
    json["launchArgs"] = launchArgs;
    json["scenarioSnapshot"] = scenarioSnapshot;
    json["context"] = context;
    putStepFormUi(json, *this);
    json["createdAt"] = dateJson(createdAt);
    json["updatedAt"] = dateJson(updatedAt);
    putDate(json, "completedAt", completedAt);
    putText(json, "lastError", lastError);
    putIdentityAndDynamic(json, *this);
    return json;
}

Json ScenarioRun::toStateJson() const {
    Json json = Json::object();
    json["runId"] = runId.toStdString();
    json["scenarioId"] = scenarioId.toStdString();
    json["status"] = nameJson(kStatusNames[std::size_t(status)]);
    json["runtimeScope"] = nameJson(kRuntimeScopeNames[std::size_t(runtimeScope)]);
    json["sessionId"] = sessionId ? Json(sessionId->toStdString()) : Json();
    json["sandboxId"] = sandboxId ? Json(sandboxId->toStdString()) : Json();
    putBindings(json, *this);
    json["workspacePath"] = workspacePath.toStdString();
    json["context"] = context;
    putStepFormUi(json, *this);
    json["updatedAt"] = dateJson(updatedAt);
    putDate(json, "completedAt", completedAt);
    putText(json, "lastError", lastError);
    putIdentityAndDynamic(json, *this);
    return json;
}

ScenarioRun ScenarioRun::fromJson(const Json& runJson, const Json* stateJson, const framework::Clock& clock) {
    return read(runJson, stateJson, clock, false);
}

ScenarioRun ScenarioRun::fromOwnedJson(Json runJson, std::optional<Json> stateJson,
                                       const framework::Clock& clock) {
    return read(runJson, stateJson ? &*stateJson : nullptr, clock, true);
}

ScenarioRun ScenarioRun::read(const Json& runJson, const Json* stateJson, const framework::Clock& clock,
                              bool consume) {
    const Json* runDoc = &runJson;
    ScenarioRun run;
    for (auto [key, member] :
         {std::pair{"runId", &ScenarioRun::runId}, {"scenarioId", &ScenarioRun::scenarioId}}) {
        const Json* value = jsonMember(runJson, key);
        if (value == nullptr || !value->is_string()) {
            throw framework::JsonError(
                QStringLiteral("Scenario run needs \"%1\" as text").arg(QLatin1String(key)),
                QLatin1String(key));
        }
        run.*member = toQString(value->get_ref<const std::string&>());
    }
    run.scenarioVersion = textAt(runDoc, "scenarioVersion");
    run.runtimeScope = enumFromName<ScenarioRuntimeScope>(kRuntimeScopeNames, present(runDoc, "runtimeScope"))
                           .value_or(ScenarioRuntimeScope::system);
    run.kivoId = textAt(runDoc, "kivoId");
    run.workspaceId = textAt(runDoc, "workspaceId");
    run.ownerUserId = intValue(present(runDoc, "ownerUserId"));
    run.projectId = intValue(present(runDoc, "projectId"));
    run.patientId = textAt(runDoc, "patientId");
    run.customerId = textAt(runDoc, "customerId");
    run.merchant = textAt(runDoc, "merchant");
    run.product = intValue(present(runDoc, "product"));
    run.host = textAt(runDoc, "host");
    run.hostContext = mapValue(present(runDoc, "hostContext"), consume);
    run.sessionId = textAt(runDoc, "sessionId");
    run.sandboxId = textAt(runDoc, "sandboxId");
    run.workspacePath = textAt(runDoc, "workspacePath").value_or(QString());
    run.status = enumFromName<ScenarioRunStatus>(kStatusNames, present(runDoc, "status"))
                     .value_or(ScenarioRunStatus::draft);
    run.launchArgs = mapValue(present(runDoc, "launchArgs"), consume);
    run.scenarioSnapshot = mapValue(present(runDoc, "scenarioSnapshot"), consume);
    run.context = mapValue(present(runDoc, "context"), consume);
    run.stepState = nestedState(stateJson, "stepState", consume);
    run.formState = nestedState(stateJson, "formState", consume);
    run.uiState = nestedState(stateJson, "uiState", consume);
    run.state = mapValue(present(stateJson, "state"), consume);
    run.createdAt = dateValue(present(runDoc, "createdAt")).value_or(RunDateTime::now(clock));
    run.updatedAt = dateValue(present(runDoc, "updatedAt")).value_or(RunDateTime::now(clock));
    run.completedAt = dateValue(present(runDoc, "completedAt"));
    run.lastError = textAt(runDoc, "lastError");

    // The identity part: run.json first; the dynamic part: state.json first.
    const auto runFirst = [&](std::string_view key) {
        return firstPresent({present(runDoc, key), present(stateJson, key)});
    };
    const auto stateFirst = [&](std::string_view key) {
        return firstPresent({present(stateJson, key), present(runDoc, key)});
    };
    run.metaSchemaVersion = intValue(runFirst("metaSchemaVersion")).value_or(1);
    if (const Json* scope = runFirst("scope")) {
        run.scope = scenarioRunScopeFromName(*scope);
    }
    run.benchId = textValue(runFirst("benchId"), "benchId");
    run.scenarioType = intValue(runFirst("scenarioType"));
    if (const Json* key =
            firstPresent({present(runDoc, "profileKey"), present(runDoc, "subjectKey"),
                          present(stateJson, "profileKey"), present(stateJson, "subjectKey")})) {
        run.profileKey = ProfileKey::fromJson(*key);
    }
    if (const Json* patients = runFirst("patients"); patients != nullptr && patients->is_array()) {
        for (const Json& item : *patients) {
            if (std::optional<SubjectEntry> entry = SubjectEntry::fromJson(item, clock)) {
                run.patients.append(std::move(*entry));
            }
        }
    }
    run.outputsSummary = mapValue(stateFirst("outputsSummary"), consume);
    run.windowsSummary = mapValue(stateFirst("windowsSummary"), consume);
    if (const Json* sync = stateFirst("syncState")) {
        run.syncState = RunSyncState::fromJson(*sync);
    }
    if (const Json* lifecycle = stateFirst("lifecycle")) {
        run.lifecycle = RunLifecycle::fromJson(*lifecycle);
    }
    return run;
}

ScenarioRun ScenarioRun::copyWith(Changes changes) const {
    ScenarioRun copy = *this;
    if (changes.sessionId) {
        copy.sessionId = std::move(changes.sessionId);
    }
    if (changes.sandboxId) {
        copy.sandboxId = std::move(changes.sandboxId);
    }
    if (changes.workspacePath) {
        copy.workspacePath = std::move(*changes.workspacePath);
    }
    if (changes.status) {
        copy.status = *changes.status;
    }
    if (changes.state) {
        copy.state = std::move(*changes.state);
    }
    if (changes.updatedAt) {
        copy.updatedAt = *changes.updatedAt;
    }
    if (changes.clearLastError) {
        copy.lastError.reset();
    }
    return copy;
}

QString ScenarioRun::computeScenarioContentHash(const AgenticScenario& scenario) {
    Json content = Json::object();
    content["id"] = scenario.scenarioId.toStdString();
    content["version"] = scenario.version.toStdString();
    content["location"] = scenario.location.toStdString();
    content["content"] = scenario.content.toStdString();
    content["output"] = scenario.output.toJson();
    content["ui"] = scenario.ui.value_or(Json());
    content["workflow"] = scenario.workflow.value_or(Json());
    return QString::fromLatin1(framework::sha256Hex(framework::canonicalJson(content)));
}

}  // namespace qd::tessary
