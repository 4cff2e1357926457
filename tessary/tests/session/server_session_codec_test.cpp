#include "tessary/core/session/server_session_codec.h"

#include "framework/core/errors.h"
#include "testing/fake_clock.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

SessionMessage message(const QString& id, const QString& role, const QString& content, qint64 ms = 1000) {
    SessionMessage out;
    out.id = id;
    out.role = role;
    out.content = content;
    out.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    return out;
}

Json parsed(const QString& text) {
    return Json::parse(text.toStdString());
}

TEST(ServerSessionCodec, WritesOnlyTheConversationAndLinesItsArraysUp) {
    Session session;
    session.id = QStringLiteral("s1");
    session.messages = {message("m0", "system", "rules"), message("m1", "user", "hi", 1000),
                        message("m2", "tool", "out"), message("m3", "assistant", "hello", 2000)};
    session.messages[3].reasoningContent = QStringLiteral("think");
    const Json detail = parsed(ServerSessionCodec::encodeDetail(session, 43));
    EXPECT_EQ(parsed(ServerSessionCodec::encodePrompts(session.messages)),
              (Json::array(
                  {{{"role", "user"}, {"content", "hi"}}, {{"role", "assistant"}, {"content", "hello"}}})));
    EXPECT_EQ(detail["messageIds"],
              (Json::array({{{"id", "m1"}, {"ts", 1000}}, {{"id", "m3"}, {"ts", 2000}}})));
    EXPECT_EQ(detail["messageState"], (Json::array({Json::object(), {{"reasoningContent", "think"}}})));
    EXPECT_EQ(detail["bizType"], "kivo");
    EXPECT_FALSE(detail.contains("sandboxConfig"));
    EXPECT_FALSE(parsed(ServerSessionCodec::encodeDetail(session, 29)).contains("bizType"));
    EXPECT_EQ(ServerSessionCodec::lastAnswer(session.messages), "hello");
    EXPECT_EQ(ServerSessionCodec::lastAnswer({message("m1", "user", "hi")}), "");
}

TEST(ServerSessionCodec, CutsContentAtItsLimitAndMarksTheCut) {
    const QString exact(8000, u'a');
    const QString longer(8001, u'b');
    EXPECT_EQ(ServerSessionCodec::shorten(exact, 8000), exact);
    EXPECT_EQ(ServerSessionCodec::shorten(longer, 8000), QString(8000, u'b') + "...");
    EXPECT_EQ(ServerSessionCodec::encodeMessageState(message("m", "user", exact)), Json::object());
    EXPECT_EQ(ServerSessionCodec::encodeMessageState(message("m", "user", longer)),
              (Json{{"contentTruncated", true}}));

    Session session;
    session.messages = {message("m1", "user", longer)};
    const Json detail = parsed(ServerSessionCodec::encodeDetail(session, 43));
    const QList<SessionMessage> back = ServerSessionCodec::decodeMessages(
        ServerSessionCodec::encodePrompts(session.messages), QDateTime::fromMSecsSinceEpoch(0),
        QList<Json>(detail["messageIds"].begin(), detail["messageIds"].end()),
        QList<Json>(detail["messageState"].begin(), detail["messageState"].end()));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].content.size(), 8003);
    EXPECT_EQ(back[0].metadata, (Json{{"contentTruncated", true}}));
}

TEST(ServerSessionCodec, ResolvesTheKeyId) {
    Session session;
    session.sandboxConfig = Json{{"bizType", ""}, {"kivoId", "12"}};
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(session, std::nullopt, 43), 12);
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(session, 7, 43), 7);
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(session, std::nullopt, 29), 0);
    const Json detail = parsed(ServerSessionCodec::encodeDetail(session, 43));
    EXPECT_EQ(detail["bizType"], "kivo");
    EXPECT_EQ(detail["kivoId"], "12");
    Session bare;
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(bare, -1, 43), -1);
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(bare, std::nullopt, 43), 0);
    Session numeric;
    numeric.sandboxConfig = Json{{"kivoId", 12}};
    EXPECT_THROW(ServerSessionCodec::encodeDetail(numeric, 43), framework::JsonError);
    EXPECT_EQ(ServerSessionCodec::resolveKeyId(numeric, std::nullopt, 43), 12);
}

TEST(ServerSessionCodec, RestoringSkipsOnlyTheElementsThatCannotBeRead) {
    const QString prompts =
        R"([{"role":"user","content":"one"}, 7, {"role":"assistant","content":5}, {"content":"four"},
            {"role":"assistant","content":"five"}])";
    const QList<Json> ids{Json{{"id", "a"}, {"ts", 10}}, Json{{"id", "b"}, {"ts", 20}},
                          Json{{"id", "c"}, {"ts", 30}}, Json{{"id", "d"}}, Json{{"id", "e"}, {"ts", 50}}};
    const QList<SessionMessage> messages =
        ServerSessionCodec::decodeMessages(prompts, QDateTime::fromMSecsSinceEpoch(0), ids, std::nullopt);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].id, "a");
    EXPECT_EQ(messages[1].id, "e");
    EXPECT_EQ(messages[1].timestamp.toMSecsSinceEpoch(), 50);

    EXPECT_TRUE(
        ServerSessionCodec::decodeMessages("not json", QDateTime(), std::nullopt, std::nullopt).isEmpty());
    EXPECT_TRUE(ServerSessionCodec::decodeMessages("", QDateTime(), std::nullopt, std::nullopt).isEmpty());
}

TEST(ServerSessionCodec, ARecordWithoutUsableDetailRestoresFromThePromptsAlone) {
    test::FakeClock clock;
    const Session session =
        ServerSessionCodec::decodeSession("s1", "Title", R"([{"role":"user","content":"a"},{"content":"b"}])",
                                          "{broken", 1717000000000, 5, 42, clock);
    EXPECT_EQ(session.product, 0);
    EXPECT_FALSE(session.sandboxConfig);
    ASSERT_EQ(session.messages.size(), 2);
    EXPECT_EQ(session.messages[1].id, "1717000000000_1");
    EXPECT_EQ(session.messages[1].role, "user");
    EXPECT_EQ(session.messages[1].timestamp.toMSecsSinceEpoch(), 1717000001000);
    EXPECT_EQ(session.updatedAt.toMSecsSinceEpoch(), clock.nowMs());

    const Session topLevel = ServerSessionCodec::decodeSession(
        "s2", "", "", R"({"bizType":"kivo","kivoId":"12","product":3,"currentModelId":"m"})", 0, 5, 42,
        clock);
    EXPECT_EQ(topLevel.sandboxConfig, (Json{{"bizType", "kivo"}, {"kivoId", "12"}}));
    EXPECT_EQ(topLevel.product, 3);
    EXPECT_EQ(topLevel.currentModelId, "m");
    EXPECT_TRUE(topLevel.messages.isEmpty());
}

TEST(ServerSessionCodec, EncodesAndDecodesASessionWhole) {
    test::FakeClock clock;
    Session session = Session::create(QString(), clock);
    session.twinId = 5;
    session.currentModelId = QStringLiteral("deepseek/chat");
    session.sandboxConfig = Json{{"kivoId", "9"}, {"deviceId", "dev"}};
    session.messages = {message("m1", "user", "q", 1000), message("m2", "assistant", "a", 2000)};
    session.messages[1].toolCalls = QList<Json>{Json{{"id", "c1"}}};
    session.messages[1].isThinking = true;
    const ServerSessionFields fields = ServerSessionCodec::encode(session, 43, std::nullopt);
    EXPECT_EQ(fields.title, "未命名对话");
    EXPECT_EQ(fields.keyId, 9);
    EXPECT_EQ(fields.model, "deepseek/chat");
    EXPECT_EQ(fields.message, "a");

    const Session back = ServerSessionCodec::decodeSession(
        session.id, fields.title, fields.prompts, fields.detail, fields.createTime, fields.twinId, 42, clock);
    EXPECT_EQ(back.messages, session.messages);
    EXPECT_EQ(back.sandboxConfig, session.sandboxConfig);
    EXPECT_EQ(back.currentModelId, session.currentModelId);
}

}  // namespace
}  // namespace qd::tessary
