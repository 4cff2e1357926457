#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/data/network/socket_data.h"
#include "models/engine/chat_engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using qd::framework::Json;
using qd::models::ChatEngine;
using qd::models::ChatFlowContext;
using qd::models::ChatFlowInfo;

constexpr int kMessages = 10000;

// A start node, then text cards and radio questions in turn: the two message kinds a
// questionnaire publishes most.
const ChatFlowInfo& sampleFlow() {
    static const ChatFlowInfo flow = [] {
        Json nodes = Json::object();
        for (int id = 1; id <= kMessages + 1; ++id) {
            Json data{{"text", "How often did you feel calm during the last week?"}, {"nodeId", id}};
            if (id == 1) {
                data["nodeType"] = 115;
            } else if (id % 2 == 0) {
                data["nodeType"] = 101;
            } else {
                data["nodeType"] = 209;
                data["jsonId"] = 7;
                data["dimId"] = "calm";
                Json options = Json::array();
                for (int o = 0; o < 4; ++o) {
                    options.push_back(
                        Json{{"nodeId", o + 1}, {"text", "option " + std::to_string(o)}, {"score", o}});
                }
                data["options"] = options;
            }
            Json node{{"id", id}, {"name", "n"}, {"label", "l"}, {"data", data}};
            node["inputs"] =
                id > 1 ? Json{{"chatPre", {{"connections", Json::array({Json{{"node", id - 1}}})}}}} : Json();
            node["outputs"] =
                id <= kMessages ? Json{{"chatNext", {{"connections", Json::array({Json{{"node", id + 1}}})}}}}
                                : Json();
            nodes[std::to_string(id)] = node;
        }
        return qd::framework::fromJson<ChatFlowInfo>(Json{{"id", "bench"}, {"nodes", nodes}});
    }();
    return flow;
}

QCoro::Task<QList<qd::models::QuizExplainItemData>> noSettle(qd::framework::OrderedMap<QString, QList<qd::models::NextQuizData>>,
                                                             QList<qd::models::ChatNodeInfo>) {
    co_return {};
}

QCoro::Task<void> noFinish(qd::models::QuizResultSaveItem) {
    co_return;
}

// Publishing 10k engine messages (build, encode and decode, both bus emissions to a listener that
// keeps the body) against one JSON encode of the same bodies, measured in the same run.
void BM_ChatEnginePublish10k(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<qd::framework::SocketData> bodies;
    bodies.reserve(kMessages);
    qd::framework::EventListener keep([&bodies](const QVariant& argument) {
        bodies.push_back(argument.value<qd::framework::SocketData>());
    });
    qd::framework::EventListener chatListener(
        [](const QVariant& argument) { benchmark::DoNotOptimize(argument); });
    qd::framework::Application::on(QStringLiteral("onSocketMsg_11"), keep,
                                   qd::framework::SubscribeOptions{true});
    qd::framework::Application::on(QStringLiteral("onSocketMsg_11_57"), chatListener,
                                   qd::framework::SubscribeOptions{true});
    Clock::duration publish{};
    Clock::duration encode{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bodies.clear();
        ChatEngine engine(57, ChatFlowContext(-1, -1), std::make_shared<ChatFlowInfo>(sampleFlow()), noFinish,
                          noSettle, qd::framework::Clock::system());
        state.ResumeTiming();

        const auto publishStart = Clock::now();
        for (int i = 0; i <= kMessages; ++i) {
            QCoro::Task<bool> step = engine.startNext();
            benchmark::DoNotOptimize(step);
        }
        publish += Clock::now() - publishStart;

        const auto encodeStart = Clock::now();
        bytes = 0;
        for (const auto& body : bodies) {
            bytes += body.json().dump().size();
        }
        encode += Clock::now() - encodeStart;
        if (bodies.size() != std::size_t(kMessages)) {
            state.SkipWithError("the engine did not publish every message");
        }
    }
    qd::framework::Application::off(QStringLiteral("onSocketMsg_11"), keep);
    qd::framework::Application::off(QStringLiteral("onSocketMsg_11_57"), chatListener);
    const double publishMs =
        std::chrono::duration<double, std::milli>(publish).count() / double(state.iterations());
    const double encodeMs =
        std::chrono::duration<double, std::milli>(encode).count() / double(state.iterations());
    state.counters["publish_ms"] = publishMs;
    state.counters["encode_ms"] = encodeMs;
    state.counters["ratio"] = publishMs / encodeMs;
    state.counters["body_bytes"] = double(bytes);
}
BENCHMARK(BM_ChatEnginePublish10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
