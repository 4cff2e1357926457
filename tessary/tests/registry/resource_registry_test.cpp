#include "tessary/core/registry/resource_registry.h"
#include "framework/core/locator.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/plugin/plugin_agent_registrar.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/resource_observability_store.h"
#include "tessary/stores/resource_registry_store.h"

#include "testing/fake_clock.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using models::ResourceManifest;
using models::ResourceType;
using models::ResourceUrn;

QStringList locations(const QList<SkillInfo>& skills, const QString& root) {
    QStringList out;
    for (const SkillInfo& skill : skills) {
        out << QDir(root).relativeFilePath(skill.location);
    }
    return out;
}

QStringList urnTexts(const QList<ResourceRegistry::ResourcePtr>& resources) {
    QStringList out;
    for (const auto& resource : resources) {
        out << resource->urn().toString();
    }
    return out;
}

// An agent data root under a temporary home: system packages of merchant "m", account "u1" with
// assistant workspace "w".
class AgentDataTree : public testing::Test {
protected:
    void SetUp() override { root = paths.getAppDataRoot(); }

    void write(const QString& relative, const QByteArray& text) const {
        const QString path = root + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void skill(const QString& folder, const QString& name, const QByteArray& extra = {}) const {
        write(folder + u'/' + name + QStringLiteral("/SKILL.md"),
              "---\nname: " + name.toUtf8() + "\ndescription: about " + name.toUtf8() + "\n" + extra +
                  "---\nBody.");
    }
    void preload(const QString& account = QStringLiteral("u1")) {
        test::runTask(registry.preloadAll(QStringLiteral("m"), account));
    }

    test::TempHome home;
    UnifiedPathService paths{[] { return false; }};
    QString root;
    ResourceRegistry registry{paths};
};

TEST_F(AgentDataTree, QueriesReadSystemAccountThenWorkspace) {
    skill(QStringLiteral("system/m/zh/skills"), QStringLiteral("a"));
    skill(QStringLiteral("system/m/en/skills"), QStringLiteral("a"));
    skill(QStringLiteral("accounts/u1/skills"), QStringLiteral("a"));
    skill(QStringLiteral("accounts/u1/kivos/w/skills"), QStringLiteral("a"));
    skill(QStringLiteral("accounts/u1/kivos/w/workspace/skills"), QStringLiteral("draft"));
    write(QStringLiteral("accounts/u1/kivos/w/plugins/kp/plugin.json"),
          R"({"name": "kp", "version": "1", "description": "d"})");
    write(QStringLiteral("system/m/zh/plugins/sp/plugin.json"),
          R"({"name": "sp", "version": "1", "description": "d"})");
    write(QStringLiteral("system/m/zh/plugins/sp/skills/s.md"), "---\nname: plug\n---\nPlugged.");
    write(QStringLiteral("system/m/zh/plugins/sp/agents/helper.md"), "---\nname: helper\n---\nHelp.");
    preload();

    struct Case {
        const char* name;
        ActiveResourceQuery query;
        QStringList expected;
    };
    registry.activateKivo(QStringLiteral("w"));
    const QStringList zhAccountKivo{QStringLiteral("system/m/zh/plugins/sp/skills/s.md"),
                                    QStringLiteral("system/m/zh/skills/a/SKILL.md"),
                                    QStringLiteral("accounts/u1/skills/a/SKILL.md"),
                                    QStringLiteral("accounts/u1/kivos/w/skills/a/SKILL.md"),
                                    QStringLiteral("accounts/u1/kivos/w/workspace/skills/draft/SKILL.md")};
    const Case cases[] = {
        {"defaults", {}, zhAccountKivo},
        {"without the active workspace", {std::nullopt, std::nullopt, false}, zhAccountKivo.mid(0, 3)},
        {"explicit workspace wins", {std::nullopt, QStringLiteral("w"), false}, zhAccountKivo},
        {"explicit language",
         {QStringLiteral("en"), std::nullopt, false},
         {QStringLiteral("system/m/en/skills/a/SKILL.md"), QStringLiteral("accounts/u1/skills/a/SKILL.md")}},
        {"unknown language",
         {QStringLiteral("fr"), std::nullopt, false},
         {QStringLiteral("accounts/u1/skills/a/SKILL.md")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locations(registry.activeSkills(c.query), root), c.expected) << c.name;
    }
    EXPECT_EQ(registry.activePlugins().size(), 1);
    EXPECT_EQ(registry.activePlugins().first().id, u"sp");
    EXPECT_EQ(registry.kivoInstalledSkills(QStringLiteral("w")).last().name, u"draft");
    EXPECT_EQ(registry.activeAgents({std::nullopt, std::nullopt, true}).first().id, u"helper");
    // Buckets are filed in the order their loads finish.
    QStringList keys = registry.fullInventory().keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("account"), QStringLiteral("kivo:w"),
                                 QStringLiteral("system:en"), QStringLiteral("system:zh")}));
}

TEST_F(AgentDataTree, PreloadDiscoversLanguagesAndFallsBackToTheActiveOne) {
    preload();
    EXPECT_TRUE(registry.isPreloaded());
    EXPECT_EQ(registry.fullInventory().keys().filter(QStringLiteral("system:")),
              QStringList{QStringLiteral("system:zh")});
    ResourceRegistry second(paths);
    second.activateLanguage(QStringLiteral("qiz"));
    QDir().mkpath(root + QStringLiteral("/system/m/kbs"));
    QDir().mkpath(root + QStringLiteral("/system/m/en"));
    write(QStringLiteral("system/m/notes.txt"), "x");
    test::runTask(second.preloadAll(QStringLiteral("m"), QStringLiteral("u1")));
    QStringList keys = second.fullInventory().keys().filter(QStringLiteral("system:"));
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("system:en"), QStringLiteral("system:kbs"),
                                 QStringLiteral("system:qiz")}));
    EXPECT_EQ(second.summary().namespaceCount, 4);
}

TEST_F(AgentDataTree, GraphNodesOfScenariosAndSkills) {
    write(QStringLiteral("accounts/u1/scenarios/s/SCENARIO.md"),
          "---\nscenarioId: s\nversion: \"1.2\"\nagentId: helper\nskillTags: [t]\nrequires: [cap]\n"
          "exposes: [\"urn:crv:skill:local-acct:a@0.0.0\", \"not a urn\"]\n---\nRun.");
    skill(QStringLiteral("accounts/u1/skills"), QStringLiteral("a"), "requires: [kb.x]\n");
    preload();
    const auto scenarios = registry.byType(ResourceType::scenario);
    ASSERT_EQ(urnTexts(scenarios), QStringList{QStringLiteral("urn:crv:scenario:local-acct:s@1.2.0")});
    EXPECT_EQ(scenarios.first()->metadata().tags,
              (QStringList{QStringLiteral("agent:helper"), QStringLiteral("t")}));
    EXPECT_EQ(urnTexts(registry.exposedBy(scenarios.first()->urn())),
              QStringList{QStringLiteral("urn:crv:skill:local-acct:a@0.0.0")});
    EXPECT_EQ(registry.byType(ResourceType::skill).first()->manifest().requires_,
              QStringList{QStringLiteral("kb.x")});
}

TEST_F(AgentDataTree, ReloadDropsResourcesRemovedFromDisk) {
    skill(QStringLiteral("accounts/u1/skills"), QStringLiteral("keep"));
    skill(QStringLiteral("accounts/u1/skills"), QStringLiteral("gone"));
    write(QStringLiteral("accounts/u1/scenarios/s/SCENARIO.md"),
          "---\nscenarioId: s\nexposes: [\"urn:crv:skill:local-acct:gone@0.0.0\"]\n---\nRun.");
    skill(QStringLiteral("system/m/zh/skills"), QStringLiteral("shared"));
    skill(QStringLiteral("system/m/en/skills"), QStringLiteral("shared"));
    preload();
    const ResourceUrn scenario = ResourceUrn::parse(u"urn:crv:scenario:local-acct:s@0.0.0");
    EXPECT_EQ(registry.exposedBy(scenario).size(), 1);
    QDir(root + QStringLiteral("/accounts/u1/skills/gone")).removeRecursively();
    QDir(root + QStringLiteral("/system/m/en/skills/shared")).removeRecursively();
    test::runTask(registry.reloadNamespace(ResourceNamespace::account()));
    test::runTask(registry.reloadNamespace(ResourceNamespace::system(QStringLiteral("en"))));
    QStringList skills = urnTexts(registry.byType(ResourceType::skill));
    skills.sort();
    EXPECT_EQ(skills, (QStringList{QStringLiteral("urn:crv:skill:local-acct:keep@0.0.0"),
                                   QStringLiteral("urn:crv:skill:local-sys:shared@0.0.0")}))
        << "the zh namespace still holds the shared skill";
    EXPECT_TRUE(registry.exposedBy(scenario).isEmpty());
}

TEST_F(AgentDataTree, WorkspaceSwitchResetAndRuntimeAgentsNotify) {
    int notes = 0;
    registry.addListener([&notes] { ++notes; });
    preload();
    EXPECT_EQ(notes, 1);
    registry.activateKivo(QStringLiteral("absent"));
    registry.activateKivo(QStringLiteral("absent"));
    registry.activateLanguage(QStringLiteral("zh"));
    AgenticAgent agent;
    agent.id = QStringLiteral("rt");
    registry.registerRuntimeAgent(agent);
    agent.name = QStringLiteral("second");
    registry.registerRuntimeAgent(agent);
    EXPECT_EQ(notes, 3);
    EXPECT_EQ(registry.activeAgents({}).last().name, QString());
    test::runTask(registry.preloadAll(QStringLiteral("m"), QStringLiteral("u1")));
    registry.reset();
    EXPECT_FALSE(registry.isPreloaded());
    EXPECT_EQ(registry.activeLanguage(), u"zh");
    EXPECT_EQ(registry.merchantCode(), u"m");
    EXPECT_TRUE(registry.activeAgents({}).isEmpty());
    EXPECT_EQ(registry.summary().toString(),
              u"ResourceInventorySummary(0 namespaces, 0 agents, 0 skills, 0 plugins, 0 scenarios, active: "
              u"zh / no kivo)");
}

TEST_F(AgentDataTree, StoreNeverShowsThePreviousAccount) {
    skill(QStringLiteral("accounts/u1/skills"), QStringLiteral("first-account"));
    skill(QStringLiteral("accounts/u2/skills"), QStringLiteral("second-account"));
    ResourceRegistryStore store;
    store.attachRegistry(registry);
    store.attachRegistry(registry);
    EXPECT_FALSE(store.isSynced().get());
    preload(QStringLiteral("u1"));
    ASSERT_EQ(store.skills().get().size(), 1);
    EXPECT_EQ(store.skills().get().first().name, u"first-account");
    EXPECT_TRUE(store.isSynced().get());
    // Logout: detach, reset. Login of another account: attach, preload.
    store.detachRegistry();
    registry.reset();
    EXPECT_TRUE(store.skills().get().isEmpty());
    store.attachRegistry(registry);
    EXPECT_TRUE(store.skills().get().isEmpty());
    preload(QStringLiteral("u2"));
    ASSERT_EQ(store.skills().get().size(), 1);
    EXPECT_EQ(store.skills().get().first().name, u"second-account");
    registry.reset();
    EXPECT_TRUE(store.skills().get().isEmpty()) << "a reset while attached empties the lists too";
}

TEST(ResourceGraph, EdgesFollowTheBatchOrder) {
    test::TempHome home;
    UnifiedPathService paths{[] { return false; }};
    const auto node = [](const char* urn, QStringList provides, QStringList requires_,
                         QStringList exposes = {}) {
        ResourceManifest manifest;
        manifest.provides = std::move(provides);
        manifest.requires_ = std::move(requires_);
        for (const QString& exposed : exposes) {
            manifest.exposes.append(ResourceUrn::parse(exposed));
        }
        return std::make_shared<models::SkillResource>(ResourceUrn::parse(QString::fromUtf8(urn)),
                                                       models::ResourceOrigin{}, manifest);
    };
    const QString a = QStringLiteral("urn:crv:skill:n:a@1.0.0");
    const QString b = QStringLiteral("urn:crv:skill:n:b@1.0.0");
    const QString x = QStringLiteral("urn:crv:skill:n:x@1.0.0");
    struct Case {
        const char* name;
        std::function<void(ResourceRegistry&)> steps;
        QStringList edgesOfA;
    };
    const Case cases[] = {
        {"provider later in the batch",
         [&](ResourceRegistry& r) {
             r.registerAll({node("urn:crv:skill:n:a@1.0.0", {}, {"cap"}),
                            node("urn:crv:skill:n:b@1.0.0", {"cap"}, {})});
         },
         {QStringLiteral("Edge(requires: %1 → %2)").arg(a, b)}},
        {"provider registered afterwards",
         [&](ResourceRegistry& r) {
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {"cap"}));
             r.registerResource(node("urn:crv:skill:n:b@1.0.0", {"cap"}, {}));
         },
         {}},
        {"requirer registered again",
         [&](ResourceRegistry& r) {
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {"cap"}));
             r.registerResource(node("urn:crv:skill:n:b@1.0.0", {"cap"}, {}));
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {"cap"}));
         },
         {QStringLiteral("Edge(requires: %1 → %2)").arg(a, b)}},
        {"self provider",
         [&](ResourceRegistry& r) { r.registerResource(node("urn:crv:skill:n:a@1.0.0", {"cap"}, {"cap"})); },
         {QStringLiteral("Edge(requires: %1 → %1)").arg(a)}},
        {"duplicate exposure once",
         [&](ResourceRegistry& r) {
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {}, {x, x}));
         },
         {QStringLiteral("Edge(exposes: %1 → %2)").arg(a, x)}},
        {"re-registration drops old exposures",
         [&](ResourceRegistry& r) {
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {}, {x}));
             r.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {}));
         },
         {}},
    };
    for (const Case& c : cases) {
        ResourceRegistry registry(paths);
        c.steps(registry);
        QStringList edges;
        for (const ResourceEdge& edge : registry.outgoingEdges(a)) {
            edges << edge.toString();
        }
        EXPECT_EQ(edges, c.edgesOfA) << c.name;
    }
    ResourceRegistry registry(paths);
    EXPECT_TRUE(registry.exposedBy(ResourceUrn::parse(a)).isEmpty());
    registry.registerResource(node("urn:crv:skill:n:a@1.0.0", {}, {}, {x}));
    EXPECT_TRUE(registry.exposedBy(ResourceUrn::parse(a)).isEmpty()) << "the target is not registered";
    registry.registerResource(node("urn:crv:skill:n:x@1.0.0", {"p"}, {}));
    EXPECT_EQ(urnTexts(registry.exposedBy(ResourceUrn::parse(a))), QStringList{x});
    EXPECT_EQ(urnTexts(registry.providingCapability(QStringLiteral("p"))), QStringList{x});
    EXPECT_TRUE(registry.providingCapability(QStringLiteral("P")).isEmpty());
}

TEST(PluginAgentRegistrar, RegistersEachPluginAgentOnce) {
    test::TempHome home;
    UnifiedPathService paths{[] { return false; }};
    ResourceRegistry registry(paths);
    test::FakeClock clock;
    auto store = std::make_shared<AgentExecutionStore>(clock);
    framework::Locator& locator = framework::Locator::instance();
    PluginAgentRegistrar registrar;
    AgenticPlugin first;
    AgentComponent reviewer;
    reviewer.name = QStringLiteral("reviewer");
    reviewer.mode = QStringLiteral("all");
    first.components = {reviewer};
    AgenticPlugin second = first;
    second.components.append(AgentComponent{.name = QStringLiteral("planner")});
    registrar.registerFromPlugins({first}, registry);
    EXPECT_TRUE(registry.activeAgents({}).isEmpty()) << "no execution store registered";
    locator.registerSingleton<AgentExecutionStore>(store);
    const qsizetype builtIns = store->agentRegistry().getAllAgents().size();
    registrar.registerFromPlugins({first, second}, registry);
    registrar.registerFromPlugins({first, second}, registry);
    locator.unregister<AgentExecutionStore>();
    EXPECT_EQ(store->agents().get().size(), builtIns + 2);
    QStringList runtime;
    for (const AgenticAgent& agent : registry.activeAgents({})) {
        runtime << agent.id;
    }
    EXPECT_EQ(runtime, (QStringList{QStringLiteral("reviewer"), QStringLiteral("planner")}));
}

TEST(ResourceObservabilityStore, EmptyViewsWithoutRecords) {
    ResourceObservabilityStore store;
    EXPECT_TRUE(store.callHistory().isEmpty());
    EXPECT_TRUE(store.buildCausalTree().isEmpty());
    EXPECT_TRUE(store.statsByType().empty());
    EXPECT_TRUE(store.statsBySession().isEmpty());
    EXPECT_FALSE(store.averageDuration().has_value());
    store.record({ResourceType::skill,
                  QStringLiteral("u"),
                  QStringLiteral("s1"),
                  {},
                  QStringLiteral("a"),
                  std::chrono::microseconds(10),
                  true});
    store.record({ResourceType::kb,
                  QStringLiteral("v"),
                  QStringLiteral("s1"),
                  {},
                  QStringLiteral("a"),
                  std::chrono::microseconds(21),
                  false});
    EXPECT_EQ(store.averageDuration()->count(), 15);
    ASSERT_EQ(store.buildCausalTree().size(), 1);
    EXPECT_EQ(store.buildCausalTree().first().children.first().children.size(), 2);
}

}  // namespace
}  // namespace qd::tessary
