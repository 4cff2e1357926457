// Listing scenario runs: `listRuns` over 2,000 run directories (both documents read, decoded and
// turned into records, then filtered, sorted and cut to 20) against a bare loop that lists the same
// folder and reads and JSON-decodes the same two files per run. Goal: within 2x of the bare loop.

#include "framework/core/json_parse.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/scenario/runtime/scenario_run.h"
#include "tessary/core/scenario/runtime/scenario_run_repository.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using qd::framework::Json;
using namespace qd::tessary;

constexpr int kRuns = 2000;

QCoro::Task<QString> benchAccount() {
    co_return QStringLiteral("1");
}

// A run as the creative bench leaves it: a scenario snapshot, a form of 40 fields, UI state.
ScenarioRun sampleRun(int i) {
    ScenarioRun run;
    run.runId = QStringLiteral("run-%1").arg(i, 5, 10, QLatin1Char('0'));
    run.scenarioId = QStringLiteral("creative");
    run.scenarioVersion = QStringLiteral("1.0.0");
    run.runtimeScope = ScenarioRuntimeScope::account;
    run.ownerUserId = 1;
    run.host = QStringLiteral("research-desktop");
    run.workspacePath = QStringLiteral("/runs/") + run.runId + QStringLiteral("/workspace");
    run.scenarioSnapshot = {{"scenarioId", "creative"},
                            {"content", std::string(1500, 'p')},
                            {"ui", {{"screens", Json::array({{{"id", "main"}, {"title", "Draft"}}})}}},
                            {"contentHash", std::string(64, 'a')}};
    for (int f = 0; f < 40; ++f) {
        run.formState["field" + std::to_string(f)] = "value of field " + std::to_string(f);
    }
    run.uiState = {{"tab", i % 3}, {"panel", {{"open", true}}}};
    run.state = {
        {"draft", {{"title", "Draft " + std::to_string(i)}, {"paragraphs", Json::array({"a", "b", "c"})}}}};
    run.createdAt = *RunDateTime::parse("2024-05-01T08:00:00.000");
    run.updatedAt = RunDateTime{run.createdAt.wallMicros + qint64(i) * 1000000, false};
    run.metaSchemaVersion = 2;
    run.scope = ScenarioRunScope::account;
    run.benchId = i % 4 == 0 ? QStringLiteral("scholar-bench") : QStringLiteral("creative");
    run.scenarioType = 8;
    run.lifecycle = RunLifecycle{run.createdAt, 0, std::nullopt, std::nullopt, std::nullopt};
    return run;
}

struct RunTree {
    QTemporaryDir dir;
    QString root;

    RunTree() : root(dir.path() + QStringLiteral("/scenario_runs")) {
        for (int i = 0; i < kRuns; ++i) {
            const ScenarioRun run = sampleRun(i);
            const QString folder = root + QStringLiteral("/runs/") + run.runId;
            QDir().mkpath(folder);
            writeDocument(folder + QStringLiteral("/state.json"), run.toStateJson());
            writeDocument(folder + QStringLiteral("/run.json"), run.toRunJson());
        }
    }
    static void writeDocument(const QString& path, const Json& json) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(json.dump(2)));
    }
};

RunTree& tree() {
    static RunTree instance;
    return instance;
}

void BM_ScenarioListRuns2000(benchmark::State& state) {
    RunTree& runs = tree();
    UnifiedPathService paths{[] { return false; }};
    ScenarioRunRepositoryV2 repository(ScopedRunRootResolver(benchAccount, UnifiedPathRootProvider(paths)));
    for (auto _ : state) {
        const QList<ScenarioRun> listed =
            repository.listRunsIn({runs.root}, QStringLiteral("creative"), QStringLiteral("creative"));
        benchmark::DoNotOptimize(listed.size());
    }
}
BENCHMARK(BM_ScenarioListRuns2000)->Unit(benchmark::kMillisecond);

void BM_ScenarioListRuns2000BareRead(benchmark::State& state) {
    RunTree& runs = tree();
    const std::filesystem::path folder((runs.root + QStringLiteral("/runs")).toStdString());
    for (auto _ : state) {
        std::size_t objects = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            for (const char* name : {"run.json", "state.json"}) {
                QFile file(QString::fromStdString((entry.path() / name).string()));
                file.open(QIODevice::ReadOnly);
                const QByteArray bytes = file.readAll();
                objects += qd::framework::parseJson(QByteArrayView(bytes)).is_object() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_ScenarioListRuns2000BareRead)->Unit(benchmark::kMillisecond);

}  // namespace
