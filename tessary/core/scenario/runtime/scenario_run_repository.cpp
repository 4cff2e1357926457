#include "tessary/core/scenario/runtime/scenario_run_repository.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/scenario/scenario_errors.h"
#include "tessary/core/session/models/session.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qd::tessary {

namespace {

// The bench of a run stored before runs named their bench.
const QHash<QString, QString>& legacyBenchIds() {
    static const QHash<QString, QString> table{
        {QStringLiteral("profile-bench"), QStringLiteral("profile")},
        {QStringLiteral("vertex-bench"), QStringLiteral("vertex")},
        {QStringLiteral("clinical-mdt-v3"), QStringLiteral("mdt")},
        {QStringLiteral("decision-bench"), QStringLiteral("decision")},
        {QStringLiteral("document-bench"), QStringLiteral("documentation")},
        {QStringLiteral("quality-bench"), QStringLiteral("qc")},
        {QStringLiteral("cohort"), QStringLiteral("cohort")},
    };
    return table;
}

std::optional<QString> benchIdOf(const ScenarioRun& run) {
    if (run.benchId) {
        return run.benchId;
    }
    const auto found = legacyBenchIds().constFind(run.scenarioId);
    return found != legacyBenchIds().constEnd() ? std::optional<QString>(*found) : std::nullopt;
}

// One directory name that stays inside its parent.
bool isSafePathComponent(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

void ensureDirectory(const QString& path) {
    if (!QDir().mkpath(path)) {
        throw framework::IoError(QStringLiteral("Cannot create the folder ") + path, path);
    }
}

const QString kRunJson = QStringLiteral("run.json");
const QString kStateJson = QStringLiteral("state.json");

}  // namespace

ScenarioRunRepositoryV2::ScenarioRunRepositoryV2(ScopedRunRootResolver resolver, AtomicFileStore files,
                                                 const framework::Clock* clock)
    : resolver_(std::move(resolver)),
      files_(std::move(files)),
      clock_(clock ? clock : &framework::Clock::system()) {}

QCoro::Task<ScenarioRun> ScenarioRunRepositoryV2::createRun(NewRun request) {
    const QString runId = Session::generateId();
    const QString directory = co_await resolver_.rootFor(ScenarioRunScope::account, std::nullopt) +
                              QStringLiteral("/runs/") + runId;
    const QString workspace = directory + QStringLiteral("/workspace");
    ensureDirectory(workspace);

    const RunDateTime now = RunDateTime::now(*clock_);
    ScenarioRun run;
    run.runId = runId;
    run.scenarioId = request.scenarioId;
    run.scenarioVersion = request.scenarioVersion;
    run.workspaceId = request.workspaceId;
    run.ownerUserId = request.ownerUserId;
    run.projectId = request.projectId;
    run.product = request.product;
    run.hostContext = std::move(request.hostContext);
    run.benchId = request.benchId;
    run.scenarioType = request.scenarioType;
    run.scenarioSnapshot = std::move(request.scenarioSnapshot);
    run.context = std::move(request.context);
    run.stepState = std::move(request.stepState);
    run.state = std::move(request.state);
    run.runtimeScope = ScenarioRuntimeScope::account;
    run.workspacePath = workspace;
    run.status = ScenarioRunStatus::draft;
    run.createdAt = now;
    run.updatedAt = now;
    run.host = QStringLiteral("research-desktop");
    run.metaSchemaVersion = 2;
    run.scope = ScenarioRunScope::account;
    run.lifecycle = RunLifecycle{now, 0, std::nullopt, std::nullopt, std::nullopt};
    co_await saveRun(run);
    co_return run;
}

QCoro::Task<QString> ScenarioRunRepositoryV2::runDirectoryPath(ScenarioRun run) const {
    if (!run.scope) {
        throw ScenarioArgumentError(QStringLiteral("run ") + run.runId +
                                    QStringLiteral(" 无 scope，无法解析 v2 目录"));
    }
    if (!isSafePathComponent(run.runId)) {
        throw ScenarioArgumentError(QStringLiteral("run id must be one safe directory name"),
                                    QStringLiteral("runId"));
    }
    const QString root = co_await resolver_.rootFor(*run.scope, run.profileKey);
    co_return root + QStringLiteral("/runs/") + run.runId;
}

QCoro::Task<void> ScenarioRunRepositoryV2::saveRun(ScenarioRun run) {
    if (!run.scope) {
        throw ScenarioArgumentError(
            QStringLiteral("ScenarioRunRepositoryV2 只能保存 v2 run（scope 非空）；run ") + run.runId +
            QStringLiteral(" 无 scope，请走 ScenarioRunRepository 或先迁移"));
    }
    const QString directory = co_await runDirectoryPath(run);
    const QString key = run.runId;
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    std::function<QCoro::Task<void>()> action = [this, run = std::move(run), directory] {
        return writeRun(run, directory);
    };
    co_await AtomicFileStore::withLock(key, std::move(action));
}

QCoro::Task<void> ScenarioRunRepositoryV2::writeRun(ScenarioRun run, QString directory) {
    ensureDirectory(directory);
    // The page state first: a run document never stands beside state older than itself.
    Json state = run.toStateJson();
    co_await files_.writeJson(directory + u'/' + kStateJson, std::move(state));
    Json document = run.toRunJson();
    co_await files_.writeJson(directory + u'/' + kRunJson, std::move(document));
    for (const char* folder : {"workspace", "assets", "sync"}) {
        ensureDirectory(directory + u'/' + QLatin1String(folder));
    }
}

QCoro::Task<QList<ScenarioRun>> ScenarioRunRepositoryV2::listRuns(QString benchId, QString scenarioId) {
    // Candidate roots: the account root only; patient roots are never scanned.
    const QString root = co_await resolver_.accountRoot();
    co_return listRunsIn({root}, benchId, scenarioId);
}

QList<ScenarioRun> ScenarioRunRepositoryV2::listRunsIn(const QStringList& roots, const QString& benchId,
                                                       const QString& scenarioId) const {
    // Kept by directory name: an earlier root wins.
    QSet<QString> names;
    std::vector<ScenarioRun> runs;
    for (const QString& root : roots) {
        const std::filesystem::path folder((root + QStringLiteral("/runs")).toStdString());
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            continue;
        }
        std::filesystem::directory_iterator it(folder, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (it->symlink_status(error).type() != std::filesystem::file_type::directory) {
                continue;
            }
            const QString name = QString::fromStdString(it->path().filename().string());
            if (name.startsWith(u'.') || name.contains(QStringLiteral(".migrated")) || names.contains(name)) {
                continue;
            }
            if (std::optional<ScenarioRun> run = loadRunNow(QString::fromStdString(it->path().string()))) {
                names.insert(name);
                runs.push_back(std::move(*run));
            }
        }
        if (error) {
            throw framework::IoError(
                QStringLiteral("Cannot list the scenario runs: ") + QString::fromStdString(error.message()),
                QString::fromStdString(folder.string()));
        }
    }

    struct Listed {
        qint64 updatedAt;
        const ScenarioRun* run;
    };
    std::vector<Listed> matching;
    for (const ScenarioRun& run : runs) {
        if (run.scenarioId == scenarioId && benchIdOf(run) == benchId) {
            matching.push_back({run.updatedAt.epochMicros(), &run});
        }
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Listed& a, const Listed& b) { return a.updatedAt > b.updatedAt; });
    QList<ScenarioRun> result;
    for (std::size_t i = 0; i < matching.size() && i < std::size_t(kMaxListedRuns); ++i) {
        result.append(*matching[i].run);
    }
    return result;
}

QCoro::Task<std::optional<ScenarioRun>> ScenarioRunRepositoryV2::loadRunFromDirectory(QString path) {
    co_return loadRunNow(path);
}

std::optional<ScenarioRun> ScenarioRunRepositoryV2::loadRunNow(const QString& path) const {
    std::optional<Json> runJson = files_.readJson(path + u'/' + kRunJson);
    if (!runJson) {
        return std::nullopt;
    }
    std::optional<Json> stateJson = files_.readJson(path + u'/' + kStateJson);
    try {
        return ScenarioRun::fromOwnedJson(std::move(*runJson), std::move(stateJson), *clock_);
    } catch (const framework::Error& error) {
        qCWarning(lcTessary).noquote()
            << QStringLiteral("加载 scenario run 失败（") + path + QStringLiteral("）：") + error.message();
        return std::nullopt;
    }
}

}  // namespace qd::tessary
