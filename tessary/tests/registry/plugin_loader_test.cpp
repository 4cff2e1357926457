#include "tessary/core/plugin/plugin_loader.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/run_task.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

QStringList names(const AgenticPlugin& plugin, const QString& type) {
    QStringList out;
    for (const PluginComponent& component : plugin.components) {
        if (pluginComponentType(component) == type) {
            out << pluginComponentName(component);
        }
    }
    return out;
}

template <class T>
const T* component(const AgenticPlugin& plugin, const QString& name) {
    for (const PluginComponent& c : plugin.components) {
        if (const auto* typed = std::get_if<T>(&c); typed && typed->name == name) {
            return typed;
        }
    }
    return nullptr;
}

class PluginTree : public testing::Test {
protected:
    void SetUp() override {
        write("plugins/demo/plugin.json",
              R"({"name": "demo", "version": "1.0.0", "description": "Demo", "author": {"name": "Ann"},
                  "agents": [{"agentId": "Code-Reviewer", "tools": ["bash", "read"], "model": "opus"}]})");
        write("plugins/demo/agents/codereviewer.md",
              "---\nname: codereviewer\ntools: [read, grep]\n"
              "keywords: {en: [review], zh: [审查]}\n"
              "capabilityProfiles: {ro: [read], bad: [read, rm]}\n---\nReview code.");
        write("plugins/demo/agents/crlf.md", "---\r\nname: other\r\n---\r\nbody");
        write("plugins/demo/agents/broken.md", "---\nname: [unclosed\n---\n");
        write("plugins/demo/agents/numbers.md", "---\ntools: [1, read]\n---\n");
        write("plugins/demo/commands/sub/run.md", "---\ndescription: Run it\n---\n");
        write("plugins/demo/skills/pdf.md", "---\nname: pdf\nversion: 1.10\ntools: a, b\n---\n\nUse it.\n");
        write("plugins/demo/skills/listname.md", "---\nname: [a, b]\n---\n");
        write("plugins/demo/skills/reference.md", "plain reference notes");
        write("plugins/demo/skills/crlf.md", "---\r\nname: c\r\n---\r\n");
        write("plugins/demo/hooks",
              R"({"hooks": [{"event": "PRETOOLUSE", "command": "x"}, {"event": "whatever"}]})");
        write("outside/secret.md", "---\nname: secret\n---\nOutside the package.");
        QFile::link(tree.file(QStringLiteral("outside")),
                    tree.file(QStringLiteral("plugins/demo/skills/linked")));
        write("plugins/nodesc/plugin.json", R"({"name": "nodesc", "version": "1"})");
        write("plugins/idonly/plugin.json", R"({"pluginId": "pid", "version": "2", "description": ""})");
        write("plugins/badhooks/plugin.json", R"({"name": "badhooks", "version": "1", "description": "d"})");
        write("plugins/badhooks/hooks", R"({"hooks": [{"event": "stop", "command": 7}]})");
        write("plugins/badjson/plugin.json", "{");
        write("plugins/wrongtype/plugin.json", R"({"name": "w", "version": [1], "description": "d"})");
        QDir().mkpath(tree.file(QStringLiteral("plugins/empty")));
    }
    void write(const char* relative, const char* text) {
        tree.write(QString::fromUtf8(relative), QByteArray(text));
    }
    QString dir(const char* relative) const { return tree.file(QString::fromUtf8(relative)); }

    tooltest::TempTree tree;
};

TEST_F(PluginTree, LoadsDiscoveredPackagesAndSkipsBadOnes) {
    QStringList ids;
    for (const AgenticPlugin& plugin : test::runTask(PluginLoader::loadPlugins(dir("plugins")))) {
        ids << plugin.id;
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("badhooks"), QStringLiteral("demo"), QStringLiteral("pid")}));
    EXPECT_TRUE(PluginLoader::loadPluginsNow(dir("missing")).isEmpty());
}

TEST_F(PluginTree, ComponentsInKindOrderWithMergedToolConfig) {
    const AgenticPlugin demo = PluginLoader::loadPluginNow(dir("plugins/demo"));
    EXPECT_EQ(names(demo, QStringLiteral("command")), QStringList{QStringLiteral("run")});
    QStringList agents = names(demo, QStringLiteral("agent"));
    agents.sort();
    EXPECT_EQ(agents, (QStringList{QStringLiteral("codereviewer"), QStringLiteral("crlf")}));
    EXPECT_EQ(names(demo, QStringLiteral("hook")),
              (QStringList{QStringLiteral("demo-0"), QStringLiteral("demo-1")}));
    EXPECT_EQ(names(demo, QStringLiteral("skill")), QStringList{QStringLiteral("pdf")});
    EXPECT_EQ(pluginComponentType(demo.components.first()), u"command");
    EXPECT_EQ(pluginComponentType(demo.components.last()), u"skill");

    const auto* reviewer = component<AgentComponent>(demo, QStringLiteral("codereviewer"));
    ASSERT_NE(reviewer, nullptr);
    EXPECT_EQ(reviewer->tools,
              (QStringList{QStringLiteral("read"), QStringLiteral("grep"), QStringLiteral("bash")}));
    EXPECT_EQ(reviewer->model, u"opus");
    EXPECT_EQ(reviewer->mode, u"all");
    EXPECT_EQ(reviewer->keywords, (QStringList{QStringLiteral("review"), QStringLiteral("审查")}));
    EXPECT_EQ(reviewer->capabilityProfiles.keys(), QStringList{QStringLiteral("ro")});
    EXPECT_EQ(reviewer->prompt, u"Review code.");
    EXPECT_EQ(component<AgentComponent>(demo, QStringLiteral("crlf"))->model, u"sonnet");

    const auto* pdf = component<SkillComponent>(demo, QStringLiteral("pdf"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->version, QStringLiteral("1.10"));
    EXPECT_EQ(pdf->tools, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(pdf->content, u"Use it.");
    EXPECT_EQ(std::get<HookComponent>(demo.components[3]).eventType, HookEventType::preToolUse);
    EXPECT_EQ(hookEventTypeText(std::get<HookComponent>(demo.components[4]).eventType),
              u"HookEventType.stop");
    EXPECT_EQ(
        demo.metadata.toJson().dump(),
        R"({"name":"demo","version":"1.0.0","description":"Demo","author":{"name":"Ann"},"agents":[{"name":"Code-Reviewer","tools":["bash","read"],"model":"opus"}]})");
}

TEST_F(PluginTree, SingleLoadsAndTheirFailures) {
    EXPECT_EQ(PluginLoader::loadPluginNow(dir("plugins/nodesc")).description, QString());
    EXPECT_TRUE(PluginLoader::loadPluginNow(dir("plugins/badhooks")).components.isEmpty());
    EXPECT_THROW(PluginLoader::loadPluginNow(dir("plugins/empty")), PluginNotFoundException);
    EXPECT_THROW(PluginLoader::loadPluginNow(dir("plugins/badjson")), PluginLoadException);
    try {
        PluginLoader::loadPluginNow(dir("plugins/wrongtype"));
        FAIL() << "a list-valued version loaded";
    } catch (const PluginLoadException& error) {
        EXPECT_TRUE(error.toString().startsWith(QLatin1String("PluginException: ")));
    }
    write("plugins/noname/plugin.json", R"({"version": "1", "description": "d", "agents": [{"tools": []}]})");
    EXPECT_THROW(PluginLoader::loadPluginNow(dir("plugins/noname")), PluginLoadException);
    write("plugins/nameless-agent/plugin.json",
          R"({"name": "n", "version": "1", "agents": [{"agentId": "  "}]})");
    EXPECT_THROW(PluginLoader::loadPluginNow(dir("plugins/nameless-agent")), PluginLoadException);
}

TEST_F(PluginTree, NameListAgentsApplyNoToolConfig) {
    write("plugins/names/plugin.json",
          R"({"name": "names", "version": "1", "description": "d", "agents": ["x"]})");
    write("plugins/names/agents/x.md", "---\ntools: read\n---\n");
    const AgenticPlugin plugin = PluginLoader::loadPluginNow(dir("plugins/names"));
    EXPECT_EQ(plugin.metadata.agents, QStringList{QStringLiteral("x")});
    EXPECT_EQ(component<AgentComponent>(plugin, QStringLiteral("x"))->tools,
              QStringList{QStringLiteral("read")});
}

}  // namespace
}  // namespace qd::tessary
