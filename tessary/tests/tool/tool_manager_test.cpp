#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/tool/tool_cache.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_exceptions.h"
#include "tessary/core/tool/tools/read_transcript_tool.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

TEST(ToolManager, RegistersTheCatalogueInOrder) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    EXPECT_EQ(
        fixture.manager.toolIds(),
        (QStringList{"read_file", "write_file", "edit_file", "bash", "glob", "grep", "git_commit", "git_diff",
                     "search_and_replace", "webfetch", "websearch", "todoread", "todowrite", "multiedit",
                     "read_transcript", "read_document_baseline", "question"}));
    const Json function = fixture.manager.getTool("edit_file")->toOpenAIFunction();
    EXPECT_EQ(function["type"], "function");
    EXPECT_EQ(function["function"]["name"], "edit_file");
    EXPECT_EQ(function["function"]["parameters"]["required"].dump(), R"(["filePath","oldText","newText"])");
    // The transcript tools are never offered without a grant.
    const Json offered = fixture.manager.toolFunctions(std::nullopt);
    EXPECT_EQ(offered.size(), 15u);
}

TEST(ToolManager, DenialRules) {
    TempTree tree;
    tree.write("a.md", "x");
    const struct {
        const char* name;
        std::optional<ScenarioToolRules> scenario;
        std::optional<ToolAccessPolicy> policy;
        QStringList grants;
        const char* tool;
        std::optional<QString> denial;
    } cases[] = {
        {"empty scenario list allows",
         ScenarioToolRules{"s", {}, {}},
         std::nullopt,
         {},
         "read_file",
         std::nullopt},
        {"not on the list",
         ScenarioToolRules{"s", {"grep"}, {}},
         std::nullopt,
         {},
         "read_file",
         "工具 `read_file` 不在当前 scenario 的 allowlist 中。"},
        {"listed and denied",
         ScenarioToolRules{"s", {"read_file"}, {"read_file"}},
         std::nullopt,
         {},
         "read_file",
         "工具 `read_file` 被当前 scenario 拒绝。"},
        {"granted but not listed",
         ScenarioToolRules{"s", {"grep"}, {}},
         std::nullopt,
         {"read_file"},
         "read_file",
         std::nullopt},
        {"granted and denied",
         ScenarioToolRules{"s", {"grep"}, {"read_file"}},
         std::nullopt,
         {"read_file"},
         "read_file",
         "工具 `read_file` 被当前 scenario 拒绝。"},
        {"policy",
         std::nullopt,
         ToolAccessPolicy{"bench", 2, {"grep"}, {}, "只读"},
         {},
         "read_file",
         "工具 `read_file` 被策略 bench@2 拒绝：只读"},
        {"baseline without grant",
         std::nullopt,
         std::nullopt,
         {},
         "read_document_baseline",
         "工具 `read_document_baseline` 尚未由当前运行显式授权。"},
    };
    for (const auto& c : cases) {
        ManagerFixture fixture(tree.path());
        fixture.manager.setScenarioToolRules(c.scenario);
        fixture.manager.setAccessPolicy(c.policy);
        fixture.manager.grantHostTools(c.grants);
        const Json params = QString(c.tool) == "read_file" ? Json{{"filePath", "a.md"}} : Json::object();
        const auto result = fixture.run(c.tool, params);
        if (c.denial) {
            EXPECT_EQ(result.title, "Tool Access Denied") << c.name;
            EXPECT_EQ(result.output, *c.denial) << c.name;
        } else {
            EXPECT_FALSE(result.isError()) << c.name << ": " << result.output.toStdString();
        }
    }
}

TEST(ToolManager, UnknownToolsAndRefusedArgumentsThrow) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    EXPECT_THROW(fixture.run("nope", Json::object()), ToolNotFoundException);
    EXPECT_THROW(fixture.run("read_file", Json{{"filePath", ""}}), ToolValidationException);
    EXPECT_THROW(fixture.run("read_file", Json{{"filePath", "a"}, {"offset", 1.5}}), ToolArgumentTypeError);
}

TEST(ToolManager, TranscriptToolsNeedGrantAndBinding) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    fixture.manager.grantHostTools({"read_transcript"});
    ToolContext context;
    EXPECT_EQ(fixture.run("read_transcript", Json::object(), context).output,
              "transcript.input_binding_missing");
    auto tool = std::dynamic_pointer_cast<ReadTranscriptTool>(fixture.manager.getTool("read_transcript"));
    tool->bind("e1", TranscriptExecutionBinding{QString("snapshot text")});
    context.extra = Json{{"executionId", "e1"}};
    EXPECT_EQ(fixture.run("read_transcript", Json::object(), context).output, "snapshot text");
    fixture.manager.endExecution("e1");
    fixture.manager.endExecution("unknown");
    EXPECT_EQ(fixture.run("read_transcript", Json::object(), context).title, "Transcript Input Unavailable");
}

TEST(ToolManager, VirtualPathsNeedAFileSystem) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto refused = fixture.run("grep", Json{{"pattern", "x"}, {"path", "see workspace://inbox"}});
    EXPECT_EQ(refused.title, "VFS Not Initialized");
    EXPECT_EQ(refused.output,
              "Tool `grep` received virtual path(s) but VFS context is not initialized.\nVirtual paths are "
              "not available "
              "in fallback mode.\nRequested: see workspace://inbox");
    EXPECT_EQ(fixture.run("bash", Json{{"command", "cat workspace://a"}}).title, "Invalid bash command");
}

// Every mutating tool drops the cached reads it could have made stale.
TEST(ToolManager, CachedReadsNeverOutliveAWrite) {
    const struct {
        const char* tool;
        Json params;
        const char* expected;
    } cases[] = {
        {"write_file", Json{{"content", "two"}}, "two"},  // the file's absolute path is added below
        {"edit_file", Json{{"filePath", "a.md"}, {"oldText", "one"}, {"newText", "two"}}, "two"},
        {"multiedit",
         Json{{"edits", Json::array({Json{{"filePath", "a.md"}, {"oldText", "one"}, {"newText", "two"}}})}},
         "two"},
        {"search_and_replace", Json{{"search", "one"}, {"replace", "two"}, {"dryRun", false}}, "two"},
        {"bash", Json{{"command", "printf two > a.md"}}, "two"},
        {"git_commit", Json{{"message", "m"}}, "one"},
    };
    for (const auto& c : cases) {
        TempTree tree;
        tree.write("a.md", "one");
        ManagerFixture fixture(tree.path());
        const Json read{{"filePath", "a.md"}};
        const Json grep{{"pattern", "one|two"}};
        ASSERT_TRUE(fixture.run("read_file", read).output.contains("| one")) << c.tool;
        ASSERT_TRUE(fixture.run("grep", grep).output.contains("one")) << c.tool;
        ASSERT_EQ(fixture.manager.cache().size(), 2);
        Json params = c.params;
        if (std::string(c.tool) == "write_file") {
            params["filePath"] = tree.file("a.md").toStdString();  // relative paths go to "artifacts"
        }
        fixture.run(c.tool, params);
        EXPECT_TRUE(fixture.run("read_file", read).output.contains(QString("| ") + c.expected)) << c.tool;
        EXPECT_TRUE(fixture.run("grep", grep).output.contains(c.expected)) << c.tool;
    }
}

TEST(ToolManager, ErrorsAreNotCachedAndRefreshFollowsSuccessfulWrites) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    int refreshes = 0;
    fixture.manager.setWorkspaceRefresh([&] { ++refreshes; });
    EXPECT_TRUE(fixture.run("read_file", Json{{"filePath", "missing.md"}}).isError());
    EXPECT_EQ(fixture.manager.cache().size(), 0);
    fixture.run("edit_file", Json{{"filePath", "missing.md"}, {"oldText", "a"}, {"newText", "b"}});
    EXPECT_EQ(refreshes, 0);
    fixture.run("write_file", Json{{"filePath", "new.md"}, {"content", "b"}});
    EXPECT_EQ(refreshes, 1);
}

TEST(ToolManager, VirtualModeCachesPerFileSystemAndSanitisesPaths) {
    TempTree tree;
    tree.write("ws/inbox/a.md", "hello");
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("session-1", tree.file("ws"));
    ASSERT_TRUE(fixture.manager.hasVFS());
    const auto read = fixture.run("read_file", Json{{"filePath", "workspace://inbox/a.md"}});
    EXPECT_TRUE(read.output.startsWith("<file path=\"workspace://inbox/a.md\" lines=\"1\""))
        << read.output.toStdString();
    EXPECT_EQ(ToolExecutionCache::cacheKey("read_file", Json{{"filePath", "x"}}, QString("session-1")),
              "session-1:read_file:filePath=x");
    const auto denied =
        fixture.run("write_file", Json{{"filePath", "workspace://inbox/b.md"}, {"content", "x"}});
    EXPECT_TRUE(denied.isError());
    EXPECT_FALSE(tree.exists("ws/inbox/b.md"));
}

}  // namespace
}  // namespace qd::tessary

namespace qd::tessary {
namespace {

TEST(ToolManager, AScenarioResolutionBecomesTheToolRulesAndTheModelIdJoinsTheProvider) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    ScenarioResolution resolution;
    resolution.scenario.scenarioId = QStringLiteral("triage");
    resolution.scenario.tools = {QStringLiteral("read_file"), QStringLiteral("grep")};
    resolution.scenario.deniedTools = {QStringLiteral("grep")};
    fixture.manager.setScenarioResolution(&resolution);
    QStringList offered;
    for (const auto& tool : fixture.manager.getToolsForAgent(std::nullopt)) {
        offered.append(tool->id());
    }
    EXPECT_EQ(offered, QStringList({"read_file"}));
    fixture.manager.setScenarioResolution(nullptr);
    EXPECT_GT(fixture.manager.getToolsForAgent(std::nullopt).size(), 2u);

    fixture.manager.setAgentDependencies(nullptr, nullptr, QStringLiteral("deepseek-chat"), QStringLiteral("deepseek"));
    EXPECT_EQ(fixture.manager.currentModelId(), QStringLiteral("deepseek/deepseek-chat"));
    fixture.manager.setAgentDependencies(nullptr, nullptr, QStringLiteral("m"), std::nullopt);
    EXPECT_EQ(fixture.manager.currentModelId(), QStringLiteral("m"));
}

TEST(ToolManager, ExecutionsEndOnceAndASecondEndIsReported) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    test::LogCapture log("quillondesk.tessary");
    fixture.manager.beginExecution(QStringLiteral("stream:a"));
    EXPECT_EQ(fixture.manager.openExecutionCount(), 1);
    fixture.manager.endExecution(QStringLiteral("stream:a"));
    EXPECT_EQ(fixture.manager.openExecutionCount(), 0);
    EXPECT_FALSE(log.text().contains("ended twice"));
    fixture.manager.endExecution(QStringLiteral("stream:a"));
    EXPECT_TRUE(log.text().contains("Execution stream:a ended twice or never began"));
}

}  // namespace
}  // namespace qd::tessary
