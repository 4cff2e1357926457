#include "models/harness/harness_release.h"

#include "models/harness/harness_admin_json.h"

namespace qd::models {

namespace harness_release_errors {
const QString kNotDraft = QStringLiteral("HARNESS_RELEASE_NOT_DRAFT");
const QString kNotFound = QStringLiteral("HARNESS_RELEASE_NOT_FOUND");
const QString kPreflightFailed = QStringLiteral("HARNESS_RELEASE_PREFLIGHT_FAILED");
const QString kNotPublished = QStringLiteral("HARNESS_RELEASE_NOT_PUBLISHED");
}  // namespace harness_release_errors

using framework::field;
using framework::OmitIfNull;
using framework::RecordSchema;
using harness::tolerantField;

const RecordSchema<HarnessManifestRelease>& HarnessManifestRelease::fields() {
    using R = HarnessManifestRelease;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("manifestVersion", &R::manifestVersion),
        tolerantField("product", &R::product),
        tolerantField("merchant", &R::merchant),
        tolerantField("layer", &R::layer),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("languageType", &R::languageType),
        tolerantField("releaseChannel", &R::releaseChannel),
        tolerantField("rolloutRule", &R::rolloutRule, harness::asObjectOrObjectText),
        tolerantField("manifest", &R::manifest, harness::asObjectOrObjectText),
        tolerantField("status", &R::status),
        tolerantField("createdBy", &R::createdBy),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessReleaseRequest>& SaveHarnessReleaseRequest::schema() {
    using R = SaveHarnessReleaseRequest;
    static const RecordSchema<R> s{
        field("id", &R::id, OmitIfNull),
        field("manifestVersion", &R::manifestVersion),
        field("product", &R::product),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("languageType", &R::languageType),
        field("releaseChannel", &R::releaseChannel),
        framework::custom<R>(
            "channel", [](const Json&, R&) {},
            [](const R& r) { return framework::JsonCodec<std::optional<QString>>::write(r.releaseChannel); }),
        harness::fixedField<R>("rolloutRule", Json()),
        field("manifest", &R::manifest),
        harness::fixedField<R>("operatorId", Json()),
        harness::fixedField<R>("status", Json(1)),
    };
    return s;
}

Json SaveHarnessReleaseRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<PublishHarnessReleaseRequest>& PublishHarnessReleaseRequest::schema() {
    using R = PublishHarnessReleaseRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
        field("publishMode", &R::publishMode),
        field("grayPercent", &R::grayPercent),
        field("grayDeviceTagExpr", &R::grayDeviceTagExpr),
        harness::fixedField<R>("effectiveAt", Json()),
    };
    return s;
}

Json PublishHarnessReleaseRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<RollbackHarnessReleaseRequest>& RollbackHarnessReleaseRequest::schema() {
    using R = RollbackHarnessReleaseRequest;
    static const RecordSchema<R> s{
        field("releaseId", &R::releaseId),
        field("targetReleaseId", &R::targetReleaseId, OmitIfNull),
        field("reason", &R::reason),
    };
    return s;
}

Json RollbackHarnessReleaseRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessReleasesRequest>& QueryHarnessReleasesRequest::schema() {
    using R = QueryHarnessReleasesRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("merchant", &R::merchant),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("languageType", &R::languageType),
        field("status", &R::status),
        field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessReleasesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessAuditLog>& HarnessAuditLog::fields() {
    using R = HarnessAuditLog;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("module", &R::module),
        tolerantField("action", &R::action),
        tolerantField("operatorId", &R::operatorId),
        tolerantField("operatorName", &R::operatorName),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("before", &R::before, harness_admin::adminMapOrNull),
        tolerantField("after", &R::after, harness_admin::adminMapOrNull),
        tolerantField("remark", &R::remark),
    };
    return s;
}

const RecordSchema<QueryHarnessAuditLogsRequest>& QueryHarnessAuditLogsRequest::schema() {
    using R = QueryHarnessAuditLogsRequest;
    static const RecordSchema<R> s{
        field("module", &R::module),       field("action", &R::action),   field("operatorId", &R::operatorId),
        field("startTime", &R::startTime), field("endTime", &R::endTime), field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessAuditLogsRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessOperationLog>& HarnessOperationLog::fields() {
    using R = HarnessOperationLog;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("operationId", &R::operationId),
        tolerantField("deviceId", &R::deviceId),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("result", &R::result),
        tolerantField("errorCode", &R::errorCode),
        tolerantField("errorMessage", &R::errorMessage),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("detail", &R::detail, harness_admin::adminMapOrNull),
    };
    return s;
}

const RecordSchema<QueryHarnessOperationsRequest>& QueryHarnessOperationsRequest::schema() {
    using R = QueryHarnessOperationsRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),         field("layer", &R::layer),   field("deviceId", &R::deviceId),
        field("operationId", &R::operationId), field("result", &R::result), field("startTime", &R::startTime),
        field("endTime", &R::endTime),         field("pageNo", &R::pageNo), field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessOperationsRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessMetricsRequest>& QueryHarnessMetricsRequest::schema() {
    using R = QueryHarnessMetricsRequest;
    static const RecordSchema<R> s{
        field("product", &R::product), field("layer", &R::layer),
        field("channel", &R::channel), field("startTime", &R::startTime),
        field("endTime", &R::endTime), field("granularity", &R::granularity),
    };
    return s;
}

Json QueryHarnessMetricsRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<ImportHarnessManifestRequest>& ImportHarnessManifestRequest::schema() {
    using R = ImportHarnessManifestRequest;
    static const RecordSchema<R> s{
        field("manifest", &R::manifest),
        field("dryRun", &R::dryRun),
        field("importPlugins", &R::importPlugins),
        field("importSkills", &R::importSkills),
        field("importScenarios", &R::importScenarios),
        field("importAgents", &R::importAgents),
        field("importKbs", &R::importKbs),
    };
    return s;
}

Json ImportHarnessManifestRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessImportSummary>& HarnessImportSummary::fields() {
    using R = HarnessImportSummary;
    static const RecordSchema<R> s{
        tolerantField("inserted", &R::inserted),
        tolerantField("updated", &R::updated),
        tolerantField("skipped", &R::skipped),
        tolerantField("errors", &R::errors),
    };
    return s;
}

const RecordSchema<HarnessManifestImportResult>& HarnessManifestImportResult::fields() {
    using R = HarnessManifestImportResult;
    static const RecordSchema<R> s{
        tolerantField("skills", &R::skills),
        tolerantField("plugins", &R::plugins),
        tolerantField("scenarios", &R::scenarios),
        tolerantField("agents", &R::agents),
        tolerantField("kbs", &R::kbs),
    };
    return s;
}
HarnessMetricPoint HarnessMetricPoint::fromJson(const Json& object) {
    HarnessMetricPoint point;
    point.raw = harness_admin::asMap(object);
    point.timestamp = harness::asIntOrNull(harness::member(point.raw, "timestamp"));
    if (!point.timestamp) {
        point.timestamp = harness::asIntOrNull(harness::member(point.raw, "time"));
    }
    point.bucket = harness::asStringOrNull(harness::member(point.raw, "bucket"));
    point.successRate = harness_admin::asDoubleOrNull(harness::member(point.raw, "successRate"));
    return point;
}

HarnessMetricsResponse HarnessMetricsResponse::fromJson(const Json& object) {
    HarnessMetricsResponse response;
    response.raw = harness_admin::asMap(object);
    const QList<Json> points = harness_admin::extractList(
        response.raw, {"points", "series", "items", "list", "records", "rows", "result", "data"});
    response.points.reserve(points.size());
    for (const Json& point : points) {
        response.points.append(HarnessMetricPoint::fromJson(point));
    }
    return response;
}

}  // namespace qd::models
