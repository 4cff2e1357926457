#include "tessary/tests/turn/turn_test_support.h"

#include "framework/core/locator.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/stores/agent_execution_store.h"
#include "testing/fake_clock.h"
#include "testing/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Turns that answer with the agent and scenario an agent store picks, under an output contract.

namespace qd::tessary::turntest {
namespace {

AgenticAgent agentWith(const char* id, QStringList tools) {
    AgenticAgent agent;
    agent.id = QString::fromUtf8(id);
    agent.name = agent.id.toUpper();
    agent.tools = std::move(tools);
    agent.systemPrompt = QStringLiteral("You are ") + agent.id + u'.';
    agent.mode = AgentMode::primary;
    return agent;
}

AgenticScenarioOutputContract jsonContract(const char* schema = nullptr) {
    AgenticScenarioOutputContract contract;
    contract.format = ScenarioOutputFormat::json;
    if (schema) {
        contract.jsonSchema = Json::parse(schema);
    }
    return contract;
}

const char* kReportSchema =
    R"({"type":"object","required":["risk","score"],"properties":{"risk":{"type":"string"},)"
    R"("score":{"type":"integer"},"notes":{"type":"string"},"level":{"type":"string"}},"additionalProperties":false})";

QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

QStringList toolNames(const Json& tools) {
    QStringList names;
    for (const Json& tool : tools) {
        names.append(QString::fromStdString(tool.contains("function")
                                                ? tool["function"]["name"].get<std::string>()
                                                : tool["name"].get<std::string>()));
    }
    return names;
}

class AgentTurn : public TurnFixture {
protected:
    void SetUp() override {
        TurnFixture::SetUp();
        makeAgentStore();
        subscriptions.push_back(AgenticBus::instance().on<StructuredOutputCompletedEvent>(
            [this](const StructuredOutputCompletedEvent& event) {
                workflow.append("completed " + event.messageId);
            }));
        subscriptions.push_back(AgenticBus::instance().on<StructuredOutputValidationFailedEvent>(
            [this](const StructuredOutputValidationFailedEvent& event) {
                workflow.append(QStringLiteral("failed %1").arg(event.errors.size()));
            }));
        subscriptions.push_back(AgenticBus::instance().on<AgentStartEvent>(
            [this](const AgentStartEvent& event) { startedAgents.append(event.agentId); }));
        subscriptions.push_back(AgenticBus::instance().on<MessageReceiveEvent>(
            [this](const MessageReceiveEvent& event) { receivedMetadata = event.metadata; }));
    }

    void makeAgentStore() {
        chat.reset();
        agentStore = std::make_unique<AgentExecutionStore>(agentClock);
        MessageStore::Options options;
        options.dependencies = &dependencies;
        options.agentExecutionStore = agentStore.get();
        chat = std::make_unique<MessageStore>(tools, options, framework::Clock::system());
    }

    void answerWith(const AgenticAgent& agent) {
        agentStore->agentRegistry().registerAgent(agent);
        agentStore->selectBuiltinAgent(agent.id);
    }

    // A scenario bound and selected as kit launchers do.
    void selectScenario(const AgenticScenario& scenario) {
        ScenarioResolution resolution;
        resolution.scenario = scenario;
        agentStore->bindScenarioResolution(resolution);
        agentStore->selectScenario(scenario);
    }

    static AgenticScenario scenarioWith(AgenticScenarioOutputContract contract) {
        AgenticScenario scenario;
        scenario.scenarioId = QStringLiteral("sleep-report");
        scenario.scenarioName = QStringLiteral("Sleep report");
        scenario.version = QStringLiteral("1.2.0");
        scenario.output = std::move(contract);
        return scenario;
    }

    const Json& structuredOutput() { return *messages().last().metadata->find("structuredOutput"); }

    test::FakeClock agentClock{QDateTime(QDate(2026, 5, 4), QTime(14, 37), Qt::UTC).toMSecsSinceEpoch()};
    std::unique_ptr<AgentExecutionStore> agentStore;
    QStringList workflow;
    QStringList startedAgents;
    Json receivedMetadata;
    std::vector<BusSubscription> subscriptions;
};

TEST_F(AgentTurn, TheSelectedAgentAnswersWithItsPromptToolsAndName) {
    answerWith(agentWith("triage", {QStringLiteral("lookup")}));
    agentStore->setSystemPromptExtension(QStringLiteral("Workspace: ward 3."));
    peer.reply(answer(QStringLiteral("Hello.")));
    send(QStringLiteral("Hi"));

    const Json request = sent(0);
    ASSERT_EQ(request.size(), 2u);
    EXPECT_EQ(request[0]["role"], Json("system"));
    EXPECT_EQ(framework::toQString(request[0]["content"].get<std::string>()),
              agentStore->effectiveSystemPrompt());
    EXPECT_TRUE(
        agentStore->effectiveSystemPrompt().startsWith(QStringLiteral("You are triage.\n\n<current_time>")));
    EXPECT_TRUE(agentStore->effectiveSystemPrompt().endsWith(QStringLiteral("Workspace: ward 3.")));
    EXPECT_EQ(toolNames(body(0)["tools"]), QStringList({"lookup"})) << "only the agent's own tools";
    EXPECT_FALSE(body(0).contains("response_format"));
    EXPECT_EQ(startedAgents, QStringList({"triage"}));
    EXPECT_EQ(chat->agentExecutionStore(), agentStore.get());
}

TEST_F(AgentTurn, WithoutAStoreInTheOptionsTheLocatorsIsUsed) {
    auto global = std::make_shared<AgentExecutionStore>(agentClock);
    framework::Locator& locator = framework::Locator::instance();
    locator.registerSingleton<AgentExecutionStore>(global);
    MessageStore::Options options;
    options.dependencies = &dependencies;
    auto withGlobal = std::make_unique<MessageStore>(tools, options, framework::Clock::system());
    locator.unregister<AgentExecutionStore>();
    EXPECT_EQ(withGlobal->agentExecutionStore(), global.get());
    global.reset();
    peer.reply(answer(QStringLiteral("Hello.")));
    test::runTask(withGlobal->sendMessage(QStringLiteral("Hi")));
    EXPECT_EQ(sent(0)[0]["role"], Json("system"))
        << "the chat keeps the store alive after it left the locator";
    EXPECT_EQ(startedAgents, QStringList({"general"}));
}

TEST_F(AgentTurn, AutoModePicksTheAgentByTheUsersWords) {
    AgenticAgent sleep = agentWith("sleep", {QStringLiteral("lookup")});
    sleep.keywords = {QStringLiteral("失眠")};
    agentStore->agentRegistry().registerAgent(sleep);
    agentStore->toggleAutoMode();
    peer.reply(answer(QStringLiteral("OK.")));

    test::LogCapture log("quillondesk.tessary");
    send(QStringLiteral("我最近失眠"));
    send(QStringLiteral("Tell me a story"));
    for (const test::LogCapture::Line& line : log.lines()) {
        if (line.type != QtDebugMsg) {
            EXPECT_FALSE(line.text.contains(QStringLiteral("失眠")))
                << "the user's words stay at debug level";
        }
    }

    EXPECT_EQ(startedAgents, QStringList({"sleep", "general"}));
    EXPECT_EQ(toolNames(body(0)["tools"]), QStringList({"lookup"}));
    EXPECT_FALSE(toolNames(body(1)["tools"]).contains("lookup")) << "general does not list the lookup tool";
    EXPECT_EQ(agentStore->lastAutoSelectedAgentId().get(), QStringLiteral("general"));
}

TEST_F(AgentTurn, AnAgentsRulesNarrowItsOwnTurnOnly) {
    AgenticAgent strict = agentWith("strict", {QStringLiteral("lookup")});
    strict.permission = PermissionRuleset::fromConfig(Json{{"tool", "deny"}});
    answerWith(strict);
    peer.replies({lookupCall("call_1", R"({"query":"sleep"})"), answer(QStringLiteral("Refused."))});
    send(QStringLiteral("Look it up"));
    EXPECT_TRUE(lookup->calls.isEmpty()) << "the agent denies tools although the sandbox allows all";
    ASSERT_EQ(chat->toolCallHistory().get().size(), 1);
    EXPECT_FALSE(chat->toolCallHistory().get()[0].isSuccess);

    answerWith(agentWith("open", {QStringLiteral("lookup")}));
    peer.replies({lookupCall("call_2", R"({"query":"sleep"})"), answer(QStringLiteral("Found."))});
    send(QStringLiteral("Look it up again"));
    EXPECT_EQ(lookup->calls.size(), 1) << "the earlier agent's rules do not linger";
}

TEST_F(AgentTurn, TheAgentsStepsSetWhenTheUserIsAskedToGoOn) {
    AgenticAgent brief = agentWith("brief", {QStringLiteral("lookup")});
    brief.steps = 1;
    answerWith(brief);
    peer.replies({lookupCall("c1", R"({"query":"a"})"), answer(QStringLiteral("Done."))});
    dialogs->script({QStringLiteral("stop")});
    send(QStringLiteral("Work"));
    ASSERT_EQ(dialogs->requests().size(), 1);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("已达到步数上限"));
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(AgentTurn, ToolsReceiveTheScenarioContextAndInquiryAgentsGetNoSkills) {
    auto skill = std::make_shared<ScriptedTool>(QStringLiteral("skill"), [](const Json&) {
        return ToolExecutionResult::success(QStringLiteral("loaded"), QStringLiteral("Skill"));
    });
    tools.registerTool(skill);
    AgenticAgent asking = agentWith("asking", {QStringLiteral("lookup"), QStringLiteral("skill")});
    asking.options = Json{{"inquiryStage", "inquiry"}};
    answerWith(asking);
    selectScenario(scenarioWith(AgenticScenarioOutputContract{}));
    peer.replies({lookupCall("call_1", R"({"query":"sleep"})"), answer(QStringLiteral("Done."))});
    send(QStringLiteral("Look it up"));

    EXPECT_EQ(toolNames(body(0)["tools"]), QStringList({"lookup"}));
    ASSERT_EQ(lookup->contexts.size(), 1);
    const Json& extra = lookup->contexts[0].extra;
    EXPECT_EQ(extra.value("scenarioId", std::string()), "sleep-report");
    EXPECT_EQ(extra.value("scenarioOutputFormat", std::string()), "text");
    EXPECT_TRUE(extra.value("executionId", std::string()).starts_with("stream:"));
    EXPECT_FALSE(body(0).contains("response_format")) << "a text contract shapes nothing";
}

// OpenAI-compatible providers get the contract as "response_format" and the instruction in the
// system message; each answer is checked and recorded.
TEST_F(AgentTurn, AJsonContractShapesTheRequestAndAFencedAnswerCompletes) {
    AgenticScenarioOutputContract contract = jsonContract(kReportSchema);
    contract.eventName = QStringLiteral("report.ready");
    selectScenario(scenarioWith(contract));
    const QString raw = QStringLiteral("Here it is:\n```json\n{\"risk\":\"low\",\"score\":2}\n```\nThanks.");
    peer.reply(answer(raw));
    send(QStringLiteral("Summarise"));

    const Json request = body(0);
    EXPECT_EQ(
        request["response_format"],
        Json::parse(std::string(R"({"type":"json_schema","json_schema":{"name":"sleep-report","schema":)") +
                    kReportSchema + R"(,"strict":false}})"));
    EXPECT_FALSE(request.contains("tool_choice"));
    EXPECT_FALSE(toolNames(request["tools"]).contains("submit_envelope"));
    const QString system = framework::toQString(request["messages"][0]["content"].get<std::string>());
    EXPECT_TRUE(system.startsWith(agentStore->effectiveSystemPrompt() +
                                  QStringLiteral("\n\nOutput must be valid JSON.")));
    EXPECT_TRUE(
        system.endsWith(QStringLiteral("Event name: report.ready\nFollow this JSON schema exactly:\n") +
                        QString::fromUtf8(Json::parse(kReportSchema).dump())));

    EXPECT_EQ(messages().last().content, raw) << "a valid answer keeps its text";
    const Json& record = structuredOutput();
    EXPECT_EQ(keysOf(record), QStringList({"scenarioId",
                                           "scenarioName",
                                           "scenarioVersion",
                                           "format",
                                           "schemaId",
                                           "schemaSource",
                                           "eventName",
                                           "strict",
                                           "renderPolicy",
                                           "providerId",
                                           "modelId",
                                           "rawText",
                                           "normalizedText",
                                           "parseStrategy",
                                           "parseWarnings",
                                           "validationErrors",
                                           "parsedData",
                                           "parsedSuccessfully",
                                           "validatedSuccessfully",
                                           "processedAt",
                                           "status"}));
    EXPECT_EQ(record["scenarioVersion"], Json("1.2.0"));
    EXPECT_EQ(record["schemaSource"], Json("inline"));
    EXPECT_EQ(record["parseStrategy"], Json("fencedBlock"));
    EXPECT_EQ(record["parsedData"], Json::parse(R"({"risk":"low","score":2})"));
    EXPECT_EQ(record["providerId"], Json("deepseek"));
    EXPECT_EQ(record["status"], Json("completed"));
    EXPECT_EQ(workflow, QStringList({"completed " + messages().last().id}));
    EXPECT_EQ(receivedMetadata["structuredOutput"], record);
    EXPECT_FALSE(loop().isTyping().get());

    // The raw answer, not the shown text, goes back to the model.
    peer.reply(answer(QStringLiteral("{\"risk\":\"high\",\"score\":9}")));
    send(QStringLiteral("Again"));
    EXPECT_EQ(sent(1)[2]["content"], Json(raw.toStdString()));
}

TEST_F(AgentTurn, AnswersThatFailTheCheck) {
    struct Case {
        const char* name;
        AgenticScenarioOutputContract contract;
        QString answer;
        QString shown;
        QString firstError;
    };
    AgenticScenarioOutputContract strict = jsonContract();
    strict.strict = true;
    AgenticScenarioOutputContract showErrors = jsonContract(kReportSchema);
    showErrors.renderPolicy = ScenarioRenderPolicy::showValidationError;
    AgenticScenarioOutputContract missingSchema = jsonContract();
    missingSchema.schemaId = QStringLiteral("reports/none.json");
    AgenticScenarioOutputContract badBlocks = jsonContract();
    badBlocks.renderPolicy = ScenarioRenderPolicy::showValidationError;
    const QString generic = QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。");
    const QList<Case> cases{
        {"invalid JSON", jsonContract(), QStringLiteral("I cannot answer in JSON today."), generic,
         QStringLiteral("Model output is not valid JSON.")},
        {"strict mode refuses prose around the object", strict, QStringLiteral("Result: {\"a\": 1} end"),
         generic, QStringLiteral("Strict JSON output required, but the model added non-JSON wrapper text.")},
        {"a schema violation shows the first three of four errors", showErrors,
         QStringLiteral(R"({"score":"2","level":3,"extra":1})"),
         QStringLiteral(
             "模型返回的结构化结果不符合当前模式要求：$ is missing required property \"risk\"；$.score must "
             "be an integer；$.level must be a string"),
         QStringLiteral("$ is missing required property \"risk\"")},
        {"an unresolvable schema id fails even valid JSON", missingSchema, QStringLiteral(R"({"a":1})"),
         generic, QStringLiteral("Schema not found for \"reports/none.json\"")},
        {"an envelope with a broken block", badBlocks,
         QStringLiteral(R"({"blocks":[{"type":"markdown","content":42}]})"),
         QStringLiteral("模型返回的结构化结果不符合当前模式要求：blocks[0].content must be a string."),
         QStringLiteral("blocks[0].content must be a string.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeAgentStore();
        workflow.clear();
        selectScenario(scenarioWith(c.contract));
        peer.reply(answer(c.answer));
        send(QStringLiteral("Summarise"));
        EXPECT_EQ(messages().last().content, c.shown);
        const Json& record = structuredOutput();
        EXPECT_EQ(record["status"], Json("validation_failed"));
        EXPECT_EQ(record["rawText"], Json(c.answer.toStdString()));
        ASSERT_FALSE(record["errors"].empty());
        EXPECT_TRUE(framework::toQString(record["errors"][0].get<std::string>()).startsWith(c.firstError))
            << record["errors"].dump();
        EXPECT_EQ(record["errors"], record["validationErrors"]);
        ASSERT_EQ(workflow.size(), 1);
        EXPECT_TRUE(workflow[0].startsWith(QStringLiteral("failed ")));
        EXPECT_FALSE(loop().isTyping().get());
    }
    EXPECT_EQ(structuredOutput()["blockParseErrors"], Json::array({"blocks[0].content must be a string."}));
}

TEST_F(AgentTurn, AnswersThatPassTheCheck) {
    AgenticScenarioOutputContract hidden = jsonContract();
    hidden.renderPolicy = ScenarioRenderPolicy::hideRawJson;
    struct Case {
        const char* name;
        AgenticScenarioOutputContract contract;
        QString answer;
        QString shown;
        const char* strategy;
    };
    const QString prose = QStringLiteral("Result {\"risk\":\"low\",\"score\":1} end");
    const QString envelope = QStringLiteral(
        R"({"blocks":[{"type":"markdown","content":"**Low** risk"},{"type":"chart"}],"structuredData":{"risk":"low"}})");
    const QList<Case> cases{
        {"lenient mode recovers an object from prose", jsonContract(kReportSchema), prose, prose,
         "braceSlice"},
        {"hideRawJson shows a note instead of the JSON", hidden, envelope,
         QStringLiteral("已生成结构化结果。"), "direct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeAgentStore();
        selectScenario(scenarioWith(c.contract));
        peer.reply(answer(c.answer));
        send(QStringLiteral("Summarise"));
        EXPECT_EQ(messages().last().content, c.shown);
        EXPECT_EQ(structuredOutput()["status"], Json("completed"));
        EXPECT_EQ(structuredOutput()["parseStrategy"], Json(c.strategy));
    }
    const Json& record = structuredOutput();
    EXPECT_EQ(record["envelopeParsedSuccessfully"], Json(true));
    EXPECT_EQ(record["envelope"]["blocks"][1], Json::parse(R"({"type":"chart"})"));
    EXPECT_EQ(record["blockParseWarnings"],
              Json::array({"blocks[1] has unknown type \"chart\"; using fallback rendering."}));
    EXPECT_EQ(record["rawText"], Json(envelope.toStdString()));
}

TEST_F(AgentTurn, AnAgentsContractWinsAndADeliveryToolScenarioIsNotChecked) {
    AgenticScenario delivering = scenarioWith(jsonContract(kReportSchema));
    delivering.capabilities.delivery.tool = QStringLiteral("deliver_report");
    selectScenario(delivering);
    peer.reply(answer(QStringLiteral("Plain words.")));
    send(QStringLiteral("Summarise"));
    EXPECT_FALSE(body(0).contains("response_format"));
    EXPECT_FALSE(messages().last().metadata && messages().last().metadata->contains("structuredOutput"));

    makeAgentStore();
    AgenticAgent reporter = agentWith("reporter", {});
    reporter.outputContract = jsonContract();
    answerWith(reporter);
    peer.reply(answer(QStringLiteral(R"({"ok":true})")));
    send(QStringLiteral("Summarise"));
    EXPECT_EQ(body(1)["response_format"], Json::parse(R"({"type":"json_object"})"));
    EXPECT_EQ(structuredOutput()["scenarioId"], Json("reporter"))
        << "without a scenario the agent names the record";
    EXPECT_EQ(structuredOutput()["scenarioName"], Json("reporter"));
}

TEST_F(AgentTurn, ASkillsContractAppliesFromTheNextIterationEvenUnderADeliveryTool) {
    const Json skillContract = Json::parse(R"({"format":"json","schemaId":"triage.v1","strict":false})");
    tools.registerTool(std::make_shared<ScriptedTool>(QStringLiteral("skill"), [skillContract](const Json&) {
        ToolExecutionResult result =
            ToolExecutionResult::success(QStringLiteral("loaded"), QStringLiteral("Skill"));
        result.metadata.extra["skillOutputContract"] = skillContract;
        return result;
    }));
    OutputSchemaRegistry::shared().registerSchema(QStringLiteral("triage.v1"),
                                                  Json::parse(R"({"type":"object","required":["level"]})"));
    answerWith(agentWith("skilled", {QStringLiteral("skill")}));
    AgenticScenario delivering = scenarioWith(jsonContract());
    delivering.capabilities.delivery.tool = QStringLiteral("deliver_report");
    selectScenario(delivering);
    peer.replies({LlmPeer::chunkStream({call(0, "call_s", "skill", R"({"name":"triage"})"),
                                        LlmPeer::finishChunk("tool_calls")}),
                  answer(QStringLiteral(R"({"level":"high"})"))});
    send(QStringLiteral("Triage"));

    EXPECT_FALSE(body(0).contains("response_format"));
    EXPECT_EQ(body(1)["response_format"], Json::parse(R"({"type":"json_object"})"));
    EXPECT_EQ(structuredOutput()["schemaSource"], Json("registry"));
    EXPECT_EQ(structuredOutput()["status"], Json("completed"));

    peer.reply(answer(QStringLiteral("Next turn.")));
    send(QStringLiteral("More"));
    EXPECT_FALSE(body(2).contains("response_format")) << "the skill's contract ends with its turn";
}

TEST_F(AgentTurn, SchemasAreReadFromTheScenarioPackage) {
    QTemporaryDir package;
    ASSERT_TRUE(QDir(package.path()).mkpath(QStringLiteral("schemas")));
    QFile file(package.filePath(QStringLiteral("schemas/report.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"$id":"sleep.report.v7","type":"object","required":["risk"]})");
    file.close();
    AgenticScenarioOutputContract contract = jsonContract();
    contract.schemaId = QStringLiteral("sleep.report.v7");
    AgenticScenario scenario = scenarioWith(contract);
    scenario.location = package.filePath(QStringLiteral("scenario.json"));
    selectScenario(scenario);
    peer.reply(answer(QStringLiteral(R"({"score":1})")));
    send(QStringLiteral("Summarise"));
    EXPECT_EQ(structuredOutput()["schemaSource"], Json("file"));
    EXPECT_EQ(structuredOutput()["validationErrors"],
              Json::array({"$ is missing required property \"risk\""}));
}

// Anthropic takes no "response_format": the model hands its result to the submit tool instead.
class AnthropicAgentTurn : public AgentTurn {
protected:
    void SetUp() override {
        AgentTurn::SetUp();
        chat.reset();
        useProvider("anthropic", anthropic, "claude-sonnet-4-5");
        makeAgentStore();
    }

    static RestReply toolUse(const char* content) {
        return RestReply::json(200,
                               Json::parse(std::string(R"({"id":"msg_1","type":"message","role":"assistant",)"
                                                       R"("model":"claude-sonnet-4-5","content":)") +
                                           content + R"(,"stop_reason":"tool_use"})"));
    }

    Json anthropicBody(int index) { return Json::parse(anthropic.requests().at(index).body.toStdString()); }

    LlmPeer anthropic{LlmPeer::Api::Anthropic, kKey};
};

TEST_F(AnthropicAgentTurn, TheSubmitToolEndsTheTurnEvenBesideOtherTools) {
    answerWith(agentWith("reporter", {QStringLiteral("lookup")}));
    selectScenario(scenarioWith(jsonContract(kReportSchema)));
    anthropic.reply(toolUse(R"([{"type":"text","text":"Submitting."},
        {"type":"tool_use","id":"tu_1","name":"lookup","input":{"query":"sleep"}},
        {"type":"tool_use","id":"tu_2","name":"submit_envelope","input":{"risk":"low","score":3}}])"));
    send(QStringLiteral("Summarise"));

    ASSERT_EQ(anthropic.requests().size(), 1) << "no second request after the submitted result";
    const Json request = anthropicBody(0);
    EXPECT_FALSE(request.contains("response_format"));
    EXPECT_EQ(request["tool_choice"], Json::parse(R"({"type":"tool","name":"submit_envelope"})"));
    ASSERT_EQ(toolNames(request["tools"]), QStringList({"lookup", "submit_envelope"}));
    EXPECT_EQ(request["tools"][1]["input_schema"], Json::parse(kReportSchema));
    EXPECT_EQ(request["tools"][1]["description"], Json("Submit the final structured output envelope."));
    EXPECT_TRUE(framework::toQString(request["system"].dump())
                    .contains(QStringLiteral("Output must be valid JSON.")));

    EXPECT_EQ(lookup->calls.size(), 1) << "the other tool still ran";
    ASSERT_EQ(chat->toolCallHistory().get().size(), 1) << "the submit call is not recorded as a tool call";
    EXPECT_EQ(chat->toolCallHistory().get()[0].toolName, QStringLiteral("lookup"));
    const QString submitted = QStringLiteral(R"({"risk":"low","score":3})");
    const ChatMessage& answerMessage = messages()[1];
    EXPECT_EQ(answerMessage.role, QStringLiteral("assistant"));
    EXPECT_EQ(answerMessage.content, submitted);
    EXPECT_FALSE(answerMessage.isStreaming);
    const Json& record = *answerMessage.metadata->find("structuredOutput");
    EXPECT_EQ(record["status"], Json("completed"));
    EXPECT_EQ(record["providerId"], Json("anthropic"));
    EXPECT_EQ(record["rawText"], Json(submitted.toStdString()));
    EXPECT_EQ(workflow, QStringList({"completed " + answerMessage.id}));
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(tools.openExecutionCount(), 0);
}

TEST_F(AnthropicAgentTurn, ASkillsContractOffersTheSubmitToolWithoutForcingIt) {
    tools.registerTool(std::make_shared<ScriptedTool>(QStringLiteral("skill"), [](const Json&) {
        ToolExecutionResult result =
            ToolExecutionResult::success(QStringLiteral("loaded"), QStringLiteral("Skill"));
        result.metadata.extra["skillOutputContract"] = Json::parse(R"({"format":"json"})");
        return result;
    }));
    answerWith(agentWith("skilled", {QStringLiteral("skill")}));
    anthropic.replies(
        {toolUse(R"([{"type":"tool_use","id":"tu_1","name":"skill","input":{"name":"triage"}}])"),
         toolUse(R"([{"type":"tool_use","id":"tu_2","name":"submit_envelope","input":{"blocks":[]}}])")});
    send(QStringLiteral("Triage"));

    ASSERT_EQ(anthropic.requests().size(), 2);
    EXPECT_FALSE(anthropicBody(0).contains("tool_choice"));
    EXPECT_EQ(toolNames(anthropicBody(0)["tools"]), QStringList({"skill"}));
    EXPECT_FALSE(anthropicBody(1).contains("tool_choice"));
    EXPECT_EQ(toolNames(anthropicBody(1)["tools"]), QStringList({"skill", "submit_envelope"}));
    EXPECT_EQ(structuredOutput()["status"], Json("completed"));
    EXPECT_EQ(structuredOutput()["envelope"],
              Json::parse(R"({"schemaVersion":"1.0","blocks":[],"structuredData":{},)"
                          R"("sourceRefs":[],"warnings":[]})"));
}

}  // namespace
}  // namespace qd::tessary::turntest
