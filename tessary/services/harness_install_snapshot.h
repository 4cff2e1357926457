#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::tessary {

class HarnessSyncService;

enum class HarnessPackageInstallKind { plugin, skill, scenario };
enum class HarnessPackageInstallStatus {
    installed,
    stale,
    pending,
    skipped,
    disabled,
    noUrl,
    orphaned,
    error
};
QString harnessPackageInstallStatusName(HarnessPackageInstallStatus status);

// One package of an assistant workspace as the debug view shows it.
struct HarnessPackageInstallSnapshot {
    HarnessPackageInstallKind kind = HarnessPackageInstallKind::plugin;
    QString packageId;
    std::optional<QString> version;
    std::optional<QString> sha256;
    std::optional<QString> packageUrl;
    std::optional<QString> installPath;  // as recorded
    bool exists = false;
    bool stateMatches = false;
    bool insideRoot = false;
    HarnessPackageInstallStatus status = HarnessPackageInstallStatus::pending;
    QString reason;
};

// The last sync's status record; its JSON always has all ten keys.
struct HarnessSyncStatusRecord {
    QString operationId;
    bool notModified = false;
    std::optional<QString> manifestVersion;
    qint64 installed = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QString result = QStringLiteral("UNKNOWN");
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    QDateTime updatedAt;

    // Tolerant: counts from integers or integer texts (else 0), "notModified" only for true, a
    // missing or unreadable "updatedAt" is the epoch.
    static HarnessSyncStatusRecord fromJson(const framework::Json& object);
    framework::Json toJson() const;
};

struct HarnessKivoInstallSnapshot {
    QString installStateKey;
    std::optional<QString> manifestVersion;
    bool notModified = false;
    std::optional<QString> manifestError;
    QString pluginsDir, skillsDir, scenariosDir;
    std::optional<HarnessSyncStatusRecord> lastSync;
    QList<HarnessPackageInstallSnapshot> plugins, skills, scenarios;

    qsizetype count(HarnessPackageInstallStatus status) const;
    // Skipped, disabled and without URL together.
    qsizetype skippedCount() const;
};

// A read-only picture of one assistant workspace's harness packages: a fresh manifest against the
// workspace-scoped install record (key + "|last_sync" for the status) and the file system.
QCoro::Task<HarnessKivoInstallSnapshot> inspectKivoInstallState(std::shared_ptr<HarnessSyncService> service,
                                                                QString dirName, QString pluginsDir,
                                                                QString scenariosDir, QString skillsDir,
                                                                int languageType);

}  // namespace qd::tessary
