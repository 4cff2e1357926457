#include "tessary/core/agent/agent_result.h"
#include "tessary/core/agent/doom_loop_detector.h"
#include "tessary/core/eventbus/event_stream_manager.h"
#include "tessary/core/tool/tool_executor_with_doom_loop.h"
#include "framework/core/errors.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

TEST(AgenticBus, ListenersOfATypeRunInOrderInsideTheEmit) {
    AgenticBus bus;
    EventStreamManager streams(bus);
    QStringList heard;
    auto first = bus.on<AgentStartEvent>([&](const AgentStartEvent& e) { heard.append("first " + e.agentId); });
    auto second = bus.on<AgentStartEvent>([&](const AgentStartEvent& e) { heard.append("second " + e.agentId); });
    auto category = bus.on<AgentEvent>([&](const AgentEvent&) { heard.append("category"); });
    streams.agent.emitStart("chat", "Chat", "task", std::nullopt);
    EXPECT_EQ(heard, QStringList({"first chat", "second chat"}));
    second.cancel();
    streams.agent.emitStart("b", "B", "task", "t");
    EXPECT_EQ(heard.last(), QStringLiteral("first b"));
    EXPECT_EQ(heard.size(), 3);
}

TEST(AgenticBus, AListenersFailureDoesNotReachThePublisher) {
    AgenticBus bus;
    int after = 0;
    auto failing = bus.on<AgentErrorEvent>([](const AgentErrorEvent&) { throw framework::Error("listener broke"); });
    auto counting = bus.on<AgentErrorEvent>([&after](const AgentErrorEvent&) { ++after; });
    EventStreamManager(bus).agent.emitError("chat", "boom");
    EXPECT_EQ(after, 1);
}

TEST(AgenticBus, AfterDisposeEverythingRaises) {
    AgenticBus bus;
    bus.dispose();
    bus.dispose();
    try {
        auto subscription = bus.on<ToolErrorEvent>([](const ToolErrorEvent&) {});
        ADD_FAILURE() << "subscribing did not fail";
    } catch (const framework::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("AgenticBus has been disposed"));
    }
    EXPECT_THROW(EventStreamManager(bus).agent.emitError("a", "b"), framework::Error);
}

TEST(AgenticBus, TextForms) {
    AgentStartEvent start;
    start.agentId = "chat";
    start.agentName = "Chat";
    start.task = "hi";
    EXPECT_EQ(start.toString(), QStringLiteral("AgentStart(agentId: chat, agentName: Chat, task: hi, traceId: null)"));
    StructuredOutputValidationFailedEvent failed;
    failed.messageId = "m";
    failed.scenarioId = "s";
    failed.errors = {"a", "b", "c"};
    EXPECT_EQ(failed.toString(), QStringLiteral("StructuredOutputValidationFailed(messageId: m, scenarioId: s, errors: 3)"));
    ToolExecuteBeforeEvent before;
    before.toolId = "grep";
    before.params = Json{{"pattern", "x"}};
    EXPECT_EQ(before.toString(), QStringLiteral("ToolExecuteBefore(toolId: grep, params: {pattern: x})"));
}

TEST(AgentResult, JsonAndTextForms) {
    const AgentResult failed("a1", "Helper", std::chrono::microseconds(1999), QStringLiteral("no answer"), false);
    const Json json = failed.toJson();
    EXPECT_EQ(json["executionTimeMs"], Json(1));
    EXPECT_EQ(json["output"], Json(nullptr));
    EXPECT_FALSE(json.contains("structuredOutput"));
    EXPECT_EQ(failed.toString(), QStringLiteral("AgentResult(agent: Helper (a1), success: false, error: no answer)"));
    const AgentResult done("a1", "Helper", std::chrono::microseconds(0), std::nullopt, true, QString(120, u'x'));
    EXPECT_EQ(done.toString(), QStringLiteral("AgentResult(agent: Helper (a1), success: true, content: %1..., "
                                              "confidence: 100%)")
                                   .arg(QString(50, u'x')));
    QStringList keys;
    const Json doneJson = done.toJson();
    for (const auto& [key, value] : doneJson.items()) {
        keys.append(QString::fromStdString(key));
    }
    EXPECT_EQ(keys, QStringList({"agentId", "agentName", "success", "output", "error", "executionTimeMs",
                                 "references", "confidence", "timestamp"}));
}

TEST(DoomLoopDetector, DetectsOnlyThreeIdenticalCallsInARow) {
    const Json a{{"query", "sleep"}};
    const Json b{{"query", "mood"}};
    struct Case {
        const char* name;
        QList<Json> calls;
        std::optional<int> lastCount;
    };
    const QList<Case> cases{
        {"A A A", {a, a, a}, 3},
        {"A A B A A", {a, a, b, a, a}, std::nullopt},
        {"case and spaces of text values do not matter", {a, Json{{"query", " SLEEP "}}, a}, 3},
        {"key order matters",
         {Json{{"x", 1}, {"y", 2}}, Json{{"y", 2}, {"x", 1}}, Json{{"x", 1}, {"y", 2}}},
         std::nullopt},
        {"nested texts are compared as given", {Json{{"o", {{"k", "A"}}}}, Json{{"o", {{"k", "a"}}}}, Json{{"o", {{"k", "a"}}}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoomLoopDetector detector;
        std::optional<DoomLoopResult> last;
        for (const Json& call : c.calls) {
            last = detector.checkToolCall(call, "grep");
        }
        EXPECT_EQ(last ? std::optional<int>(last->count) : std::nullopt, c.lastCount);
    }
    DoomLoopDetector detector;
    QList<int> counts;
    for (int i = 0; i < 7; ++i) {
        if (auto result = detector.checkToolCall(a, "grep")) {
            counts.append(result->count);
            EXPECT_EQ(result->description(), QStringLiteral("Tool \"grep\" called %1 times in a row (threshold: 3)")
                                                 .arg(result->count));
        }
    }
    EXPECT_EQ(counts, QList<int>({3, 4, 5, 6, 6}));
    detector.clear();
    EXPECT_FALSE(detector.checkToolCall(a, "grep"));
}

QCoro::Task<ToolExecutionResult> failingRun() {
    throw framework::Error(QStringLiteral("ToolNotFoundException: nope"));
    co_return ToolExecutionResult{};
}

TEST(ToolExecutorWithDoomLoopDetection, FailuresGoBackToTheModelAndAStopHalts) {
    int asked = 0;
    ToolExecutorWithDoomLoopDetection guard([&asked](DoomLoopResult) -> QCoro::Task<bool> {
        ++asked;
        co_return false;
    });
    const Json args{{"q", 1}};
    const ToolExecutionResult failed = test::runTask(guard.executeWithDetection(args, failingRun, "nope"));
    EXPECT_EQ(failed.output, QStringLiteral("ToolNotFoundException: nope"));
    EXPECT_EQ(failed.title, QStringLiteral("Tool execution failed: nope"));
    EXPECT_EQ(failed.errorContinuation(), ToolErrorContinuation::returnToModel);
    test::runTask(guard.executeWithDetection(args, failingRun, "nope"));
    const ToolExecutionResult stopped = test::runTask(guard.executeWithDetection(args, failingRun, "nope"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stopped.output, QStringLiteral("User stopped execution"));
    EXPECT_EQ(stopped.title, QStringLiteral("Execution stopped due to doom loop: Tool \"nope\" called 3 times in a "
                                            "row (threshold: 3)"));
    EXPECT_EQ(stopped.errorContinuation(), ToolErrorContinuation::haltConversation);
}

}  // namespace
}  // namespace qd::tessary
