#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"
#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/core/scenario/scenario_resolver.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <string>

namespace {

using qd::framework::Json;
using namespace qd::tessary;

// A template-backed app document with 2,000 reusable components, each with a field, an action
// and nested content, placed into the layout through component references.
Json appDocument(int components) {
    Json list = Json::array();
    Json refs = Json::array();
    for (int i = 0; i < components; ++i) {
        const std::string id = "component." + std::to_string(i);
        list.push_back(
            {{"id", id},
             {"type", i % 3 == 0 ? "card" : "section"},
             {"title", "Component " + std::to_string(i)},
             {"style", {{"padding", 8}, {"width", "100%"}}},
             {"children",
              Json::array({{{"type", "text"}, {"text", "Body of " + id}},
                           {{"type", "badge"}, {"label", "new"}, {"showIf", {{"exists", "state.form.a"}}}}})},
             {"fields",
              Json::array({{{"key", "field." + std::to_string(i)}, {"label", "Value"}, {"type", "text"}}})},
             {"actions", Json::array({{{"id", "action." + std::to_string(i)}, {"label", "Run"}}})}});
        if (i % 10 == 0) {
            refs.push_back({{"type", "componentRef"}, {"ref", id}});
        }
    }
    Json document = {
        {"schemaVersion", "1.0"},
        {"kind", "scenarioApp"},
        {"title", "Benchmark"},
        {"layoutPreset", "scaffold"},
        {"layout",
         {{"id", "root"},
          {"type", "pageShell"},
          {"children", Json::array({{{"id", "body"}, {"type", "scrollArea"}, {"children", refs}}})}}},
        {"screens", Json::array({{{"id", "main"}, {"type", "screen"}, {"layout", "root"}}})},
        {"components", std::move(list)},
        {"state", {{"form", Json::object()}}}};
    return document;
}

const Json& benchDocument() {
    static const Json document = appDocument(2000);
    return document;
}

void BM_ScenarioDocumentDeepCopy(benchmark::State& state) {
    const Json& source = benchDocument();
    for (auto _ : state) {
        Json copy = source;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ScenarioDocumentDeepCopy)->Unit(benchmark::kMillisecond);

// Parse (from a held document), classify, validate, compile and index.
void BM_ScenarioDocumentPipeline(benchmark::State& state) {
    const Json& source = benchDocument();
    for (auto _ : state) {
        const ScenarioUiDocument document = ScenarioUiDocument::fromJson(source);
        benchmark::DoNotOptimize(document.runtimeJson());
        benchmark::DoNotOptimize(document.resolveComponent(QStringLiteral("component.1")));
        if (document.hasBlockingValidationErrors()) {
            state.SkipWithError("the benchmark document should be valid");
        }
    }
}
BENCHMARK(BM_ScenarioDocumentPipeline)->Unit(benchmark::kMillisecond);

QStringList componentIds(int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids << QStringLiteral("component.%1").arg(i);
    }
    return ids;
}

void BM_ScenarioResolveComponent(benchmark::State& state) {
    const ScenarioUiDocument document = ScenarioUiDocument::fromJson(benchDocument());
    const QStringList ids = componentIds(2000);
    document.resolveComponent(ids.first());
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.resolveComponent(ids[i]));
        i = (i + 7) % ids.size();
    }
}
BENCHMARK(BM_ScenarioResolveComponent);

void BM_ScenarioHashLookupBaseline(benchmark::State& state) {
    const QStringList ids = componentIds(2000);
    QHash<QString, const Json*> index;
    for (const QString& id : ids) {
        index.insert(id, &benchDocument());
    }
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.value(ids[i]));
        i = (i + 7) % ids.size();
    }
}
BENCHMARK(BM_ScenarioHashLookupBaseline);

class BenchResources : public ScenarioResourceSource {
public:
    BenchResources() {
        for (int i = 0; i < 200; ++i) {
            AgenticAgent agent;
            agent.id = QStringLiteral("agent-%1").arg(i);
            agent.name = agent.id;
            agents.append(agent);
        }
        for (int i = 0; i < 2000; ++i) {
            skills.append(SkillInfo{.name = QStringLiteral("skill-%1").arg((i * 7919) % 2000),
                                    .description = QStringLiteral("A skill"),
                                    .tags = {QStringLiteral("tag-%1").arg(i % 20)},
                                    .allowedTools = {QStringLiteral("read_file")}});
        }
    }
    QList<AgenticAgent> activeAgents(const ActiveResourceQuery&) const override { return agents; }
    QList<SkillInfo> activeSkills(const ActiveResourceQuery&) const override { return skills; }

    QList<AgenticAgent> agents;
    QList<SkillInfo> skills;
};

void BM_ScenarioResolve(benchmark::State& state) {
    const BenchResources resources;
    AgenticScenario scenario;
    scenario.scenarioId = QStringLiteral("bench");
    scenario.agentId = QStringLiteral("agent-150");
    scenario.skillScope.includeAllActive = true;
    scenario.skillScope.includeIds = {QStringLiteral("skill-5"), QStringLiteral(" skill-9 ")};
    scenario.skillScope.excludeTags = {QStringLiteral("tag-3")};
    for (auto _ : state) {
        const ScenarioResolution resolution = ScenarioResolver(&resources).resolve(scenario, std::nullopt);
        benchmark::DoNotOptimize(resolution.skills.size());
    }
}
BENCHMARK(BM_ScenarioResolve)->Unit(benchmark::kMicrosecond);

void BM_ScenarioNameMapBaseline(benchmark::State& state) {
    const BenchResources resources;
    for (auto _ : state) {
        QHash<QString, AgenticAgent> agents;
        for (const AgenticAgent& agent : resources.activeAgents({})) {
            agents.insert(agent.id, agent);
        }
        QHash<QString, SkillInfo> skills;
        for (const SkillInfo& skill : resources.activeSkills({})) {
            skills.insert(skill.name, skill);
        }
        benchmark::DoNotOptimize(skills.size() + agents.size());
    }
}
BENCHMARK(BM_ScenarioNameMapBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
