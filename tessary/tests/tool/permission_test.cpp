#include "tessary/core/permission/permission_checker.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::ScriptedConfirmation;
using tooltest::TempTree;

TEST(PermissionRuleset, ReadsAndWritesTheSameJson) {
    const Json config = Json::parse(
        R"({"*":"allow","read":{"*":"allow","*.env":"ask","deep":{"x/*.md":"deny"}},"bash":"ASK"})");
    const PermissionRuleset ruleset = PermissionRuleset::fromConfig(config);
    EXPECT_EQ(ruleset.toMap().dump(),
              R"({"*":"allow","read":{"*":"allow","*.env":"ask","deep":{"x/*.md":"deny"}},"bash":"ask"})");
    EXPECT_EQ(ruleset.toString(), "PermissionRuleset(categories: *, read, bash)");
    EXPECT_EQ(ruleset.category("read")->toString(), "PermissionConfig(nested: 3 entries)");
    EXPECT_EQ(ruleset.category("*")->toString(), "PermissionConfig(action: allow)");
    EXPECT_EQ(permissionActionFromString("AlLoW"), PermissionAction::allow);
}

TEST(PermissionRuleset, BadValuesFailWithTheirText) {
    const struct {
        const char* config;
        const char* message;
    } cases[] = {
        {R"({"read": 5})", "Invalid permission config: 5"},
        {R"({"read": ["allow"]})", "Invalid permission config: [\"allow\"]"},
        {R"({"read": {"*": "maybe"}})", "Invalid permission action: maybe"},
    };
    for (const auto& c : cases) {
        try {
            PermissionRuleset::fromConfig(Json::parse(c.config));
            ADD_FAILURE() << c.config;
        } catch (const PermissionFormatError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST(PermissionRuleset, EqualityFollowsCategoriesNotOrder) {
    const auto a = PermissionRuleset::fromConfig(Json{{"*", "allow"}, {"bash", "deny"}});
    const auto b = PermissionRuleset::fromConfig(Json{{"bash", "deny"}, {"*", "allow"}});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a ==
                 PermissionRuleset::fromConfig(Json{{"*", "allow"}, {"bash", "deny"}, {"tool", "allow"}}));
    // Nested configurations compare by content: two readings of one map are equal.
    const Json nested{{"read", {{"*", "allow"}, {"*.env", "ask"}}}};
    EXPECT_TRUE(PermissionRuleset::fromConfig(nested) == PermissionRuleset::fromConfig(nested));
    EXPECT_FALSE(PermissionRuleset::fromConfig(nested) ==
                 PermissionRuleset::fromConfig(Json{{"read", {{"*", "allow"}, {"*.env", "deny"}}}}));
}

TEST(PermissionChecker, PatternTable) {
    const PermissionChecker checker(PermissionRuleset::fromConfig(Json::parse(R"({
        "*": "allow",
        "read": {"*": "allow", "*.env": "ask", "*.env.*": "ask", "*.env.example": "allow"},
        "write": {"*": "ask", "features/*.md": "allow", "*.pem": "deny"},
        "bash": {"*": "ask", "git status*": "allow", "rm *": "deny"}
    })")));
    const struct {
        const char* category;
        QStringList subjects;
        PermissionSubjectKind kind;
        PermissionAction expected;
    } cases[] = {
        {"read", {"notes/a.md"}, PermissionSubjectKind::path, PermissionAction::allow},
        {"read", {"config/.env"}, PermissionSubjectKind::path, PermissionAction::ask},
        {"read", {"a.env.local"}, PermissionSubjectKind::path, PermissionAction::ask},
        {"read", {"a.env.example"}, PermissionSubjectKind::path, PermissionAction::allow},
        {"write", {"features/x.md"}, PermissionSubjectKind::path, PermissionAction::allow},
        {"write", {"features/deep/x.md"}, PermissionSubjectKind::path, PermissionAction::ask},
        {"write", {"features/x.md", "keys/server.pem"}, PermissionSubjectKind::path, PermissionAction::deny},
        {"create", {"anything"}, PermissionSubjectKind::path, PermissionAction::allow},
        {"bash", {"git status --short"}, PermissionSubjectKind::text, PermissionAction::allow},
        {"bash", {"rm -rf /tmp/x"}, PermissionSubjectKind::text, PermissionAction::deny},
        {"bash", {"ls"}, PermissionSubjectKind::text, PermissionAction::ask},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checker.evaluate(c.category, c.subjects, c.kind), c.expected)
            << c.category << " " << c.subjects.join(",").toStdString();
    }
    const PermissionChecker untrusted(PermissionChecker::untrustedDefaults());
    EXPECT_EQ(untrusted.evaluate("read", {"a"}), PermissionAction::allow);
    EXPECT_EQ(untrusted.evaluate("write", {"a"}), PermissionAction::ask);
    EXPECT_EQ(untrusted.evaluate("bash", {"ls"}, PermissionSubjectKind::text), PermissionAction::ask);
}

// Every tool run goes through one check; "ask" reaches the user and the answer decides.
TEST(ToolManagerPermission, AskAnsweredYesAndNo) {
    const struct {
        const char* name;
        const char* rules;
        std::optional<bool> answer;
        bool written;
        int prompts;
    } cases[] = {
        {"allowed", R"({"*":"allow"})", std::nullopt, true, 0},
        {"denied", R"({"*":"allow","write":{"*":"allow","*.md":"deny"}})", true, false, 0},
        {"ask yes", R"({"*":"allow","write":"ask"})", true, true, 1},
        {"ask no", R"({"*":"allow","write":"ask"})", false, false, 1},
        {"ask without anyone to answer", R"({"*":"allow","write":"ask"})", std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        TempTree tree;
        tree.write("a.md", "hello world");
        ManagerFixture fixture(tree.path(), false);
        fixture.manager.setPermissionRuleset(PermissionRuleset::fromConfig(Json::parse(c.rules)));
        auto confirmation = c.answer ? std::make_shared<ScriptedConfirmation>(*c.answer) : nullptr;
        fixture.manager.setConfirmation(confirmation);
        const auto result =
            fixture.run("edit_file", Json{{"filePath", "a.md"}, {"oldText", "hello"}, {"newText", "bye"}});
        EXPECT_EQ(tree.read("a.md") == "bye world", c.written) << c.name;
        EXPECT_EQ(result.isError(), !c.written) << c.name;
        if (!c.written) {
            EXPECT_EQ(result.title, "Permission Denied") << c.name;
        }
        EXPECT_EQ(confirmation ? confirmation->prompts.size() : 0, c.prompts) << c.name;
        if (confirmation && !confirmation->prompts.isEmpty()) {
            EXPECT_EQ(confirmation->prompts[0].category, "write");
            EXPECT_EQ(confirmation->prompts[0].subjects, QStringList{"a.md"});
        }
    }
}

TEST(ToolManagerPermission, WithoutRulesReadsRunAndWritesAsk) {
    TempTree tree;
    tree.write("a.md", "x");
    ManagerFixture fixture(tree.path(), false);
    auto confirmation = std::make_shared<ScriptedConfirmation>(false);
    fixture.manager.setConfirmation(confirmation);
    EXPECT_FALSE(fixture.run("read_file", Json{{"filePath", "a.md"}}).isError());
    EXPECT_TRUE(confirmation->prompts.isEmpty());
    EXPECT_TRUE(fixture.run("bash", Json{{"command", "touch b.md"}}).isError());
    EXPECT_TRUE(fixture.run("write_file", Json{{"filePath", "c.md"}, {"content", "x"}}).isError());
    ASSERT_EQ(confirmation->prompts.size(), 2);
    EXPECT_EQ(confirmation->prompts[0].category, "bash");
    EXPECT_EQ(confirmation->prompts[0].subjects, QStringList{"touch b.md"});
    EXPECT_EQ(confirmation->prompts[1].category, "create");
    EXPECT_FALSE(tree.exists("b.md"));
    EXPECT_FALSE(tree.exists("c.md"));
}

}  // namespace
}  // namespace qd::tessary
