#include "tessary/services/harness_sync_service.h"

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/keyed_async_lock.h"
#include "framework/core/locator.h"
#include "framework/data/preferences/preferences.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "models/harness/harness_manifest.h"
#include "models/harness/harness_sync_report.h"
#include "models/resource/resource.h"
#include "models/resource/resource_urn.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/plugin/plugin_agent_registrar.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/scenario/scenario_loader.h"
#include "tessary/services/harness_install_coordinator.h"
#include "tessary/services/package_archive.h"
#include "tessary/services/package_download.h"
#include "tessary/services/package_files.h"
#include "tessary/services/package_installer.h"
#include "tessary/services/package_swap.h"
#include "tessary/services/scenario_installer.h"

#include "framework/core/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qd::tessary {

using models::HarnessManifest;
using models::QueryHarnessManifestRequest;

namespace {

constexpr auto kLayer = "tessary";
constexpr auto kDeviceId = "macos";
constexpr auto kExecutionProfile = "full";

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString operationId() {
    return QStringLiteral("harness-%1-%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QLatin1String(kDeviceId));
}

// Attempts of one install-state key run one at a time, across every service of the process.
framework::KeyedAsyncLock& attemptLock() {
    static framework::KeyedAsyncLock lock;
    return lock;
}

// Writers of the shared KB record.
framework::KeyedAsyncLock& recordLock() {
    static framework::KeyedAsyncLock lock;
    return lock;
}

QString releaseChannelChecked(const QString& value) {
    const QString trimmed = value.trimmed();
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,31}$"));
    if (!pattern.match(trimmed).hasMatch()) {
        throw framework::Error(
            QStringLiteral("Invalid argument (releaseChannel): must be a lowercase release channel "
                           "identifier: ") +
            value);
    }
    return trimmed;
}

QCoro::Task<> extractInWorker(QString zipPath, QString dir) {
    return framework::runInWorkerVoid([zipPath, dir] { extractPackageArchive(zipPath, dir); });
}

QCoro::Task<QString> digestInWorker(QString path) {
    return package_files::sha256OfFileAsync(std::move(path));
}

QString kindWord(HarnessPackageKind kind) {
    switch (kind) {
        case HarnessPackageKind::plugin:
            return QStringLiteral("plugin");
        case HarnessPackageKind::skill:
            return QStringLiteral("skill");
        case HarnessPackageKind::scenario:
            return QStringLiteral("scenario");
        case HarnessPackageKind::kb:
            return QStringLiteral("KB");
    }
    return {};
}

}  // namespace

QString harnessPackageSyncActionName(HarnessPackageSyncAction action) {
    static const char* const names[] = {"installed", "repaired", "skipped", "failed"};
    return QString::fromLatin1(names[int(action)]);
}

QList<QPair<QString, int>> summarizeHarnessPackageSkipReasons(
    const QList<HarnessPackageSyncResult>& results) {
    QList<QPair<QString, int>> counts;
    for (const HarnessPackageSyncResult& result : results) {
        if (result.action != HarnessPackageSyncAction::skipped) {
            continue;
        }
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == result.reason; });
        if (it == counts.end()) {
            counts.append({result.reason, 1});
        } else {
            ++it->second;
        }
    }
    return counts;
}

std::optional<QString> harnessSyncSkipErrorCode(const QList<HarnessPackageSyncResult>& results) {
    bool any = false;
    bool onlyMismatch = true;
    for (const HarnessPackageSyncResult& result : results) {
        if (result.action != HarnessPackageSyncAction::skipped) {
            continue;
        }
        any = true;
        if (result.reason != QLatin1String("capability_mismatch") &&
            result.reason != QLatin1String("platform_mismatch")) {
            onlyMismatch = false;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return onlyMismatch ? QStringLiteral("CAPABILITY_MISMATCH") : QStringLiteral("PACKAGES_SKIPPED");
}

HarnessSyncEnvironment HarnessSyncEnvironment::application() {
    HarnessSyncEnvironment environment;
    environment.merchant = [] {
        auto& locator = framework::Locator::instance();
        if (locator.isReady<framework::AuthStore>()) {
            const QString merchant = locator.get<framework::AuthStore>()->merchant().get();
            if (!merchant.isEmpty()) {
                return merchant;
            }
        }
        return framework::Config::merchant;
    };
    environment.systemDir = [] { return UnifiedPathService::instance().getSystemDir(); };
    environment.productLine = [] { return qint64(framework::Config::productLine); };
    environment.versionCode = [] { return framework::Config::versionCode; };
    return environment;
}

// ---- The attempt's working data ------------------------------------------------------------

struct HarnessSyncService::AttemptOptions {
    HarnessPackageSource source = HarnessPackageSource::network;
    std::optional<HarnessManifest> suppliedManifest;
    bool reportToBackend = true;
    bool reloadSystemNamespace = true;
    HarnessArchiveProvider archiveProvider;
};

struct HarnessSyncService::Attempt {
    std::optional<HarnessSyncSummary> summary;
    bool requiresFullSync = false;
};

// A manifest item of any kind, as the walk reads it.
struct HarnessSyncService::ItemView {
    HarnessPackageKind kind = HarnessPackageKind::plugin;
    QString id;
    bool enabled = true;
    std::optional<QString> version;
    std::optional<QString> sha256;
    std::optional<QString> packageUrl;
    QStringList allowedPlatforms;
    QStringList requiredCapabilities;
    std::optional<models::HarnessKbItem> kb;
};

struct HarnessSyncService::Walk {
    int languageType = 0;
    QString code;
    QString merchant;
    HarnessPackageSource source = HarnessPackageSource::network;
    std::optional<QString> manifestVersion;
    HarnessArchiveProvider archiveProvider;
    QString pluginsDir, skillsDir, scenariosDir, kbsDir;
    std::unique_ptr<PluginInstaller> plugins;
    std::unique_ptr<SkillInstaller> skills;
    HarnessInstallState state;  // working maps; `kbs` is the KB working map
    bool stateChanged = false;
    bool kbDirty = false;
    QStringList changedKbs;
    qint64 installed = 0, skipped = 0, failed = 0;
    QList<HarnessPackageSyncResult> results;

    HarnessPackageRecordMap& map(HarnessPackageKind kind) {
        switch (kind) {
            case HarnessPackageKind::plugin:
                return state.plugins;
            case HarnessPackageKind::skill:
                return state.skills;
            case HarnessPackageKind::scenario:
                return state.scenarios;
            case HarnessPackageKind::kb:
                break;
        }
        return state.kbs;
    }
    QString directory(HarnessPackageKind kind) const {
        switch (kind) {
            case HarnessPackageKind::plugin:
                return pluginsDir;
            case HarnessPackageKind::skill:
                return skillsDir;
            case HarnessPackageKind::scenario:
                return scenariosDir;
            case HarnessPackageKind::kb:
                break;
        }
        return kbsDir;
    }
    void record(const QString& id, HarnessPackageSyncAction action, const QString& reason) {
        results.append({id, action, reason});
    }
};

// ---- Construction, keys and folders --------------------------------------------------------

HarnessSyncService::HarnessSyncService(std::shared_ptr<models::HarnessApi> api,
                                       std::shared_ptr<plat::Preferences> preferences,
                                       std::shared_ptr<ResourceRegistry> resourceGraph,
                                       HarnessSyncEnvironment environment)
    : api_(std::move(api)),
      preferences_(std::move(preferences)),
      resourceGraph_(std::move(resourceGraph)),
      environment_(std::move(environment)) {
    environment_.releaseChannel = releaseChannelChecked(environment_.releaseChannel);
}

HarnessSyncService::~HarnessSyncService() = default;

QString HarnessSyncService::currentMerchant() const {
    return environment_.merchant ? environment_.merchant() : QString();
}

QueryHarnessManifestRequest HarnessSyncService::buildManifestRequest(
    const std::optional<QString>& currentManifestVersion, int languageType) const {
    QueryHarnessManifestRequest request;
    request.product = environment_.productLine();
    request.layer = QLatin1String(kLayer);
    request.clientPlatform = QLatin1String(harness_client::kPlatform);
    request.executionProfile = QLatin1String(kExecutionProfile);
    request.languageType = languageType;
    request.deviceId = QLatin1String(kDeviceId);
    request.currentManifestVersion = currentManifestVersion;
    request.capabilities = harness_client::capabilities();
    request.appVersion = QString::number(environment_.versionCode());
    request.merchant = currentMerchant();
    request.channel = environment_.releaseChannel;
    return request;
}

namespace {

QString merchantOf(const QueryHarnessManifestRequest& request, const QString& current) {
    return request.merchant && !request.merchant->isEmpty() ? *request.merchant : current;
}

}  // namespace

QString HarnessSyncService::installStateKey(const QueryHarnessManifestRequest& request) const {
    return QStringList{framework::Preferences::harness_install_state(),
                       QString::number(request.product),
                       QLatin1String(kLayer),
                       QLatin1String(harness_client::kPlatform),
                       request.executionProfile.value_or(QString()),
                       QString::number(request.languageType),
                       QLatin1String(kDeviceId),
                       merchantOf(request, currentMerchant())}
        .join(u'|');
}

QString HarnessSyncService::kbInstallStateKey(const QueryHarnessManifestRequest& request) const {
    return QStringList{framework::Preferences::harness_install_state(),
                       QStringLiteral("kb"),
                       QString::number(request.product),
                       QLatin1String(kLayer),
                       QLatin1String(harness_client::kPlatform),
                       request.executionProfile.value_or(QString()),
                       QLatin1String(kDeviceId),
                       merchantOf(request, currentMerchant())}
        .join(u'|');
}

QString HarnessSyncService::kivoInstallStateKey(const QueryHarnessManifestRequest& request,
                                                const QString& dirName) const {
    return QStringList{framework::Preferences::harness_install_state(),
                       QStringLiteral("kivo"),
                       dirName,
                       QString::number(request.product),
                       request.layer.value_or(QString()),
                       request.clientPlatform.value_or(QString()),
                       request.executionProfile.value_or(QString()),
                       QString::number(request.languageType),
                       request.deviceId.value_or(QString()),
                       merchantOf(request, currentMerchant())}
        .join(u'|');
}

QString HarnessSyncService::languageCode(int languageType) const {
    return framework::LanguageType::toCode(languageType).toLower();
}

QString HarnessSyncService::systemDir(int languageType, const QString& leaf) const {
    const QString sys = environment_.systemDir();
    const QString merchant = currentMerchant();
    const QString code = languageCode(languageType);
    if (merchant.isEmpty() || code.isEmpty()) {
        return sys + u'/' + leaf;
    }
    return sys + u'/' + merchant + u'/' + code + u'/' + leaf;
}

QString HarnessSyncService::systemPluginsDir(int languageType) const {
    return systemDir(languageType, QStringLiteral("plugins"));
}

QString HarnessSyncService::systemSkillsDir(int languageType) const {
    return systemDir(languageType, QStringLiteral("skills"));
}

QString HarnessSyncService::systemScenariosDir(int languageType) const {
    return systemDir(languageType, QStringLiteral("scenarios"));
}

QString HarnessSyncService::systemKbsDir() const {
    const QString sys = environment_.systemDir();
    const QString merchant = currentMerchant();
    return merchant.isEmpty() ? sys + QStringLiteral("/kbs") : sys + u'/' + merchant + QStringLiteral("/kbs");
}

// ---- Entry points --------------------------------------------------------------------------

QCoro::Task<HarnessSyncService::Attempt> HarnessSyncService::lockedAttempt(
    bool forceFullSync, QString key, int languageType, QString opId, QueryHarnessManifestRequest request,
    std::shared_ptr<AttemptOptions> options) {
    const auto self = shared_from_this();
    framework::KeyedAsyncLock::Guard guard = co_await attemptLock().acquire(key);
    co_return co_await syncAttempt(forceFullSync, key, languageType, opId, std::move(request),
                                   std::move(options));
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::syncManifest(
    std::optional<QString> currentManifestVersion, bool forceFullSync, int languageType) {
    const auto self = shared_from_this();
    const QString opId = operationId();
    const QueryHarnessManifestRequest request =
        buildManifestRequest(forceFullSync ? std::nullopt : currentManifestVersion, languageType);
    const QString key = installStateKey(request);
    const auto options = std::make_shared<AttemptOptions>();
    Attempt attempt = co_await lockedAttempt(forceFullSync, key, languageType, opId, request, options);
    if (!attempt.requiresFullSync) {
        co_return std::move(*attempt.summary);
    }
    co_return co_await syncManifest(std::nullopt, true, languageType);
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::syncSuppliedManifest(int languageType,
                                                                         HarnessManifest manifest) {
    const auto self = shared_from_this();
    const QString opId = operationId();
    const QueryHarnessManifestRequest request = buildManifestRequest(std::nullopt, languageType);
    const QString key = installStateKey(request);
    auto options = std::make_shared<AttemptOptions>();
    options->suppliedManifest = std::move(manifest);
    options->reportToBackend = false;
    options->reloadSystemNamespace = false;
    Attempt attempt = co_await lockedAttempt(false, key, languageType, opId, request, options);
    if (!attempt.requiresFullSync) {
        co_return std::move(*attempt.summary);
    }
    auto repair = std::make_shared<AttemptOptions>();
    repair->reportToBackend = false;
    repair->reloadSystemNamespace = false;
    Attempt second =
        co_await lockedAttempt(true, key, languageType, opId + QStringLiteral("-repair"), request, repair);
    co_return std::move(*second.summary);
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::installBundledArchives(
    HarnessArchiveProvider archiveProvider, int languageType, HarnessManifest manifest) {
    const auto self = shared_from_this();
    const QString opId = QStringLiteral("harness-bundled-assets-%1-%2")
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QLatin1String(kDeviceId));
    const QueryHarnessManifestRequest request = buildManifestRequest(std::nullopt, languageType);
    const QString key = installStateKey(request);
    auto options = std::make_shared<AttemptOptions>();
    options->suppliedManifest = std::move(manifest);
    options->source = HarnessPackageSource::bundledAsset;
    options->archiveProvider = std::move(archiveProvider);
    options->reportToBackend = false;
    Attempt attempt = co_await lockedAttempt(false, key, languageType, opId, request, options);
    co_return std::move(*attempt.summary);
}

// ---- The attempt ---------------------------------------------------------------------------

bool HarnessSyncService::hasInstallableManifestItems(const HarnessManifest& manifest) {
    const auto installable = [](const auto& item) {
        return item.enabled && item.packageUrl && !item.packageUrl->isEmpty() &&
               !harness_client::mismatchReason(item.allowedPlatforms, item.requiredCapabilities);
    };
    return std::any_of(manifest.plugins.begin(), manifest.plugins.end(), installable) ||
           std::any_of(manifest.skills.begin(), manifest.skills.end(), installable) ||
           std::any_of(manifest.scenarios.begin(), manifest.scenarios.end(), installable) ||
           std::any_of(manifest.kbs.begin(), manifest.kbs.end(), [](const models::HarnessKbItem& kb) {
               return kb.enabled && kb.packageUrl && !kb.packageUrl->isEmpty();
           });
}

bool HarnessSyncService::hasHydratedLocalResources(const HarnessInstallState& state, int languageType,
                                                   const HarnessPackageRecordMap& kbs) const {
    if (state.plugins.isEmpty() && state.skills.isEmpty() && state.scenarios.isEmpty() && kbs.isEmpty()) {
        return false;
    }
    const auto allValid = [](const HarnessPackageRecordMap& map, const QString& root, HarnessPackageKind kind,
                             bool kb) {
        for (const auto& [id, entry] : map) {
            const std::optional<QString> version =
                kb ? std::optional(entry.version.value_or(QStringLiteral("unknown"))) : entry.version;
            if (HarnessInstalledArtifactVerifier::verify(root, id, kind, entry.installPath, version) !=
                HarnessArtifactIntegrity::valid) {
                return false;
            }
        }
        return true;
    };
    return allValid(state.plugins, systemPluginsDir(languageType), HarnessPackageKind::plugin, false) &&
           allValid(state.skills, systemSkillsDir(languageType), HarnessPackageKind::skill, false) &&
           allValid(state.scenarios, systemScenariosDir(languageType), HarnessPackageKind::scenario, false) &&
           allValid(kbs, systemKbsDir(), HarnessPackageKind::kb, true);
}

QCoro::Task<HarnessSyncService::Attempt> HarnessSyncService::syncAttempt(
    bool forceFullSync, QString key, int languageType, QString opId, QueryHarnessManifestRequest request,
    std::shared_ptr<AttemptOptions> options) {
    if (!options->suppliedManifest) {
        if (disposed_) {
            throw framework::Error(QStringLiteral("The harness sync was stopped by the account's teardown"));
        }
        options->suppliedManifest = co_await api_->queryHarnessManifest(request);
    }
    const HarnessManifest& manifest = *options->suppliedManifest;
    if (!hasInstallableManifestItems(manifest)) {
        if (options->reloadSystemNamespace) {
            co_await reloadSystemNamespace(languageType);
        }
        const models::HarnessSyncOutcome none = models::HarnessSyncOutcome::noResource();
        HarnessSyncSummary summary;
        summary.operationId = opId;
        summary.manifestVersion = manifest.manifestVersion;
        summary.result = QStringLiteral("NO_RESOURCE");
        summary.errorCode = none.errorCode;
        summary.errorMessage = none.errorMessage;
        summary.agentPolicies = manifest.agentPolicies;
        if (options->reportToBackend) {
            co_await sendReport(opId, request, manifest.manifestVersion, none.result, none.errorCode,
                                none.errorMessage, 0, 0, 0);
        }
        co_return Attempt{std::move(summary), false};
    }
    const HarnessInstallState languageRecord = HarnessInstallState::load(*preferences_, key);
    const QString kbKey = kbInstallStateKey(request);
    const HarnessInstallState kbRecord = HarnessInstallState::load(*preferences_, kbKey);
    Walk walk;
    walk.state.plugins = languageRecord.plugins;
    walk.state.skills = languageRecord.skills;
    walk.state.scenarios = languageRecord.scenarios;
    walk.state.kbs = kbRecord.kbs.isEmpty() ? languageRecord.kbs : kbRecord.kbs;
    walk.kbDirty = kbRecord.kbs.isEmpty() && !languageRecord.kbs.isEmpty();
    if (walk.kbDirty) {
        for (const auto& [id, entry] : walk.state.kbs) {
            walk.changedKbs.append(id);
        }
    }
    if (manifest.notModified) {
        if (!forceFullSync && !hasHydratedLocalResources(languageRecord, languageType, walk.state.kbs)) {
            qCWarning(lcTessary).noquote()
                << QStringLiteral(
                       "Harness manifest not modified but local resources are missing; forcing full sync "
                       "for languageType=%1")
                       .arg(languageType);
            co_return Attempt{std::nullopt, true};
        }
        if (options->reloadSystemNamespace) {
            co_await reloadSystemNamespace(languageType);
        }
        HarnessSyncSummary summary;
        summary.operationId = opId;
        summary.notModified = true;
        summary.manifestVersion = manifest.manifestVersion;
        summary.result = QStringLiteral("SUCCESS");
        co_return Attempt{std::move(summary), false};
    }

    walk.languageType = languageType;
    walk.code = languageCode(languageType);
    walk.merchant = currentMerchant();
    walk.source = options->source;
    walk.manifestVersion = manifest.manifestVersion;
    walk.archiveProvider = options->archiveProvider;
    walk.pluginsDir = systemPluginsDir(languageType);
    walk.plugins = std::make_unique<PluginInstaller>(walk.pluginsDir);
    walk.skillsDir = systemSkillsDir(languageType);
    walk.skills = std::make_unique<SkillInstaller>(walk.skillsDir);
    walk.scenariosDir = systemScenariosDir(languageType);
    // Each list in manifest order, one item at a time.
    const auto view = [](HarnessPackageKind kind, const QString& id, const auto& item) {
        ItemView v;
        v.kind = kind;
        v.id = id;
        v.enabled = item.enabled;
        v.version = item.version;
        v.sha256 = item.sha256;
        v.packageUrl = item.packageUrl;
        if constexpr (requires { item.allowedPlatforms; }) {
            v.allowedPlatforms = item.allowedPlatforms;
            v.requiredCapabilities = item.requiredCapabilities;
        } else {
            v.kb = item;
        }
        return v;
    };
    for (const models::HarnessPluginItem& item : manifest.plugins) {
        ItemView next = view(HarnessPackageKind::plugin, item.pluginId, item);
        co_await walkItem(&walk, std::move(next));
    }
    for (const models::HarnessSkillItem& item : manifest.skills) {
        ItemView next = view(HarnessPackageKind::skill, item.skillId, item);
        co_await walkItem(&walk, std::move(next));
    }
    for (const models::HarnessScenarioItem& item : manifest.scenarios) {
        ItemView next = view(HarnessPackageKind::scenario, item.scenarioId, item);
        co_await walkItem(&walk, std::move(next));
    }
    walk.kbsDir = systemKbsDir();
    for (const models::HarnessKbItem& item : manifest.kbs) {
        ItemView next = view(HarnessPackageKind::kb, item.kbId, item);
        co_await walkItem(&walk, std::move(next));
    }

    if (options->reloadSystemNamespace) {
        co_await reloadSystemNamespace(languageType);
    }
    if (walk.stateChanged) {
        HarnessInstallState languageState;
        languageState.plugins = walk.state.plugins;
        languageState.skills = walk.state.skills;
        languageState.scenarios = walk.state.scenarios;
        HarnessInstallState::save(*preferences_, key, languageState);
    }
    if (walk.kbDirty) {
        co_await saveKbRecord(kbKey, walk.state.kbs, walk.changedKbs);
    }
    HarnessSyncSummary summary;
    summary.operationId = opId;
    summary.manifestVersion = manifest.manifestVersion;
    summary.installed = walk.installed;
    summary.skipped = walk.skipped;
    summary.failed = walk.failed;
    if (walk.failed == 0) {
        summary.result = walk.skipped == 0 ? QStringLiteral("SUCCESS") : QStringLiteral("PARTIAL_SUCCESS");
    } else {
        summary.result = walk.installed == 0 && walk.skipped == 0 ? QStringLiteral("FAILED")
                                                                  : QStringLiteral("PARTIAL_SUCCESS");
    }
    summary.errorCode = walk.failed > 0 ? std::optional(QStringLiteral("INSTALL_FAILED"))
                                        : harnessSyncSkipErrorCode(walk.results);
    if (walk.failed > 0) {
        summary.errorMessage = QStringLiteral("Some packages failed to install");
    } else if (walk.skipped > 0) {
        QStringList parts;
        for (const auto& [reason, count] : summarizeHarnessPackageSkipReasons(walk.results)) {
            parts.append(reason + u'=' + QString::number(count));
        }
        summary.errorMessage = QString::number(walk.skipped) + QStringLiteral(" items skipped: ") +
                               parts.join(QStringLiteral(", "));
    }
    summary.results = walk.results;
    summary.agentPolicies = manifest.agentPolicies;
    if (options->reportToBackend) {
        co_await sendReport(opId, request, manifest.manifestVersion, summary.result, summary.errorCode,
                            summary.errorMessage, summary.installed, summary.skipped, summary.failed);
    }
    co_return Attempt{std::move(summary), false};
}

// ---- One item ------------------------------------------------------------------------------

namespace {

enum class Reconciled { same, replaced, dropped };

// Aligns a scenario's recorded version with the SCENARIO.md installed on disk.
Reconciled reconcileScenario(const QString& id, const std::optional<QString>& itemVersion,
                             const std::optional<QString>& itemSha, const std::optional<QString>& itemUrl,
                             const QString& scenariosDir, HarnessPackageRecordMap& map) {
    const HarnessInstalledPackageRecord* recorded = map.find(id);
    if (!recorded) {
        return Reconciled::same;
    }
    std::optional<AgenticScenario> scenario;
    try {
        scenario = ScenarioLoader::loadFileNow(scenariosDir + u'/' + id + QStringLiteral("/SCENARIO.md"));
    } catch (const std::exception&) {
        qCWarning(lcTessary).noquote() << QStringLiteral(
                                              "Harness scenario %1 cannot be read from disk; discarding "
                                              "persisted install state.")
                                              .arg(id);
        map.remove(id);
        return Reconciled::dropped;
    }
    if (scenario && scenario->scenarioId == id && !scenario->version.trimmed().isEmpty()) {
        if (recorded->version && scenario->version == *recorded->version) {
            return Reconciled::same;
        }
        qCWarning(lcTessary).noquote()
            << QStringLiteral(
                   "Harness scenario %1 state version %2 differs from installed %3; reconciling before "
                   "version policy.")
                   .arg(id, recorded->version.value_or(QStringLiteral("null")), scenario->version);
        const bool offered = itemVersion && *itemVersion == scenario->version;
        map.insert(id, recorded->copyWith(scenario->version, offered ? itemSha : std::nullopt,
                                          offered ? itemUrl : std::nullopt));
        return Reconciled::replaced;
    }
    qCWarning(lcTessary).noquote()
        << QStringLiteral(
               "Harness scenario %1 has invalid on-disk identity; discarding persisted install state.")
               .arg(id);
    map.remove(id);
    return Reconciled::dropped;
}

}  // namespace

QCoro::Task<> HarnessSyncService::walkItem(Walk* walk, ItemView item) {
    if (!item.enabled) {
        walk->record(item.id, HarnessPackageSyncAction::skipped, QStringLiteral("disabled"));
        co_return;
    }
    if (item.kind != HarnessPackageKind::kb) {
        if (const auto reason =
                harness_client::mismatchReason(item.allowedPlatforms, item.requiredCapabilities)) {
            ++walk->skipped;
            walk->record(item.id, HarnessPackageSyncAction::skipped, *reason);
            co_return;
        }
    }
    if (!item.packageUrl || item.packageUrl->isEmpty()) {
        ++walk->skipped;
        walk->record(item.id, HarnessPackageSyncAction::skipped, QStringLiteral("missing_url"));
        co_return;
    }
    HarnessPackageRecordMap& map = walk->map(item.kind);
    if (item.kind == HarnessPackageKind::scenario &&
        reconcileScenario(item.id, item.version, item.sha256, item.packageUrl, walk->scenariosDir, map) !=
            Reconciled::same) {
        walk->stateChanged = true;
    }
    const std::optional<HarnessInstalledPackageRecord> entry = map.value(item.id);
    const HarnessPackageCandidate candidate{item.id, item.version.value_or(QString()),
                                            item.sha256.value_or(QString()), *item.packageUrl};
    const HarnessPackageDecision decision = HarnessPackageInstallCoordinator::decide(candidate, entry);
    bool install = decision.kind == HarnessPackageDecisionKind::install;
    bool repair = false;
    if (decision.kind == HarnessPackageDecisionKind::skipInstalled) {
        const bool intact = entry && entry->matches(item.version, item.sha256, item.packageUrl) &&
                            HarnessInstalledArtifactVerifier::verify(
                                walk->directory(item.kind), item.id, item.kind, entry->installPath,
                                item.kind == HarnessPackageKind::kb
                                    ? std::optional(item.version.value_or(QStringLiteral("unknown")))
                                    : item.version) == HarnessArtifactIntegrity::valid;
        install = repair = !intact;
    }
    if (!install) {
        ++walk->skipped;
        walk->record(item.id, HarnessPackageSyncAction::skipped, decision.reason);
        if (item.kind == HarnessPackageKind::scenario) {
            qCWarning(lcTessary).noquote()
                << QStringLiteral(
                       "Harness scenario %1 skipped: %2 (languageType=%3, candidate=%4, installed=%5, "
                       "source=%6)")
                       .arg(item.id, decision.reason)
                       .arg(walk->languageType)
                       .arg(item.version.value_or(QStringLiteral("null")),
                            entry ? entry->version.value_or(QStringLiteral("null")) : QStringLiteral("null"),
                            harnessPackageSourceName(walk->source));
        } else {
            qCWarning(lcTessary).noquote() << QStringLiteral("Harness %1 %2 skipped: %3")
                                                  .arg(kindWord(item.kind), item.id, decision.reason);
        }
        if (item.kind == HarnessPackageKind::kb && entry && entry->installPath &&
            !entry->installPath->isEmpty()) {
            registerKbResource(*item.kb, *entry->installPath);
        }
        co_return;
    }
    std::optional<QString> failure;
    bool countedInstalled = false;
    try {
        const std::optional<QString> installPath = co_await installItem(walk, item);
        if (installPath) {
            const std::optional<QString> version =
                item.kind == HarnessPackageKind::kb
                    ? std::optional(item.version.value_or(QStringLiteral("unknown")))
                    : item.version;
            const HarnessArtifactIntegrity verdict = HarnessInstalledArtifactVerifier::verify(
                walk->directory(item.kind), item.id, item.kind, installPath, version);
            if (verdict != HarnessArtifactIntegrity::valid) {
                ++walk->failed;
                walk->record(item.id, HarnessPackageSyncAction::failed,
                             harnessArtifactIntegrityName(verdict));
            } else {
                ++walk->installed;
                countedInstalled = true;
                HarnessInstalledPackageRecord record;
                record.version = item.version;
                record.sha256 = item.sha256;
                record.packageUrl = item.packageUrl;
                record.installPath = installPath;
                record.source = walk->source;
                record.manifestVersion = walk->manifestVersion;
                record.appVersionCode = environment_.versionCode();
                record.installedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
                map.insert(item.id, record);
                walk->record(
                    item.id,
                    repair ? HarnessPackageSyncAction::repaired : HarnessPackageSyncAction::installed,
                    repair ? QStringLiteral("repaired") : QStringLiteral("installed"));
                if (item.kind == HarnessPackageKind::kb) {
                    walk->kbDirty = true;
                    if (!walk->changedKbs.contains(item.id)) {
                        walk->changedKbs.append(item.id);
                    }
                    registerKbResource(*item.kb, *installPath);
                } else {
                    walk->stateChanged = true;
                }
            }
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        ++walk->failed;
        walk->record(item.id, HarnessPackageSyncAction::failed, QStringLiteral("install_exception"));
        const QString where =
            item.kind == HarnessPackageKind::plugin || item.kind == HarnessPackageKind::skill
                ? QStringLiteral("Harness %1 install exception").arg(kindWord(item.kind))
                : QStringLiteral("Harness %1 install exception for %2").arg(kindWord(item.kind), item.id);
        qCCritical(lcTessary).noquote() << where << *failure;
        Q_UNUSED(countedInstalled);
    }
}

namespace {

// The two installers' archive installs, their results handed out through the pointers.
QCoro::Task<QString> installPluginArchive(PluginInstaller* installer, QString file, QString sha,
                                          bool* success, std::optional<QString>* path,
                                          std::optional<QString>* error) {
    const PluginInstallationResult result = co_await installer->installFromZip(file, sha);
    *success = result.success;
    *path = result.installPath;
    *error = result.error;
    co_return result.installPath.value_or(QString());
}

QCoro::Task<QString> installSkillArchive(SkillInstaller* installer, QString file, QString sha, bool* success,
                                         std::optional<QString>* path, std::optional<QString>* error) {
    const SkillInstallationResult result = co_await installer->installFromZip(file, sha);
    *success = result.success;
    *path = result.installPath;
    *error = result.error;
    co_return result.installPath.value_or(QString());
}

}  // namespace

// Runs the kind's install action under the package's scope lock; none when a plug-in or skill
// installer reported failure (already counted).
QCoro::Task<std::optional<QString>> HarnessSyncService::installItem(Walk* walk, const ItemView& item) {
    const QString scope =
        HarnessPackageInstallCoordinator::scopeKey(item.kind, walk->code, walk->merchant, item.id);
    framework::KeyedAsyncLock::Guard guard =
        co_await HarnessPackageInstallCoordinator::scopeLock().acquire(scope);
    const QString url = *item.packageUrl;
    const QString sha = item.sha256.value_or(QString());
    const QString version = item.version.value_or(QString());
    switch (item.kind) {
        case HarnessPackageKind::plugin:
        case HarnessPackageKind::skill: {
            bool success = false;
            std::optional<QString> installPath;
            std::optional<QString> error;
            if (walk->archiveProvider) {
                // The installer result travels out through the captured pointers.
                auto* outSuccess = &success;
                auto* outPath = &installPath;
                auto* outError = &error;
                const bool isPlugin = item.kind == HarnessPackageKind::plugin;
                PluginInstaller* plugins = walk->plugins.get();
                SkillInstaller* skills = walk->skills.get();
                std::function<QCoro::Task<QString>(QString)> install = [=](QString file) {
                    return isPlugin ? installPluginArchive(plugins, file, sha, outSuccess, outPath, outError)
                                    : installSkillArchive(skills, file, sha, outSuccess, outPath, outError);
                };
                co_await withSuppliedArchive(walk->archiveProvider, item, install);
            } else if (item.kind == HarnessPackageKind::plugin) {
                const PluginInstallationResult result = co_await walk->plugins->installFromUrl(url, sha);
                success = result.success;
                installPath = result.installPath;
                error = result.error;
            } else {
                const SkillInstallationResult result = co_await walk->skills->installFromUrl(url, sha);
                success = result.success;
                installPath = result.installPath;
                error = result.error;
            }
            if (!success) {
                ++walk->failed;
                walk->record(item.id, HarnessPackageSyncAction::failed, QStringLiteral("install_failed"));
                qCWarning(lcTessary).noquote()
                    << QStringLiteral("Harness %1 install failed: ").arg(kindWord(item.kind)) +
                           error.value_or(QString());
                co_return std::nullopt;
            }
            co_return installPath.value_or(QString());
        }
        case HarnessPackageKind::scenario:
        case HarnessPackageKind::kb: {
            const bool isKb = item.kind == HarnessPackageKind::kb;
            const QString dir = isKb ? walk->kbsDir : walk->scenariosDir;
            const QString id = item.id;
            if (walk->archiveProvider) {
                std::function<QCoro::Task<QString>(QString)> install = [this, isKb, dir, id, version,
                                                                        sha](QString file) {
                    return isKb ? installKbFromArchive(file, id, dir, version, sha)
                                : installScenarioFromArchive(file, id, dir, version, sha);
                };
                co_return co_await withSuppliedArchive(walk->archiveProvider, item, install);
            }
            if (isKb) {
                co_return co_await installKbFromUrl(id, dir, url, version, sha);
            }
            co_return co_await installScenarioFromUrl(id, dir, url, version, sha);
        }
    }
    co_return std::nullopt;
}

// ---- Install actions -----------------------------------------------------------------------

QCoro::Task<QString> HarnessSyncService::withSuppliedArchive(
    HarnessArchiveProvider provider, ItemView item, std::function<QCoro::Task<QString>(QString)> install) {
    const QString file = co_await provider(item.kind, item.id, item.packageUrl.value_or(QString()));
    std::optional<QString> result;
    std::exception_ptr failure;
    try {
        result = co_await install(file);
    } catch (...) {
        failure = std::current_exception();
    }
    if (package_files::pathExists(file)) {
        package_files::removePath(file);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return std::move(*result);
}

namespace {

void requireSafeName(const QString& value, const char* argument, const QString& message) {
    if (!isSafePathComponent(value)) {
        throw framework::Error(QStringLiteral("Invalid argument (%1): ").arg(QLatin1String(argument)) +
                               message + QStringLiteral(": ") + value);
    }
}

}  // namespace

QCoro::Task<QString> HarnessSyncService::installScenarioFromUrl(QString scenarioId, QString scenariosDir,
                                                                QString packageUrl, QString version,
                                                                QString sha256) {
    requireSafeName(scenarioId, "scenarioId", QStringLiteral("Scenario id is not a safe directory name"));
    std::function<QCoro::Task<QString>(QString)> install = [this, scenarioId, scenariosDir, version,
                                                            sha256](QString file) {
        return installScenarioFromArchive(file, scenarioId, scenariosDir, version, sha256);
    };
    co_return co_await withDownloadedArchive(QStringLiteral("harness_scenario_") + scenarioId + u'_',
                                             packageUrl, install);
}

QCoro::Task<QString> HarnessSyncService::installScenarioFromArchive(QString archive, QString scenarioId,
                                                                    QString scenariosDir, QString version,
                                                                    QString sha256) {
    // The expected id and version are checked in staging, so a wrong package leaves the installed one.
    ScenarioInstaller installer(scenariosDir, ScenarioInstaller::Expected{scenarioId, version});
    const ScenarioInstallationResult result = co_await installer.installFromZip(archive, sha256);
    if (!result.success) {
        throw framework::Error(result.message.value_or(QStringLiteral("Scenario installation failed")));
    }
    const bool contained = std::any_of(
        result.scenarios.begin(), result.scenarios.end(),
        [&](const AgenticScenario& s) { return s.scenarioId == scenarioId && s.version == version; });
    if (!contained) {
        throw framework::Error(QStringLiteral("Installed package does not contain ") + scenarioId + u'@' +
                               version);
    }
    const QString dir = scenariosDir + u'/' + scenarioId;
    if (!QFileInfo(dir).isDir()) {
        throw framework::Error(QStringLiteral("Scenario package must be rooted at ") + scenarioId +
                               QStringLiteral("/ in its ZIP archive"));
    }
    qCInfo(lcTessary).noquote()
        << QStringLiteral("Scenario installed: %1@%2 → %3").arg(scenarioId, version, dir);
    co_return dir;
}

QCoro::Task<QString> HarnessSyncService::installKbFromUrl(QString kbId, QString kbsRoot, QString packageUrl,
                                                          QString version, QString sha256) {
    requireSafeName(kbId, "kbId", QStringLiteral("KB id is not a safe directory name"));
    requireSafeName(version, "version", QStringLiteral("KB version is not a safe directory name"));
    std::function<QCoro::Task<QString>(QString)> install = [this, kbId, kbsRoot, version,
                                                            sha256](QString file) {
        return installKbFromArchive(file, kbId, kbsRoot, version, sha256);
    };
    co_return co_await withDownloadedArchive(QStringLiteral("harness_kb_") + kbId + u'_', packageUrl,
                                             install);
}

// Downloads into a private temporary file, installs from it and removes it in every case.
QCoro::Task<QString> HarnessSyncService::withDownloadedArchive(
    QString prefix, QString packageUrl, std::function<QCoro::Task<QString>(QString)> install) {
    const QString temp = package_files::createTempFile(prefix, QStringLiteral(".zip"));
    std::optional<QString> result;
    std::exception_ptr failure;
    try {
        co_await downloadPackage(packageUrl, temp);
        result = co_await install(temp);
    } catch (...) {
        failure = std::current_exception();
    }
    package_files::removePath(temp);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return std::move(*result);
}

QCoro::Task<QString> HarnessSyncService::installKbFromArchive(QString archive, QString kbId, QString kbsRoot,
                                                              QString version, QString sha256) {
    requireSafeName(kbId, "kbId", QStringLiteral("KB id is not a safe directory name"));
    requireSafeName(version, "version", QStringLiteral("KB version is not a safe directory name"));
    const QString actual = co_await digestInWorker(archive);
    if (!package_files::digestMatches(actual, sha256)) {
        throw framework::Error(QStringLiteral("Archive SHA-256 does not match the expected digest: ") + kbId);
    }
    const QString parent = kbsRoot + u'/' + kbId;
    const QString target = parent + u'/' + version;
    if (!QDir().mkpath(parent)) {
        throw framework::IoError(QStringLiteral("Cannot create ") + parent, QString());
    }
    const QString staging = package_files::createUniqueDir(parent, version + QStringLiteral(".staging-"));
    std::exception_ptr failure;
    try {
        co_await extractInWorker(archive, staging);
        swapIntoPlace(staging, target, version + QStringLiteral(".backup-"));
        qCInfo(lcTessary).noquote() << QStringLiteral("KB installed: %1@%2 → %3").arg(kbId, version, target);
    } catch (...) {
        failure = std::current_exception();
    }
    package_files::removePath(staging);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return target;
}

// ---- Registry, record and report -----------------------------------------------------------

QCoro::Task<> HarnessSyncService::reloadSystemNamespace(int languageType) {
    if (!resourceGraph_) {
        qCWarning(lcTessary)
            << "HarnessSyncService: ResourceRegistry not available — skipping post-sync reload";
        co_return;
    }
    const std::shared_ptr<ResourceRegistry> registry = resourceGraph_;
    const QString code = languageCode(languageType);
    co_await registry->reloadNamespace(ResourceNamespace::system(code));
    PluginAgentRegistrar().registerFromPlugins(registry->activePlugins(code), *registry);
}

void HarnessSyncService::registerKbResource(const models::HarnessKbItem& item, const QString& installPath) {
    if (!resourceGraph_ || !item.urn) {
        return;
    }
    const std::optional<models::ResourceUrn> urn = models::ResourceUrn::tryParse(*item.urn);
    if (!urn) {
        return;
    }
    models::ResourceManifest manifest;
    manifest.provides = item.provides;
    models::ResourceMetadata metadata;
    metadata.displayName = item.kbId;
    metadata.category = QStringLiteral("kb");
    resourceGraph_->registerResource(std::make_shared<models::KbResource>(
        *urn, models::ResourceOrigin{models::ResourceOriginKind::harness, item.kbId}, item.kbId, installPath,
        models::KbContentType::guide, manifest, metadata, true));
}

// The KB record is shared by every language: the entries this attempt changed go onto the record
// as it stands now, so attempts of other languages keep theirs.
QCoro::Task<> HarnessSyncService::saveKbRecord(QString kbKey, HarnessPackageRecordMap working,
                                               QStringList changed) {
    framework::KeyedAsyncLock::Guard guard = co_await recordLock().acquire(kbKey);
    HarnessInstallState current = HarnessInstallState::load(*preferences_, kbKey);
    HarnessInstallState merged;
    merged.kbs = current.kbs;
    for (const auto& [id, entry] : working) {
        if (changed.contains(id) || !merged.kbs.contains(id)) {
            merged.kbs.insert(id, entry);
        }
    }
    HarnessInstallState::save(*preferences_, kbKey, merged);
}

QCoro::Task<> HarnessSyncService::sendReport(QString opId, QueryHarnessManifestRequest request,
                                             std::optional<QString> manifestVersion, QString result,
                                             std::optional<QString> errorCode,
                                             std::optional<QString> errorMessage, qint64 installed,
                                             qint64 skipped, qint64 failed) {
    models::SaveHarnessSyncReportRequest report;
    report.operationId = opId;
    report.deviceId = QLatin1String(kDeviceId);
    report.product = request.product;
    report.layer = QLatin1String(kLayer);
    report.clientPlatform = QLatin1String(harness_client::kPlatform);
    report.executionProfile = request.executionProfile;
    report.capabilities = request.capabilities;
    report.manifestVersion = manifestVersion.value_or(QString());
    report.result = result;
    report.errorCode = errorCode;
    report.errorMessage = errorMessage;
    report.detail = models::HarnessSyncCounts{installed, 0, skipped, failed};
    if (disposed_) {
        co_return;  // the account is gone: nobody to report to
    }
    std::optional<QString> failure;
    try {
        co_await api_->saveHarnessSyncReport(report);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        qCWarning(lcTessary).noquote() << "saveHarnessSyncReport failed:" << *failure;
    }
}

}  // namespace qd::tessary
