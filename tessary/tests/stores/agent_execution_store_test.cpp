#include "tessary/stores/agent_execution_store.h"

#include "framework/core/locator.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/builtin/builtin_agents.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/scenario_test_support.h"

#include "testing/fake_clock.h"
#include "testing/fake_resource_registry.h"
#include "testing/fixed_time_zone.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

qint64 utcMs(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
}

AgenticAgent reader(const char* id) {
    AgenticAgent a;
    a.id = QString::fromUtf8(id);
    a.name = a.id.toUpper();
    a.tools = {QStringLiteral("read_file")};
    a.systemPrompt = QStringLiteral("Prompt of ") + a.id;
    a.mode = AgentMode::primary;
    return a;
}

AgenticScenario scenario(const char* id, const char* version = "1.0.0") {
    AgenticScenario s;
    s.scenarioId = QString::fromUtf8(id);
    s.scenarioName = QStringLiteral("Intake");
    s.version = QString::fromUtf8(version);
    return s;
}

class AgentStoreTest : public testing::Test {
protected:
    test::FixedTimeZone zone{"UTC"};
    test::FakeClock clock{utcMs(2026, 5, 4, 14, 37)};
    AgentExecutionStore store{clock};
};

TEST_F(AgentStoreTest, TimeBlockCarriesTheHourWithItsLeadingZero) {
    EXPECT_EQ(store.currentTimeBlock(),
              QStringLiteral("<current_time>\nDate & Time: 2026-05-04 14 (Monday)\n</current_time>"));
    clock.setNowMs(utcMs(2024, 1, 7, 9, 5));
    EXPECT_EQ(store.currentTimeBlock(),
              QStringLiteral("<current_time>\nDate & Time: 2024-01-07 09 (Sunday)\n</current_time>"));
}

TEST_F(AgentStoreTest, NewStoreAnswersWithGeneral) {
    ASSERT_TRUE(store.selectedBuiltinAgent().get());
    const AgenticAgent& general = *store.selectedBuiltinAgent().get();
    EXPECT_EQ(general.id, QStringLiteral("general"));
    EXPECT_FALSE(store.isAutoMode().get());
    EXPECT_EQ(store.agents().get().size(), 1);
    // "general" writes files, so the citation rules close the prompt.
    EXPECT_EQ(store.effectiveSystemPrompt(), general.systemPrompt + QStringLiteral("\n\n") +
                                                 store.currentTimeBlock() + QStringLiteral("\n\n") +
                                                 dataSourceCitationRules());
    EXPECT_EQ(store.selectAgentForInput(QStringLiteral("hi"))->id, QStringLiteral("general"));
}

TEST_F(AgentStoreTest, SectionsInOrderAndCitationRulesOnlyForWriters) {
    store.agentRegistry().registerAgent(reader("reader"));
    store.selectBuiltinAgent(QStringLiteral("reader"));
    store.setSystemPromptExtension(QStringLiteral("EXT"));
    EXPECT_EQ(store.effectiveSystemPrompt(),
              QStringLiteral("Prompt of reader\n\n") + store.currentTimeBlock() + QStringLiteral("\n\nEXT"));

    test::LogCapture log("quillondesk.tessary");
    store.selectBuiltinAgent(QStringLiteral("nobody"));
    EXPECT_EQ(store.selectedBuiltinAgent().get()->id, QStringLiteral("reader"));
    EXPECT_TRUE(log.text().contains(QStringLiteral("Error: Agent not found: nobody")));
}

TEST_F(AgentStoreTest, AutoModePicksRecordsAndForgets) {
    store.toggleAutoMode();
    EXPECT_EQ(store.selectAgentForInput(QStringLiteral("anything"))->id, QStringLiteral("general"));
    EXPECT_EQ(store.lastAutoSelectedAgentId().get(), QStringLiteral("general"));

    AgenticAgent sleep = reader("sleep");
    sleep.keywords = {QStringLiteral("失眠")};
    store.agentRegistry().registerAgent(sleep);
    test::LogCapture log("quillondesk.tessary");
    const QString longInput = QStringLiteral("失眠") + QString(60, u'x');
    store.selectAgentForInput(QStringLiteral("失眠"));
    EXPECT_EQ(store.lastAutoSelectedAgentId().get(), QStringLiteral("sleep"));
    EXPECT_EQ(store.effectiveAgent()->id, QStringLiteral("sleep"));
    store.selectAgentForInput(longInput);
    EXPECT_TRUE(log.text().contains(QStringLiteral("   Input preview: \"") + longInput.left(50) +
                                    QStringLiteral("...\"")));

    store.toggleAutoMode();
    EXPECT_FALSE(store.lastAutoSelectedAgentId().get());
    EXPECT_EQ(store.effectiveAgent()->id, QStringLiteral("general"));
}

TEST_F(AgentStoreTest, AutoModeWithoutVisiblePrimaryAgentsKeepsTheLastPick) {
    store.toggleAutoMode();
    AgenticAgent sleep = reader("sleep");
    sleep.keywords = {QStringLiteral("失眠")};
    store.agentRegistry().registerAgent(sleep);
    store.selectAgentForInput(QStringLiteral("失眠"));
    ASSERT_EQ(store.lastAutoSelectedAgentId().get(), QStringLiteral("sleep"));
    for (const AgenticAgent& agent : store.agentRegistry().getAllAgents()) {
        AgenticAgent hidden = agent;
        hidden.hidden = true;
        store.agentRegistry().registerAgent(hidden);
    }
    EXPECT_EQ(store.selectAgentForInput(QStringLiteral("失眠"))->id, QStringLiteral("general"));
    EXPECT_EQ(store.lastAutoSelectedAgentId().get(), QStringLiteral("sleep"));
}

TEST_F(AgentStoreTest, ScenarioAgentReferences) {
    store.agentRegistry().registerAgent(reader("planner"));
    AgenticScenario s = scenario("intake");
    s.agentId = QStringLiteral("  local:planner");
    store.selectScenario(s);
    EXPECT_EQ(store.selectedBuiltinAgent().get()->id, QStringLiteral("planner"));

    test::LogCapture log("quillondesk.tessary");
    AgenticScenario missing = scenario("other");
    missing.agentId = QStringLiteral("local:ghost");
    store.selectScenario(missing);
    EXPECT_EQ(store.selectedScenario().get()->scenarioId, QStringLiteral("other"));
    EXPECT_EQ(store.selectedBuiltinAgent().get()->id, QStringLiteral("planner"));
    EXPECT_TRUE(log.text().contains(
        QStringLiteral("Error: Scenario \"other\" references missing agent \"local:ghost\"")));
}

TEST_F(AgentStoreTest, BoundResolutionHoldsOnlyForItsScenarioVersion) {
    ScenarioResolution bound;
    bound.scenario = scenario("intake", "1.0.0");
    bound.agent = reader("triage");
    bound.warnings = {QStringLiteral("bound")};
    store.bindScenarioResolution(bound);
    EXPECT_TRUE(store.agentRegistry().getAgent(QStringLiteral("triage")));

    store.selectScenario(scenario("intake", "1.0.0"));
    EXPECT_EQ(store.selectedBuiltinAgent().get()->id, QStringLiteral("triage"));
    EXPECT_EQ(store.effectiveScenarioResolution()->warnings, QStringList{QStringLiteral("bound")});

    store.selectScenario(scenario("intake", "2.0.0"));
    const std::optional<ScenarioResolution> fresh = store.effectiveScenarioResolution();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->scenario.version, QStringLiteral("2.0.0"));
    EXPECT_FALSE(fresh->warnings.contains(QStringLiteral("bound")))
        << fresh->warnings.join(u'|').toStdString();

    store.clearScenario();
    EXPECT_FALSE(store.effectiveScenarioResolution());
    EXPECT_TRUE(store.allScenarios().isEmpty());
}

TEST_F(AgentStoreTest, ScenarioContextSection) {
    store.agentRegistry().registerAgent(reader("reader"));
    store.selectBuiltinAgent(QStringLiteral("reader"));
    AgenticScenario s = scenario("intake");
    s.groupId = QStringLiteral("clinic");
    s.description = QStringLiteral("Collects the history.");
    s.content = QStringLiteral("\n  Ask one question at a time.  \n");
    s.output.format = ScenarioOutputFormat::json;
    s.output.schemaId = QStringLiteral("   ");
    s.output.strict = true;
    s.output.jsonSchema = parsedJson(R"({"type": "object"})");
    ScenarioResolution r;
    r.scenario = s;
    r.agent = reader("triage");
    r.skills = {SkillInfo{.name = QStringLiteral("notes")},
                SkillInfo{.name = QStringLiteral("scales")}};
    store.bindScenarioResolution(r);
    store.selectScenario(s);
    const QString section = store.scenarioContextSection(*store.effectiveScenarioResolution());
    EXPECT_EQ(section,
              QStringLiteral(
                  "## Scenario Context\n\n- Scenario ID: intake\n- Scenario Name: Intake\n"
                  "- Scenario Version: 1.0.0\n- Scenario Group: clinic\n- Bound Agent: TRIAGE (triage)\n"
                  "- Bound Skills: notes, scales\n\nCollects the history.\n\n- Output Format: JSON\n"
                  "- JSON Schema ID:    \n- JSON Output: strict\n- JSON Schema: {\"type\":\"object\"}\n\n"
                  "Output must be valid JSON.\nReturn JSON only, without markdown fences or prose.\n"
                  "Strict mode: extra text before or after JSON is not allowed.\n"
                  "Follow this JSON schema exactly:\n{\"type\":\"object\"}\n\n"
                  "Ask one question at a time."));
    // The resolved agent answers now, and it does not write files: the section and the time block only.
    EXPECT_EQ(store.effectiveSystemPrompt(), QStringLiteral("Prompt of triage\n\n") + section +
                                                 QStringLiteral("\n\n") + store.currentTimeBlock());

    AgenticAgent textAgent = reader("texter");
    textAgent.outputContract = AgenticScenarioOutputContract{};
    store.agentRegistry().registerAgent(textAgent);
    store.selectBuiltinAgent(QStringLiteral("texter"));
    EXPECT_TRUE(store.scenarioContextSection(r).contains(QStringLiteral("\n\n- Output Format: Text\n\n")));
}

TEST_F(AgentStoreTest, RegisteredResourceRegistryFeedsScenarios) {
    auto registry = std::make_shared<test::FakeResourceRegistry>();
    registry->currentLanguage = QStringLiteral("en");
    registry->activeKivo = QStringLiteral("k9");
    registry->scenarios = {scenario("a"), scenario("b")};
    framework::Locator::instance().registerSingleton<ScenarioResourceSource>(registry);
    store.selectScenario(scenario("c"));
    EXPECT_EQ(store.allScenarios().size(), 2);
    ASSERT_TRUE(store.effectiveScenarioResolution());
    ASSERT_FALSE(registry->queries.isEmpty());
    EXPECT_EQ(registry->queries.last().language, QStringLiteral("en"));
    EXPECT_EQ(registry->queries.last().kivoId, QStringLiteral("k9"));
    framework::Locator::instance().unregister<ScenarioResourceSource>();
    EXPECT_EQ(store.allScenarios().size(), 1);
}

class ScriptedVfsManager : public VFSContextManager {
public:
    explicit ScriptedVfsManager(bool fail) : fail_(fail) {}
    std::shared_ptr<VFSContext> initializeForSession(const QString& sessionId,
                                                     const QString& workspacePath) override {
        if (fail_) {
            throw framework::IoError(QStringLiteral("disk full"), workspacePath);
        }
        auto context = std::make_shared<VFSContext>(sessionId, VFSPolicy{}, workspacePath);
        context->initialize();
        context_ = context;
        return context;
    }
    QString getAIPromptExtension() const override {
        return context_ ? QStringLiteral("## 虚拟文件系统") : QString();
    }
    bool isInitialized() const override { return context_ && context_->isInitialized(); }
    std::shared_ptr<VFSContext> context() const override { return context_; }

private:
    bool fail_;
    std::shared_ptr<VFSContext> context_;
};

TEST_F(AgentStoreTest, VirtualFileSystemJoinsThePromptAndTheToolManager) {
    QTemporaryDir dir;
    auto tools = std::make_shared<ToolManager>(clock);
    store.setToolManager(tools);
    store.agentRegistry().registerAgent(reader("reader"));
    store.selectBuiltinAgent(QStringLiteral("reader"));
    store.setSystemPromptExtension(QStringLiteral("EXT"));

    store.setVFSContextManagerFactory([] { return std::make_unique<ScriptedVfsManager>(false); });
    test::runTask(store.initializeVFS(QStringLiteral("s1"), dir.filePath(QStringLiteral("ws"))));
    EXPECT_TRUE(store.hasVFS());
    EXPECT_EQ(tools->vfsContext(), store.vfsContext());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("ws"))).exists());
    EXPECT_EQ(store.effectiveSystemPrompt(), QStringLiteral("Prompt of reader\n\n") +
                                                 store.currentTimeBlock() +
                                                 QStringLiteral("\n\n## 虚拟文件系统\n\nEXT"));

    store.setVFSContextManagerFactory([] { return std::make_unique<ScriptedVfsManager>(true); });
    test::LogCapture log("quillondesk.tessary");
    test::runTask(store.initializeVFS(QStringLiteral("s2"), dir.filePath(QStringLiteral("ws2"))));
    EXPECT_FALSE(store.hasVFS());
    EXPECT_FALSE(store.vfsContext());
    EXPECT_TRUE(log.text().contains(QStringLiteral("Failed to initialize VFS: disk full")));
    EXPECT_EQ(store.effectiveSystemPrompt(),
              QStringLiteral("Prompt of reader\n\n") + store.currentTimeBlock() + QStringLiteral("\n\nEXT"));
}

TEST_F(AgentStoreTest, TextFormListsEveryMember) {
    const QString text = store.toString();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("selectedAgent: null,\nselectedBuiltinAgent: AgenticAgent(id: general, "
                       "name: 通用助手, model: sonnet, tools: 10),\nselectedScenario: null,\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(",\nisAutoMode: false,\nlastAutoSelectedAgentId: null,\n")));
    EXPECT_TRUE(text.endsWith(
        QStringLiteral(",\neffectiveAgent: AgenticAgent(id: general, name: 通用助手, model: sonnet, "
                       "tools: 10)\n    ")));
    store.clearResults();
    EXPECT_TRUE(store.agentResults().get().isEmpty());
}

}  // namespace
}  // namespace qd::tessary
