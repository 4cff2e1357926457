#include "tessary/core/provider/providers/base_provider.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace qd::tessary {
namespace {

using framework::Json;
using namespace std::chrono_literals;

Message make(MessageRole role, QList<ContentPart> parts) {
    Message message;
    message.role = role;
    message.content = std::move(parts);
    return message;
}

ToolCallContent call(const QString& id, const char* arguments) {
    return ToolCallContent{id, "search", Json::parse(arguments)};
}

TEST(OpenAIFormatWithSystem, ConvertsConversations) {
    struct Case {
        const char* name;
        QList<Message> messages;
        const char* expected;
    };
    const Case cases[] = {
        {"system texts merge into one leading entry",
         {Message::system("A"), Message::text("hi"), Message::system("B"),
          make(MessageRole::assistant, {TextContent{"yo"}})},
         R"([{"role":"system","content":"A\n\nB"},{"role":"user","content":"hi"},{"role":"assistant","content":"yo"}])"},
        {"an empty system text adds no entry",
         {Message::system(""), Message::text("hi")},
         R"([{"role":"user","content":"hi"}])"},
        {"assistant tool calls keep the text",
         {make(MessageRole::assistant, {TextContent{"Let me look."}, call("c1", R"({"q":"x"})"),
                                        call("c2", R"({"q":"y","n":1.0})")})},
         R"([{"role":"assistant","content":"Let me look.","tool_calls":[
              {"id":"c1","type":"function","function":{"name":"search","arguments":"{\"q\":\"x\"}"}},
              {"id":"c2","type":"function","function":{"name":"search","arguments":"{\"q\":\"y\",\"n\":1.0}"}}]}])"},
        {"assistant tool calls without text send null content, thinking dropped",
         {make(MessageRole::assistant, {ThinkingContent{"hm", std::nullopt}, call("c1", "{}")})},
         R"([{"role":"assistant","content":null,"tool_calls":[
              {"id":"c1","type":"function","function":{"name":"search","arguments":"{}"}}]}])"},
        {"every tool result is sent",
         {make(MessageRole::tool,
               {ToolResultContent{"c1", "one", std::nullopt}, ToolResultContent{"c2", "two", std::nullopt}})},
         R"([{"role":"tool","tool_call_id":"c1","content":"one"},{"role":"tool","tool_call_id":"c2","content":"two"}])"},
        {"a tool message without results is an ordinary message",
         {make(MessageRole::tool, {TextContent{"plain"}})},
         R"([{"role":"tool","content":"plain"}])"},
        {"text and image give a part list",
         {make(MessageRole::user,
               {TextContent{"see"}, ImageContent{"data:image/png;base64,QUJD", "image/png"}})},
         R"([{"role":"user","content":[{"type":"text","text":"see"},
              {"type":"image_url","image_url":{"url":"data:image/png;base64,QUJD"}}]}])"},
        {"a lone image gives a list of one",
         {make(MessageRole::user, {ImageContent{"https://img.test/a.png", "image/png"}})},
         R"([{"role":"user","content":[{"type":"image_url","image_url":{"url":"https://img.test/a.png"}}]}])"},
        {"a message without parts gives an empty list",
         {make(MessageRole::assistant, {})},
         R"([{"role":"assistant","content":[]}])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseProvider::convertToOpenAIFormatWithSystem(c.messages), Json::parse(c.expected))
            << c.name;
    }
}

TEST(OpenAIFormatWithSystem, ThinkingOutsideToolCallsFailsBeforeAnythingIsSent) {
    const QList<Message> messages{
        make(MessageRole::assistant, {ThinkingContent{"hm", std::nullopt}, TextContent{"a"}})};
    try {
        BaseProvider::convertToOpenAIFormatWithSystem(messages);
        FAIL() << "no failure";
    } catch (const UnsupportedOperationError& e) {
        EXPECT_EQ(e.message(), "Unknown content type: thinking");
        EXPECT_EQ(e.text(), "Unsupported operation: Unknown content type: thinking");
    }
}

TEST(OpenAIFormatWithSystem, LeavesTheInputUnchanged) {
    const QList<Message> messages{Message::system("A"), Message::text("hi")};
    const QList<Message> copy = messages;
    BaseProvider::convertToOpenAIFormatWithSystem(messages);
    EXPECT_EQ(messages, copy);
}

TEST(ConvertContent, GivesThePartObjects) {
    EXPECT_EQ(
        BaseProvider::convertContent(call("c1", R"({"q":"x"})")),
        Json::parse(R"({"type":"tool_call","id":"c1","function":{"name":"search","arguments":{"q":"x"}}})"));
    EXPECT_EQ(
        BaseProvider::convertContent(ToolResultContent{"c1", Json::parse(R"({"ok":true})"), std::nullopt}),
        Json::parse(R"({"type":"tool_result","tool_use_id":"c1","content":{"ok":true}})"));
    EXPECT_EQ(BaseProvider::convertContent(TextContent{"t"}), Json::parse(R"({"type":"text","text":"t"})"));
}

TEST(EndChunks, HaveTheChunkForms) {
    EXPECT_EQ(BaseProvider::stopChunk().dump(),
              R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})");
    EXPECT_EQ(BaseProvider::endMarkerChunk().dump(), R"({"type":"message_stop"})");
}

struct Lifetime {
    bool destroyed = false;
    bool destroyedDuringCall = false;
};

// A member that answers after a pause and streams two chunks with a pause between them.
class SlowProvider : public BaseProvider {
public:
    explicit SlowProvider(Lifetime* lifetime) : lifetime_(lifetime) {}
    ~SlowProvider() override { lifetime_->destroyed = true; }

    QString id() const override { return "slow"; }
    QString name() const override { return "Slow"; }
    ProviderException handleError(const ProviderHttpError& error) const override {
        return ProviderException(name() + " failed: " + error.description());
    }
    ChatCompletionResponse parseResponse(const Json& json) const override {
        ChatCompletionResponse response;
        response.id = framework::toQString(json.value("id", std::string()));
        return response;
    }

protected:
    QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message>, QString model,
                                                            OptionMap) override {
        co_await QCoro::sleepFor(20ms);
        lifetime_->destroyedDuringCall = lifetime_->destroyed;
        co_return parseResponse(Json{{"id", model.toStdString() + "@" + name().toStdString()}});
    }
    ChunkStream sendStreamChatCompletions(QList<Message>, QString, OptionMap) override {
        Json first{{"n", 1}};
        co_yield first;
        co_await QCoro::sleepFor(20ms);
        lifetime_->destroyedDuringCall = lifetime_->destroyed;
        Json second{{"n", name().toStdString()}};
        co_yield second;
    }

private:
    Lifetime* lifetime_;
};

TEST(BaseProviderCalls, ACallKeepsItsInstanceAlive) {
    Lifetime lifetime;
    auto provider = std::make_shared<SlowProvider>(&lifetime);
    auto task = provider->chatCompletions({Message::text("hi")}, "m1", Json::object());
    provider.reset();
    const ChatCompletionResponse response = test::runTask(std::move(task));
    EXPECT_EQ(response.id, "m1@Slow");
    EXPECT_FALSE(lifetime.destroyedDuringCall);
    EXPECT_TRUE(lifetime.destroyed);  // released with the finished call
}

QCoro::Task<QList<Json>> collect(ChunkStream stream) {
    QList<Json> chunks;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        chunks.append(*it);
    }
    co_return chunks;
}

TEST(BaseProviderCalls, AStreamKeepsItsInstanceAliveUntilItIsGone) {
    Lifetime lifetime;
    auto provider = std::make_shared<SlowProvider>(&lifetime);
    ChunkStream stream = provider->streamChatCompletions({Message::text("hi")}, "m1", Json::object());
    provider.reset();
    EXPECT_FALSE(lifetime.destroyed);
    const QList<Json> chunks = test::runTask(collect(std::move(stream)));
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks[1], Json({{"n", "Slow"}}));
    EXPECT_FALSE(lifetime.destroyedDuringCall);
    EXPECT_TRUE(lifetime.destroyed);
}

// A member without streaming of its own.
class PlainProvider : public BaseProvider {
public:
    QString id() const override { return "plain"; }
    QString name() const override { return "Plain"; }
    ProviderException handleError(const ProviderHttpError& error) const override {
        return ProviderException(error.description());
    }
    ChatCompletionResponse parseResponse(const Json&) const override { return {}; }

    int started = 0;

protected:
    QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message>, QString, OptionMap) override {
        ++started;
        co_return ChatCompletionResponse{};
    }
};

TEST(BaseProviderCalls, StreamingWithoutAMemberStreamFailsWhenListenedTo) {
    auto provider = std::make_shared<PlainProvider>();
    ChunkStream stream = provider->streamChatCompletions({Message::text("hi")}, "m", Json::object());
    try {
        test::runTask(collect(std::move(stream)));
        FAIL() << "no failure";
    } catch (const NotImplementedError& e) {
        EXPECT_EQ(e.message(), "Streaming not implemented for OpenAI");
        EXPECT_EQ(e.text(), "UnimplementedError: Streaming not implemented for OpenAI");
    }
    EXPECT_EQ(provider->started, 0);
    EXPECT_EQ(provider->toString(), "BaseProvider(Plain)");
}

}  // namespace
}  // namespace qd::tessary
