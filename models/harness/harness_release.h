#pragma once

#include "models/harness/harness_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Manifest releases, the audit and operation logs, success-rate metrics and the one-step suite
// import, with the console's requests. Writers emit every key in order, null where absent.

namespace qd::models {

using framework::Json;

// `HarnessManifestRelease::status` values.
enum class HarnessReleaseStatus : qint64 {
    disabled = 0,
    draft = 1,
    published = 2,
    rolledBack = 3,
    scheduled = 4
};

// Error codes of refused release operations.
namespace harness_release_errors {
extern const QString kNotDraft;
extern const QString kNotFound;
extern const QString kPreflightFailed;
extern const QString kNotPublished;
}  // namespace harness_release_errors

// A versioned runtime manifest of one scope; `status` is a HarnessReleaseStatus. Its maps may arrive as JSON
// texts.
struct HarnessManifestRelease : harness::HarnessRecord<HarnessManifestRelease> {
    std::optional<qint64> id;
    std::optional<QString> manifestVersion;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<QString> releaseChannel;
    std::optional<Json> rolloutRule;
    std::optional<Json> manifest;
    std::optional<qint64> status;
    std::optional<qint64> createdBy;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessManifestRelease>& fields();
    bool operator==(const HarnessManifestRelease&) const = default;
};

// Creates a draft (no id) or stores a compiled manifest into a release. The channel goes out under both keys;
// no caller sets a rollout rule or operator; always a draft.
struct SaveHarnessReleaseRequest {
    std::optional<qint64> id;
    std::optional<QString> manifestVersion;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    qint64 languageType = 0;
    std::optional<QString> releaseChannel;
    std::optional<Json> manifest;

    static const framework::RecordSchema<SaveHarnessReleaseRequest>& schema();
    Json toJson() const;
};

// publishMode "full" or "gray"; grayPercent and grayDeviceTagExpr only for gray.
struct PublishHarnessReleaseRequest {
    qint64 id = 0;
    std::optional<QString> publishMode;
    std::optional<qint64> grayPercent;
    std::optional<QString> grayDeviceTagExpr;

    static const framework::RecordSchema<PublishHarnessReleaseRequest>& schema();
    Json toJson() const;
};

// Without a target the server chooses the release to return to.
struct RollbackHarnessReleaseRequest {
    qint64 releaseId = 0;
    std::optional<qint64> targetReleaseId;
    QString reason;

    static const framework::RecordSchema<RollbackHarnessReleaseRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessManifestRelease. Every key but pageSize is an optional filter.
struct QueryHarnessReleasesRequest {
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessReleasesRequest>& schema();
    Json toJson() const;
};

// One administrative change.
struct HarnessAuditLog : harness::HarnessRecord<HarnessAuditLog> {
    std::optional<qint64> id;
    std::optional<QString> module;
    std::optional<QString> action;
    std::optional<qint64> operatorId;
    std::optional<QString> operatorName;
    std::optional<qint64> createdAt;
    std::optional<Json> before;
    std::optional<Json> after;
    std::optional<QString> remark;

    static const framework::RecordSchema<HarnessAuditLog>& fields();
    bool operator==(const HarnessAuditLog&) const = default;
};

// Reply: a page of HarnessAuditLog.
struct QueryHarnessAuditLogsRequest {
    std::optional<QString> module;
    std::optional<QString> action;
    std::optional<qint64> operatorId;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    qint64 pageNo = 0;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessAuditLogsRequest>& schema();
    Json toJson() const;
};

// A client synchronisation as the server keeps it; failed when `result` contains "FAIL".
struct HarnessOperationLog : harness::HarnessRecord<HarnessOperationLog> {
    std::optional<qint64> id;
    std::optional<QString> operationId;
    std::optional<QString> deviceId;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<qint64> createdAt;
    std::optional<Json> detail;

    static const framework::RecordSchema<HarnessOperationLog>& fields();
    bool operator==(const HarnessOperationLog&) const = default;
};

// Reply: a page of HarnessOperationLog.
struct QueryHarnessOperationsRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> deviceId;
    std::optional<QString> operationId;
    std::optional<QString> result;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    qint64 pageNo = 0;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessOperationsRequest>& schema();
    Json toJson() const;
};

// Reply: HarnessMetricsResponse.
struct QueryHarnessMetricsRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> channel;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<QString> granularity;

    static const framework::RecordSchema<QueryHarnessMetricsRequest>& schema();
    Json toJson() const;
};

// Imports a whole suite manifest (its JSON object) in one request.
struct ImportHarnessManifestRequest {
    Json manifest = Json::object();
    bool dryRun = false;
    bool importPlugins = true;
    bool importSkills = true;
    bool importScenarios = true;
    bool importAgents = true;
    bool importKbs = true;

    static const framework::RecordSchema<ImportHarnessManifestRequest>& schema();
    Json toJson() const;
};

// What an import did with one package kind.
struct HarnessImportSummary : harness::HarnessRecord<HarnessImportSummary> {
    qint64 inserted = 0;
    qint64 updated = 0;
    qint64 skipped = 0;
    QStringList errors;

    static const framework::RecordSchema<HarnessImportSummary>& fields();
    bool operator==(const HarnessImportSummary&) const = default;
};

// One summary per package kind; a missing kind reads as zeros.
struct HarnessManifestImportResult : harness::HarnessRecord<HarnessManifestImportResult> {
    HarnessImportSummary skills;
    HarnessImportSummary plugins;
    HarnessImportSummary scenarios;
    HarnessImportSummary agents;
    HarnessImportSummary kbs;

    static const framework::RecordSchema<HarnessManifestImportResult>& fields();
    bool operator==(const HarnessManifestImportResult&) const = default;
};
// One time bucket of the success-rate metrics. Counts stay in `raw`.
struct HarnessMetricPoint {
    std::optional<qint64> timestamp;  // "timestamp", else "time"
    std::optional<QString> bucket;
    // A fraction between 0 and 1; none when missing or not a number ("n/a").
    std::optional<double> successRate;
    Json raw = Json::object();  // the point as received

    static HarnessMetricPoint fromJson(const Json& object);
};

struct HarnessMetricsResponse {
    // From the first non-empty list of "points", "series", "items", "list", "records", "rows",
    // "result", "data".
    QList<HarnessMetricPoint> points;
    Json raw = Json::object();  // the whole reply, summary included

    static HarnessMetricsResponse fromJson(const Json& object);
};

}  // namespace qd::models
