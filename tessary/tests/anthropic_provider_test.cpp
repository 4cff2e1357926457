#include "tessary/core/provider/providers/anthropic_provider.h"
#include "tessary/tests/provider_test_support.h"

#include "testing/llm_peer.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LlmPeer;
using test::RestReply;
using test::runTask;
using namespace testsupport;

const QString kKey = QStringLiteral("sk-ant-3c7d");

const Json kAnswer = Json::parse(R"({"id":"msg_1","type":"message","role":"assistant","model":"claude-x",
    "content":[{"type":"text","text":"Checking."},
               {"type":"tool_use","id":"tu_1","name":"search","input":{"q":"sleep"}},
               {"type":"tool_use","id":"tu_2","name":"open","input":{}}],
    "stop_reason":"tool_use","usage":{"input_tokens":10,"output_tokens":5,"cache_read_input_tokens":3}})");

class AnthropicTest : public ::testing::Test {
protected:
    LlmPeer peer{LlmPeer::Api::Anthropic, kKey};
    std::shared_ptr<AnthropicProvider> provider = std::make_shared<AnthropicProvider>();

    Json options(Json extra = Json::object()) const {
        Json o = Json::object({{"model", "ignored"},
                               {"baseUrl", peer.baseUrl().toStdString()},
                               {"apiKey", kKey.toStdString()},
                               {"headers", {{"X-Trace-Id", "trace-3"}}}});
        for (auto& [key, value] : extra.items()) {
            o[key] = value;
        }
        return o;
    }
};

TEST_F(AnthropicTest, SendsTheExactRequest) {
    peer.reply(RestReply::json(200, kAnswer));
    const Json anthropicTool = Json::parse(R"({"name":"open","input_schema":{"type":"object"}})");
    runTask(provider->chatCompletions(
        conversation(), "claude-x",
        options(Json::object({{"temperature", 0.2},
                              {"top_p", nullptr},
                              {"thinking", {{"type", "enabled"}, {"budget_tokens", 1024}}},
                              {"tools", Json::array({searchTool(), anthropicTool})},
                              {"tool_choice", {{"type", "tool"}, {"name", "search"}}},
                              {"response_format", {{"type", "json_object"}}},
                              {"variants", 1}}))));
    const test::HttpRequest request = peer.lastRequest();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/v1/messages"));
    EXPECT_EQ(request.header("x-api-key"), kKey.toUtf8());
    EXPECT_EQ(request.header("anthropic-version"), QByteArray("2023-06-01"));
    EXPECT_EQ(request.header("content-type"), QByteArray("application/json"));
    EXPECT_EQ(request.header("x-trace-id"), QByteArray("trace-3"));
    EXPECT_FALSE(request.hasHeader("authorization"));
    const Json expected = Json::parse(R"({
      "model":"claude-x",
      "system":"Be brief.",
      "messages":[
        {"role":"user","content":[{"type":"text","text":"Hi"}]},
        {"role":"assistant","content":[{"type":"text","text":"Let me look."},
          {"type":"tool_use","id":"call_1","name":"search","input":{"q":"sleep"}}]},
        {"role":"user","content":[{"type":"tool_result","tool_use_id":"call_1","content":"found"},
          {"type":"tool_result","tool_use_id":"call_2","content":{"n":2}}]},
        {"role":"user","content":[{"type":"text","text":"What is this?"},
          {"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAAA"}}]}],
      "max_tokens":24576,
      "temperature":0.2,
      "thinking":{"type":"enabled","budget_tokens":1024},
      "tools":[{"name":"search","description":"Find notes",
                "input_schema":{"type":"object","properties":{"q":{"type":"string"}}}},
               {"name":"open","input_schema":{"type":"object"}}],
      "tool_choice":{"type":"tool","name":"search"}})");
    EXPECT_EQ(request.json().dump(), expected.dump());
}

TEST_F(AnthropicTest, BuildsTheSystemTextAndParts) {
    struct Case {
        const char* name;
        QList<Message> messages;
        Json options;
        const char* body;
    };
    const Case cases[] = {
        {"two system texts",
         {Message::system("A"), Message::text("x"), Message::system("B")},
         Json::object(),
         R"({"model":"m","system":"A\n\nB","messages":[{"role":"user","content":[{"type":"text","text":"x"}]}],
             "max_tokens":24576})"},
        {"a system message led by an image adds nothing",
         {make(MessageRole::system,
               {ImageContent{"https://i.test/a.png", "image/png"}, TextContent{"late"}})},
         Json::object(),
         R"({"model":"m","messages":[],"max_tokens":24576})"},
        {"an empty first text still adds its separator",
         {Message::system(""), Message::system("B")},
         Json::object(),
         R"({"model":"m","system":"\n\nB","messages":[],"max_tokens":24576})"},
        {"thinking without signature, tool turns become user turns, empty messages stay",
         {make(MessageRole::assistant, {ThinkingContent{"hm", "reasoning_content"}}),
          make(MessageRole::tool, {ToolResultContent{"t", nullptr, true}}), make(MessageRole::user, {})},
         Json::object({{"max_tokens", 10},
                       {"stream", true},
                       {"tools", Json::array()},
                       {"thinking", nullptr},
                       {"tool_choice", nullptr},
                       {"temperature", nullptr}}),
         R"({"model":"m","messages":[{"role":"assistant","content":[{"type":"thinking","thinking":"hm"}]},
             {"role":"user","content":[{"type":"tool_result","tool_use_id":"t","content":null}]},
             {"role":"user","content":[]}],"max_tokens":10,"stream":true})"},
        {"an image URL without a comma is sent whole",
         {make(MessageRole::user, {ImageContent{"QUJD", "image/jpeg"}})},
         Json::object(),
         R"({"model":"m","messages":[{"role":"user","content":[{"type":"image",
             "source":{"type":"base64","media_type":"image/jpeg","data":"QUJD"}}]}],"max_tokens":24576})"},
        {"an OpenAI tool without parameters or description",
         {},
         Json::object(
             {{"tools",
               Json::parse(R"([{"type":"function","function":{"name":"ping","description":null}}])")}}),
         R"({"model":"m","messages":[],"max_tokens":24576,"tools":[{"name":"ping","input_schema":{"type":"object"}}]})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(provider->buildRequestData(c.messages, "m", c.options).dump(), Json::parse(c.body).dump())
            << c.name;
    }
}

TEST_F(AnthropicTest, RefusesToolsItCannotConvertBeforeSending) {
    struct Case {
        Json tool;
        const char* text;
    };
    const Case cases[] = {
        {Json("search"), "Invalid argument (tools): tool must be an object: search"},
        {Json::parse(R"({"type":"function"})"),
         "Invalid argument (tools): missing function definition: {type: function}"},
        {Json::parse(R"({"name":"x","input_schema":"no"})"),
         "Invalid argument (tools): missing function definition: {name: x, input_schema: no}"},
    };
    for (const Case& c : cases) {
        try {
            runTask(provider->chatCompletions({Message::text("hi")}, "m",
                                              options(Json::object({{"tools", Json::array({c.tool})}}))));
            ADD_FAILURE() << "no failure";
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(AnthropicTest, ReadsAnswers) {
    struct Case {
        const char* name;
        const char* answer;
        QList<ContentPart> parts;
        ChatCompletionUsage usage;
    };
    const Case cases[] = {
        {"blocks of every kind",
         R"({"id":"a","model":"c","content":["plain",{"type":"text"},{"type":"thinking","thinking":"why"},
             {"type":"tool_use","id":"t","name":"n"},{"type":"image","source":{"x":[1,"y"]}}],
             "usage":{"input_tokens":10,"output_tokens":5,"cache_read_input_tokens":7,"cache_creation_input_tokens":2}})",
         {TextContent{"plain"}, TextContent{""}, ThinkingContent{"why", std::nullopt},
          ToolCallContent{"t", "n", Json::object()}, TextContent{"{type: image, source: {x: [1, y]}}"}},
         {10, 5, 15, 7, 2}},
        {"content as a text, no usage", R"({"content":"hello"})", {TextContent{"hello"}}, {}},
        {"no content", R"({"content":null,"usage":null})", {}, {}},
        {"content of another kind", R"({"content":5})", {}, {}},
    };
    for (const Case& c : cases) {
        const ChatCompletionResponse response = provider->parseResponse(Json::parse(c.answer));
        ASSERT_EQ(response.messages.size(), 1) << c.name;
        EXPECT_EQ(response.messages[0].role, MessageRole::assistant) << c.name;
        EXPECT_EQ(response.messages[0].content, c.parts) << c.name;
        EXPECT_EQ(response.usage, c.usage) << c.name;
    }
    EXPECT_THROW(provider->parseResponse(Json::parse(R"({"content":[7]})")), framework::JsonError);
    EXPECT_THROW(provider->parseResponse(Json::parse(R"({"usage":{"input_tokens":"x"}})")),
                 framework::JsonError);
}

TEST_F(AnthropicTest, StreamsTheWholeAnswerAsOneChunk) {
    peer.reply(RestReply::json(200, kAnswer));
    const std::vector<Json> chunks =
        runTask(collect(provider->streamChatCompletions({Message::text("hi")}, "claude-x", options())));
    EXPECT_EQ(peer.lastRequest().json()["stream"], Json(false));
    const Json expected = Json::parse(R"({"choices":[{"delta":{"content":"Checking.","tool_calls":[
        {"index":0,"id":"tu_1","function":{"name":"search","arguments":"{\"q\":\"sleep\"}"}},
        {"index":1,"id":"tu_2","function":{"name":"open","arguments":"{}"}}]},"finish_reason":"tool_calls"}]})");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].dump(), expected.dump());

    peer.reply(RestReply::json(200, Json::parse(R"({"content":[{"type":"thinking","thinking":"hm"}]})")));
    EXPECT_EQ(runTask(collect(provider->streamChatCompletions({Message::text("hi")}, "m", options()))),
              std::vector<Json>{Json::parse(R"({"choices":[{"delta":{},"finish_reason":"stop"}]})")});
}

TEST_F(AnthropicTest, MapsFailures) {
    const QString failed = QStringLiteral("Anthropic API request failed: ");
    struct Case {
        const char* name;
        RestReply reply;
        Json extra;
        QString text;
    };
    const Case cases[] = {
        {"a wrong key (the service refuses it)", RestReply::json(200, kAnswer),
         Json::object({{"apiKey", "sk-wrong"}}), "Invalid API Key for Anthropic"},
        {"rate limit", RestReply::json(429, Json::object()), Json::object(),
         "Rate limit exceeded for Anthropic"},
        {"400 with an error object",
         RestReply::json(400, Json::parse(R"({"type":"error","error":{"type":"invalid_request_error",
             "message":"max_tokens: too large"}})")),
         Json::object(), "Anthropic API error: max_tokens: too large"},
        {"400 with an error object without message",
         RestReply::json(400, Json::parse(R"({"error":{"type":"x"}})")), Json::object(),
         "Anthropic API error: Unknown error"},
        {"400 without an error object", RestReply::json(400, Json::parse(R"({"detail":"x"})")),
         Json::object(),
         failed + "DioException [bad response]: The request returned an invalid status code of 400"},
        {"overloaded", RestReply::json(529, Json::object()), Json::object(),
         failed + "DioException [bad response]: The request returned an invalid status code of 529"},
        {"a stalled answer ends with the time-out",
         RestReply::streamed(200, {"{\"id\":"}, 0, "application/json").stallingAfterBody(),
         Json::object({{"timeout", 300}}),
         failed + "DioException [receive timeout]: The request took longer than 300 ms to receive data."},
        {"an answer that never starts", RestReply().stalled(), Json::object({{"timeout", 300}}),
         failed + "DioException [receive timeout]: The request took longer than 300 ms to receive data."},
    };
    test::LogCapture log("quillondesk.tessary");
    for (const Case& c : cases) {
        peer.reply(c.reply);
        EXPECT_EQ(failureText(provider->chatCompletions({Message::text("hi")}, "m", options(c.extra))),
                  c.text)
            << c.name;
        const StreamOutcome outcome =
            runTask(drain(provider->streamChatCompletions({Message::text("hi")}, "m", options(c.extra))));
        EXPECT_TRUE(outcome.mapped) << c.name;
        EXPECT_EQ(outcome.failure, c.text) << c.name << " streamed";
    }
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AnthropicTest, DefaultConnectionSettings) {
    const ProviderConfig& config = provider->defaultConfig();
    EXPECT_EQ(config.baseURL, QStringLiteral("https://api.anthropic.com"));
    EXPECT_EQ(config.timeout, 60000);
    EXPECT_FALSE(config.useCompletionUrls);
    EXPECT_EQ(config.headers, Json::parse(R"({"anthropic-version":"2023-06-01"})"));
    EXPECT_EQ(provider->id(), QStringLiteral("anthropic"));
    EXPECT_EQ(provider->toString(), QStringLiteral("BaseProvider(Anthropic)"));
}

}  // namespace
}  // namespace qd::tessary
