#include "tessary/core/path/path_resolver.h"
#include "tessary/core/permission/default_permissions.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/core/permission/permission_level.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/stores/permission_store.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::ScriptedConfirmation;
using tooltest::TempTree;

TEST(DefaultPermissions, TableAndTextForms) {
    const PermissionRuleset defaults = DefaultPermissions::defaults();
    EXPECT_EQ(defaults.toString(), "PermissionRuleset(categories: *, read, write, create, bash, tool)");
    EXPECT_EQ(defaults.category("read")->toString(), "PermissionConfig(nested: 9 entries)");
    EXPECT_EQ(defaults.category("write")->toString(), "PermissionConfig(nested: 10 entries)");
    EXPECT_EQ(defaults.category("create")->toString(), "PermissionConfig(nested: 5 entries)");
    EXPECT_EQ(defaults.category("tool")->toString(), "PermissionConfig(action: allow)");
    // Commands ask before they run.
    EXPECT_EQ(defaults.category("bash")->toString(), "PermissionConfig(action: ask)");
    EXPECT_EQ(
        PermissionChecker(defaults).toString(),
        "PermissionChecker(ruleset: PermissionRuleset(categories: *, read, write, create, bash, tool))");
    EXPECT_EQ(toString(PermissionLevel::none), "PermissionLevel.none");

    // Two separately built default sets compare by content, and their configurations hash alike.
    const PermissionRuleset again = DefaultPermissions::defaults();
    EXPECT_TRUE(defaults == again);
    EXPECT_EQ(qHash(*defaults.category("write"), 0), qHash(*again.category("write"), 0));
    const auto a = PermissionConfig::fromValue(Json{{"x", "allow"}, {"y", "deny"}});
    const auto b = PermissionConfig::fromValue(Json{{"y", "deny"}, {"x", "allow"}});
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    EXPECT_FALSE(a == PermissionConfig::fromValue(Json{{"x", "allow"}}));

    const PermissionChecker checker(defaults);
    const struct {
        const char* category;
        const char* subject;
        PermissionAction action;
    } cases[] = {
        {"read", "notes/a.md", PermissionAction::allow},
        {"read", "config/.env", PermissionAction::ask},
        {"read", ".env.example", PermissionAction::allow},
        {"read", "secrets.json", PermissionAction::ask},
        {"write", "notes/a.md", PermissionAction::ask},
        {"write", "features/x.md", PermissionAction::allow},
        {"write", "keys/id.pem", PermissionAction::deny},
        {"create", "lib/a/b.dart", PermissionAction::allow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checker.evaluate(c.category, {c.subject}), c.action) << c.category << " " << c.subject;
    }
}

TEST(PermissionStore, StartsWithTheDefaults) {
    PermissionStore store;
    ASSERT_TRUE(store.globalPermission().get());
    EXPECT_TRUE(*store.globalPermission().get() == DefaultPermissions::defaults());
}

// The sandbox's permission store feeds the manager's one check: a command asks through the dialog
// and runs only when the user agrees; a rule the store changes takes effect on the next call.
TEST(PermissionStore, RulesAreEnforcedThroughTheToolManager) {
    TempTree tree;
    tree.write("a.md", "a");
    ManagerFixture fixture(tree.path(), false);
    PermissionStore store;
    fixture.manager.setPermissionSource(store.rulesSource());
    auto refuse = std::make_shared<ScriptedConfirmation>(false);
    fixture.manager.setConfirmation(refuse);

    const auto refused = fixture.run("bash", Json{{"command", "touch made.txt"}});
    EXPECT_TRUE(refused.isError());
    EXPECT_EQ(refused.title, "Permission Denied");
    ASSERT_EQ(refuse->prompts.size(), 1);
    EXPECT_EQ(refuse->prompts.first().category, "bash");
    EXPECT_FALSE(tree.exists("made.txt"));
    EXPECT_FALSE(fixture.run("read_file", Json{{"filePath", "a.md"}}).isError());
    EXPECT_TRUE(fixture.run("write_file", Json{{"filePath", "k.pem"}, {"content", "x"}}).isError());
    EXPECT_FALSE(tree.exists("k.pem"));

    auto agree = std::make_shared<ScriptedConfirmation>(true);
    fixture.manager.setConfirmation(agree);
    EXPECT_FALSE(fixture.run("bash", Json{{"command", "touch made.txt"}}).isError());
    EXPECT_TRUE(tree.exists("made.txt"));

    store.globalPermission().set(PermissionRuleset::fromConfig(Json{{"*", "allow"}, {"bash", "deny"}}));
    EXPECT_TRUE(fixture.run("bash", Json{{"command", "true"}}).isError());
    EXPECT_EQ(agree->prompts.size(), 1);
}

// A host tool granted while registered survives every rebuild of the registry; one registered by
// another party without a grant does not.
TEST(ToolManager, GrantsSurviveRebuilds) {
    TempTree tree;
    ManagerFixture fixture(tree.file("one"));
    QDir().mkpath(tree.file("one"));
    class HostTool : public ToolDefinition {
    public:
        explicit HostTool(QString id) : id_(std::move(id)) {}
        QString id() const override { return id_; }
        QString description() const override { return "host"; }
        Json inputSchema() const override { return Json{{"type", "object"}}; }
        QCoro::Task<ToolExecutionResult> execute(Json, ToolContext) override {
            co_return ToolExecutionResult::success("ran", "host");
        }
        bool validateParameters(const Json&) const override { return true; }

    private:
        QString id_;
    };
    fixture.manager.registerTool(std::make_shared<HostTool>("bench_tool"));
    fixture.manager.registerTool(std::make_shared<HostTool>("other_tool"));
    fixture.manager.grantHostTools({"late_tool", "bench_tool"});
    EXPECT_EQ(fixture.manager.grantedHostToolIds(), (QStringList{"late_tool", "bench_tool"}));

    const auto offered = [&](std::optional<QStringList> agentTools) {
        QStringList ids;
        for (const auto& tool : fixture.manager.getToolsForAgent(agentTools)) {
            ids.append(tool->id());
        }
        return ids;
    };
    // Granted tools follow the agent's own, once each; an empty agent list gets only the grants.
    EXPECT_EQ(offered(QStringList{"grep", "bench_tool"}), (QStringList{"grep", "bench_tool"}));
    EXPECT_EQ(offered(QStringList{}), QStringList{"bench_tool"});

    fixture.manager.initializeVFS("s", tree.file("ws"));
    EXPECT_TRUE(fixture.manager.hasTool("bench_tool"));
    EXPECT_FALSE(fixture.manager.hasTool("other_tool"));
    fixture.manager.updateWorkingDirectory(tree.file("two"));
    EXPECT_TRUE(fixture.manager.hasTool("bench_tool"));
    EXPECT_EQ(PathResolver::instance().workspaceRoot(), tree.file("two"));
    EXPECT_EQ(PathResolver::instance().currentDirectory(), tree.file("two"));
    EXPECT_EQ(fixture.run("bench_tool", Json::object()).output, "ran");

    // The late grant names no registered tool, so registering it later offers it but a rebuild drops it.
    fixture.manager.registerTool(std::make_shared<HostTool>("late_tool"));
    EXPECT_TRUE(offered(QStringList{}).contains("late_tool"));
    fixture.manager.updateWorkingDirectory(tree.file("two"));
    EXPECT_FALSE(fixture.manager.hasTool("late_tool"));

    fixture.manager.setKivoId(QString("k1"));
    fixture.manager.updateActiveAgent(QString("planner"));
    EXPECT_EQ(fixture.manager.kivoId(), "k1");
    EXPECT_EQ(fixture.manager.activeAgent(), "planner");
    PathResolver::instance().reset();
}

// The manager's file system carries the session policy: inbox read-only, no scripts written.
TEST(ToolManager, InitializeVfsUsesTheSessionPolicy) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("s", tree.file("ws"));
    const VFSPolicy& policy = fixture.manager.vfsContext()->policy();
    EXPECT_FALSE(policy.inboxWritable);
    EXPECT_EQ(policy.maxFileSize, 52428800);
    EXPECT_EQ(policy.blockedExtensions, (QSet<QString>{".exe", ".dll", ".so", ".sh"}));
    EXPECT_TRUE(tree.exists("ws/inbox/uploads"));
    tree.write("file", "x");
    fixture.manager.initializeVFS("broken", tree.file("file/ws"));
    EXPECT_FALSE(fixture.manager.vfsContext());
    EXPECT_FALSE(fixture.manager.hasVFS());
}

}  // namespace
}  // namespace qd::tessary
