#include "tessary/core/provider/providers/openai_provider.h"
#include "tessary/tests/provider_test_support.h"

#include "testing/llm_peer.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LlmPeer;
using test::RestReply;
using test::runTask;
using namespace testsupport;

TEST(OpenAIProvider, ConvertsEveryPartInsideTheMessagesContent) {
    struct Case {
        const char* name;
        QList<Message> messages;
        const char* expected;
    };
    const Case cases[] = {
        {"system messages stay in place",
         {Message::text("a"), Message::system("S"), Message::system("T")},
         R"([{"role":"user","content":[{"type":"text","text":"a"}]},
             {"role":"system","content":[{"type":"text","text":"S"}]},
             {"role":"system","content":[{"type":"text","text":"T"}]}])"},
        {"thinking is dropped; nothing left means no content",
         {make(MessageRole::assistant, {ThinkingContent{"hm", std::nullopt}}),
          make(MessageRole::assistant, {ThinkingContent{"hm", std::nullopt}, TextContent{"ok"}}),
          make(MessageRole::user, {})},
         R"([{"role":"assistant"},{"role":"assistant","content":[{"type":"text","text":"ok"}]},{"role":"user"}])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenAIProvider::convertToOpenAIFormat(c.messages).dump(), Json::parse(c.expected).dump())
            << c.name;
    }
}

TEST(OpenAIProvider, ReadsAnswersLeniently) {
    struct Case {
        const char* name;
        const char* answer;
        QList<ContentPart> parts;
    };
    const Case cases[] = {
        {"no choices", R"({"id":"x"})", {}},
        {"no message", R"({"choices":[{"index":0}]})", {}},
        {"text and an image_url element",
         R"({"choices":[{"message":{"content":[{"type":"text","text":"a"},{"type":"image_url","image_url":{"url":"u"}}]}}]})",
         {TextContent{"a"}, TextContent{"{type: image_url, image_url: {url: u}}"}}},
        {"a text element and a function_call element",
         R"({"choices":[{"message":{"content":["t",{"type":"function_call","id":"f1","function":{"name":"n","arguments":{"k":1}}},
             {"type":"text"}]}}]})",
         {TextContent{"t"}, ToolCallContent{"f1", "n", Json::parse(R"({"k":1})")}, TextContent{""}}},
        {"tool call arguments of every kind",
         R"({"choices":[{"message":{"content":"x","tool_calls":[
             {"id":"a","function":{"name":"n","arguments":"{\"k\":2}"}},
             {"id":"b","function":{"name":"n","arguments":"[1,2]"}},
             {"id":"c","function":{"name":"n","arguments":"oops"}},
             {"id":"d","function":{"name":"n","arguments":""}},
             {"id":"e","function":{"arguments":{"o":true}}},
             {"id":"f"}]}}]})",
         {TextContent{"x"}, ToolCallContent{"a", "n", Json::parse(R"({"k":2})")},
          ToolCallContent{"b", "n", Json::parse(R"({"raw":"[1,2]"})")},
          ToolCallContent{"c", "n", Json::parse(R"({"raw":"oops"})")},
          ToolCallContent{"d", "n", Json::object()}, ToolCallContent{"e", "", Json::parse(R"({"o":true})")}}},
        {"content of another kind", R"({"choices":[{"message":{"content":7}}]})", {}},
    };
    const auto provider = std::make_shared<OpenAIProvider>();
    for (const Case& c : cases) {
        const ChatCompletionResponse response = provider->parseResponse(Json::parse(c.answer));
        ASSERT_EQ(response.messages.size(), 1) << c.name;
        EXPECT_EQ(response.messages[0].content, c.parts) << c.name;
    }
    for (
        const char* wrong :
        {R"({"choices":[]})", R"({"choices":[{"message":"m"}]})",
         R"({"choices":[{"message":{"tool_calls":{}}}]})",
         R"({"choices":[{"message":{"content":[{"type":"function_call","function":{"arguments":"s"}}]}}]})"}) {
        EXPECT_THROW(provider->parseResponse(Json::parse(wrong)), framework::JsonError) << wrong;
    }
}

TEST(OpenAIProvider, SendsTheDefaultOutputLimitAndNeverTools) {
    LlmPeer peer{LlmPeer::Api::OpenAICompatible, "sk-o"};
    peer.reply(RestReply::json(200, Json::parse(R"({"choices":[{"message":{"content":"ok"}}]})")));
    const auto provider = std::make_shared<OpenAIProvider>();
    Json options = Json::object({{"baseUrl", peer.baseUrl().toStdString()},
                                 {"apiKey", "sk-o"},
                                 {"tools", Json::array({searchTool()})}});
    runTask(provider->chatCompletions({Message::text("hi")}, "gpt-x", options));
    EXPECT_EQ(
        peer.lastRequest().json().dump(),
        R"({"model":"gpt-x","messages":[{"role":"user","content":[{"type":"text","text":"hi"}]}],"max_tokens":24576})");
    options["max_tokens"] = 77;
    runTask(provider->chatCompletions({Message::text("hi")}, "gpt-x", options));
    EXPECT_EQ(peer.lastRequest().json()["max_tokens"], Json(77));
}

TEST(OpenAIProvider, DoesNotStream) {
    const auto provider = std::make_shared<OpenAIProvider>();
    try {
        runTask(collect(provider->streamChatCompletions({Message::text("hi")}, "gpt-x", Json::object())));
        ADD_FAILURE() << "no failure";
    } catch (const NotImplementedError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("UnimplementedError: Streaming not implemented for OpenAI"));
    }
}

}  // namespace
}  // namespace qd::tessary
