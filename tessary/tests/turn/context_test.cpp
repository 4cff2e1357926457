#include "tessary/core/agent/agent_executor.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/turn_memory.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/compact/compact_service.h"
#include "tessary/core/output/output_contract.h"
#include "tessary/core/tool/tools/question_tool.h"
#include "tessary/core/tool/tools/task_tool.h"
#include "tessary/stores/attachment_preparer.h"
#include "tessary/stores/compact_store.h"
#include "tessary/tests/office/zip_builder.h"
#include "tessary/tests/turn/turn_test_support.h"
#include "testing/fake_clock.h"
#include "framework/core/locator.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

namespace qd::tessary::turntest {
namespace {

// A model answer of the plain (not streamed) chat completion.
RestReply completion(const QString& text, const Json& toolCalls = Json()) {
    Json message{{"role", "assistant"}, {"content", text.isEmpty() ? Json() : Json(text.toStdString())}};
    if (!toolCalls.is_null()) {
        message["tool_calls"] = toolCalls;
    }
    return RestReply::json(200, Json{{"id", "c1"},
                                     {"model", "deepseek-chat"},
                                     {"choices", Json::array({Json{{"index", 0},
                                                                   {"message", message},
                                                                   {"finish_reason", toolCalls.is_null() ? "stop" : "tool_calls"}}})},
                                     {"usage", Json{{"prompt_tokens", 1}, {"completion_tokens", 1}, {"total_tokens", 2}}}});
}

Json lookupCallJson(const char* id) {
    return Json::array({Json{{"id", id},
                             {"type", "function"},
                             {"function", Json{{"name", "lookup"}, {"arguments", R"({"query":"x"})"}}}}});
}

QString textOf(const ContentPart& part) {
    const auto* text = std::get_if<TextContent>(&part);
    return text ? text->text : QString();
}

// ---- attachments -------------------------------------------------------------------------------

class AttachmentTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = root.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    ContentPart prepare(const QString& path, const QString& mime = {}, const Json& extra = Json::object()) {
        Json map = extra;
        map["name"] = "doc";
        map["localPath"] = path.toStdString();
        if (!mime.isEmpty()) {
            map["mimeType"] = mime.toStdString();
        }
        return preparer.prepare(map);
    }
    QString pdf(const QString& name, bool withText) {
        const QString path = root.filePath(name);
        QPdfWriter writer(path);
        QPainter painter(&writer);
        if (withText) {
            painter.setFont(QFont(QStringLiteral("Noto Sans"), 14));
            painter.drawText(QPointF(200, 400), QStringLiteral("Blood pressure trial summary"));
            painter.drawText(QPointF(200, 900), QStringLiteral("Second line of results"));
        } else {
            painter.fillRect(QRect(100, 100, 2000, 2000), Qt::darkBlue);
        }
        painter.end();
        return path;
    }

    QTemporaryDir root;
    QTemporaryDir outside;
    AttachmentAccessPolicy policy{[this] { return QStringList{root.path()}; }};
    AttachmentPreparer preparer{policy};
};

TEST_F(AttachmentTest, ImagesByExtensionAndMediaType) {
    const QString png = file(QStringLiteral("SCAN.PNG"), QByteArray("\x89PNG\r\n", 6));
    const ContentPart part = prepare(png, QStringLiteral("application/octet-stream"));
    const auto* image = std::get_if<ImageContent>(&part);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mediaType, QStringLiteral("image/png"));
    EXPECT_EQ(image->image, QStringLiteral("data:image/png;base64,iVBORw0K"));
    const ContentPart heic = prepare(file(QStringLiteral("p.heic"), "x"), QStringLiteral("image/heic"));
    EXPECT_EQ(std::get<ImageContent>(heic).mediaType, QStringLiteral("image/heic"));

    const QString big = root.filePath(QStringLiteral("huge.jpg"));
    QFile huge(big);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(AttachmentPreparer::kMaxImageBytes + 1));
    huge.close();
    EXPECT_TRUE(textOf(prepare(big)).startsWith(QStringLiteral("【附件：doc】图片过大")));
}

TEST_F(AttachmentTest, NoticesForMissingOutsideAndUnsupported) {
    EXPECT_EQ(textOf(preparer.prepare(Json{{"name", "a"}})),
              QStringLiteral("【附件：a】路径缺失，无法读取内容。这通常表示附件索引已损坏，或历史消息里只保留了元数据。\n状态：available"));
    EXPECT_EQ(textOf(preparer.prepare(
                  Json{{"name", "a"}, {"localPath", "/nope/a.txt"}, {"sourcePath", "/src/a.txt"}, {"status", "expired"}})),
              QStringLiteral("【附件：a】附件已过期或被清理，无法读取内容。\n源路径：/src/a.txt\n状态：expired"));
    // A real file outside the permitted folders reads as absent.
    const QString secret = outside.filePath(QStringLiteral("id_rsa.txt"));
    QFile out(secret);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("PRIVATE KEY");
    out.close();
    EXPECT_EQ(textOf(prepare(secret)),
              QStringLiteral("【附件：doc】本地文件不存在，无法读取内容。\n索引路径：%1\n状态：available").arg(secret));
    // Unless the user picked it in this run.
    AttachmentAccessPolicy picking{[this] { return QStringList{root.path()}; }};
    picking.allowPickedFile(secret);
    EXPECT_TRUE(AttachmentPreparer(picking).prepare(Json{{"localPath", secret.toStdString()}}).index() == 0);
    EXPECT_TRUE(textOf(AttachmentPreparer(picking).prepare(Json{{"localPath", secret.toStdString()}}))
                    .contains(QStringLiteral("PRIVATE KEY")));

    EXPECT_TRUE(textOf(prepare(file(QStringLiteral("old.doc"), "bin"), QStringLiteral("application/msword")))
                    .startsWith(QStringLiteral("【附件：doc】已识别为文档类型（application/msword）")));
    const QString zip = file(QStringLiteral("a.zip"), officetest::zipOf({{QStringLiteral("x"), "y"}}));
    EXPECT_EQ(textOf(prepare(zip, QStringLiteral("application/zip"))),
              QStringLiteral("【附件：doc】类型：application/zip；路径：%1。").arg(zip));
}

TEST_F(AttachmentTest, ExcerptStartsAt14001Characters) {
    const QString whole = textOf(prepare(file(QStringLiteral("a.txt"), QByteArray(14000, 'a'))));
    EXPECT_FALSE(whole.contains(QStringLiteral("正文较长")));
    EXPECT_TRUE(whole.endsWith(QString(14000, u'a')));
    const QString cut = textOf(prepare(file(QStringLiteral("b.txt"), QByteArray(14001, 'b'))));
    EXPECT_TRUE(cut.contains(QStringLiteral("- 正文较长，下面摘录首段、中段和末段；完整内容未全部注入。")));
    EXPECT_TRUE(cut.contains(QStringLiteral("...（中间内容已省略，以下为中段摘录）...")));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("【附件：doc】\n类型：application/octet-stream\n路径：")));
    EXPECT_TRUE(cut.contains(QStringLiteral("字符数：14001\n\n【智能摘要】\n- 文档共 14001 个字符，1 个非空行。")));
}

TEST_F(AttachmentTest, RtfPdfAndOfficeText) {
    const QString rtf = file(QStringLiteral("n.rtf"), R"({\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}\f0\pard
Hello {\b bold} world.\par
Next line}
)");
    const QString rtfText = textOf(prepare(rtf));
    // A group that opens with a control word goes with its text, as the stripping rules have it.
    EXPECT_TRUE(rtfText.endsWith(QStringLiteral("【正文摘录】\nHello world. Next line"))) << rtfText.toStdString();

    const QString withText = textOf(prepare(pdf(QStringLiteral("t.pdf"), true), QStringLiteral("application/pdf")));
    EXPECT_TRUE(withText.contains(QStringLiteral("Blood pressure trial summary\nSecond line of results")))
        << withText.toStdString();
    EXPECT_TRUE(textOf(prepare(pdf(QStringLiteral("scan.pdf"), false)))
                    .startsWith(QStringLiteral("【附件：doc】文件可访问，但未能抽取出文本内容。")));

    const QString docx = file(QStringLiteral("r.docx"), officetest::docxOf(officetest::wordParagraph(
                                                            QStringLiteral("Findings"), QStringLiteral("Heading1"))));
    EXPECT_TRUE(textOf(prepare(docx)).contains(QStringLiteral("- 结构线索：# Office File Content / # Findings")));
    const QString broken = file(QStringLiteral("bad.xlsx"), "not a zip");
    EXPECT_TRUE(textOf(prepare(broken)).startsWith(
        QStringLiteral("【附件：doc】文件读取失败：OfficeFileException: Failed to extract ZIP archive")));
}

TEST_F(AttachmentTest, ExtractionIsCachedUntilTheFileChanges) {
    const QString path = file(QStringLiteral("c.md"), "# One\n");
    prepare(path);
    prepare(path);
    EXPECT_EQ(preparer.extractions(), 1);
    file(QStringLiteral("c.md"), "# One, two\n");
    EXPECT_TRUE(textOf(prepare(path)).contains(QStringLiteral("One, two")));
    EXPECT_EQ(preparer.extractions(), 2);
}

// A document prepared before is given again without its path being resolved anew, but only while
// that path leads to the very same file and the policy still allows where it resolved to.
TEST_F(AttachmentTest, KnownDocumentStillChecksItsFileAndThePolicy) {
    const QString inside = file(QStringLiteral("in.md"), "inside text");
    const QString secret = outside.filePath(QStringLiteral("secret.md"));
    {
        QFile out(secret);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("secret text");
    }
    // Same size and modification time as the permitted file: only its identity tells it apart.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000000);
    for (const QString& path : {inside, secret}) {
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const QString link = root.filePath(QStringLiteral("link.md"));
    ASSERT_TRUE(QFile::link(inside, link));
    EXPECT_TRUE(textOf(prepare(link)).contains(QStringLiteral("inside text")));
    EXPECT_TRUE(textOf(prepare(link)).contains(QStringLiteral("inside text")));
    EXPECT_EQ(preparer.extractions(), 1);

    // The link now leads out of the permitted folder.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(secret, link));
    ASSERT_EQ(QFileInfo(secret).size(), QFileInfo(inside).size());
    ASSERT_EQ(QFileInfo(secret).lastModified(), QFileInfo(inside).lastModified());
    EXPECT_TRUE(textOf(prepare(link)).startsWith(QStringLiteral("【附件：doc】本地文件不存在")));

    // The folder is no longer permitted: the text known from it is not given either.
    bool permitted = true;
    AttachmentAccessPolicy switchable{[&] { return permitted ? QStringList{root.path()} : QStringList{}; }};
    AttachmentPreparer later(switchable);
    const Json map{{"name", "doc"}, {"localPath", inside.toStdString()}};
    EXPECT_TRUE(textOf(later.prepare(map)).contains(QStringLiteral("inside text")));
    permitted = false;
    EXPECT_TRUE(textOf(later.prepare(map)).startsWith(QStringLiteral("【附件：doc】本地文件不存在")));
}

// ---- history: attachments and the compaction summary reach the model ---------------------------

TEST_F(TurnFixture, AttachmentsAndCompactionSummaryReachTheModel) {
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("note.txt"));
    QFile out(note);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("visit notes");
    out.close();
    AttachmentAccessPolicy::instance().allowPickedFile(note);

    ChatMessage summary;
    summary.id = QStringLiteral("s");
    summary.role = QStringLiteral("system");
    summary.content = QStringLiteral("Earlier: the user asked about dosing.");
    summary.metadata = Json{{ChatStore::kCompactionSummaryKey, true}};
    chat->chatStore().replaceHistory({summary});
    peer.reply(answer(QStringLiteral("ok")));
    test::runTask(chat->sendMessageWithMetadata(
                      QStringLiteral("see file"),
                      Json{{"attachments", Json::array({Json{{"name", "note"}, {"localPath", note.toStdString()}}})}}),
                  20000);
    const Json messages = sent(0);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0]["role"], "user");
    EXPECT_NE(messages[0]["content"].dump().find("Earlier: the user asked about dosing."), std::string::npos);
    const std::string last = messages[messages.size() - 1].dump();
    EXPECT_NE(last.find("see file"), std::string::npos);
    EXPECT_NE(last.find("visit notes"), std::string::npos);
}

// ---- compaction ----------------------------------------------------------------------------------

QList<ChatMessage> longChat(int count, int charsEach) {
    QList<ChatMessage> list;
    for (int i = 0; i < count; ++i) {
        ChatMessage message;
        message.id = QString::number(i);
        message.role = i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant");
        message.content = QString(charsEach, u'x');
        list.append(message);
    }
    return list;
}

TEST(CompactService, ThresholdCountsQuarterCharactersAndTenPerMessage) {
    // 11 messages: role "user" 1 token, "assistant" 3 tokens, plus 10 each.
    QList<ChatMessage> chat = longChat(11, 4 * 3700);
    const int tokens = CompactService::countChatTokens(chat);
    EXPECT_EQ(tokens, 11 * (3700 + 10) + 6 * 1 + 5 * 3);
    test::FakeClock clock;
    CompactService service(nullptr, nullptr, clock);
    EXPECT_FALSE(service.checkNeedsCompaction(longChat(10, 100000)));
    chat.last().content.chop(4 * (tokens - 39999));
    EXPECT_EQ(CompactService::countChatTokens(chat), 39999);
    EXPECT_FALSE(service.checkNeedsCompaction(chat));
    chat.last().content += u'x';
    EXPECT_TRUE(service.checkNeedsCompaction(chat));
    EXPECT_FALSE(test::runTask(service.compact(longChat(10, 10))).has_value());
}

class CompactFixture : public TurnFixture {
protected:
    std::optional<CompactResult> compactWith(const RestReply& reply, int advanceMs = 0) {
        peer.reply(reply);
        CompactService service(manager, store, clock);
        if (advanceMs > 0) {
            QTimer::singleShot(300, [this, advanceMs] { clock.advance(advanceMs); });
        }
        return test::runTask(service.compact(conversation()), 20000);
    }
    QList<ChatMessage> conversation() {
        QList<ChatMessage> list = longChat(14, 40);
        list[0].content = QStringLiteral("How should the dose be titrated?");
        return list;
    }
    test::FakeClock clock;
};

TEST_F(CompactFixture, ModelSummaryReplacesAllButTheNewestTen) {
    const auto result = compactWith(LlmPeer::chunkStream({LlmPeer::contentChunk(QStringLiteral("  Dose talk. ")),
                                                          LlmPeer::finishChunk()}));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->usedLlm);
    EXPECT_EQ(result->messagesAfter, 11);
    EXPECT_EQ(result->compactedMessages.first().content, QStringLiteral("Dose talk."));
    EXPECT_TRUE(ChatStore::isCompactionSummary(result->compactedMessages.first()));
    const Json request = body(0);
    EXPECT_EQ(request["max_tokens"], 2048);
    EXPECT_EQ(request["messages"][0]["content"], CompactService::kCompactionPrompt);
}

TEST_F(CompactFixture, StalledOrBlankSummaryFallsBackWithoutDroppingTheLatestUserTurn) {
    const std::optional<CompactResult> stalled = compactWith(answer(QStringLiteral("late")).stalled(), 30000);
    const std::optional<CompactResult> blank =
        compactWith(LlmPeer::chunkStream({LlmPeer::contentChunk(QStringLiteral("   ")), LlmPeer::finishChunk()}));
    for (const auto& result : {stalled, blank}) {
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->usedLlm);
        // The compressed part (0..3) ends with a user turn (2) and its answer (3): they stay.
        ASSERT_EQ(result->compactedMessages.size(), 13);
        EXPECT_EQ(result->compactedMessages[1].id, QStringLiteral("2"));
        EXPECT_EQ(result->compactedMessages.last().id, QStringLiteral("13"));
        EXPECT_FALSE(result->compactedMessages.first().content.isEmpty());
    }
}

TEST_F(CompactFixture, TurnCompactsALongChatBeforeItsFirstRequest) {
    // Compaction is shared by every sandbox: the chat finds it through its dependencies.
    framework::Locator& locator = shared;
    const auto service = std::make_shared<CompactService>(manager, store, clock);
    const auto compactStore = std::make_shared<CompactStore>();
    locator.registerSingleton(service);
    locator.registerSingleton(compactStore);
    chat->chatStore().replaceHistory(longChat(12, 16000));
    peer.replies({LlmPeer::chunkStream({LlmPeer::contentChunk(QStringLiteral("Summary of two.")), LlmPeer::finishChunk()}),
                  answer(QStringLiteral("ok"))});
    send(QStringLiteral("next"));
    locator.unregister<CompactService>();
    locator.unregister<CompactStore>();
    // 13 messages: 3 summarised, 10 kept; then the answer.
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(compactStore->compactionCount().get(), 1);
    EXPECT_FALSE(compactStore->isCompacting().get());
    EXPECT_TRUE(ChatStore::isCompactionSummary(messages().first()));
    EXPECT_EQ(messages().size(), 12);
    EXPECT_EQ(sent(1)[0]["content"], ChatStore::compactionSummaryContext(QStringLiteral("Summary of two.")).toStdString());
}

TEST(CompactStore, StatusText) {
    CompactStore store;
    EXPECT_EQ(store.statusText(), QStringLiteral("未压缩"));
    store.setCompacting(true);
    EXPECT_EQ(store.statusText(), QStringLiteral("正在压缩上下文..."));
    store.setCompacting(false);
    CompactResult result;
    result.tokensBefore = 50000;
    result.tokensAfter = 20000;
    store.recordCompaction(result);
    EXPECT_EQ(store.statusText(), QStringLiteral("已压缩 1 次（上次节省 30000 tokens，60%）"));
}

// ---- sub-agents ----------------------------------------------------------------------------------

class SubagentFixture : public TurnFixture {
protected:
    void SetUp() override {
        TurnFixture::SetUp();
        test::runTask(tools.initialize());
        AgenticAgent agent;
        agent.id = QStringLiteral("researcher");
        agent.name = QStringLiteral("Researcher");
        agent.description = QStringLiteral("Finds things. Thoroughly.");
        agent.mode = AgentMode::subagent;
        agent.tools = {QStringLiteral("lookup")};
        agent.model = QStringLiteral("deepseek/deepseek-chat");
        registry->registerAgent(agent);
        researcher = agent;
        executor = std::make_unique<AgentExecutor>(manager, tools, store);
    }
    AgentResult run() {
        return test::runTask(executor->execute(researcher, QStringLiteral("find x")), 20000);
    }
    std::shared_ptr<AgentRegistry> registry = std::make_shared<AgentRegistry>();
    std::unique_ptr<AgentExecutor> executor;
    AgenticAgent researcher;
};

TEST_F(SubagentFixture, ToolUseOverTwoIterations) {
    peer.replies({completion(QString(), lookupCallJson("c1")), completion(QStringLiteral("x is 42"))});
    const AgentResult result = run();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.content, QStringLiteral("x is 42"));
    ASSERT_EQ(peer.requests().size(), 2);
    const Json second = sent(1);
    EXPECT_EQ(second.back()["role"], "tool");
    EXPECT_NE(second.back().dump().find("found x"), std::string::npos);
    EXPECT_EQ(lookup->calls.size(), 1);
    EXPECT_EQ(events.types.count(QStringLiteral("ToolExecuteAfterEvent")), 1);
}

TEST_F(SubagentFixture, EndlessToolRequestsStopAtTheCapAsAFailure) {
    peer.reply(completion(QStringLiteral("still looking"), lookupCallJson("c")));
    const AgentResult result = run();
    EXPECT_EQ(peer.requests().size(), AgentExecutor::kMaxIterations);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.content, QStringLiteral("still looking"));
    EXPECT_TRUE(result.error->contains(QStringLiteral("limit of 5 iterations")));
}

TEST_F(SubagentFixture, ProviderFailureBecomesAFailedResult) {
    // An answer without choices: the provider refuses it, and the run reports instead of throwing.
    peer.reply(RestReply::json(200, Json{{"id", "c"}, {"choices", Json::array()}}));
    const AgentResult result = run();
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.content.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("missing choices")));
    EXPECT_EQ(events.types.count(QStringLiteral("AgentErrorEvent")), 1);
    EXPECT_EQ(tools.openExecutionCount(), 0);
}

TEST_F(SubagentFixture, AnthropicGetsTheContractInThePromptOnly) {
    LlmPeer anthropic(LlmPeer::Api::Anthropic, kKey);
    Json config = Json::object();
    config["provider"]["anthropic"] = Json{{"baseURL", anthropic.baseUrl().toStdString()}, {"timeout", 5000}};
    preferences->setValue("provider_config", framework::toQString(config.dump()));
    AuthManager auth(secureStore);
    test::runTask(auth.saveAPIKey("anthropic", kKey));
    ProviderManagerServices services;
    services.secureStore = secureStore;
    services.preferences = preferences;
    const auto claude = std::make_shared<ProviderManager>(store, services);
    test::runTask(claude->initialize());
    anthropic.reply(RestReply::json(200, Json::parse(R"({"id":"msg_1","type":"message","role":"assistant",
        "model":"claude-sonnet-4-5","content":[{"type":"text","text":"{\"score\": 3}"}],"stop_reason":"end_turn",
        "usage":{"input_tokens":5,"output_tokens":2}})")));
    AgenticScenarioOutputContract contract;
    contract.format = ScenarioOutputFormat::json;
    contract.jsonSchema = Json::parse(R"({"type": "object", "required": ["score"]})");
    researcher.outputContract = contract;
    researcher.model = QStringLiteral("anthropic/claude-sonnet-4-5");
    AgentExecutor onClaude(claude, tools, store);
    const AgentResult result = test::runTask(onClaude.execute(researcher, QStringLiteral("rate it")), 20000);
    const Json request = Json::parse(anthropic.lastRequest().body.toStdString());
    EXPECT_FALSE(request.contains("response_format"));
    const Json& system = request["system"];
    const std::string systemText = system.is_string() ? system.get<std::string>() : system[0]["text"].get<std::string>();
    EXPECT_EQ(QString::fromStdString(systemText), toSystemInstruction(contract));
    EXPECT_TRUE(result.success);
    EXPECT_EQ((*result.structuredOutput)["status"], "completed");
    EXPECT_EQ(result.content, QStringLiteral(R"({"score":3})"));
}

TEST(AgentExecutor, SystemPromptPieces) {
    AgenticAgent agent;
    EXPECT_FALSE(AgentExecutor::buildSystemPrompt(agent, std::nullopt).has_value());
    agent.systemPrompt = QStringLiteral("Be brief.");
    EXPECT_EQ(AgentExecutor::buildSystemPrompt(agent, std::nullopt), QStringLiteral("Be brief."));
    EXPECT_TRUE(AgentExecutor::isShortModelName(QStringLiteral("Haiku")));
    EXPECT_FALSE(AgentExecutor::isShortModelName(QStringLiteral("deepseek/x")));
}

TEST_F(SubagentFixture, TaskToolDelegatesAndReportsFailures) {
    TaskTool task(*registry, executor.get(), QStringLiteral("deepseek/deepseek-chat"));
    EXPECT_EQ(task.inputSchema()["properties"]["subagent_type"]["enum"], Json::array({"researcher"}));
    EXPECT_FALSE(task.validateParameters(Json{{"subagent_type", "researcher"}, {"prompt", ""}}));
    EXPECT_TRUE(task.description().contains(QStringLiteral("- **researcher**: Finds things\n")));

    peer.reply(completion(QStringLiteral("done: 42")));
    const ToolExecutionResult ok =
        test::runTask(task.execute(Json{{"subagent_type", "researcher"}, {"prompt", "find"}}, ToolContext()), 20000);
    EXPECT_FALSE(ok.isError());
    EXPECT_TRUE(ok.output.startsWith(QStringLiteral("<subagent_result agent=\"researcher\">\n\n**Agent**: Researcher\n")));
    EXPECT_TRUE(ok.output.contains(QStringLiteral("**Result**:\ndone: 42\n")));

    TaskTool mock(*registry, nullptr);
    const ToolExecutionResult unconfigured =
        test::runTask(mock.execute(Json{{"subagent_type", "researcher"}, {"prompt", "find"}}, ToolContext()));
    EXPECT_TRUE(unconfigured.isError());
    EXPECT_TRUE(unconfigured.output.contains(QStringLiteral("**Status**: Mock mode (no executor configured)")));
}

TEST_F(TurnFixture, TaskToolRegisteredLateAndQuestionToolConnected) {
    AgentRegistry registry;
    test::runTask(tools.initialize());
    ASSERT_NE(tools.getTool(QStringLiteral("question")), nullptr);
    EXPECT_EQ(tools.getTool(QStringLiteral("task")), nullptr);
    tools.setAgentDependencies(nullptr, &registry, QStringLiteral("m"), QStringLiteral("p"));
    const auto task = std::dynamic_pointer_cast<TaskTool>(tools.getTool(QStringLiteral("task")));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->currentModelId(), QStringLiteral("p/m"));
    tools.setAgentDependencies(nullptr, &registry, QStringLiteral("m2"), QStringLiteral("p"));
    EXPECT_EQ(tools.getTool(QStringLiteral("task")), task) << "same registry: the tool stays, its model follows";
    EXPECT_EQ(task->currentModelId(), QStringLiteral("p/m2"));
    {
        // A registry that goes away (its agent store replaced) is never read again through the tool.
        AgentRegistry other;
        tools.setAgentDependencies(nullptr, &other, QStringLiteral("m"), QStringLiteral("p"));
        const auto replaced = std::dynamic_pointer_cast<TaskTool>(tools.getTool(QStringLiteral("task")));
        ASSERT_NE(replaced, nullptr);
        EXPECT_NE(replaced, task);
        EXPECT_TRUE(replaced->uses(&other, nullptr));
    }
    tools.setAgentDependencies(nullptr, nullptr, std::nullopt, std::nullopt);
    EXPECT_EQ(tools.getTool(QStringLiteral("task")), nullptr);
    tools.setAgentDependencies(nullptr, &registry, QStringLiteral("m"), QStringLiteral("p"));

    // The message store answers the question tool with the user's next message.
    auto question = std::dynamic_pointer_cast<QuestionTool>(tools.getTool(QStringLiteral("question")));
    ASSERT_TRUE(question->isConfigured());
    std::optional<ToolExecutionResult> answered;
    auto asking = [&]() -> QCoro::Task<> {
        // Named: a braced temporary inside a co_await expression is destroyed twice by GCC 12.
        ToolContext context;
        Json params = Json::parse(R"({"question": "Which night?", "options": ["Mon", "Tue"]})");
        answered = co_await question->execute(std::move(params), std::move(context));
    };
    QCoro::Task<> pending = asking();
    ASSERT_TRUE(chat->chatStore().pendingQuestion().get().has_value());
    test::runTask(chat->sendMessage(QStringLiteral("Friday\n\n")));
    test::runTask(std::move(pending));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->output,
              QStringLiteral("# Question\n\nWhich night?\n\n# Answer\n\nFriday\n\n\n\n\n*(User selected from predefined "
                             "options)*"));
    EXPECT_EQ(answered->metadata.extra["has_options"], true);

    QuestionTool bare;
    EXPECT_EQ(test::runTask(bare.execute(Json{{"question", "q"}}, {})).title, QStringLiteral("Question Not Configured"));
    EXPECT_FALSE(bare.validateParameters(Json{{"question", "q"}, {"options", Json::array()}}));
}

// ---- turn memory ---------------------------------------------------------------------------------

class FakeFts final : public SessionFTSService {
public:
    QCoro::Task<QString> getOrCreateSessionId(QString) override { co_return QStringLiteral("fts-1"); }
    QCoro::Task<QList<ExperienceSummary>> search(QString, QString query, int limit,
                                                 std::optional<QString> exclude) override {
        searches.append(query + QStringLiteral(" limit %1 excluding %2").arg(limit).arg(exclude.value_or("-")));
        if (failSearch) {
            throw framework::Error(QStringLiteral("index locked"));
        }
        co_return {ExperienceSummary{QStringLiteral("old"), QStringLiteral("Past night"), QStringLiteral("slept 6h")}};
    }
    QString buildExperienceContextBlock(const QList<ExperienceSummary>& hits) const override {
        return QStringLiteral("<memory-context>%1</memory-context>").arg(hits.first().snippet);
    }
    QCoro::Task<> writeMessage(QString, QString content, QString role, QString sessionId) override {
        written.append(role + u':' + content + u'@' + sessionId);
        co_return;
    }
    bool failSearch = false;
    QStringList searches;
    QStringList written;
};

class FakeNudges final : public NudgeEngine {
public:
    void onUserTurn() override { ++turns; }
    void onToolIteration() override { ++iterations; }
    int turns = 0;
    int iterations = 0;
};

class TurnMemoryFixture : public TurnFixture {
protected:
    void SetUp() override {
        TurnFixture::SetUp();
        auto& locator = framework::Locator::instance();
        locator.registerSingleton<SessionFTSService>(fts);
        locator.registerSingleton<NudgeEngine>(nudges);
        locator.registerSingleton(std::make_shared<KivoToolContext>(KivoToolContext{QStringLiteral("k7"), QStringLiteral("ws")}));
    }
    void TearDown() override {
        auto& locator = framework::Locator::instance();
        locator.unregister<SessionFTSService>();
        locator.unregister<NudgeEngine>();
        locator.unregister<KivoToolContext>();
        TurnFixture::TearDown();
    }
    std::shared_ptr<FakeFts> fts = std::make_shared<FakeFts>();
    std::shared_ptr<FakeNudges> nudges = std::make_shared<FakeNudges>();
};

TEST_F(TurnMemoryFixture, ExperienceInFirstRequestAndAnswerWrittenBack) {
    peer.replies({lookupCall("c1", R"({"query":"sleep"})"), answer(QStringLiteral("You slept well."))});
    send(QStringLiteral("How did I sleep?"));
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(sent(0)[0]["role"], "system");
    EXPECT_EQ(sent(0)[0]["content"], "<memory-context>slept 6h</memory-context>");
    EXPECT_NE(sent(1)[0]["role"], "system");
    EXPECT_EQ(fts->searches, QStringList{QStringLiteral("How did I sleep? limit 3 excluding fts-1")});
    EXPECT_EQ(fts->written, (QStringList{QStringLiteral("user:How did I sleep?@fts-1"),
                                         QStringLiteral("assistant:You slept well.@fts-1")}));
    EXPECT_EQ(nudges->turns, 1);
    EXPECT_EQ(nudges->iterations, 1);
}

TEST_F(TurnMemoryFixture, SearchFailureStillWritesTheAnswer) {
    fts->failSearch = true;
    peer.reply(answer(QStringLiteral("Fine.")));
    send(QStringLiteral("Hello"));
    EXPECT_NE(sent(0)[0]["role"], "system");
    EXPECT_EQ(fts->written, QStringList{QStringLiteral("assistant:Fine.@fts-1")});
}

TEST(ExecutionStore, ExperienceJoinsTheSystemPrompt) {
    const QList<Message> joined =
        ExecutionStore::injectExperienceContext({Message::system(QStringLiteral("Rules.")), Message::text("hi")},
                                                QStringLiteral("X"));
    EXPECT_EQ(joined.first().text(), QStringLiteral("Rules.\n\nX"));
    EXPECT_EQ(joined.size(), 2);
    EXPECT_EQ(ExecutionStore::injectExperienceContext({Message::text("hi")}, QStringLiteral("X")).first().role,
              MessageRole::system);
}

}  // namespace
}  // namespace qd::tessary::turntest
