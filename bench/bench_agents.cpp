#include "tessary/core/agent/agent_loader.h"
#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/output/scenario_schema_loader.h"
#include "tessary/core/output/structured_output_parser.h"
#include "tessary/core/output/structured_output_step.h"
#include "tessary/core/output/structured_output_validator.h"

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using qd::framework::Json;
using namespace qd::tessary;

std::string promptText(int i) {
    std::string prompt = "You are agent " + std::to_string(i) + ". 你是一位专业的助手。\n\n## Rules\n";
    for (int line = 0; line < 20; ++line) {
        prompt += "- Rule " + std::to_string(line) + ": read files with read_file and cite your sources.\n";
    }
    return prompt;
}

// 500 JSON and 500 Markdown agents of about 2 KB each, in ten sub-folders.
const QString& agentFolder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        for (int i = 0; i < 1000; ++i) {
            const QString sub = QDir(dir.path()).filePath(QStringLiteral("group%1").arg(i % 10));
            QDir().mkpath(sub);
            const bool markdown = i % 2 == 1;
            const QString path =
                QDir(sub).filePath(QStringLiteral("agent%1.%2").arg(i).arg(markdown ? "md" : "json"));
            std::ofstream out(path.toStdString(), std::ios::binary);
            if (markdown) {
                out << "---\nname: agent" << i << "\ndescription: Agent number " << i
                    << "\nmode: subagent\ntools: [read_file, grep, glob]\nkeywords: [plan, 计划, review]\n"
                       "temperature: 0.3\nmaxTokens: 4096\ncapabilityProfiles:\n  reader: [read_file]\n---\n"
                    << promptText(i);
            } else {
                const Json agent = {{"agentId", "agent" + std::to_string(i)},
                                    {"title", "Agent " + std::to_string(i)},
                                    {"description", "Agent number " + std::to_string(i)},
                                    {"mode", "primary"},
                                    {"tools", Json::array({"read_file", "grep", "glob"})},
                                    {"keywords", Json::array({"plan", "计划", "review"})},
                                    {"temperature", 0.3},
                                    {"maxTokens", 4096},
                                    {"capabilityProfiles", {{"reader", Json::array({"read_file"})}}},
                                    {"systemPrompt", promptText(i)}};
                out << agent.dump(2);
            }
        }
        return true;
    }();
    (void)written;
    static const QString path = dir.path();
    return path;
}

void BM_AgentLoaderThousandFiles(benchmark::State& state) {
    const QString& folder = agentFolder();
    for (auto _ : state) {
        const QList<AgenticAgent> agents = AgentLoader::loadDirectoryNow(folder);
        if (agents.size() != 1000) {
            state.SkipWithError("not every agent loaded");
        }
        benchmark::DoNotOptimize(agents);
    }
}
BENCHMARK(BM_AgentLoaderThousandFiles)->Unit(benchmark::kMillisecond);

// The baseline: the same files read and decoded by nlohmann and yaml-cpp, nothing else.
void BM_AgentFilesBareParse(benchmark::State& state) {
    const std::string folder = agentFolder().toStdString();
    for (auto _ : state) {
        std::size_t decoded = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            if (entry.path().extension() == ".json") {
                benchmark::DoNotOptimize(Json::parse(text));
            } else {
                const std::size_t close = text.find("\n---\n", 4);
                benchmark::DoNotOptimize(YAML::Load(text.substr(4, close - 4)));
            }
            ++decoded;
        }
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_AgentFilesBareParse)->Unit(benchmark::kMillisecond);

// A structured answer of about 1 MB: 6,000 blocks of every kind plus structured data.
const std::string& megabyteAnswer() {
    static const std::string text = [] {
        Json blocks = Json::array();
        Json rows = Json::array();
        for (int i = 0; i < 6000; ++i) {
            switch (i % 4) {
                case 0:
                    blocks.push_back(
                        {{"type", "markdown"},
                         {"content", "## Section " + std::to_string(i) + "\n" + std::string(200, 'm')}});
                    break;
                case 1:
                    blocks.push_back({{"type", "table"},
                                      {"columns", Json::array({"name", "value"})},
                                      {"rows", Json::array({{{"name", "a"}, {"value", i}},
                                                            {{"name", "b"}, {"value", 2.5}}})}});
                    break;
                case 2:
                    blocks.push_back({{"type", "field"},
                                      {"key", "k" + std::to_string(i)},
                                      {"value", i},
                                      {"editable", true}});
                    break;
                default:
                    blocks.push_back({{"type", "citation"},
                                      {"content", "Source " + std::to_string(i)},
                                      {"sourceRefs", Json::array({"vitals/bp.json#L" + std::to_string(i)})}});
            }
            rows.push_back({{"id", i}, {"score", i * 0.5}, {"label", "row " + std::to_string(i)}});
        }
        const Json answer = {{"schemaVersion", "1.0"},
                             {"stage", "report"},
                             {"blocks", std::move(blocks)},
                             {"structuredData", {{"rows", std::move(rows)}, {"total", 6000}}},
                             {"sourceRefs", Json::array({"vitals/bp.json"})},
                             {"warnings", Json::array()}};
        return answer.dump();
    }();
    return text;
}

const Json& answerSchema() {
    static const Json schema = Json::parse(R"({"type": "object", "required": ["blocks", "structuredData"],
        "properties": {"blocks": {"type": "array", "items": {"type": "object", "required": ["type"],
            "properties": {"type": {"enum": ["markdown", "table", "field", "citation"]}, "editable": {"type": "boolean"}}}},
            "structuredData": {"type": "object", "properties": {"total": {"type": "integer"},
                "rows": {"type": "array", "items": {"type": "object", "required": ["id"],
                    "properties": {"id": {"type": "integer"}, "score": {"type": "number"}, "label": {"type": "string"}}}}}}}})");
    return schema;
}

void BM_StructuredOutputMegabyteAnswer(benchmark::State& state) {
    const QString answer = QString::fromStdString(megabyteAnswer());
    const Json& schema = answerSchema();
    for (auto _ : state) {
        StructuredOutputParseResult parsed = StructuredOutputParser::parse(answer, true);
        const StructuredOutputValidationResult valid =
            StructuredOutputValidator::validate(*parsed.parsedData, schema);
        const OutputEnvelopeParseResult envelope = OutputEnvelopeParser::parse(std::move(*parsed.parsedData));
        if (!valid.validatedSuccessfully || !envelope.envelopeParsedSuccessfully) {
            state.SkipWithError("the answer did not pass");
        }
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(megabyteAnswer().size()));
    state.counters["answerBytes"] = double(megabyteAnswer().size());
}
BENCHMARK(BM_StructuredOutputMegabyteAnswer)->Unit(benchmark::kMillisecond);

// The whole check the conversation loop runs on a final answer: parse, validate, envelope and the
// "structuredOutput" record that keeps all of them.
void BM_StructuredOutputStepMegabyteAnswer(benchmark::State& state) {
    AgenticScenarioOutputContract contract;
    contract.format = ScenarioOutputFormat::json;
    contract.strict = true;
    contract.jsonSchema = answerSchema();
    OutputSchemaRegistry registry;
    ScenarioSchemaLoader loader(registry);
    StructuredOutputAnswer answer;
    answer.contract = &contract;
    answer.agentId = QStringLiteral("reporter");
    answer.rawText = QString::fromStdString(megabyteAnswer());
    for (auto _ : state) {
        const std::optional<StructuredOutputOutcome> outcome = resolveStructuredOutput(answer, loader);
        if (!outcome || !outcome->completed) {
            state.SkipWithError("the answer did not pass");
        }
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(megabyteAnswer().size()));
}
BENCHMARK(BM_StructuredOutputStepMegabyteAnswer)->Unit(benchmark::kMillisecond);

void BM_StructuredOutputBareParse(benchmark::State& state) {
    const std::string& answer = megabyteAnswer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::parse(answer));
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(answer.size()));
}
BENCHMARK(BM_StructuredOutputBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
