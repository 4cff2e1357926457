#pragma once

#include "models/harness/harness_manifest.h"
#include "tessary/services/harness_sync_service.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::plat {
class Preferences;
}

namespace qd::client {

enum class HarnessBundledBootstrapStatusKind { idle, running, succeeded, failed, notBundled };
QString bundledBootstrapStatusName(HarnessBundledBootstrapStatusKind kind);

struct HarnessBundledBootstrapStatus {
    HarnessBundledBootstrapStatusKind kind = HarnessBundledBootstrapStatusKind::idle;
    std::optional<int> languageType;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<tessary::HarnessSyncSummary> summary;
};

// The suite of the shipped catalogue that matches the account, as a runtime manifest, and the
// asset folder its archives come from.
struct BundledCatalogSelection {
    models::HarnessManifest manifest;
    QString artifactRoot;
};

// Who is asking: network ("internal"/"external"), merchant, language and the build's contract.
struct BundledCatalogRequest {
    QString network;
    QString merchant;
    int languageType = 0;
    int versionCode = 0;
    qint64 productLine = 0;
};

// Reads and checks the shipped catalogue ("assets/harness/catalog.json": schema 2, this client's
// code and version) and the selected suite manifest (allowed paths, SHA-256 against the catalogue,
// suite identity, plug-in and skill languages), and builds the runtime manifest. `loadAsset` gives
// an asset's bytes. Raises tessary::HarnessBundledManifestException with the catalogue's codes;
// malformed JSON as framework::JsonError.
BundledCatalogSelection selectBundledSuite(const QByteArray& catalogBytes,
                                           const BundledCatalogRequest& request,
                                           const std::function<QByteArray(const QString&)>& loadAsset);

// Installs the harness suite that ships in the application's assets for the account's network,
// merchant and edition, right after login, through HarnessSyncService::installBundledArchives.
// Every archive must hash to its manifest digest before extraction (the sync checks it). Keeps
// its latest status, tells listeners, and stores each status under
// "harness.bundled_bootstrap.<network>.<merchant>.<language>" (no environment prefix). UI thread.
class HarnessBundledBootstrapService : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString assetRoot = QStringLiteral(":/");  // where asset keys are looked up
        std::function<QString()> merchant;         // the account's merchant, else the default
        std::function<bool()> isInternal;
        std::function<int()> versionCode;
        std::function<qint64()> productLine;

        static Settings application();
    };

    HarnessBundledBootstrapService(std::shared_ptr<tessary::HarnessSyncService> syncService,
                                   std::shared_ptr<plat::Preferences> preferences,
                                   Settings settings = Settings::application(), QObject* parent = nullptr);

    // The summary, or none when nothing ships for the language ("No bundled Harness suite for
    // languageType=<n>; skipping." is logged). Raises for every other catalogue fault and for a
    // failing installation, after setting the failed status.
    QCoro::Task<std::optional<tessary::HarnessSyncSummary>> installForLanguage(int languageType);

    const HarnessBundledBootstrapStatus& status() const { return status_; }
    // Asset files are read up to this size (archives and documents alike).
    static constexpr qint64 kMaxAssetBytes = 104857600;

signals:
    void statusChanged();

private:
    void setStatus(HarnessBundledBootstrapStatus status);
    QString network() const;

    std::shared_ptr<tessary::HarnessSyncService> syncService_;
    std::shared_ptr<plat::Preferences> preferences_;
    Settings settings_;
    HarnessBundledBootstrapStatus status_;
};

}  // namespace qd::client
