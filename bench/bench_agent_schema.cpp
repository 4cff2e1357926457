#include "framework/core/json_parse.h"
#include "models/agent/data/process_event_reader.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

// Goal for the agent result models: converting a recorded agent event stream (5 MB, 10k process
// events: plans, actions, model requests and responses whose results include page trees nested
// 8 to 23 levels deep) into payloads and result records takes at most twice as long as the
// depth-capped JSON parse alone of the same bytes. Each iteration times both back to back, so load
// on a shared machine falls on both alike; "convert_vs_parse" is the ratio (goal: at most 2).

namespace {

using qd::framework::Json;
using SteadyClock = std::chrono::steady_clock;

constexpr int kEvents = 10000;

// A page component tree `depth` levels deep, each level a row, column or page with a metric, a
// text and the next level as children.
std::string pageTree(int depth, int seed) {
    static const char* const kinds[] = {"ROW", "COLUMN", "PAGE", "layout"};
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        open += R"({"schemaName":")" + std::string(kinds[(level + seed) % 4]) + R"(","text":"第)" +
                std::to_string(level) +
                R"(层","children":[{"schemaName":"METRIC","metricLabel":"心率","metricValue":")" +
                std::to_string(60 + (level + seed) % 40) + R"(","metricUnit":"bpm","metricTrend":"UP"},)";
        close = "]}" + close;
    }
    return open + R"({"type":"text","text":"睡眠质量良好","textStyle":"muted"})" + close;
}

std::string event(int i) {
    const std::string n = std::to_string(i);
    const std::string action = R"({"name":"步骤)" + n +
                               R"(","description":"收集并整理患者的主诉与现病史","canRerun":)" +
                               (i % 2 ? "true" : "false") + "}";
    switch (i % 10) {
        case 0:
            return R"({"eventType":"LlmResponseEvent","schema":"PAGE_LAYOUT","data":{"response":{"title":"报告)" +
                   n +
                   R"(","subtitle":"阶段小结","sections":[{"components":[{"schemaName":"TITLE","text":"概览","level":1}]},{"components":[)" +
                   pageTree(8 + i % 16, i) +
                   R"(,{"schemaName":"DIVIDER"},{"schemaName":"TABLE","tableHeaders":["项目","值"],"tableRows":[["入睡","23:40"],["起床","07:10"]]}]}]},"runningTime":"2.4s"}})";
        case 1:
        case 2:
        case 3:
        case 4:
            return R"({"eventType":"LlmResponseEvent","schema":"SYMPTOMS","data":{"response":{"details":[{"name":"失眠","severity":"中度","onset":"两周前","duration":"14天"},{"name":"头痛","severity":"轻度","onset":"一周前","duration":"7天"},{"name":"食欲下降","onset":"近期"}]},"runningTime":"1.1s"}})";
        case 5:
            return R"({"eventType":"ObjectBoundEvent","schema":"MDT_REPORT","data":{"response":{"baseInfo":"男，45岁","briefHistory":"反复失眠两年","expertReportList":[{"expertName":"精神科","diagnosis":"失眠障碍","diagnosisBasis":"入睡困难每周三次以上"},{"expertName":"神经内科","treatmentSuggestion":"规律作息"}],"summary":{"diagnosis":"失眠障碍","riskMonitor":"情绪变化"}}}})";
        case 6:
            return R"({"eventType":"AgentProcessPlanFormulatedEvent","data":{"plan":{"actions":[)" + action +
                   "," + action + R"(],"goal":{"name":"初诊","description":"完成初诊评估与建议"}}}})";
        case 7:
            return R"({"eventType":"ActionExecutionStartEvent","data":{"action":)" + action + "}}";
        case 8:
            return R"({"eventType":"ActionExecutionResultEvent","data":{"action":)" + action +
                   R"(,"actionStatus":{"runningTime":"1.3s","status":"完成"},"runningTime":"1.3s"}})";
        default:
            return R"({"eventType":"LlmRequestEvent","data":{"prompt":"请根据以上对话列出患者的主要症状，并给出每个症状的严重程度、起病时间和持续时间。)" +
                   n + R"("}})";
    }
}

struct Stream {
    QByteArray bytes;
    Stream() {
        std::string text;
        for (int i = 0; i < kEvents; ++i) {
            text += event(i);
            text += '\n';
        }
        bytes = QByteArray(text.data(), qsizetype(text.size()));
    }
};

const Stream& stream() {
    static const Stream s;
    return s;
}

double seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

int parseLines(const QByteArray& bytes) {
    int parsed = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        Json event = qd::framework::parseJson(std::string_view(p, std::size_t(lineEnd - p)));
        parsed += event.is_object() ? 1 : 0;
        benchmark::DoNotOptimize(event);
        p = lineEnd + 1;
    }
    return parsed;
}

void BM_AgentEventStreamVsJsonParse(benchmark::State& state) {
    const Stream& s = stream();
    double parseSeconds = 0;
    double convertSeconds = 0;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        const int parsed = parseLines(s.bytes);
        const auto t1 = SteadyClock::now();
        qd::models::AgentEventStream converted = qd::models::readAgentEventStream(s.bytes);
        const auto t2 = SteadyClock::now();
        if (parsed != kEvents || converted.payloads.size() != kEvents || !converted.skippedLines.isEmpty()) {
            state.SkipWithError("the stream did not convert whole");
            return;
        }
        benchmark::DoNotOptimize(converted);
        parseSeconds += seconds(t1 - t0);
        convertSeconds += seconds(t2 - t1);
    }
    const double mb = double(s.bytes.size()) * double(state.iterations()) / 1e6;
    state.counters["MB"] = double(s.bytes.size()) / 1e6;
    state.counters["parse_MBps"] = mb / parseSeconds;
    state.counters["convert_MBps"] = mb / convertSeconds;
    state.counters["convert_vs_parse"] = convertSeconds / parseSeconds;
}
BENCHMARK(BM_AgentEventStreamVsJsonParse)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
