#pragma once

#include "framework/core/observable.h"
#include "models/kivo/kivo_profile.h"
#include "tessary/services/harness_install_snapshot.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qd::tessary {

class ScenarioResourceSource;

// Where the harness install panel takes its workspace and snapshots from. The application's
// assistant workspace store and harness services are looked up when the panel is made; tests give
// their own.
struct HarnessInstallSource {
    // The active assistant workspace; null when no workspace store is registered.
    const framework::Observable<std::optional<models::KivoProfile>>* activeKivo = nullptr;
    // The install snapshot of a workspace (none: an empty answer); a failure throws.
    std::function<QCoro::Task<std::optional<HarnessKivoInstallSnapshot>>(models::KivoProfile)> load;

    static HarnessInstallSource fromServiceLocator();
};

// The inspector's "Harness 安装" tab: for the active assistant workspace, which harness packages are
// installed and in what state. Read-only; its one action reloads ("刷新"). Each workspace is loaded
// once and then served from the panel's cache; a failed load is dropped from the cache so that
// "刷新" (offered in the error state too) tries again.
class HarnessInstallPanel : public QWidget {
    Q_OBJECT

public:
    // `registry` (may be null) tells which workspace the resources are active for.
    explicit HarnessInstallPanel(const ScenarioResourceSource* registry,
                                 HarnessInstallSource source = HarnessInstallSource::fromServiceLocator(),
                                 QWidget* parent = nullptr);
    ~HarnessInstallPanel() override;

    // "12|default|1"
    static QString snapshotKey(const models::KivoProfile& profile);
    // Status rank, then kind (plug-in, skill, scenario), then id.
    static bool packageComparator(const HarnessPackageInstallSnapshot& a, const HarnessPackageInstallSnapshot& b);
    static QString shortSha256(const std::optional<QString>& text);
    static QString statusLabel(HarnessPackageInstallStatus status);
    static QColor statusColour(HarnessPackageInstallStatus status);
    static int statusRank(HarnessPackageInstallStatus status);

    // Forgets the workspace's load and builds again (a new load starts).
    void refresh(const models::KivoProfile& profile);
    // Loads started since the panel was made (tests).
    int loadsStarted() const { return loadsStarted_; }

signals:
    void rebuilt();

private:
    struct Load {
        bool done = false;
        std::optional<HarnessKivoInstallSnapshot> snapshot;
        std::optional<QString> error;
    };

    void rebuild();
    QCoro::Task<> runLoad(QString key, models::KivoProfile profile, std::shared_ptr<Load> load);
    QWidget* buildLoadingState(const models::KivoProfile& profile);
    QWidget* buildErrorState(const models::KivoProfile& profile, const QString& error);
    QWidget* buildDashboard(const models::KivoProfile& profile, const HarnessKivoInstallSnapshot& snapshot);
    QString registryKivoId() const;

    const ScenarioResourceSource* registry_;
    HarnessInstallSource source_;
    QHash<QString, std::shared_ptr<Load>> snapshotFutures_;
    // The last failure of each workspace, shown until "刷新" tries again.
    QHash<QString, QString> failures_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    framework::Subscription subscription_;
    int loadsStarted_ = 0;
};

}  // namespace qd::tessary
