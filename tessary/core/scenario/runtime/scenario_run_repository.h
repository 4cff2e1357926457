#pragma once

#include "tessary/core/scenario/runtime/atomic_file_store.h"
#include "tessary/core/scenario/runtime/scenario_run.h"
#include "tessary/core/scenario/runtime/scoped_run_root_resolver.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// Scoped scenario runs on disk: one directory per run below the root of its scope,
// `<root>/runs/<runId>/` with "run.json", "state.json" and the folders "workspace", "assets" and
// "sync". There is no index: listing scans the account root.
//
// Saves of one run never overlap (lock key: the run id), nor do two writes of one file (lock key:
// "file:" + path), also across repository instances. A save writes "state.json" first and
// "run.json" last, each replaced atomically: a failure between them leaves the new page state
// beside the previous run document, never the other way round.
class ScenarioRunRepositoryV2 {
public:
    // Runs listed at most.
    static constexpr int kMaxListedRuns = 20;

    struct NewRun {
        QString benchId;
        QString scenarioId;
        qint64 scenarioType = 0;
        QString scenarioVersion;
        std::optional<QString> workspaceId;
        std::optional<qint64> ownerUserId;
        std::optional<qint64> projectId;
        std::optional<qint64> product;
        Json context = Json::object();
        Json hostContext = Json::object();
        Json scenarioSnapshot = Json::object();
        Json state = Json::object();
        Json stepState = Json::object();
    };

    // `clock` (the creation times) must outlive the repository.
    explicit ScenarioRunRepositoryV2(ScopedRunRootResolver resolver,
                                     AtomicFileStore files = AtomicFileStore(),
                                     const framework::Clock* clock = nullptr);

    // A new account-scoped draft run with a fresh UUID, its directory and "workspace" folder
    // created, saved and returned.
    QCoro::Task<ScenarioRun> createRun(NewRun request);
    // ScenarioArgumentError for a run without scope (nothing written) or whose id is not one safe
    // directory name; file errors reach the caller.
    QCoro::Task<void> saveRun(ScenarioRun run);
    // Up to 20 runs of the bench and scenario from the account root, newest update first. A run
    // without bench id counts for the bench the legacy table names for its scenario id.
    // Directories named ".*" or "*.migrated*" are skipped; failing to list the folder fails.
    QCoro::Task<QList<ScenarioRun>> listRuns(QString benchId, QString scenarioId);
    // The run stored in `path`, or none (documents missing, unreadable or not a run: logged).
    QCoro::Task<std::optional<ScenarioRun>> loadRunFromDirectory(QString path);
    std::optional<ScenarioRun> loadRunNow(const QString& path) const;
    // `listRuns` over the given roots, in order (a directory name found under an earlier root
    // hides later ones).
    QList<ScenarioRun> listRunsIn(const QStringList& roots, const QString& benchId,
                                  const QString& scenarioId) const;
    // `<root of the run's scope>/runs/<runId>`. ScenarioArgumentError for a run without scope and
    // for a run id that is not one safe directory name (ids come back from stored documents).
    QCoro::Task<QString> runDirectoryPath(ScenarioRun run) const;

    const ScopedRunRootResolver& resolver() const { return resolver_; }

private:
    QCoro::Task<void> writeRun(ScenarioRun run, QString directory);

    ScopedRunRootResolver resolver_;
    AtomicFileStore files_;
    const framework::Clock* clock_;
};

}  // namespace qd::tessary
