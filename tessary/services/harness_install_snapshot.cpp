#include "tessary/services/harness_install_snapshot.h"

#include "framework/core/json_parse.h"
#include "models/api/harness_api.h"
#include "models/harness/harness_json.h"
#include "models/harness/harness_manifest.h"
#include "plat/services/preferences.h"
#include "tessary/core/logging.h"
#include "tessary/services/harness_install_coordinator.h"
#include "tessary/services/harness_install_state.h"
#include "tessary/services/harness_sync_service.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

using framework::Json;
namespace hj = models::harness;

namespace {

Json member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

qint64 asInt(const Json& value) {
    return value.is_null() ? 0 : hj::asIntOrNull(value).value_or(0);
}

Json textOrNull(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

std::optional<HarnessSyncStatusRecord> loadStatus(plat::Preferences& preferences, const QString& key) {
    try {
        const QString text = preferences.value(key).toString();
        if (text.isEmpty()) {
            return std::nullopt;
        }
        const Json decoded = framework::parseJson(text.toStdString());
        if (!decoded.is_object()) {
            return std::nullopt;
        }
        return HarnessSyncStatusRecord::fromJson(decoded);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to load harness sync status:" << error.what();
        return std::nullopt;
    }
}

template <class Item>
HarnessPackageInstallSnapshot snapshotOf(HarnessPackageInstallKind kind, const QString& id, const Item& item,
                                         const QString& root, const HarnessPackageRecordMap& records) {
    HarnessPackageInstallSnapshot s;
    s.kind = kind;
    s.packageId = id;
    s.version = item.version;
    s.sha256 = item.sha256;
    s.packageUrl = item.packageUrl;
    const HarnessInstalledPackageRecord* entry = records.find(id);
    const QString rootN = QDir::cleanPath(root);
    std::optional<QString> recorded;
    if (entry && entry->installPath && !entry->installPath->isEmpty()) {
        s.installPath = entry->installPath;
        recorded = QDir::cleanPath(*entry->installPath);
    }
    s.exists = QFileInfo(recorded.value_or(rootN + u'/' + id)).isDir();
    s.stateMatches = entry && entry->matches(item.version, item.sha256, item.packageUrl);
    s.insideRoot = recorded && (*recorded == rootN || recorded->startsWith(rootN + u'/'));
    using S = HarnessPackageInstallStatus;
    const auto mismatch = harness_client::mismatchReason(item.allowedPlatforms, item.requiredCapabilities);
    if (!item.enabled) {
        s.status = S::disabled, s.reason = QStringLiteral("disabled");
    } else if (!item.packageUrl || item.packageUrl->isEmpty()) {
        s.status = S::noUrl, s.reason = QStringLiteral("packageUrl missing");
    } else if (mismatch) {
        s.status = S::skipped, s.reason = *mismatch;
    } else if (s.stateMatches && s.exists) {
        s.status = S::installed;
        s.reason = s.insideRoot ? QStringLiteral("installed") : QStringLiteral("installed-outside-root");
    } else if (s.stateMatches) {
        s.status = S::stale, s.reason = QStringLiteral("install path missing");
    } else if (!s.exists) {
        s.status = S::pending, s.reason = QStringLiteral("awaiting install or retry");
    } else {
        s.status = S::orphaned, s.reason = QStringLiteral("filesystem exists but state mismatched");
    }
    return s;
}

}  // namespace

QString harnessPackageInstallStatusName(HarnessPackageInstallStatus status) {
    static const char* const names[] = {"installed", "stale", "pending",  "skipped",
                                        "disabled",  "noUrl", "orphaned", "error"};
    return QString::fromLatin1(names[int(status)]);
}

HarnessSyncStatusRecord HarnessSyncStatusRecord::fromJson(const Json& object) {
    HarnessSyncStatusRecord r;
    r.operationId = hj::asString(member(object, "operationId"));
    r.notModified = member(object, "notModified") == Json(true);
    r.manifestVersion = hj::asStringOrNull(member(object, "manifestVersion"));
    r.installed = asInt(member(object, "installed"));
    r.skipped = asInt(member(object, "skipped"));
    r.failed = asInt(member(object, "failed"));
    const QString result = hj::asString(member(object, "result"));
    r.result = result.isEmpty() ? QStringLiteral("UNKNOWN") : result;
    r.errorCode = hj::asStringOrNull(member(object, "errorCode"));
    r.errorMessage = hj::asStringOrNull(member(object, "errorMessage"));
    r.updatedAt = QDateTime::fromString(hj::asString(member(object, "updatedAt")), Qt::ISODateWithMs);
    if (!r.updatedAt.isValid()) {
        r.updatedAt = QDateTime::fromMSecsSinceEpoch(0);
    }
    return r;
}

Json HarnessSyncStatusRecord::toJson() const {
    return Json{{"operationId", operationId.toStdString()},
                {"notModified", notModified},
                {"manifestVersion", textOrNull(manifestVersion)},
                {"installed", installed},
                {"skipped", skipped},
                {"failed", failed},
                {"result", result.toStdString()},
                {"errorCode", textOrNull(errorCode)},
                {"errorMessage", textOrNull(errorMessage)},
                {"updatedAt", updatedAt.toString(Qt::ISODateWithMs).toStdString()}};
}

qsizetype HarnessKivoInstallSnapshot::count(HarnessPackageInstallStatus status) const {
    qsizetype n = 0;
    for (const auto* list : {&plugins, &skills, &scenarios}) {
        for (const HarnessPackageInstallSnapshot& s : *list) {
            n += s.status == status ? 1 : 0;
        }
    }
    return n;
}

qsizetype HarnessKivoInstallSnapshot::skippedCount() const {
    using S = HarnessPackageInstallStatus;
    return count(S::skipped) + count(S::disabled) + count(S::noUrl);
}

QCoro::Task<HarnessKivoInstallSnapshot> inspectKivoInstallState(std::shared_ptr<HarnessSyncService> service,
                                                                QString dirName, QString pluginsDir,
                                                                QString scenariosDir, QString skillsDir,
                                                                int languageType) {
    const auto request = service->buildManifestRequest(std::nullopt, languageType);
    HarnessKivoInstallSnapshot snapshot;
    snapshot.installStateKey = service->kivoInstallStateKey(request, dirName);
    snapshot.pluginsDir = pluginsDir;
    snapshot.skillsDir = skillsDir;
    snapshot.scenariosDir = scenariosDir;
    std::optional<models::HarnessManifest> manifest;
    try {
        manifest = co_await service->api().queryHarnessManifest(request);
    } catch (const std::exception& error) {
        snapshot.manifestError = QString::fromUtf8(error.what());
    }
    const HarnessInstallState state =
        HarnessInstallState::load(service->preferences(), snapshot.installStateKey);
    snapshot.lastSync =
        loadStatus(service->preferences(), snapshot.installStateKey + QStringLiteral("|last_sync"));
    if (!manifest) {
        co_return snapshot;
    }
    snapshot.manifestVersion = manifest->manifestVersion;
    snapshot.notModified = manifest->notModified;
    for (const auto& item : manifest->plugins) {
        snapshot.plugins << snapshotOf(HarnessPackageInstallKind::plugin, item.pluginId, item, pluginsDir,
                                       state.plugins);
    }
    for (const auto& item : manifest->skills) {
        snapshot.skills << snapshotOf(HarnessPackageInstallKind::skill, item.skillId, item, skillsDir,
                                      state.skills);
    }
    for (const auto& item : manifest->scenarios) {
        snapshot.scenarios << snapshotOf(HarnessPackageInstallKind::scenario, item.scenarioId, item,
                                         scenariosDir, state.scenarios);
    }
    co_return snapshot;
}

}  // namespace qd::tessary
