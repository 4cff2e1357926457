#include "tessary/core/tool/tool_executor_with_doom_loop.h"
#include "tessary/tests/tool/tool_test_support.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

QCoro::Task<ToolExecutionResult> okRun() {
    co_return ToolExecutionResult::success(QStringLiteral("ran"), QStringLiteral("t"));
}

TEST(RepetitionGuard, GoingOnKeepsCountingAndLogsEachStep) {
    QList<int> counts;
    ToolExecutorWithDoomLoopDetection guard([&counts](DoomLoopResult result) -> QCoro::Task<bool> {
        counts.append(result.count);
        co_return true;
    });
    test::LogCapture log("quillondesk.tessary");
    const Json args{{"pattern", "x"}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(test::runTask(guard.executeWithDetection(args, okRun, "grep")).output, "ran");
    }
    EXPECT_EQ(counts, (QList<int>{3, 4, 5, 6, 6, 6}));
    const QString text = log.text();
    for (const char* line : {"🔄 Doom loop detected before execution", "Tool: grep", "Count: 6/3",
                             "User chose to continue despite doom loop", "✅ Executing tool: grep"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    }
    guard.clearHistory();
    EXPECT_TRUE(log.text().contains("Doom loop detection history cleared"));
    test::runTask(guard.executeWithDetection(args, okRun, "grep"));
    EXPECT_EQ(counts.size(), 6) << "a cleared history starts over";
}

TEST(RepetitionGuard, ContinuationNamesAreExact) {
    const struct {
        Json value;
        ToolErrorContinuation expected;
    } cases[] = {
        {"haltConversation", ToolErrorContinuation::haltConversation},
        {"HaltConversation", ToolErrorContinuation::returnToModel},
        {"haltconversation", ToolErrorContinuation::returnToModel},
        {"returnToModel", ToolErrorContinuation::returnToModel},
        {42, ToolErrorContinuation::returnToModel},
        {nullptr, ToolErrorContinuation::returnToModel},
    };
    for (const auto& c : cases) {
        ToolExecutionResult result;
        result.metadata.extra["errorContinuation"] = c.value;
        EXPECT_EQ(result.errorContinuation(), c.expected) << c.value.dump();
    }
}

// Through the manager: unknown tools and refused parameters come back as errors for the model.
TEST(RepetitionGuard, ManagerFailuresBecomeResultsForTheModel) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    ToolExecutorWithDoomLoopDetection guard([](DoomLoopResult) -> QCoro::Task<bool> { co_return false; });
    const auto call = [&](const QString& tool, const Json& params) {
        return test::runTask(guard.executeWithDetection(
            params, [&]() { return fixture.manager.executeTool(tool, params, ToolContext{}); }, tool));
    };
    test::LogCapture log("quillondesk.tessary");
    const ToolExecutionResult unknown = call("nope", Json::object());
    EXPECT_TRUE(log.text().contains("Tool execution failed: nope ToolNotFoundException: nope")) << log.text().toStdString();
    EXPECT_EQ(unknown.output, "ToolNotFoundException: nope");
    EXPECT_EQ(unknown.title, "Tool execution failed: nope");
    const ToolExecutionResult invalid = call("grep", Json{{"pattern", ""}});
    EXPECT_EQ(invalid.output, R"(ToolValidationException: grep with params: {"pattern":""})");
    EXPECT_EQ(invalid.errorContinuation(), ToolErrorContinuation::returnToModel);
    call("grep", Json{{"pattern", ""}});
    const ToolExecutionResult third = call("grep", Json{{"pattern", ""}});
    EXPECT_EQ(third.output, "User stopped execution") << "failed calls count too";
}

}  // namespace
}  // namespace qd::tessary
