#pragma once

#include "tessary/services/harness_artifact_verifier.h"
#include "tessary/services/harness_install_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::models {
class HarnessApi;
struct HarnessManifest;
struct HarnessAgentPolicy;
struct HarnessKbItem;
struct QueryHarnessManifestRequest;
}  // namespace qd::models
namespace qd::plat {
class Preferences;
}

namespace qd::tessary {

class ResourceRegistry;

enum class HarnessPackageSyncAction { installed, repaired, skipped, failed };
QString harnessPackageSyncActionName(HarnessPackageSyncAction action);

// One manifest item's outcome.
struct HarnessPackageSyncResult {
    QString id;
    HarnessPackageSyncAction action = HarnessPackageSyncAction::skipped;
    QString reason;
    bool operator==(const HarnessPackageSyncResult&) const = default;
};

// The outcome of one sync.
struct HarnessSyncSummary {
    QString operationId;
    bool notModified = false;
    std::optional<QString> manifestVersion;
    qint64 installed = 0;  // installed, upgraded or repaired, and verified
    qint64 skipped = 0;
    qint64 failed = 0;
    QString result;  // "SUCCESS", "PARTIAL_SUCCESS", "FAILED", "NO_RESOURCE"
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    QList<HarnessPackageSyncResult> results;
    QList<models::HarnessAgentPolicy> agentPolicies;
};

// Reason → count over the skipped results, in order of first appearance.
QList<QPair<QString, int>> summarizeHarnessPackageSkipReasons(const QList<HarnessPackageSyncResult>& results);
// "CAPABILITY_MISMATCH" when every skip is a platform or capability mismatch, "PACKAGES_SKIPPED"
// for other skips, none without skips.
std::optional<QString> harnessSyncSkipErrorCode(const QList<HarnessPackageSyncResult>& results);

// Hands out a package archive from elsewhere (the application's assets) instead of a download:
// the path of a temporary file that the caller then owns and removes. Write it as a plain function
// returning a task.
using HarnessArchiveProvider =
    std::function<QCoro::Task<QString>(HarnessPackageKind kind, QString id, QString packageUrl)>;

// What the sync needs of the application: the current merchant, the agent data's system folder,
// the product line, the version code and the release channel.
struct HarnessSyncEnvironment {
    std::function<QString()> merchant;
    std::function<QString()> systemDir;
    std::function<qint64()> productLine;
    std::function<int()> versionCode;
    QString releaseChannel = QStringLiteral("stable");

    // The authentication store's merchant (the configured default when empty), the path service's
    // system folder, Config's product line and version code.
    static HarnessSyncEnvironment application();
};

// Keeps the harness packages of one edition (language type) in step with the manifest the
// backend publishes for this client: decides per plug-in, skill, scenario and knowledge base,
// installs, upgrades or repairs into the system folders `<system>/<merchant>/<code>/...` (KBs
// `<system>/<merchant>/kbs/<id>/<version>`), verifies, keeps the install record in the
// preferences, reloads the registry's system namespace and reports. Every archive must hash to the
// item's SHA-256 before it is extracted. Attempts of one language run one at a time across all
// services of the process; installs of one package too. Keep it in a shared_ptr: running syncs
// hold it.
class HarnessSyncService : public std::enable_shared_from_this<HarnessSyncService> {
public:
    // Raises framework::Error when the release channel is not a lowercase channel identifier.
    HarnessSyncService(std::shared_ptr<models::HarnessApi> api,
                       std::shared_ptr<plat::Preferences> preferences,
                       std::shared_ptr<ResourceRegistry> resourceGraph = nullptr,
                       HarnessSyncEnvironment environment = HarnessSyncEnvironment::application());
    ~HarnessSyncService();

    // Against the backend's manifest; raises when the manifest query fails. A not-modified answer
    // while recorded packages are missing runs once more as a forced full sync.
    QCoro::Task<HarnessSyncSummary> syncManifest(std::optional<QString> currentManifestVersion,
                                                 bool forceFullSync, int languageType);
    // A manifest fetched elsewhere; no report, no namespace reload.
    QCoro::Task<HarnessSyncSummary> syncSuppliedManifest(int languageType, models::HarnessManifest manifest);
    // The application's own archives for the language; no report. Failures pass through.
    QCoro::Task<HarnessSyncSummary> installBundledArchives(HarnessArchiveProvider archiveProvider,
                                                           int languageType,
                                                           models::HarnessManifest manifest);

    // The manifest query of one language (no current version: none).
    models::QueryHarnessManifestRequest buildManifestRequest(
        const std::optional<QString>& currentManifestVersion, int languageType) const;
    QString currentMerchant() const;
    // Install-record keys: per language, for KBs, per assistant workspace.
    QString installStateKey(const models::QueryHarnessManifestRequest& request) const;
    QString kbInstallStateKey(const models::QueryHarnessManifestRequest& request) const;
    QString kivoInstallStateKey(const models::QueryHarnessManifestRequest& request,
                                const QString& dirName) const;
    // System folders of a language (paths only).
    QString systemPluginsDir(int languageType) const;
    QString systemSkillsDir(int languageType) const;
    QString systemScenariosDir(int languageType) const;
    QString systemKbsDir() const;

    plat::Preferences& preferences() const { return *preferences_; }
    models::HarnessApi& api() const { return *api_; }
    // After the account's teardown: attempts still running make no more backend calls (the
    // client's session and preference services may be gone); a new attempt fails at once.
    void dispose() { disposed_ = true; }
    bool disposed() const { return disposed_; }

    // Whether a manifest lists anything this client could install.
    static bool hasInstallableManifestItems(const models::HarnessManifest& manifest);

private:
    struct AttemptOptions;
    struct Attempt;
    struct Walk;
    struct ItemView;

    QCoro::Task<Attempt> syncAttempt(bool forceFullSync, QString installStateKey, int languageType,
                                     QString operationId, models::QueryHarnessManifestRequest request,
                                     std::shared_ptr<AttemptOptions> options);
    QCoro::Task<Attempt> lockedAttempt(bool forceFullSync, QString installStateKey, int languageType,
                                       QString operationId, models::QueryHarnessManifestRequest request,
                                       std::shared_ptr<AttemptOptions> options);
    QCoro::Task<> walkItem(Walk* walk, ItemView item);
    QCoro::Task<std::optional<QString>> installItem(Walk* walk, const ItemView& item);
    QCoro::Task<QString> withSuppliedArchive(HarnessArchiveProvider provider, ItemView item,
                                             std::function<QCoro::Task<QString>(QString)> install);
    QCoro::Task<QString> withDownloadedArchive(QString prefix, QString packageUrl,
                                               std::function<QCoro::Task<QString>(QString)> install);
    QCoro::Task<QString> installScenarioFromUrl(QString scenarioId, QString scenariosDir, QString packageUrl,
                                                QString version, QString sha256);
    QCoro::Task<QString> installScenarioFromArchive(QString archive, QString scenarioId, QString scenariosDir,
                                                    QString version, QString sha256);
    QCoro::Task<QString> installKbFromUrl(QString kbId, QString kbsRoot, QString packageUrl, QString version,
                                          QString sha256);
    QCoro::Task<QString> installKbFromArchive(QString archive, QString kbId, QString kbsRoot, QString version,
                                              QString sha256);
    bool hasHydratedLocalResources(const HarnessInstallState& state, int languageType,
                                   const HarnessPackageRecordMap& kbs) const;
    QCoro::Task<> reloadSystemNamespace(int languageType);
    void registerKbResource(const models::HarnessKbItem& item, const QString& installPath);
    QCoro::Task<> saveKbRecord(QString kbKey, HarnessPackageRecordMap working, QStringList changed);
    QCoro::Task<> sendReport(QString operationId, models::QueryHarnessManifestRequest request,
                             std::optional<QString> manifestVersion, QString result,
                             std::optional<QString> errorCode, std::optional<QString> errorMessage,
                             qint64 installed, qint64 skipped, qint64 failed);
    QString systemDir(int languageType, const QString& leaf) const;
    QString languageCode(int languageType) const;

    std::shared_ptr<models::HarnessApi> api_;
    bool disposed_ = false;
    std::shared_ptr<plat::Preferences> preferences_;
    std::shared_ptr<ResourceRegistry> resourceGraph_;
    HarnessSyncEnvironment environment_;
};

}  // namespace qd::tessary
