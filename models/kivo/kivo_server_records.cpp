#include "models/kivo/kivo_server_records.h"

#include "models/kivo/kivo_value_rules.h"

namespace qd::models {

using framework::Json;
namespace rules = kivo_rules;

namespace {

Json text(const QString& value) {
    return Json(value.toStdString());
}

Json optionalText(const std::optional<QString>& value) {
    return value ? text(*value) : Json();
}

Json optionalInteger(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json();
}

Json rowId(qint64 id) {
    return id > 0 ? Json(id) : Json();
}

}  // namespace

KivoConfigEntity KivoConfigEntity::fromJson(const Json& map) {
    KivoConfigEntity e;
    e.id = rules::integer(rules::at(map, "id"));
    e.kivoId = rules::integer(rules::at(map, "kivoId"));
    e.configJson = rules::text(rules::at(map, "configJson"));
    e.version = rules::integer(rules::at(map, "version"));
    e.updatedAt = rules::integer(rules::at(map, "updatedAt"));
    return e;
}

Json KivoConfigEntity::toJson() const {
    Json json = Json::object();
    json["id"] = rowId(id);
    json["kivoId"] = kivoId;
    json["configJson"] = text(configJson);
    json["version"] = version;
    return json;
}

KivoMemoryEntity KivoMemoryEntity::fromJson(const Json& map) {
    KivoMemoryEntity e;
    e.id = rules::integer(rules::at(map, "id"));
    e.kivoId = rules::integer(rules::at(map, "kivoId"));
    e.topic = rules::text(rules::at(map, "topic"));
    e.content = rules::text(rules::at(map, "content"));
    e.scope = rules::text(rules::at(map, "scope"));
    e.version = rules::integer(rules::at(map, "version"));
    e.updatedAt = rules::integer(rules::at(map, "updatedAt"));
    return e;
}

Json KivoMemoryEntity::toJson() const {
    Json json = Json::object();
    json["id"] = rowId(id);
    json["kivoId"] = kivoId;
    json["topic"] = text(topic);
    json["content"] = text(content);
    json["scope"] = text(scope);
    json["version"] = version;
    return json;
}

KivoDreamSyncRunEntity KivoDreamSyncRunEntity::fromJson(const Json& map) {
    KivoDreamSyncRunEntity r;
    r.id = rules::text(rules::at(map, "id"));
    r.scope = rules::text(rules::at(map, "scope"));
    if (r.scope.isEmpty()) {
        r.scope = QStringLiteral("account");
    }
    r.kivoId = rules::optionalInteger(rules::either(map, "kivoId", "kivo_id"));
    r.kivoDirName = rules::text(rules::either(map, "kivoDirName", "kivo_dir_name"));
    r.status = rules::text(rules::at(map, "status"));
    r.syncStatus = rules::text(rules::either(map, "syncStatus", "sync_status"));
    r.scheduledFor = rules::integer(rules::either(map, "scheduledFor", "scheduled_for"));
    r.startedAt = rules::integer(rules::either(map, "startedAt", "started_at"));
    r.completedAt = rules::optionalInteger(rules::either(map, "completedAt", "completed_at"));
    r.syncedAt = rules::optionalInteger(rules::either(map, "syncedAt", "synced_at"));
    r.syncAttempts = rules::integer(rules::either(map, "syncAttempts", "sync_attempts"));
    r.summary = rules::optionalText(rules::at(map, "summary"));
    r.outputMarkdown = rules::optionalText(rules::either(map, "outputMarkdown", "output_markdown"));
    r.resultJson = rules::map(rules::either(map, "resultJson", "result_json"));
    r.errorMessage = rules::optionalText(rules::either(map, "errorMessage", "error"));
    r.syncError = rules::optionalText(rules::either(map, "syncError", "sync_error"));
    r.metadata = rules::map(rules::at(map, "metadata"));
    return r;
}

Json KivoDreamSyncRunEntity::toJson() const {
    Json json = Json::object();
    json["id"] = text(id);
    json["scope"] = text(scope);
    json["kivoId"] = optionalInteger(kivoId);
    json["kivoDirName"] = text(kivoDirName);
    json["status"] = text(status);
    json["syncStatus"] = text(syncStatus);
    json["scheduledFor"] = scheduledFor;
    json["startedAt"] = startedAt;
    json["completedAt"] = optionalInteger(completedAt);
    json["syncedAt"] = optionalInteger(syncedAt);
    json["syncAttempts"] = syncAttempts;
    json["summary"] = optionalText(summary);
    json["outputMarkdown"] = optionalText(outputMarkdown);
    json["resultJson"] = resultJson;
    json["errorMessage"] = optionalText(errorMessage);
    json["syncError"] = optionalText(syncError);
    json["metadata"] = metadata;
    return json;
}

Json KivoDreamSyncPullRequest::toJson() const {
    Json json = Json::object();
    json["userId"] = userId;
    json["deviceId"] = text(deviceId);
    json["scope"] = text(scope);
    json["cursor"] = cursor;
    json["limit"] = limit;
    if (kivoId) {
        json["kivoId"] = *kivoId;
    }
    if (!syncStatus.isEmpty()) {
        json["syncStatus"] = text(syncStatus);
    }
    return json;
}

KivoDreamSyncPullResult KivoDreamSyncPullResult::fromJson(const Json& map) {
    KivoDreamSyncPullResult r;
    for (const Json& run : rules::listOfMaps(rules::at(map, "runs"))) {
        r.runs.append(KivoDreamSyncRunEntity::fromJson(run));
    }
    r.cursor = rules::integer(rules::at(map, "cursor"));
    return r;
}

Json KivoDreamSyncPullResult::toJson() const {
    Json runsJson = Json::array();
    for (const KivoDreamSyncRunEntity& run : runs) {
        runsJson.push_back(run.toJson());
    }
    Json json = Json::object();
    json["runs"] = std::move(runsJson);
    json["cursor"] = cursor;
    return json;
}

Json KivoDreamSyncPushRequest::toJson() const {
    Json json = Json::object();
    json["userId"] = userId;
    json["deviceId"] = text(deviceId);
    json["opId"] = text(opId);
    json["scope"] = text(scope);
    if (kivoId) {
        json["kivoId"] = *kivoId;
    }
    Json runsJson = Json::array();
    for (const KivoDreamSyncRunEntity& run : runs) {
        runsJson.push_back(run.toJson());
    }
    json["runs"] = std::move(runsJson);
    return json;
}

KivoDreamSyncPushResult KivoDreamSyncPushResult::fromJson(const Json& map) {
    KivoDreamSyncPushResult r;
    r.runsCount = rules::integer(rules::either(map, "runsCount", "runs_count"));
    r.cursor = rules::integer(rules::at(map, "cursor"));
    return r;
}

Json KivoDreamSyncPushResult::toJson() const {
    Json json = Json::object();
    json["runsCount"] = runsCount;
    json["cursor"] = cursor;
    return json;
}

}  // namespace qd::models
