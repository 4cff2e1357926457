#include "tessary/stores/chat_store.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

class ChatStoreTest : public ::testing::Test {
protected:
    ChatMessage message(const char* role, const QString& content) {
        ChatMessage m;
        m.id = store.generateId();
        m.role = QString::fromUtf8(role);
        m.content = content;
        m.timestamp = QDateTime::currentDateTime();
        return m;
    }
    ChatMessage assistantCalling(QList<std::pair<const char*, const char*>> calls) {
        ChatMessage m = message("assistant", QString());
        m.toolCalls.emplace();
        for (const auto& [id, arguments] : calls) {
            m.toolCalls->append(Json{{"id", id}, {"type", "function"},
                                     {"function", {{"name", "lookup"}, {"arguments", arguments}}}});
        }
        return m;
    }
    ChatMessage toolResult(const char* callId, const QString& content) {
        ChatMessage m = message("tool", content);
        m.toolCallId = QString::fromUtf8(callId);
        return m;
    }
    QList<Message> history() { return test::runTask(store.buildMessageHistory()); }

    ChatStore store{nullptr, nullptr, framework::Clock::system()};
};

TEST_F(ChatStoreTest, IdsCountUpFromOne) {
    EXPECT_TRUE(store.generateId().endsWith(QStringLiteral("_1")));
    EXPECT_TRUE(store.generateId().endsWith(QStringLiteral("_2")));
}

TEST_F(ChatStoreTest, FinalisingKeepsEarlierReasoningAndMergesMetadata) {
    ChatMessage m = message("assistant", QString());
    m.isStreaming = true;
    m.reasoningContent = QStringLiteral("thought");
    m.metadata = Json{{"a", 1}, {"b", 1}};
    store.addMessage(m);
    store.finalizeAssistantMessage(m.id, QStringLiteral("answer"), QString(), Json{{"a", 2}});
    const ChatMessage done = *store.findMessage(m.id);
    EXPECT_EQ(done.content, QStringLiteral("answer"));
    EXPECT_EQ(done.reasoningContent, QStringLiteral("thought"));
    EXPECT_EQ(*done.metadata, Json({{"a", 2}, {"b", 1}}));
    EXPECT_FALSE(done.isStreaming);
}

TEST_F(ChatStoreTest, TwoToolCallsOnOneMessageKeepTheirOrderAndEmptyTheText) {
    ChatMessage m = message("assistant", QStringLiteral("Let me look"));
    m.isStreaming = true;
    store.addMessage(m);
    store.finalizeAssistantMessageWithToolCall(m.id, "c1", "lookup", R"({"query":"a"})", QString());
    store.finalizeAssistantMessageWithToolCall(m.id, "c2", "lookup", R"({"query":"b"})", QString());
    const ChatMessage done = *store.findMessage(m.id);
    ASSERT_TRUE(done.toolCalls);
    ASSERT_EQ(done.toolCalls->size(), 2);
    EXPECT_EQ((*done.toolCalls)[0]["id"], Json("c1"));
    EXPECT_EQ((*done.toolCalls)[1]["function"]["arguments"], Json(R"({"query":"b"})"));
    EXPECT_EQ(done.content, QString());
}

TEST_F(ChatStoreTest, AQuestionIsCompletedOnceAndSurvivesClearing) {
    std::optional<QString> answer;
    auto ask = [](ChatStore& chat, std::optional<QString>& out) -> QCoro::Task<> {
        out = co_await chat.askUserImpl(QuestionRequest{QStringLiteral("Which?"), std::nullopt});
    };
    auto waiting = ask(store, answer);
    store.clearMessages();
    EXPECT_TRUE(store.pendingQuestion().get()) << "clearing the messages leaves the question pending";
    EXPECT_TRUE(store.completeQuestion(QStringLiteral("this")));
    EXPECT_FALSE(store.completeQuestion(QStringLiteral("that")));
    test::runTask(std::move(waiting));
    EXPECT_EQ(answer, QStringLiteral("this"));
    EXPECT_FALSE(store.completeQuestion(QStringLiteral("again")));
}

TEST_F(ChatStoreTest, SessionsRoundTripTheMessagesAndReloadKeepsTheToolHistory) {
    store.addMessage(message("user", QStringLiteral("Hi")));
    store.addToolCallRecord(ToolCallRecord{"c1", "lookup", Json::object(), QStringLiteral("out"), std::nullopt,
                                           QDateTime::currentDateTime(), true});
    Session session;
    store.syncToSession(session);
    ASSERT_EQ(session.messages.size(), 1);
    ASSERT_EQ(session.toolCallHistory.size(), 1);
    EXPECT_EQ(session.toolCallHistory[0]["toolName"], Json("lookup"));
    EXPECT_EQ(session.toolCallHistory[0].size(), 7);

    store.reloadFromSession(Session{});
    EXPECT_TRUE(store.messages().get().isEmpty());
    EXPECT_EQ(store.toolCallHistory().get().size(), 1);
    store.reloadFromSession(session);
    EXPECT_EQ(store.messages().get().size(), 1);
    EXPECT_EQ(store.messages().get()[0].content, QStringLiteral("Hi"));
}

TEST_F(ChatStoreTest, ASavedConversationComesBackFromStorage) {
    QTemporaryDir dir;
    SessionStorage storage(dir.filePath("sessions.db"));
    const SessionUserContext user{1, 5, 42};
    SessionManager manager(QStringLiteral("sandbox_1"), storage, framework::Clock::system(), user);
    // Stored messages come back in time order: the question is made first.
    store.addMessage(message("user", QStringLiteral("Hi")));
    ChatMessage answer = message("assistant", QStringLiteral("Done"));
    answer.reasoningContent = QStringLiteral("thought");
    answer.metadata = Json{{"generationInterrupted", true}};
    store.addMessage(answer);
    store.addToolCallRecord(ToolCallRecord{"c1", "lookup", Json{{"query", "x"}}, QStringLiteral("found"),
                                           std::nullopt, QDateTime::currentDateTime(), true});
    auto session = std::make_shared<Session>(Session::create(QStringLiteral("chat"), framework::Clock::system()));
    session->product = user.product;
    session->twinId = user.twinId;
    session->userId = user.userId;
    test::runTask(store.saveToSessionWithOptions(session, manager));

    const std::optional<Session> loaded = test::runTask(storage.loadSession(session->id, user));
    ASSERT_TRUE(loaded);
    ChatStore reloaded(nullptr, nullptr, framework::Clock::system());
    reloaded.reloadFromSession(*loaded);
    ASSERT_EQ(reloaded.messages().get().size(), 2);
    EXPECT_EQ(reloaded.messages().get()[1].content, QStringLiteral("Done"));
    EXPECT_EQ(reloaded.messages().get()[1].reasoningContent, QStringLiteral("thought"));
    EXPECT_TRUE(reloaded.messages().get()[1].metadataFlag("generationInterrupted"));
    ASSERT_EQ(session->toolCallHistory.size(), 1) << "the saved session object carries the tool calls";
    EXPECT_EQ(session->toolCallHistory[0]["input"], Json({{"query", "x"}}));
}

TEST_F(ChatStoreTest, OnlyAStreamingPlaceholderSendsNothing) {
    ChatMessage placeholder = message("assistant", QStringLiteral("partial"));
    placeholder.isStreaming = true;
    store.addMessage(placeholder);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(ChatStoreTest, TheRecoveryNoteGoesFirstAndOnce) {
    store.addMessage(message("user", QStringLiteral("Hi")));
    store.setPendingRecoveryNote(QStringLiteral("redo the call"));
    const QList<Message> first = history();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].text(), std::optional<QString>("redo the call"));
    EXPECT_EQ(first[1].text(), std::optional<QString>("Hi"));
    EXPECT_EQ(history().size(), 1);
}

TEST_F(ChatStoreTest, ACallCutMidObjectIsPurgedWithItsResult) {
    store.addMessage(message("user", QStringLiteral("Hi")));
    store.addMessage(assistantCalling({{"cut", R"({"query":"sle)"}}));
    store.addMessage(toolResult("cut", QStringLiteral("incomplete")));
    store.addMessage(message("assistant", QStringLiteral("Sorry")));
    const QList<Message> built = history();
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[1].text(), std::optional<QString>("Sorry"));
    EXPECT_EQ(store.messages().get().size(), 2) << "the purge changes the conversation itself";
}

TEST_F(ChatStoreTest, AValidCallIsKeptBesideOneWhoseArgumentsAreAnArray) {
    store.addMessage(assistantCalling({{"a", R"({"query":"x"})"}, {"b", R"(["x"])"}}));
    store.addMessage(toolResult("a", QStringLiteral("found")));
    store.addMessage(toolResult("b", QStringLiteral("bad")));
    const QList<Message> built = history();
    ASSERT_EQ(built.size(), 2);
    ASSERT_EQ(built[0].content.size(), 1);
    EXPECT_EQ(std::get<ToolCallContent>(built[0].content[0]).id, QStringLiteral("a"));
    EXPECT_EQ(std::get<ToolCallContent>(built[0].content[0]).arguments, Json({{"query", "x"}}));
    EXPECT_EQ(std::get<ToolResultContent>(built[1].content[0]).toolCallId, QStringLiteral("a"));
}

TEST_F(ChatStoreTest, WhatIsSentOfEachMessage) {
    ChatMessage notice = message("system", QStringLiteral("❓ Which?"));
    ChatMessage uiOnly = message("assistant", QStringLiteral("已停止生成"));
    uiOnly.metadata = Json{{"uiOnly", true}};
    ChatMessage upper = message("USER", QStringLiteral("typed"));
    upper.metadata = Json{{"displayContent", "  shown  "}};
    ChatMessage structured = message("assistant", QStringLiteral("已生成结构化结果。"));
    structured.metadata = Json{{"structuredOutput", {{"rawText", "{\"a\":1}"}}}};
    for (const ChatMessage& m : {notice, uiOnly, upper, structured}) {
        store.addMessage(m);
    }
    const QList<Message> built = history();
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[0].role, MessageRole::user);
    EXPECT_EQ(built[0].text(), std::optional<QString>("shown"));
    EXPECT_EQ(built[1].text(), std::optional<QString>("{\"a\":1}"));
}

TEST_F(ChatStoreTest, AnUnknownRoleEndsTheBuild) {
    store.addMessage(message("narrator", QStringLiteral("?")));
    try {
        history();
        ADD_FAILURE() << "the build did not fail";
    } catch (const framework::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unknown role: narrator"));
    }
}

TEST_F(ChatStoreTest, StreamingAppendsReachTheMessageInPlace) {
    ChatMessage placeholder = message("assistant", QString());
    placeholder.isStreaming = true;
    store.addMessage(placeholder);
    int notices = 0;
    const auto subscription = framework::observe(store.messages(), nullptr, [&notices] { ++notices; });
    store.appendToAssistantMessage(placeholder.id, u"Hel", {}, false);
    store.appendToAssistantMessage(placeholder.id, {}, u"hmm", true);
    store.appendToAssistantMessage(placeholder.id, u"lo", {}, false);
    const ChatMessage m = *store.findMessage(placeholder.id);
    EXPECT_EQ(m.content, QStringLiteral("Hello"));
    EXPECT_EQ(m.reasoningContent, QStringLiteral("hmm"));
    EXPECT_FALSE(m.isThinking);
    EXPECT_EQ(notices, 3);
    EXPECT_FALSE(store.appendToAssistantMessage(QStringLiteral("missing"), u"x", {}, false));
}

}  // namespace
}  // namespace qd::tessary
