#include "tessary/core/provider/providers/aliyun_provider.h"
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
using namespace std::chrono_literals;
using namespace testsupport;

const QString kKey = QStringLiteral("sk-aliyun-77e1");

class AliyunTest : public ::testing::Test {
protected:
    LlmPeer peer{LlmPeer::Api::OpenAICompatible, kKey};
    std::shared_ptr<AliyunProvider> provider = std::make_shared<AliyunProvider>(QString(), 300ms);

    Json options(Json extra = Json::object()) const {
        Json o = Json::object({{"baseUrl", peer.baseUrl().toStdString()}, {"apiKey", kKey.toStdString()}});
        for (auto& [key, value] : extra.items()) {
            o[key] = value;
        }
        return o;
    }

    Json sentPlain(const QList<Message>& messages, const QString& model, const Json& extra) {
        peer.reply(RestReply::json(200, Json::parse(R"({"choices":[{"message":{"content":"ok"}}]})")));
        runTask(provider->chatCompletions(messages, model, options(extra)));
        return peer.lastRequest().json();
    }

    Json sentStreamed(const QList<Message>& messages, const QString& model, const Json& extra) {
        peer.reply(LlmPeer::eventStream(LlmPeer::events({})));
        runTask(collect(provider->streamChatCompletions(messages, model, options(extra))));
        return peer.lastRequest().json();
    }

    QString streamFailure(const RestReply& reply) {
        peer.reply(reply);
        const StreamOutcome outcome =
            runTask(drain(provider->streamChatCompletions({}, "qwen-plus", options())));
        EXPECT_TRUE(outcome.mapped);
        return outcome.failure;
    }
};

TEST_F(AliyunTest, AsksForJsonOnlyWhenNoMessageMentionsIt) {
    const Json instruction = Json::parse(R"({"role":"system","content":"Return valid JSON only."})");
    struct Case {
        const char* name;
        QList<Message> messages;
        const char* responseFormat;
        bool inserted;
    };
    const Case cases[] = {
        {"json_object, no mention",
         {Message::system("Be brief."), Message::text("Hi")},
         R"({"type":"json_object"})",
         true},
        {"json_schema, no mention",
         {Message::text("Hi")},
         R"({"type":"json_schema","json_schema":{}})",
         true},
        {"a user message says JSON",
         {Message::text("Answer in Json please")},
         R"({"type":"json_object"})",
         false},
        {"a text type", {Message::text("Hi")}, R"({"type":"text"})", false},
        {"no format", {Message::text("Hi")}, "null", false},
    };
    for (const Case& c : cases) {
        for (bool stream : {false, true}) {
            const Json extra = Json::object({{"response_format", Json::parse(c.responseFormat)}});
            const Json body = stream ? sentStreamed(c.messages, "qwen-plus", extra)
                                     : sentPlain(c.messages, "qwen-plus", extra);
            const Json expected = BaseProvider::convertToOpenAIFormatWithSystem(c.messages);
            Json messages = body["messages"];
            EXPECT_EQ(messages.front() == instruction, c.inserted) << c.name;
            if (c.inserted) {
                messages.erase(messages.begin());
            }
            EXPECT_EQ(messages, expected) << c.name;
        }
    }
}

TEST_F(AliyunTest, AnEmptyToolListIsLeftOutAndOnlyTheStreamSaysSo) {
    const Json extra = Json::object({{"tools", Json::array()}});
    test::LogCapture log("quillondesk.tessary");
    EXPECT_FALSE(sentPlain({Message::text("Hi")}, "qwen-plus", extra).contains("tools"));
    EXPECT_FALSE(log.text().contains("Skipping empty tools"));
    EXPECT_FALSE(sentStreamed({Message::text("Hi")}, "qwen-plus", extra).contains("tools"));
    EXPECT_TRUE(log.text().contains(
        "🔧 Skipping empty tools array (Aliyun requires non-empty tools or omit the field)"));
}

TEST_F(AliyunTest, StreamedToolsAreCountedAndNamedInTheDebugLog) {
    const Json tools = Json::array(
        {searchTool(), Json::object({{"type", "function"}, {"function", Json::object()}}), Json("odd")});
    test::LogCapture log("quillondesk.tessary");
    EXPECT_EQ(sentStreamed({Message::text("Hi")}, "qwen-plus", Json::object({{"tools", tools}}))["tools"],
              tools);
    EXPECT_TRUE(log.text().contains("🔧 Sending 3 tools to Aliyun Bailian")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("📋 Tool names: search, unknown, invalid")) << log.text().toStdString();
}

TEST_F(AliyunTest, AToolsOptionThatIsNoListFailsTheStreamBeforeSending) {
    peer.reply(LlmPeer::eventStream(LlmPeer::events({})));
    const StreamOutcome outcome = runTask(drain(
        provider->streamChatCompletions({}, "qwen-plus", options(Json::object({{"tools", "search"}})))));
    EXPECT_FALSE(outcome.failure.isEmpty());
    EXPECT_FALSE(outcome.mapped);
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(AliyunTest, SwitchesThinkingOnForThinkingModelsInStreamsOnly) {
    struct Case {
        const char* model;
        std::optional<bool> sent;  // without the option
    };
    const Case cases[] = {
        {"qwen3.5-plus", true},       {"qwen3-max", std::nullopt}, {"Deep-Reasoning-1", true},
        {"qwen-plus-thinking", true}, {"qwen-plus", std::nullopt},
    };
    for (const Case& c : cases) {
        const Json body = sentStreamed({Message::text("Hi")}, c.model, Json::object());
        EXPECT_EQ(body.contains("enable_thinking") ? std::optional<bool>(body["enable_thinking"].get<bool>())
                                                   : std::nullopt,
                  c.sent)
            << c.model;
        EXPECT_FALSE(sentPlain({Message::text("Hi")}, c.model, Json::object()).contains("enable_thinking"))
            << c.model;
        const Json off = Json::object({{"enable_thinking", false}});
        EXPECT_EQ(sentStreamed({Message::text("Hi")}, c.model, off)["enable_thinking"], Json(false))
            << c.model;
        EXPECT_EQ(sentPlain({Message::text("Hi")}, c.model, off)["enable_thinking"], Json(false)) << c.model;
    }
}

TEST_F(AliyunTest, IncrementalOutputTravelsOnlyWithStreams) {
    const Json extra = Json::object({{"incremental_output", true}});
    EXPECT_EQ(sentStreamed({Message::text("Hi")}, "qwen-plus", extra)["incremental_output"], Json(true));
    EXPECT_FALSE(sentPlain({Message::text("Hi")}, "qwen-plus", extra).contains("incremental_output"));
}

TEST_F(AliyunTest, WarnsAboutUnknownModelNamesButSendsAnyway) {
    struct Case {
        const char* model;
        bool warned;
    };
    for (const Case& c : {Case{"glm-4", true}, Case{"Qwen-Plus", false}, Case{"pllm-7b", false}}) {
        test::LogCapture log("quillondesk.tessary");
        sentStreamed({Message::text("Hi")}, c.model, Json::object());
        EXPECT_EQ(log.count(QtWarningMsg), c.warned ? 2 : 0) << c.model;
        if (c.warned) {
            EXPECT_TRUE(log.text().contains(
                QStringLiteral("⚠️  Unknown model name format: \"%1\"").arg(c.model)));
            EXPECT_TRUE(
                log.text().contains("   Please verify the model name in your provider configuration."));
        }
    }
}

TEST_F(AliyunTest, ReadsAPlainAnswer) {
    struct Case {
        const char* answer;
        QList<ContentPart> parts;
        int warnings;
    };
    const Case cases[] = {
        {R"({"choices":[{"message":{"content":"","tool_calls":[{"id":"t1","function":{"name":"search","arguments":"{\"q\":1}"}}]}}]})",
         {ToolCallContent{"t1", "search", Json::parse(R"({"q":1})")}},
         0},
        {R"({"choices":[{"message":{"content":"hi","tool_calls":[{"id":"t1","function":{"name":"s","arguments":"not json"}}]}}]})",
         {TextContent{"hi"}, ToolCallContent{"t1", "s", Json::parse(R"({"raw":"not json"})")}},
         1},
        {R"({"choices":[{"message":{"content":null,"tool_calls":[{"id":"t1"},{"function":{"arguments":{"a":1}}}]}}]})",
         {ToolCallContent{"", "", Json::parse(R"({"a":1})")}},
         0},
    };
    for (const Case& c : cases) {
        test::LogCapture log("quillondesk.tessary");
        const ChatCompletionResponse response = provider->parseResponse(Json::parse(c.answer));
        EXPECT_EQ(response.messages[0].content, c.parts) << c.answer;
        EXPECT_EQ(log.count(QtWarningMsg), c.warnings) << c.answer;
        EXPECT_FALSE(log.text().contains("not json"));
    }
}

TEST_F(AliyunTest, MapsFailedPlainAnswers) {
    struct Case {
        int status;
        RestReply reply;
        QString text;
    };
    const QString prefix = QStringLiteral("Aliyun Bailian API error (400): ");
    const Case cases[] = {
        {400, RestReply::json(400, Json::parse(R"({"error":{"message":"bad input"}})")),
         prefix + "bad input"},
        {400, RestReply::json(400, Json::parse(R"({"error":{"type":"invalid_x"}})")), prefix + "invalid_x"},
        {400, RestReply::json(400, Json::parse(R"({"error":{}})")), prefix + "Unknown error"},
        {400, RestReply::json(400, Json::parse(R"({"error":"plain"})")), prefix + "plain"},
        {400, RestReply::json(400, Json::parse(R"({"code":"InvalidParameter","message":"Range of n"})")),
         prefix + "[InvalidParameter] Range of n"},
        {400, RestReply::json(400, Json::parse(R"({"code":"C"})")), prefix + "[C] No message"},
        {400, RestReply::json(400, Json::parse(R"({"output":{"error":"quota"}})")), prefix + "quota"},
        {400, RestReply::json(400, Json::parse(R"({"output":{}})")), prefix + "Unknown 400 error"},
        {400, RestReply::json(400, Json::parse(R"({"msg":"too long"})")), prefix + "too long"},
        {400, RestReply::json(400, Json::parse(R"({"x":1})")), prefix + "{x: 1}"},
        {400, RestReply::raw(400, "upstream said no"), prefix + "upstream said no"},
        {400, RestReply::raw(400, ""), prefix + "Unknown 400 error"},
        {401, RestReply::json(401, Json::object()), "Invalid API Key for Aliyun Bailian (DashScope)"},
        {404, RestReply::json(404, Json::parse(R"({"m":"x"})")),
         "Aliyun Bailian endpoint not found (404). Please check:\n"
         "1. The model name is correct (e.g., qwen-turbo, qwen-plus, qwen-max)\n"
         "2. The API endpoint URL is correct\n3. The API Key has access to this model\nResponse: {m: x}"},
        {429, RestReply::json(429, Json::object()), "Rate limit exceeded for Aliyun Bailian"},
        {502, RestReply::raw(502, "Bad Gateway"),
         "Aliyun Bailian service error (502). Please try again later.\nResponse: Bad Gateway"},
        {504, RestReply::raw(504, "late"),
         "Aliyun Bailian API request failed: DioException [bad response]: The request returned an invalid "
         "status code of 504"},
    };
    for (const Case& c : cases) {
        peer.reply(c.reply);
        EXPECT_EQ(failureText(provider->chatCompletions({Message::text("Hi")}, "qwen-plus", options())),
                  c.text)
            << c.status;
    }
}

TEST_F(AliyunTest, AFailedStreamReportsTheMessageOfItsBodyAsA400) {
    const QString prefix = QStringLiteral("Aliyun Bailian API error (400): ");
    struct Case {
        const char* name;
        RestReply reply;
        QString text;
    };
    const Case cases[] = {
        {"error object in the last data line",
         RestReply::raw(400, "data: {\"x\":1}\n\ndata: {\"error\":{\"message\":\"model busy\"}}\n\n"),
         prefix + "model busy"},
        {"message and code", RestReply::raw(429, "data: {\"code\":\"Throttling\",\"message\":\"slow\"}\n"),
         prefix + "Throttling: slow"},
        {"code only", RestReply::raw(500, "data: {\"code\":\"E9\"}"), prefix + "[E9] Unknown error"},
        {"done", RestReply::raw(400, "data: [DONE]\n"), prefix + "Unknown error (empty response)"},
        {"a JSON body", RestReply::json(401, Json::parse(R"({"error":{"message":"bad key"}})")),
         prefix + "bad key"},
        {"a JSON body with a message", RestReply::json(403, Json::parse(R"({"message":"denied"})")),
         prefix + "denied"},
        {"not JSON", RestReply::raw(502, "gateway down"), prefix + "gateway down"},
        {"empty", RestReply::raw(400, ""), prefix + "Unknown error"},
        {"a stalled body",
         RestReply::streamed(400, {"data: {\"err"}, 0, "text/event-stream").stallingAfterBody(),
         prefix + "Timeout reading error stream"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(streamFailure(c.reply), c.text) << c.name;
    }
}

TEST_F(AliyunTest, AStreamThatCannotConnectIsMappedPlainly) {
    quint16 port = 0;
    {
        LlmPeer gone{LlmPeer::Api::OpenAICompatible};
        port = gone.gateway().port();
    }
    const Json o = options(
        Json::object({{"baseUrl", QStringLiteral("http://127.0.0.1:%1/v1").arg(port).toStdString()}}));
    const StreamOutcome outcome = runTask(drain(provider->streamChatCompletions({}, "qwen-plus", o)));
    EXPECT_TRUE(
        outcome.failure.startsWith("Aliyun Bailian API request failed: DioException [connection error]: "))
        << outcome.failure.toStdString();
}

TEST_F(AliyunTest, ParsesStreamErrorTexts) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"data: {\"error\":\"flat\"}", "flat"},
        {"data: {\"error\":{\"type\":\"t\"}}", "t"},
        {"data: {\"error\":{\"code\":1}}", "{code: 1}"},
        {"data: {\"message\":\"m\"}", "error: m"},
        {"data: [1,2]", "data: [1,2]"},
        {"data: {\"other\":1}", "data: {\"other\":1}"},
        {"data:    ", "Unknown error (empty response)"},
        {"{\"error\":{\"message\":\"whole\"}}", "whole"},
        {"{\"error\":\"flat\"}", "{\"error\":\"flat\"}"},
        {"{\"message\":5}", "{\"message\":5}"},
        {"[1]", "[1]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AliyunProvider::parseStreamError(QString::fromUtf8(c.text)), QString::fromUtf8(c.message))
            << c.text;
    }
}

}  // namespace
}  // namespace qd::tessary
