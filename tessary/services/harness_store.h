#pragma once

#include "framework/core/observable.h"
#include "framework/core/ordered_map.h"
#include "models/harness/harness_manifest.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qd::plat {
class Preferences;
}

namespace qd::tessary {

class HarnessSyncService;

// The regular harness sync of the current language against the backend, one at a time. Remembers
// per context (product, merchant, layer, language) the manifest version last received and the
// agent policies of the last manifest that carried any, both kept in the preferences (keys
// without an environment prefix): "harness_manifest_v1|<product>|<merchant>|tessary|<language>"
// and that key + "|agent_policies". UI thread only.
class HarnessStore : public QObject {
    Q_OBJECT
public:
    explicit HarnessStore(std::shared_ptr<HarnessSyncService> service, QObject* parent = nullptr);

    // Returns at once while a sync runs (not queued). Never raises: failures are logged
    // "Harness sync failed".
    QCoro::Task<> sync(int languageType);

    const framework::Observable<bool>& isSyncing() const { return isSyncing_; }
    // Agent id → policy.
    const framework::OrderedMap<QString, models::HarnessAgentPolicy>& agentPolicies() const {
        return agentPolicies_;
    }
    QString contextKey(int languageType) const;

private:
    QCoro::Task<> runSync(int languageType);
    void ensureContextLoaded(const QString& key);
    void restoreAgentPolicies(const QString& text);

    std::shared_ptr<HarnessSyncService> service_;
    framework::OrderedMap<QString, QString> contextVersions_;
    QSet<QString> loadedContexts_;
    framework::Observable<bool> isSyncing_{false};
    framework::OrderedMap<QString, models::HarnessAgentPolicy> agentPolicies_;
};

// The result of one language in a multi-language sync: the summary's result, or "FAILED" when the
// backend sent no manifest for it.
struct HarnessLangSyncResult {
    QString result;
};

// Syncs further languages with one backend request for all of them, each through a sync service
// of its own without a registry (no namespace reload, no KB registration, no report).
class HarnessMultiLangSyncService {
public:
    explicit HarnessMultiLangSyncService(std::shared_ptr<HarnessSyncService> ownService);

    // One entry per distinct language, in order of first appearance. Raises when the backend
    // query fails (logged "queryHarnessManifestByLanguages failed") or a language's sync raises.
    QCoro::Task<framework::OrderedMap<qint64, HarnessLangSyncResult>> syncManifests(
        QList<qint64> languageTypes);
    HarnessSyncService& service() const { return *service_; }

private:
    std::shared_ptr<HarnessSyncService> service_;
};

}  // namespace qd::tessary
