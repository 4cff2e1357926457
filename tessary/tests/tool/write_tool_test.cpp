#include "framework/core/json_parse.h"
#include "tessary/core/tool/tools/write_tool.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

const char* kCited = "结论 [^1]\n\n## 数据来源\n[^1]: `inbox/a.csv` | L2-3 | 摘录\n";

TEST(WriteTool, VirtualModeRedirectsIntoArtifacts) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("s", tree.file("ws"));
    ASSERT_TRUE(fixture.manager.hasVFS());
    const struct {
        const char* path;
        const char* virtualPath;
        const char* hostFile;
    } cases[] = {
        {"report.md", "workspace://artifacts/report.md", "ws/artifacts/report.md"},
        {"../x.md", "workspace://artifacts/_/x.md", "ws/artifacts/_/x.md"},
        {"/tmp/a.md", "workspace://artifacts/tmp/a.md", "ws/artifacts/tmp/a.md"},
        {"artifacts/../../y.md", "workspace://artifacts/_/_/y.md", "ws/artifacts/_/_/y.md"},
        {"exports/e.md", "workspace://exports/e.md", "ws/exports/e.md"},
        {"workspace://artifacts/v.md", "workspace://artifacts/v.md", "ws/artifacts/v.md"},
    };
    for (const auto& c : cases) {
        const auto result = fixture.run("write_file", Json{{"filePath", c.path}, {"content", "hello"}});
        ASSERT_FALSE(result.isError()) << c.path << ": " << result.output.toStdString();
        EXPECT_EQ(result.output, QStringLiteral("✅ File written: %1 (0.00KB)").arg(c.virtualPath)) << c.path;
        EXPECT_EQ(result.metadata.extra["virtualPath"], c.virtualPath);
        EXPECT_EQ(tree.read(c.hostFile), "hello") << c.path;
    }
    for (const char* path : {"inbox/notes.md", "workspace://inbox/notes.md"}) {
        const auto refused = fixture.run("write_file", Json{{"filePath", path}, {"content", "x"}});
        EXPECT_EQ(refused.title, "Read-Only Path") << path;
        EXPECT_EQ(refused.output, QStringLiteral("Cannot write to read-only path: %1\nPlease use "
                                                 "workspace://artifacts/ for output files.")
                                      .arg(path));
    }
    EXPECT_FALSE(tree.exists("ws/inbox/notes.md"));
    const auto cited = fixture.run("write_file", Json{{"filePath", "cited.md"}, {"content", kCited}});
    const Json meta = framework::parseJson(tree.read("ws/artifacts/cited.md.citation_meta.json").toStdString());
    EXPECT_EQ(meta["citationCount"], 1);
    EXPECT_EQ(meta["citations"][0].dump(),
              R"({"index":1,"sourcePath":"inbox/a.csv","lineRange":{"start":2,"end":3},"excerpt":"摘录"})");
    EXPECT_TRUE(meta["updatedAt"].is_string());
}

TEST(WriteTool, HostModeResolvesInsideTheWorkingDirectory) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const struct {
        QString path;
        const char* hostFile;
    } cases[] = {
        {"inbox/a.md", "artifacts/a.md"},
        {"archived/b.md", "artifacts/b.md"},
        {"Exports/b.md", "Exports/b.md"},
        {"notes/c.md", "artifacts/notes/c.md"},
        {tree.file("abs.md"), "abs.md"},
    };
    for (const auto& c : cases) {
        const auto result = fixture.run("write_file", Json{{"filePath", c.path.toStdString()}, {"content", "v"}});
        ASSERT_FALSE(result.isError()) << c.path.toStdString() << result.output.toStdString();
        EXPECT_EQ(tree.read(c.hostFile), "v") << c.path.toStdString();
        EXPECT_EQ(result.metadata.extra["filePath"], c.path.toStdString());
    }
    TempTree outside;
    const auto escaped =
        fixture.run("write_file", Json{{"filePath", outside.file("x.md").toStdString()}, {"content", "v"}});
    EXPECT_EQ(escaped.title, "Write Failed");
    EXPECT_FALSE(outside.exists("x.md"));
    const auto virtualPath = fixture.run("write_file", Json{{"filePath", "workspace://a.md"}, {"content", "v"}});
    EXPECT_EQ(virtualPath.title, "VFS Not Initialized");
}

TEST(WriteTool, SizesDiffsAndCitations) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto first = fixture.run("write_file", Json{{"filePath", "exports/k.md"}, {"content", std::string(1536, 'k')}});
    EXPECT_EQ(first.output, "✅ File written: exports/k.md (1.50KB)");
    EXPECT_EQ(first.metadata.extra["isNewFile"], true);
    EXPECT_TRUE(first.metadata.extra["diff"].is_null());
    std::vector<std::string> keys;
    for (const auto& [key, value] : first.metadata.extra.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"filePath", "size", "modified", "contentLength", "isNewFile", "diff"}));

    fixture.run("write_file", Json{{"filePath", "exports/d.md"}, {"content", "a\nb\n"}});
    const auto changed = fixture.run("write_file", Json{{"filePath", "exports/d.md"}, {"content", "a\nc\n"}});
    EXPECT_EQ(changed.output, "✅ File written: exports/d.md (0.00KB)\n  Changes: +1 additions, -1 deletions");
    EXPECT_EQ(changed.metadata.extra["diff"]["diffContent"], "--- a/exports/d.md\n+++ b/exports/d.md\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n");
    const auto same = fixture.run("write_file", Json{{"filePath", "exports/d.md"}, {"content", "a\nc\n"}});
    EXPECT_FALSE(same.output.contains("Changes"));
    EXPECT_EQ(same.metadata.extra["isNewFile"], false);
    EXPECT_FALSE(tree.exists("exports/d.md.citation_meta.json")) << "no citation marker, no file";

    fixture.run("write_file", Json{{"filePath", "exports/c.md"}, {"content", kCited}});
    EXPECT_TRUE(tree.exists("exports/c.md.citation_meta.json"));
}

TEST(WriteTool, RawArgumentsOfATruncatedReply) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto cut = fixture.run(
        "write_file", Json{{"raw", "{\"filePath\": \"exports/t.md\", \"content\": \"line1\\nsaid \\\"hi\\\"\\tx"}});
    ASSERT_FALSE(cut.isError()) << cut.output.toStdString();
    EXPECT_EQ(tree.read("exports/t.md"), "line1\nsaid \"hi\"\tx");
    const auto closed =
        fixture.run("write_file", Json{{"raw", "{\"filePath\":\"exports/u.md\",\"content\":\"done\""}});
    EXPECT_EQ(tree.read("exports/u.md"), "done");

    WriteTool tool(HostScope{tree.path(), {}});
    EXPECT_FALSE(tool.validateParameters(Json{{"raw", "{\"filePath\": \"a.md\"}"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", 5}, {"content", "x"}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"filePath", "a"}, {"content", ""}}));
    const auto parse = test::runTask(tool.execute(Json{{"raw", "{\"filePath\": \"a.md\"}"}}, ToolContext{}));
    EXPECT_EQ(parse.title, "Parse Failed");
    const auto missing = test::runTask(tool.execute(Json::object(), ToolContext{}));
    EXPECT_EQ(missing.title, "Invalid Parameters");
}

}  // namespace
}  // namespace qd::tessary
