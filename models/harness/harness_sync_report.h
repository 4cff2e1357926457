#pragma once

#include "models/harness/harness_fields.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the harness synchronisation reports after each attempt, and the stored report the backend
// answers with.

namespace qd::models {

using framework::Json;

// The counts of one attempt (the "detail" object of a report).
struct HarnessSyncCounts {
    qint64 installed = 0;
    qint64 upgraded = 0;  // always 0: upgrades count as installs
    qint64 skipped = 0;
    qint64 failed = 0;

    static const framework::RecordSchema<HarnessSyncCounts>& schema();
    bool operator==(const HarnessSyncCounts&) const = default;
};

// The outcome texts of an attempt.
struct HarnessSyncOutcome {
    QString result;  // "SUCCESS", "PARTIAL_SUCCESS", "FAILED"
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;

    // By the counts: `skipReasons` holds one reason per skipped item, in the order met.
    static HarnessSyncOutcome forAttempt(qint64 installed, qint64 failed, const QStringList& skipReasons);
    // The manifest listed nothing installable for the language.
    static HarnessSyncOutcome noResource();
    // "2 items skipped: disabled=1, missing_url=1".
    static QString skipSummary(const QStringList& skipReasons);

    bool operator==(const HarnessSyncOutcome&) const = default;
};

// All twelve keys, null where absent.
struct SaveHarnessSyncReportRequest {
    std::optional<QString> operationId;
    std::optional<QString> deviceId;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QStringList capabilities;
    QString manifestVersion;  // empty when the manifest had none
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    HarnessSyncCounts detail;

    static const framework::RecordSchema<SaveHarnessSyncReportRequest>& schema();
    Json toJson() const;
    void setOutcome(const HarnessSyncOutcome& outcome);
};

// A stored report. Its capability list and detail may arrive as JSON values or as their JSON texts.
struct HarnessClientSyncLog : harness::HarnessRecord<HarnessClientSyncLog> {
    std::optional<qint64> id;
    QString operationId;
    std::optional<qint64> userId;
    std::optional<QString> deviceId;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QStringList capabilities;
    std::optional<QString> manifestVersion;
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<Json> detail;
    std::optional<qint64> createdAt;

    static const framework::RecordSchema<HarnessClientSyncLog>& fields();
    bool operator==(const HarnessClientSyncLog&) const = default;
};

}  // namespace qd::models
