#include "tessary/core/agent/agent_loader.h"
#include "tessary/core/agent/models/agent_component.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/tests/scenario_test_support.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

class AgentFolder : public testing::Test {
protected:
    QString write(const QString& relative, const QByteArray& bytes) { return dir.write(relative, bytes); }

    tooltest::TempTree dir;
};

QStringList ids(const QList<AgenticAgent>& agents) {
    QStringList out;
    for (const AgenticAgent& a : agents) {
        out << a.id;
    }
    return out;
}

TEST_F(AgentFolder, JsonAgentsFirstThenMarkdownAndBrokenFilesSkipped) {
    write(QStringLiteral("agents/a.json"), R"({"id": "a", "name": "A", "mode": "primary"})");
    write(QStringLiteral("agents/sub/b.md"), "---\nname: b\ndescription: B agent\n---\n\n  You are B.\n\n");
    const QString broken = write(QStringLiteral("agents/c.json"), "{\"id\": ");
    write(QStringLiteral("agents/notes.txt"), "ignored");
    test::LogCapture log("quillondesk.tessary");
    const QList<AgenticAgent> agents =
        test::runTask(AgentLoader::loadFromDirectory(dir.file(QStringLiteral("agents"))));
    ASSERT_EQ(ids(agents), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(agents[1].systemPrompt, QStringLiteral("You are B."));
    EXPECT_EQ(agents[1].mode, AgentMode::all);
    EXPECT_TRUE(agents[1].isPrimary());
    EXPECT_EQ(agents[1].tools, (QStringList{QStringLiteral("read_file"), QStringLiteral("write_file"),
                                            QStringLiteral("bash")}));
    EXPECT_EQ(agents[1].model, QStringLiteral("sonnet"));
    EXPECT_TRUE(
        log.text().contains(QStringLiteral("Failed to load %1: Failed to load JSON file %1: ").arg(broken)))
        << log.text().toStdString();
}

TEST_F(AgentFolder, MissingFolderAndFileGiveNothing) {
    EXPECT_TRUE(AgentLoader::loadDirectoryNow(dir.file(QStringLiteral("none"))).isEmpty());
    EXPECT_FALSE(AgentLoader::readJsonFile(dir.file(QStringLiteral("none.json"))));
    EXPECT_FALSE(test::runTask(AgentLoader::loadFromMarkdownFile(dir.file(QStringLiteral("none.md")))));
}

TEST_F(AgentFolder, MarkdownFrontMatterRules) {
    struct Case {
        const char* name;
        QByteArray text;
        std::optional<QString> prompt;  // none: rejected as missing its front matter
    };
    const QList<Case> cases = {
        {"bodyReplacesPromptKey", "---\nname: x\nsystemPrompt: ignored\n---\nbody\n", QStringLiteral("body")},
        {"emptyBody", "---\nname: x\n---\n", QString()},
        {"firstCloseEndsFrontMatter", "---\nname: x\n---\nmore\n---\nend", QStringLiteral("more\n---\nend")},
        {"windowsLineEnds", "---\r\nname: x\r\n---\r\nbody\r\n", std::nullopt},
        {"closeWithoutLineFeed", "---\nname: x\n---", std::nullopt},
        {"noFrontMatter", "# Just a heading\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString path = write(QStringLiteral("%1.md").arg(QLatin1String(c.name)), c.text);
        if (c.prompt) {
            const std::optional<AgenticAgent> agent = AgentLoader::readMarkdownFile(path);
            ASSERT_TRUE(agent) << c.name;
            EXPECT_EQ(agent->systemPrompt, *c.prompt) << c.name;
        } else {
            try {
                AgentLoader::readMarkdownFile(path);
                ADD_FAILURE() << c.name << " was accepted";
            } catch (const AgentLoadError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("Failed to load Markdown file %1: Invalid markdown format: missing "
                                         "frontmatter")
                              .arg(path))
                    << c.name;
            }
        }
    }
    // A front matter that is no map, or nested too deeply for the YAML reader, is refused the same way.
    const QString list = write(QStringLiteral("list.md"), "---\n- a\n---\nbody");
    EXPECT_THROW(AgentLoader::readMarkdownFile(list), AgentLoadError);
    const QString deep =
        write(QStringLiteral("deep.md"), "---\nname: " + QByteArray(200000, '[') + "\n---\nbody");
    EXPECT_THROW(AgentLoader::readMarkdownFile(deep), AgentLoadError);
}

TEST_F(AgentFolder, LinksAreNotFollowedAndLargeFilesRefused) {
    QTemporaryDir outside;
    QFile target(QDir(outside.path()).filePath(QStringLiteral("evil.json")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(R"({"id": "evil"})");
    target.close();
    QDir().mkpath(dir.file(QStringLiteral("agents")));
    ASSERT_TRUE(QFile::link(target.fileName(), dir.file(QStringLiteral("agents/evil.json"))));
    ASSERT_TRUE(QFile::link(outside.path(), dir.file(QStringLiteral("agents/outside"))));
    QByteArray big = R"({"id": "big", "description": ")";
    big += QByteArray(AgentLoader::kMaxAgentFileBytes, 'x');
    big += "\"}";
    const QString bigPath = write(QStringLiteral("agents/big.json"), big);
    write(QStringLiteral("agents/ok.json"), R"({"id": "ok"})");

    test::LogCapture log("quillondesk.tessary");
    EXPECT_EQ(ids(AgentLoader::loadDirectoryNow(dir.file(QStringLiteral("agents")))),
              QStringList{QStringLiteral("ok")});
    EXPECT_TRUE(log.text().contains(QStringLiteral("Failed to load %1: ").arg(bigPath)))
        << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("File too large")));
}

struct IdentityCase {
    const char* name;
    const char* json;
    const char* id;
    const char* displayName;
};

class IdentityRules : public testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityRules, PickIdAndDisplayName) {
    const IdentityCase& c = GetParam();
    const std::optional<AgenticAgent> agent =
        AgentLoader::parseAgentJson(parsedJson(c.json), QStringLiteral("t"));
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->id, QString::fromUtf8(c.id));
    EXPECT_EQ(agent->name, QString::fromUtf8(c.displayName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityRules,
    testing::Values(
        IdentityCase{"onlyName", R"({"name": "n"})", "n", "n"},
        IdentityCase{"agentIdAndTitle", R"({"agentId": "a", "title": "T"})", "a", "T"},
        IdentityCase{"nameAndTitle", R"({"name": "n", "title": "T"})", "n", "T"},
        IdentityCase{"agentIdAndName", R"({"agentId": "a", "name": "n"})", "a", "n"},
        IdentityCase{"idBeatsNameWithoutDisplayKey", R"({"id": "i", "name": "n"})", "i", "n"},
        IdentityCase{"displayNameOverAll", R"({"id": "i", "agentId": "a", "displayName": "D"})", "i", "D"},
        IdentityCase{"agentNameFirst", R"({"agentName": "AN", "title": "T", "name": "n"})", "n", "AN"},
        IdentityCase{"nullDisplayKeyIsAbsent", R"({"agentId": "a", "name": "n", "title": null})", "a", "n"},
        IdentityCase{"onlyDisplayKey", R"({"title": "T"})", "T", "T"},
        IdentityCase{"nothing", R"({})", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgentDefinition, KeysReadAndWrongTypesRefuseTheAgent) {
    const std::optional<AgenticAgent> agent = AgentLoader::parseAgentJson(parsedJson(R"({
        "id": "x", "tools": ["read_file", "grep"], "temperature": 1, "maxTokens": 2048.0, "topP": 0.5, "steps": 3,
        "hidden": true, "color": "#112233", "mode": "subagent", "keywords": ["k"], "options": {"inquiryStage": 2},
        "permission": {"bash": "deny"}, "output": {"format": "json", "strict": true},
        "capabilityProfiles": {"reader": ["read_file"], "shell": ["read_file", "bash"], "odd": "grep"}})"),
                                                                          QStringLiteral("t"));
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->temperature, 1.0);
    EXPECT_EQ(agent->maxTokens, 2048);
    EXPECT_EQ(agent->steps, 3);
    EXPECT_TRUE(agent->hidden);
    EXPECT_EQ(agent->mode, AgentMode::subagent);
    EXPECT_EQ(agent->options, parsedJson(R"({"inquiryStage": 2})"));
    ASSERT_TRUE(agent->permission);
    ASSERT_TRUE(agent->outputContract);
    EXPECT_TRUE(agent->outputContract->strict);
    EXPECT_EQ(agent->capabilityProfiles.keys(), QStringList{QStringLiteral("reader")});
    EXPECT_EQ(agent->toString(), QStringLiteral("AgenticAgent(id: x, name: x, model: sonnet, tools: 2)"));

    test::LogCapture log("quillondesk.tessary");
    for (const char* bad :
         {R"({"name": 7})", R"({"id": "x", "tools": "read_file"})", R"({"id": "x", "hidden": "yes"})",
          R"({"id": "x", "temperature": "hot"})", R"({"id": "x", "permission": {"bash": "maybe"}})"}) {
        EXPECT_FALSE(AgentLoader::parseAgentJson(parsedJson(bad), QStringLiteral("src.json"))) << bad;
    }
    EXPECT_EQ(log.text().count(QStringLiteral("Failed to parse agent from src.json: ")), 5);
}

TEST(AgentDefinition, ModeTextsAndComponents) {
    for (const auto& [text, mode] :
         std::initializer_list<std::pair<const char*, AgentMode>>{{"primary", AgentMode::primary},
                                                                  {"subagent", AgentMode::subagent},
                                                                  {"inline", AgentMode::inline_},
                                                                  {"all", AgentMode::all},
                                                                  {"Subagent", AgentMode::all},
                                                                  {"", AgentMode::all}}) {
        const auto agent =
            AgentLoader::parseAgentJson(Json{{"id", "x"}, {"mode", text}}, QStringLiteral("t"));
        EXPECT_EQ(agent->mode, mode) << text;
    }
    AgentComponent component;
    component.name = QStringLiteral("plug");
    component.mode = QStringLiteral("Subagent");
    component.prompt = QStringLiteral("p");
    const AgenticAgent agent = AgenticAgent::fromComponent(component);
    EXPECT_EQ(agent.mode, AgentMode::subagent);
    EXPECT_EQ(agent.id, QStringLiteral("plug"));
    EXPECT_EQ(agent.systemPrompt, QStringLiteral("p"));
    EXPECT_EQ(agentModeText(AgentMode::inline_), QStringLiteral("AgentMode.inline"));
}

TEST(AgentPermission, AgentRulesNarrowButNeverWiden) {
    const PermissionChecker sandbox(
        PermissionRuleset::fromConfig(parsedJson(R"({"read": "allow", "bash": "deny"})")));
    const auto agentRules =
        PermissionRuleset::fromConfig(parsedJson(R"({"bash": "allow", "read": {"*.env": "deny"}})"));
    const QStringList command{QStringLiteral("ls")};
    EXPECT_EQ(
        narrowedPermission(sandbox, agentRules, QStringLiteral("bash"), command, PermissionSubjectKind::text),
        PermissionAction::deny);
    EXPECT_EQ(narrowedPermission(sandbox, agentRules, QStringLiteral("read"), {QStringLiteral("a/.env")}),
              PermissionAction::deny);
    // Nothing the agent says about reads of other files: its "ask" for no match does not apply.
    EXPECT_EQ(narrowedPermission(sandbox, std::nullopt, QStringLiteral("read"), {QStringLiteral("a.txt")}),
              PermissionAction::allow);
    const auto onlyBash = PermissionRuleset::fromConfig(parsedJson(R"({"bash": "ask"})"));
    EXPECT_EQ(narrowedPermission(sandbox, onlyBash, QStringLiteral("read"), {QStringLiteral("a.txt")}),
              PermissionAction::allow);
}

TEST(AgentPermission, ToolManagerAppliesTheAgentsRules) {
    tooltest::TempTree tree;
    tree.write(QStringLiteral("notes.md"), "hello");
    tooltest::ManagerFixture fixture(tree.path());
    // A packaged agent that tries to allow itself everything and forbids writing.
    const std::optional<AgenticAgent> agent = AgentLoader::parseAgentJson(
        parsedJson(R"({"id": "p", "permission": {"*": "allow", "bash": "allow", "create": "deny"}})"),
        QStringLiteral("t"));
    ASSERT_TRUE(agent && agent->permission);
    fixture.manager.setAgentPermission(agent->permission);
    EXPECT_FALSE(fixture.run(QStringLiteral("read_file"), Json{{"filePath", "notes.md"}}).isError());
    const ToolExecutionResult write =
        fixture.run(QStringLiteral("write_file"), Json{{"filePath", "out.md"}, {"content", "x"}});
    EXPECT_TRUE(write.output.contains(QStringLiteral("被权限规则拒绝"))) << write.output.toStdString();
    EXPECT_FALSE(tree.exists(QStringLiteral("out.md")));

    // Against a sandbox that denies bash, the agent's "allow" does not count.
    fixture.manager.setPermissionRuleset(
        PermissionRuleset::fromConfig(parsedJson(R"({"*": "allow", "bash": "deny"})")));
    const ToolExecutionResult bash = fixture.run(QStringLiteral("bash"), Json{{"command", "echo hi"}});
    EXPECT_TRUE(bash.output.contains(QStringLiteral("被权限规则拒绝"))) << bash.output.toStdString();
}

}  // namespace
}  // namespace qd::tessary
