#include "models/harness/harness_sync_report.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace qd::models {

using framework::field;
using framework::RecordSchema;
using harness::tolerantField;

namespace {

// An array, or the JSON text of one: its non-null elements as text. Anything else gives none.
QStringList parseCapabilities(const Json& value) {
    if (value.is_array()) {
        return harness::asStringList(value);
    }
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        return harness::asStringList(Json::parse(value.get_ref<const std::string&>(), nullptr, false));
    }
    return {};
}

bool isMismatch(const QString& reason) {
    return reason == u"capability_mismatch" || reason == u"platform_mismatch";
}

}  // namespace

const RecordSchema<HarnessSyncCounts>& HarnessSyncCounts::schema() {
    static const RecordSchema<HarnessSyncCounts> s{
        field("installed", &HarnessSyncCounts::installed),
        field("upgraded", &HarnessSyncCounts::upgraded),
        field("skipped", &HarnessSyncCounts::skipped),
        field("failed", &HarnessSyncCounts::failed),
    };
    return s;
}

QString HarnessSyncOutcome::skipSummary(const QStringList& skipReasons) {
    QList<QPair<QString, int>> counts;
    for (const QString& reason : skipReasons) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == reason; });
        if (it == counts.end()) {
            counts.append({reason, 1});
        } else {
            ++it->second;
        }
    }
    QStringList parts;
    for (const auto& [reason, count] : counts) {
        parts.append(reason + u'=' + QString::number(count));
    }
    return QString::number(skipReasons.size()) + QStringLiteral(" items skipped: ") +
           parts.join(QStringLiteral(", "));
}

HarnessSyncOutcome HarnessSyncOutcome::forAttempt(qint64 installed, qint64 failed,
                                                  const QStringList& skipReasons) {
    if (failed > 0) {
        const QString message = QStringLiteral("Some packages failed to install");
        if (installed == 0 && skipReasons.isEmpty()) {
            return {QStringLiteral("FAILED"), QStringLiteral("INSTALL_FAILED"), message};
        }
        return {QStringLiteral("PARTIAL_SUCCESS"), QStringLiteral("INSTALL_FAILED"), message};
    }
    if (skipReasons.isEmpty()) {
        return {QStringLiteral("SUCCESS"), std::nullopt, std::nullopt};
    }
    const bool onlyMismatches = std::all_of(skipReasons.begin(), skipReasons.end(), isMismatch);
    return {QStringLiteral("PARTIAL_SUCCESS"),
            onlyMismatches ? QStringLiteral("CAPABILITY_MISMATCH") : QStringLiteral("PACKAGES_SKIPPED"),
            skipSummary(skipReasons)};
}

HarnessSyncOutcome HarnessSyncOutcome::noResource() {
    return {QStringLiteral("SUCCESS"), QStringLiteral("NO_RESOURCE"),
            QStringLiteral("No installable packages available for this language")};
}

const RecordSchema<SaveHarnessSyncReportRequest>& SaveHarnessSyncReportRequest::schema() {
    using R = SaveHarnessSyncReportRequest;
    static const RecordSchema<R> s{
        field("operationId", &R::operationId),
        field("deviceId", &R::deviceId),
        field("product", &R::product),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("capabilities", &R::capabilities),
        field("manifestVersion", &R::manifestVersion),
        field("result", &R::result),
        field("errorCode", &R::errorCode),
        field("errorMessage", &R::errorMessage),
        field("detail", &R::detail),
    };
    return s;
}

Json SaveHarnessSyncReportRequest::toJson() const {
    return framework::toJson(*this);
}

void SaveHarnessSyncReportRequest::setOutcome(const HarnessSyncOutcome& outcome) {
    result = outcome.result;
    errorCode = outcome.errorCode;
    errorMessage = outcome.errorMessage;
}

const RecordSchema<HarnessClientSyncLog>& HarnessClientSyncLog::fields() {
    using R = HarnessClientSyncLog;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("operationId", &R::operationId),
        tolerantField("userId", &R::userId),
        tolerantField("deviceId", &R::deviceId),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("capabilities", &R::capabilities, parseCapabilities),
        tolerantField("manifestVersion", &R::manifestVersion),
        tolerantField("result", &R::result),
        tolerantField("errorCode", &R::errorCode),
        tolerantField("errorMessage", &R::errorMessage),
        tolerantField("detail", &R::detail, harness::asObjectOrObjectText),
        tolerantField("createdAt", &R::createdAt),
    };
    return s;
}

}  // namespace qd::models
