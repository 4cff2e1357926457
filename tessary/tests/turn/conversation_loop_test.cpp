#include "tessary/tests/turn/turn_test_support.h"

#include "framework/core/locator.h"
#include "testing/event_wait.h"
#include "testing/log_capture.h"

namespace qd::tessary::turntest {
namespace {

QStringList roles(const Json& list) {
    QStringList out;
    for (const Json& message : list) {
        out.append(framework::toQString(message["role"].get<std::string>()));
    }
    return out;
}

bool mentions(const Json& list, const char* text) {
    return list.dump().find(text) != std::string::npos;
}

using Turn = TurnFixture;

TEST_F(Turn, APlainAnswerStreamsIntoTheMessageAndTheRequestCarriesTheLoopsOptions) {
    peer.reply(LlmPeer::chunkStream({LlmPeer::contentChunk("Sleep "), LlmPeer::usageChunk(12, 3),
                                     LlmPeer::contentChunk("well."), LlmPeer::finishChunk()}));
    test::LogCapture log("quillondesk.tessary");
    send(QStringLiteral("How do I sleep?"));

    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0].role, QStringLiteral("user"));
    EXPECT_EQ(messages()[1].content, QStringLiteral("Sleep well."));
    EXPECT_FALSE(messages()[1].isStreaming);
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(loop().roundInputTokens().get(), 12);
    EXPECT_EQ(loop().roundOutputTokens().get(), 3);
    EXPECT_EQ(loop().currentStreamingResponse().get(), QString());

    const Json request = body(0);
    EXPECT_EQ(request["max_tokens"], Json(24576));
    EXPECT_EQ(request["model"], Json("deepseek-chat"));
    EXPECT_EQ(roles(request["messages"]), QStringList({"user"})) << "no system prompt without an agent store";
    EXPECT_TRUE(mentions(request["tools"], "\"lookup\""));
    EXPECT_EQ(peer.requests().at(0).header("X-Trace-Id"), events.traceId.toUtf8());
    EXPECT_EQ(events.types, QStringList({"AgentStartEvent", "MessageReceiveEvent", "AgentCompleteEvent"}));
    EXPECT_EQ(events.lastReceived, QStringLiteral("Sleep well."));
    EXPECT_EQ(tools.openExecutionCount(), 0);
    for (const test::LogCapture::Line& line : log.lines()) {
        if (line.type != QtDebugMsg) {
            EXPECT_FALSE(line.text.contains("How do I sleep")) << "the user's text is logged at debug level only";
            EXPECT_FALSE(line.text.contains("Sleep well")) << "so is the answer";
        }
    }
    ASSERT_EQ(chat->sentToolsHistory().get().size(), 1);
    EXPECT_TRUE(chat->sentToolsHistory().get()[0].toolNames.contains("lookup"));
}

TEST_F(Turn, WithoutSandboxServicesTheLocatorsAreUsed) {
    framework::Locator& locator = framework::Locator::instance();
    locator.registerSingleton<ProviderManager>(manager);
    locator.registerSingleton<ProviderStore>(store);
    MessageStore global(tools, MessageStore::Options{}, framework::Clock::system());
    EXPECT_EQ(global.executionStore().defaultModel(), QStringLiteral("ep-20251216155030-ghp2f"));
    peer.reply(answer(QStringLiteral("From the locator.")));
    test::runTask(global.sendMessage(QStringLiteral("Hello")));
    locator.unregister<ProviderManager>();
    locator.unregister<ProviderStore>();
    EXPECT_EQ(global.messages().get().last().content, QStringLiteral("From the locator."));
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(Turn, BlankTextStartsNothing) {
    send(QStringLiteral("  \n "));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_TRUE(events.types.isEmpty());
}

// Streams that end in one tool round and a final answer: how the calls are gathered and run.
TEST_F(Turn, ToolCallFragmentsAreGatheredByIndexAndRunInIndexOrder) {
    struct Case {
        const char* name;
        QList<Json> chunks;
        QStringList expectedQueries;
    };
    const QList<Case> cases{
        {"fragments without index belong to call 0",
         {LlmPeer::toolCallChunk(std::nullopt, "call_a", "lookup", R"({"que)"),
          LlmPeer::toolCallChunk(std::nullopt, std::nullopt, std::nullopt, R"(ry":"sleep"})"),
          LlmPeer::finishChunk("tool_calls")},
         {"sleep"}},
        {"indexes 2 and 0 run as 0, 2",
         {call(2, "call_2", "lookup", R"({"query":"second"})"), call(0, "call_0", "lookup", R"({"query":"first"})"),
          LlmPeer::finishChunk("tool_calls")},
         {"first", "second"}},
        {"a call that never got a name is not run",
         {LlmPeer::toolCallChunk(0, "call_x", std::nullopt, R"({"query":"x"})"),
          call(1, "call_y", "lookup", R"({"query":"named"})"), LlmPeer::finishChunk("tool_calls")},
         {"named"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStore();
        lookup->calls.clear();
        peer.replies({LlmPeer::chunkStream(c.chunks), answer(QStringLiteral("Done."))});
        const int before = int(peer.requests().size());
        send(QStringLiteral("Look it up"));

        QStringList queries;
        for (const Json& params : lookup->calls) {
            queries.append(framework::toQString(params["query"].get<std::string>()));
        }
        EXPECT_EQ(queries, c.expectedQueries);
        ASSERT_EQ(peer.requests().size(), before + 2);
        // The second request pairs every call with its result, in order.
        const Json second = sent(before + 1);
        QStringList shape;
        for (const Json& message : second) {
            const std::string role = message["role"];
            if (role == "assistant") {
                for (const Json& toolCall : message["tool_calls"]) {
                    shape.append("call " + framework::toQString(toolCall["id"].get<std::string>()));
                }
            } else if (role == "tool") {
                shape.append("result " + framework::toQString(message["tool_call_id"].get<std::string>()));
            } else {
                shape.append(framework::toQString(role));
            }
        }
        QStringList expected{"user"};
        const QStringList ids = c.expectedQueries.size() == 2 && c.expectedQueries[0] == "first"
                                    ? QStringList{"call_0", "call_2"}
                                    : c.expectedQueries == QStringList{"named"} ? QStringList{"call_y"}
                                                                               : QStringList{"call_a"};
        for (const QString& id : ids) {
            expected.append("call " + id);
        }
        for (const QString& id : ids) {
            expected.append("result " + id);
        }
        EXPECT_EQ(shape, expected);
        EXPECT_EQ(messages().last().content, QStringLiteral("Done."));
        EXPECT_EQ(tools.openExecutionCount(), 0);
    }
}

TEST_F(Turn, ArgumentsCutMidObjectAreNotRunAndTheRecoveryNoteGoesOutOnce) {
    peer.replies({LlmPeer::chunkStream({call(0, "call_cut", "lookup", R"({"query":"sle)"),
                                        LlmPeer::finishChunk("length")}),
                  lookupCall("call_ok", R"({"query":"sleep"})"), answer(QStringLiteral("Done."))});
    send(QStringLiteral("Look it up"));

    EXPECT_EQ(lookup->calls.size(), 1) << "only the complete call ran";
    ASSERT_EQ(peer.requests().size(), 3);
    const Json second = sent(1);
    EXPECT_EQ(roles(second), QStringList({"user", "user"})) << "the cut call and its result were purged";
    EXPECT_TRUE(mentions(second[0], "上一次 lookup 工具调用的 JSON 在流式输出中被截断或格式非法"));
    EXPECT_FALSE(mentions(sent(2), "上一次 lookup")) << "the note goes out once";
    ASSERT_FALSE(chat->toolCallHistory().get().isEmpty());
    const ToolCallRecord cut = chat->toolCallHistory().get().first();
    EXPECT_EQ(cut.id, QStringLiteral("call_cut"));
    EXPECT_EQ(cut.input, Json({{"raw_arguments", R"({"query":"sle)"}}));
    EXPECT_EQ(cut.error, QStringLiteral("Tool call arguments are incomplete or invalid JSON at character 13. The "
                                        "previous tool call was not executed. Please regenerate one complete lookup "
                                        "call from the beginning; do not append a fragment, and keep clinicalData "
                                        "concise."));
    EXPECT_FALSE(cut.isSuccess);
}

TEST_F(Turn, StreamsThatEndWithoutTools) {
    struct Case {
        const char* name;
        RestReply reply;
        QString content;
        std::optional<QString> reasoning;
    };
    const QList<Case> cases{
        {"no finish_reason after tool fragments finalises the text and runs nothing",
         LlmPeer::chunkStream({LlmPeer::contentChunk("Let me check."), call(0, "c1", "lookup", R"({"query":"x"})")},
                              0, false),
         QStringLiteral("Let me check."), std::nullopt},
        {"a reasoning-only answer becomes the text",
         LlmPeer::chunkStream({LlmPeer::reasoningChunk("Think, "), LlmPeer::reasoningChunk("then answer."),
                               LlmPeer::finishChunk()}),
         QStringLiteral("Think, then answer."), QStringLiteral("Think, then answer.")},
        {"only a finish_reason gives an empty answer", LlmPeer::chunkStream({LlmPeer::finishChunk()}), QString(),
         std::nullopt},
        {"a usage-only chunk counts tokens and nothing else",
         LlmPeer::chunkStream({LlmPeer::usageChunk(40, 2), LlmPeer::contentChunk("Hi"), LlmPeer::finishChunk()}),
         QStringLiteral("Hi"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStore();
        lookup->calls.clear();
        peer.reply(c.reply);
        send(QStringLiteral("Hello"));
        ASSERT_EQ(messages().size(), 2);
        EXPECT_EQ(messages()[1].content, c.content);
        EXPECT_EQ(messages()[1].reasoningContent, c.reasoning);
        EXPECT_FALSE(messages()[1].isStreaming);
        EXPECT_TRUE(lookup->calls.isEmpty());
        EXPECT_FALSE(loop().isTyping().get());
        EXPECT_EQ(events.lastReceived, c.content);
    }
}

TEST_F(Turn, NumbersBeyondTheIntRangeAreHeldInIt) {
    Json usage = LlmPeer::usageChunk(0, 0);
    usage["usage"]["prompt_tokens"] = 1e300;
    usage["usage"]["completion_tokens"] = -1e300;
    Json farCall = call(0, "far", "lookup", R"({"query":"x"})");
    farCall["choices"][0]["delta"]["tool_calls"][0]["index"] = 1e300;
    peer.replies({LlmPeer::chunkStream({usage, farCall, LlmPeer::finishChunk("tool_calls")}), answer("ok")});
    send(QStringLiteral("Hello"));
    EXPECT_EQ(lookup->calls.size(), 1);
    EXPECT_EQ(messages().last().content, QStringLiteral("ok"));
    EXPECT_EQ(loop().roundInputTokens().get(), std::numeric_limits<int>::max());
    EXPECT_EQ(loop().roundOutputTokens().get(), std::numeric_limits<int>::min());
}

TEST_F(Turn, FailuresBecomeOneFriendlyMessage) {
    struct Case {
        int status;
        QString message;
    };
    // The provider reports 401 as an invalid key and 429 as its own rate-limit text (no number).
    const QList<Case> cases{{401, QStringLiteral("模型配置不可用，请检查后重试。")},
                            {404, QStringLiteral("生成失败，请稍后重试。")},
                            {429, QStringLiteral("生成失败，请稍后重试。")},
                            {500, QStringLiteral("服务暂时不可用，请稍后重试。")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        makeStore();
        events.types.clear();
        peer.reply(RestReply::json(c.status, Json{{"error", {{"message", "scripted failure"}}}}));
        send(QStringLiteral("Hello"));
        ASSERT_EQ(messages().size(), 2) << "the placeholder is gone";
        const ChatMessage& failure = messages()[1];
        EXPECT_EQ(failure.content, c.message);
        EXPECT_TRUE(failure.metadataFlag("uiOnly"));
        const Json error = (*failure.metadata)["generationError"];
        EXPECT_EQ(error["retryable"], Json(true));
        EXPECT_FALSE(error["raw"].get<std::string>().empty());
        EXPECT_FALSE(loop().isTyping().get());
        EXPECT_EQ(loop().activeGenerationId(), std::nullopt);
        EXPECT_EQ(events.types, QStringList({"AgentStartEvent", "AgentErrorEvent"}));
        EXPECT_EQ(tools.openExecutionCount(), 0);
    }
}

// What only the chat shows never reaches the model: failure notices, question notices, and the
// placeholder of the running turn.
TEST_F(Turn, DisplayOnlyMessagesStayOutOfLaterRequests) {
    peer.replies({RestReply::json(500, Json{{"error", {{"message", "down"}}}}), answer(QStringLiteral("Back."))});
    send(QStringLiteral("First"));
    auto ask = [](ChatStore& store) -> QCoro::Task<> {
        co_await store.askUserImpl(QuestionRequest{QStringLiteral("Which?"), std::nullopt});
    };
    auto waiting = ask(chat->chatStore());
    ASSERT_TRUE(chat->chatStore().completeQuestion(QStringLiteral("this one")));
    test::runTask(std::move(waiting));
    test::LogCapture log("quillondesk.tessary");
    send(QStringLiteral("Second"));

    ASSERT_EQ(peer.requests().size(), 2);
    const Json second = sent(1);
    EXPECT_EQ(roles(second), QStringList({"user", "user"}));
    EXPECT_FALSE(mentions(second, "服务暂时不可用")) << "the failure notice is display-only";
    EXPECT_FALSE(mentions(second, "Which?")) << "question notices are system messages of the chat";
    EXPECT_EQ(messages().last().content, QStringLiteral("Back."));
    EXPECT_FALSE(log.text().contains("ended twice")) << "one end of the execution per turn";
}

// The turn's own set-up (agent, scenario, start event) failing still ends typing and the turn.
TEST_F(Turn, AFailureBeforeTheFirstRequestTakesTheFailurePath) {
    AgenticBus closed;
    closed.dispose();
    EventStreamManager streams(closed);
    makeStore(&streams);
    peer.reply(answer(QStringLiteral("never")));
    send(QStringLiteral("Hello"));
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(loop().activeGenerationId(), std::nullopt);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1].content, QStringLiteral("生成失败，请稍后重试。"));
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(tools.openExecutionCount(), 0);
}

TEST(FriendlyGenerationError, TheFirstMatchingRuleWins) {
    const QList<std::pair<QString, QString>> cases{
        {"Request timed out after 429 retries", "生成超时，可能是网络不稳定。请点击重试。"},
        {"DioException [receive timeout]", "生成超时，可能是网络不稳定。请点击重试。"},
        {"SocketException: Connection refused", "网络连接失败，请检查网络后重试。"},
        {"status 429", "请求过于频繁，请稍后重试。"},
        {"status 503", "服务暂时不可用，请稍后重试。"},
        {"HTTP 401", "模型配置不可用，请检查后重试。"},
        {"Exception: Invalid API Key for DeepSeek", "模型配置不可用，请检查后重试。"},
        {"endpoint not found (404)", "生成失败，请稍后重试。"},
    };
    for (const auto& [raw, friendly] : cases) {
        EXPECT_EQ(ExecutionStore::friendlyGenerationError(raw), friendly) << raw.toStdString();
    }
}

TEST_F(Turn, EventsComeInTurnOrder) {
    peer.replies({lookupCall("call_1", R"({"query":"sleep"})"), answer(QStringLiteral("Done."))});
    send(QStringLiteral("Look it up"));
    EXPECT_EQ(events.types, QStringList({"AgentStartEvent", "ToolExecuteBeforeEvent", "ToolExecuteAfterEvent",
                                         "MessageReceiveEvent", "AgentCompleteEvent"}));
    ASSERT_EQ(lookup->contexts.size(), 1);
    EXPECT_EQ(lookup->contexts[0].executionId(), "stream:" + events.traceId);
    const ChatMessage result = messages()[2];
    EXPECT_EQ(result.role, QStringLiteral("tool"));
    EXPECT_EQ(result.toolCallId, QStringLiteral("call_1"));
    EXPECT_EQ(result.content, QStringLiteral("found sleep"));
    EXPECT_EQ((*result.metadata)["toolName"], Json("lookup"));
    EXPECT_EQ((*result.metadata)["toolTitle"], Json("Lookup"));
}

// The model's calls go through the manager's permission check like any other.
TEST_F(Turn, ARefusedPermissionGoesBackToTheModel) {
    tools.setPermissionRuleset(PermissionRuleset::fromConfig(Json{{"*", "allow"}, {"tool", "deny"}}));
    peer.replies({lookupCall("call_1", R"({"query":"sleep"})"), answer(QStringLiteral("Understood."))});
    send(QStringLiteral("Look it up"));
    EXPECT_TRUE(lookup->calls.isEmpty());
    ASSERT_EQ(peer.requests().size(), 2);
    ASSERT_EQ(chat->toolCallHistory().get().size(), 1);
    EXPECT_FALSE(chat->toolCallHistory().get()[0].isSuccess);
    EXPECT_EQ(messages().last().content, QStringLiteral("Understood."));
}

TEST_F(Turn, AHaltingToolFailureEndsTheTurnAfterTheRemainingCalls) {
    tools.registerTool(std::make_shared<ScriptedTool>(QStringLiteral("halt"), [](const Json&) {
        return ToolExecutionResult::error(QStringLiteral("broken"), QStringLiteral("Broken"),
                                          ToolErrorContinuation::haltConversation);
    }));
    peer.replies({LlmPeer::chunkStream({call(0, "c0", "halt", "{}"), call(1, "c1", "lookup", R"({"query":"x"})"),
                                        LlmPeer::finishChunk("tool_calls")}),
                  answer(QStringLiteral("never"))});
    send(QStringLiteral("Go"));
    EXPECT_EQ(lookup->calls.size(), 1) << "the second call still ran";
    EXPECT_EQ(peer.requests().size(), 1) << "no further request";
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(events.types.last(), QStringLiteral("AgentCompleteEvent"));
    EXPECT_EQ(tools.openExecutionCount(), 0);
}

// A call without an id runs under a made-up id; the placeholder it was never attached to does not
// stay "streaming".
TEST_F(Turn, ACallWithoutAnIdRunsAndLeavesNoStreamingPlaceholder) {
    peer.replies({LlmPeer::chunkStream({LlmPeer::toolCallChunk(0, std::nullopt, "lookup", R"({"query":"x"})"),
                                        LlmPeer::finishChunk("tool_calls")}),
                  answer(QStringLiteral("Done."))});
    send(QStringLiteral("Go"));
    EXPECT_EQ(lookup->calls.size(), 1);
    ASSERT_EQ(chat->toolCallHistory().get().size(), 1);
    EXPECT_FALSE(chat->toolCallHistory().get()[0].id.isEmpty());
    for (const ChatMessage& message : messages()) {
        EXPECT_FALSE(message.isStreaming) << message.id.toStdString();
    }
    EXPECT_EQ(messages().last().content, QStringLiteral("Done."));
}

// What a tool's result makes of the turn and of its tool message.
TEST_F(Turn, ToolResultsShapeTheTurn) {
    struct Case {
        const char* name;
        const char* tool;
        ToolExecutionResult result;
        int requests;
        QString toolMessage;
    };
    ToolMetadata finish;
    finish.extra = Json{{"continueConversation", false}};
    const QList<Case> cases{
        {"continueConversation false ends the turn", "report",
         ToolExecutionResult::success(QStringLiteral("saved"), QStringLiteral("Report"), finish), 1,
         QStringLiteral("saved")},
        {"a loaded skill shows its name", "skill",
         ToolExecutionResult::success(QStringLiteral("<skill_content name=\"triage\">steps</skill_content>"),
                                      QStringLiteral("Skill")),
         2, QStringLiteral("🎯 triage")},
        {"other skill output is marked done", "skill",
         ToolExecutionResult::success(QStringLiteral("no skill here"), QStringLiteral("Skill")), 2,
         QStringLiteral("✅ no skill here")},
        {"a recoverable error goes back to the model", "report",
         ToolExecutionResult::error(QStringLiteral("try again"), QStringLiteral("Busy")), 2,
         QStringLiteral("try again")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStore();
        const ToolExecutionResult result = c.result;
        tools.registerTool(std::make_shared<ScriptedTool>(QString::fromUtf8(c.tool), [result](const Json&) { return result; }));
        QStringList heard;
        chat->setToolMetadataListener([&heard](const QString& name, const ToolMetadata&) { heard.append(name); });
        const int before = int(peer.requests().size());
        peer.replies({LlmPeer::chunkStream({LlmPeer::contentChunk("Working on it. "), call(0, "c1", c.tool, "{}"),
                                            LlmPeer::finishChunk("tool_calls")}),
                      answer(QStringLiteral("Done."))});
        send(QStringLiteral("Go"));
        EXPECT_EQ(int(peer.requests().size()) - before, c.requests);
        EXPECT_EQ(heard, QStringList({QString::fromUtf8(c.tool)}));
        const auto toolMessage = std::find_if(messages().begin(), messages().end(),
                                              [](const ChatMessage& m) { return m.role == u"tool"; });
        ASSERT_NE(toolMessage, messages().end());
        EXPECT_EQ(toolMessage->content, c.toolMessage);
        EXPECT_FALSE(loop().isTyping().get());
        if (c.requests == 1) {
            EXPECT_EQ(messages()[1].content, QStringLiteral("Working on it. ")) << "the text before the call stays";
            EXPECT_TRUE(messages()[1].toolCalls);
        }
        tools.unregisterTool(QString::fromUtf8(c.tool));
    }
}

TEST_F(Turn, ArgumentsThatAreNotAnObjectHaltTheTurn) {
    peer.replies({lookupCall("c0", R"(["sleep"])"), answer(QStringLiteral("never"))});
    send(QStringLiteral("Go"));
    EXPECT_TRUE(lookup->calls.isEmpty());
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_TRUE(messages().last().content.startsWith(QStringLiteral("Error executing tool: ")));
}

TEST_F(Turn, APendingQuestionIsAnsweredByTheNextMessageWithoutAModelCall) {
    std::optional<QString> answered;
    auto ask = [](ChatStore& store, std::optional<QString>& out) -> QCoro::Task<> {
        out = co_await store.askUserImpl(QuestionRequest{QStringLiteral("Which night?"), std::nullopt});
    };
    auto waiting = ask(chat->chatStore(), answered);
    ASSERT_TRUE(chat->chatStore().pendingQuestion().get());
    send(QStringLiteral("Tuesday"));
    test::runTask(std::move(waiting));
    EXPECT_EQ(answered, QStringLiteral("Tuesday"));
    EXPECT_TRUE(peer.requests().isEmpty());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0].content, QStringLiteral("❓ Which night?"));
    EXPECT_EQ(messages()[1].content, QStringLiteral("Tuesday"));
    EXPECT_FALSE(chat->chatStore().pendingQuestion().get());
}

// Seven identical calls: the guard asks from the third on, with the counts the history allows.
TEST_F(Turn, TheRepetitionGuardAsksThroughTheDialogService) {
    struct Case {
        const char* name;
        QList<std::optional<QString>> answers;
        QList<int> counts;
        int runs;
        int requests;
    };
    const QList<Case> cases{
        {"继续 each time", {"continue", "continue", "continue", "continue", "continue"}, {3, 4, 5, 6, 6}, 7, 8},
        {"停止 at the first question", {"stop"}, {3}, 2, 3},
        {"dismissed", {std::nullopt}, {3}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStore();
        lookup->calls.clear();
        dialogs = std::make_shared<test::ScriptedToolDialogs>();
        tools.setDialogService(dialogs);
        dialogs->script(c.answers);
        QList<RestReply> replies;
        for (int i = 0; i < 7; ++i) {
            replies.append(lookupCall(QStringLiteral("call_%1").arg(i).toUtf8().constData(),
                                      i % 2 ? R"({"query":" Sleep "})" : R"({"query":"sleep"})"));
        }
        replies.append(answer(QStringLiteral("Done.")));
        peer.replies(replies);
        const int before = int(peer.requests().size());
        send(QStringLiteral("Loop"));

        QList<int> counts;
        for (const ToolDialogRequest& request : dialogs->requests()) {
            EXPECT_EQ(request.title, QStringLiteral("检测到重复调用"));
            const QString line = request.lines.at(0).text;
            counts.append(line.section(u' ', 3, 3).toInt());
            EXPECT_EQ(request.lines.at(2), (ToolDialogLine{QStringLiteral("这可能表明 Agent 陷入了死循环。"), true}));
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(lookup->calls.size(), c.runs);
        EXPECT_EQ(peer.requests().size() - before, c.requests);
        if (c.counts.size() == 1) {
            const ToolCallRecord stopped = chat->toolCallHistory().get().last();
            EXPECT_EQ(stopped.output, QStringLiteral("User stopped execution"));
            EXPECT_FALSE(stopped.isSuccess);
        }
        EXPECT_EQ(tools.openExecutionCount(), 0);
    }
}

TEST_F(Turn, AGuardWithoutADialogServiceStops) {
    tools.setDialogService(nullptr);
    peer.replies({lookupCall("a", R"({"query":"x"})"), lookupCall("b", R"({"query":"x"})"),
                  lookupCall("c", R"({"query":"x"})"), answer(QStringLiteral("never"))});
    test::LogCapture log("quillondesk.tessary");
    send(QStringLiteral("Loop"));
    EXPECT_EQ(lookup->calls.size(), 2);
    EXPECT_EQ(peer.requests().size(), 3);
    EXPECT_TRUE(log.text().contains("Failed to show doom loop dialog: no dialog service"));
}

TEST_F(Turn, AfterTheStepLimitTheUserDecidesWhetherToGoOn) {
    loop().setDefaultSteps(2);
    QList<RestReply> replies;
    for (int i = 0; i < 4; ++i) {
        replies.append(lookupCall(QStringLiteral("c%1").arg(i).toUtf8().constData(),
                                  QStringLiteral(R"({"query":"q%1"})").arg(i).toUtf8().constData()));
    }
    replies.append(answer(QStringLiteral("Done.")));
    peer.replies(replies);
    dialogs->script({QStringLiteral("continue"), QStringLiteral("stop")});
    send(QStringLiteral("Work"));
    EXPECT_EQ(dialogs->requests().size(), 2);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("已达到步数上限"));
    EXPECT_EQ(peer.requests().size(), 4);
    EXPECT_EQ(messages().last().content, QStringLiteral("已停止生成，可以点击重试重新生成。"));
    EXPECT_TRUE(messages().last().metadataFlag("generationInterrupted"));
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(tools.openExecutionCount(), 0);
}

TEST_F(Turn, StoppingKeepsThePartialAnswerAndEndsTheTurn) {
    QList<Json> chunks;
    for (int i = 0; i < 40; ++i) {
        chunks.append(LlmPeer::contentChunk(QStringLiteral("word%1 ").arg(i)));
    }
    chunks.append(LlmPeer::finishChunk());
    peer.reply(LlmPeer::chunkStream(chunks, 40));
    auto turn = chat->sendMessage(QStringLiteral("Tell me a story"));
    ASSERT_TRUE(test::waitUntil([&] { return loop().currentStreamingResponse().get().contains("word1 "); }, 5000));
    chat->stopGeneration();
    test::runTask(std::move(turn));

    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].content.startsWith(QStringLiteral("word0 word1 ")));
    EXPECT_FALSE(messages()[1].content.contains(QStringLiteral("word39")));
    EXPECT_TRUE(messages()[1].metadataFlag("generationInterrupted"));
    EXPECT_FALSE(messages()[1].isStreaming);
    EXPECT_FALSE(loop().isTyping().get());
    EXPECT_EQ(tools.openExecutionCount(), 0);
    EXPECT_FALSE(events.types.contains("AgentCompleteEvent"));
    chat->stopGeneration();  // not typing: nothing changes
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(Turn, ANewerTurnSupersedesTheRunningOneWhichWritesNothingMore) {
    QList<Json> slow;
    for (int i = 0; i < 40; ++i) {
        slow.append(LlmPeer::contentChunk(QStringLiteral("old%1 ").arg(i)));
    }
    slow.append(LlmPeer::finishChunk());
    peer.replies({LlmPeer::chunkStream(slow, 40), answer(QStringLiteral("New answer."))});
    test::LogCapture log("quillondesk.tessary");
    auto first = chat->sendMessage(QStringLiteral("First"));
    ASSERT_TRUE(test::waitUntil([&] { return loop().currentStreamingResponse().get().contains("old1 "); }, 5000));
    const QString oldPlaceholder = *loop().currentAssistantMessageId();
    send(QStringLiteral("Second"));
    ASSERT_TRUE(test::waitUntil([&] { return !loop().isTyping().get(); }, 5000));
    const QList<ChatMessage> afterSecond = messages();
    test::runTask(std::move(first));

    EXPECT_EQ(messages(), afterSecond) << "the superseded turn wrote nothing after the newer one";
    EXPECT_EQ(messages().last().content, QStringLiteral("New answer."));
    EXPECT_FALSE(loop().isTyping().get());
    const std::optional<ChatMessage> old = chat->chatStore().findMessage(oldPlaceholder);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->content.contains(QStringLiteral("old39")));
    EXPECT_EQ(tools.openExecutionCount(), 0);
    EXPECT_EQ(events.types.count("AgentCompleteEvent"), 1);
    EXPECT_FALSE(log.text().contains("ended twice"));
}

TEST_F(Turn, ClearingTheConversationResetsTheGuard) {
    peer.replies({lookupCall("a", R"({"query":"x"})"), lookupCall("b", R"({"query":"x"})"), answer("ok"),
                  lookupCall("c", R"({"query":"x"})"), answer("ok")});
    send(QStringLiteral("One"));
    chat->clearMessages();
    send(QStringLiteral("Two"));
    EXPECT_TRUE(dialogs->requests().isEmpty()) << "the third identical call came after the clear";
    EXPECT_EQ(lookup->calls.size(), 3);
}

}  // namespace
}  // namespace qd::tessary::turntest
