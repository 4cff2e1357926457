#include "models/harness/harness_manifest.h"
#include "models/resource/resource_urn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using qd::framework::Json;
using qd::models::HarnessManifest;
using qd::models::ResourceType;
using qd::models::ResourceUrn;
using qd::models::SemVer;

Json sampleItem(int i, const char* idKey, bool required) {
    Json item = Json::object();
    item[idKey] = "com.quillondesk.package-" + std::to_string(i);
    item["version"] = std::to_string(i % 7) + "." + std::to_string(i % 13) + "." + std::to_string(i % 5);
    // Half the server's entries still use the older key names.
    item[i % 2 == 0 ? "packageUrl" : "artifactUrl"] = "https://cdn.example.com/harness/packages/" +
                                                      std::to_string(i) +
                                                      "/package.zip?token=abcdef0123456789";
    item[i % 2 == 0 ? "sha256" : "artifactSha256"] =
        "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    item["requiredCapabilities"] = Json::array({"local_fs", "shell"});
    item["allowedPlatforms"] = Json::array({"desktop"});
    if (required) {
        item["required"] = i % 3 == 0;
    }
    item["enabled"] = i % 10 != 0;
    item["urn"] = std::string("urn:crv:skill:system:package-") + std::to_string(i) + "@1.0.0";
    item["extension"] = Json::parse(R"({"provides": ["pdf.read", "pdf.search"], "requires": ["fs"],
        "triggers": [{"type": "keyword", "value": ["pdf", "文献"]}]})");
    return item;
}

Json sampleScenario(int i) {
    Json item = sampleItem(i, "scenarioId", false);
    item["groupId"] = "group-" + std::to_string(i % 4);
    item["scenarioName"] = "睡眠评估场景 " + std::to_string(i);
    item["description"] = "Guided sleep assessment with questionnaires and wearable data review.";
    item["scenario"] = "clinical.sleep.assessment";
    item["status"] = 1;
    item["sizeBytes"] = 1048576 + i;
    item["createdAt"] = 1700000000000LL + i;
    item["updatedAt"] = 1700000000000LL + 2 * i;
    item["output"] = Json::parse(R"({"schema": "report/v1", "fields": ["score", "summary"]})");
    item["ui"] = Json::parse(R"({"layout": "wizard", "steps": [{"id": "intro"}, {"id": "psqi"}]})");
    item["workflow"] = Json::parse(R"({"nodes": [{"id": 1, "type": "start"}, {"id": 2, "type": "end"}]})");
    return item;
}

Json samplePolicy(int i) {
    return Json{{"policyKey", "policy-" + std::to_string(i)},
                {"product", 1},
                {"layer", "tessary"},
                {"clientPlatform", "desktop"},
                {"executionProfile", "full"},
                {"scene", "research"},
                {"languageType", 1},
                {"agentId", "agent-" + std::to_string(i)},
                {"agentName", "研究助理"},
                {"icon", "assistant"},
                {"tools", Json::array({"read_file", "write_file", "web_search"})},
                {"skills", Json::array({"pdf-reader"})},
                {"deniedTools", Json::array({"shell"})},
                {"requiredCapabilities", Json::array({"local_fs"})},
                {"model", "pllm/qwen-max"},
                {"mode", "agent"},
                {"priority", 10},
                {"status", 1},
                {"version", 3},
                {"id", i}};
}

// About 5 MB of runtime manifest.
const std::string& sampleManifest() {
    static const std::string text = [] {
        Json manifest = Json::object();
        manifest["notModified"] = false;
        manifest["manifestVersion"] = "20250101-120000";
        manifest["product"] = 1;
        manifest["layer"] = "tessary";
        manifest["clientPlatform"] = "desktop";
        manifest["executionProfile"] = "full";
        manifest["languageType"] = 1;
        manifest["ttlSeconds"] = 3600;
        manifest["sign"] = "MEUCIQDx7kG4aW1lY2Fm";
        Json plugins = Json::array(), skills = Json::array(), scenarios = Json::array(),
             policies = Json::array(), kbs = Json::array(), skipped = Json::array();
        for (int i = 0; i < 2200; ++i) {
            plugins.push_back(sampleItem(i, "pluginId", true));
            skills.push_back(sampleItem(i, "skillId", false));
            scenarios.push_back(sampleScenario(i));
            policies.push_back(samplePolicy(i));
            kbs.push_back(
                Json{{"kbId", "kb-" + std::to_string(i)},
                     {"version", "1.0.0"},
                     {"artifactUrl", "https://cdn.example.com/kb/" + std::to_string(i) + ".zip"},
                     {"artifactSha256", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                     {"provides", Json::array({"guide.sleep"})},
                     {"enabled", true}});
            skipped.push_back(Json{{"itemType", "plugin"},
                                   {"itemId", "p" + std::to_string(i)},
                                   {"reason", "platform_mismatch"},
                                   {"message", "not for desktop"}});
        }
        manifest["plugins"] = std::move(plugins);
        manifest["skills"] = std::move(skills);
        manifest["scenarios"] = std::move(scenarios);
        manifest["agentPolicies"] = std::move(policies);
        manifest["kbs"] = std::move(kbs);
        manifest["skippedItems"] = std::move(skipped);
        return manifest.dump();
    }();
    return text;
}

void BM_HarnessManifestParseOnly(benchmark::State& state) {
    const std::string& text = sampleManifest();
    for (auto _ : state) {
        Json json = Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_HarnessManifestParseOnly)->Unit(benchmark::kMillisecond);

// Bytes to records: the parse plus the tolerant reading.
void BM_HarnessManifestIntoRecords(benchmark::State& state) {
    const std::string& text = sampleManifest();
    for (auto _ : state) {
        HarnessManifest manifest = HarnessManifest::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(manifest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_HarnessManifestIntoRecords)->Unit(benchmark::kMillisecond);

constexpr int kUrnCount = 10000;

std::vector<std::tuple<qint64, qint64, qint64>> sampleVersions() {
    std::mt19937 random(42);
    std::vector<std::tuple<qint64, qint64, qint64>> versions;
    versions.reserve(kUrnCount);
    for (int i = 0; i < kUrnCount; ++i) {
        versions.emplace_back(random() % 20, random() % 50, random() % 200);
    }
    return versions;
}

void BM_UrnsSortedByVersion(benchmark::State& state) {
    std::vector<ResourceUrn> urns;
    int i = 0;
    for (const auto& [major, minor, patch] : sampleVersions()) {
        const QString text = QStringLiteral("urn:crv:skill:system:skill-%1@%2.%3.%4")
                                 .arg(i++)
                                 .arg(major)
                                 .arg(minor)
                                 .arg(patch);
        urns.push_back(ResourceUrn::parse(text));
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ResourceUrn> work = urns;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(),
                  [](const ResourceUrn& a, const ResourceUrn& b) { return a.version() < b.version(); });
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kUrnCount);
}
BENCHMARK(BM_UrnsSortedByVersion)->Unit(benchmark::kMicrosecond);

void BM_VersionTuplesSorted(benchmark::State& state) {
    const auto versions = sampleVersions();
    for (auto _ : state) {
        state.PauseTiming();
        auto work = versions;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kUrnCount);
}
BENCHMARK(BM_VersionTuplesSorted)->Unit(benchmark::kMicrosecond);

}  // namespace
