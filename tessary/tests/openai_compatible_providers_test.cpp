#include "tessary/core/provider/providers/aliyun_provider.h"
#include "tessary/core/provider/providers/deepseek_provider.h"
#include "tessary/core/provider/providers/openai_provider.h"
#include "tessary/core/provider/providers/pllm_provider.h"
#include "tessary/core/provider/providers/siliconflow_provider.h"
#include "tessary/core/provider/providers/volcengine_provider.h"
#include "tessary/tests/provider_test_support.h"

#include "testing/event_wait.h"
#include "testing/llm_peer.h"
#include "testing/log_capture.h"
#include "testing/loopback_http_server.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LlmPeer;
using test::RestReply;
using test::runTask;
using namespace testsupport;

const QString kKey = QStringLiteral("sk-test-4f9a0c");

struct Member {
    const char* name;
    std::function<std::shared_ptr<OpenAICompatibleProvider>()> make;
};

const Member kAliyun{"aliyun", [] { return std::make_shared<AliyunProvider>(); }};
const Member kDeepSeek{"deepseek", [] { return std::make_shared<DeepSeekProvider>(); }};
const Member kSiliconFlow{"siliconflow", [] { return std::make_shared<SiliconFlowProvider>(); }};
const Member kVolcEngine{"volcengine", [] { return std::make_shared<VolcEngineProvider>(); }};
const Member kPllm{"pllm", [] { return std::make_shared<PllmProvider>(); }};
const Member kOpenAI{"openai", [] { return std::make_shared<OpenAIProvider>(); }};

// The conversation of conversation() in the shared wire form.
const char* const kWireMessages = R"([
  {"role":"system","content":"Be brief."},
  {"role":"user","content":"Hi"},
  {"role":"assistant","content":"Let me look.","tool_calls":[
    {"id":"call_1","type":"function","function":{"name":"search","arguments":"{\"q\":\"sleep\"}"}}]},
  {"role":"tool","tool_call_id":"call_1","content":"found"},
  {"role":"tool","tool_call_id":"call_2","content":{"n":2}},
  {"role":"user","content":[{"type":"text","text":"What is this?"},
    {"type":"image_url","image_url":{"url":"data:image/png;base64,AAAA"}}]}])";

// The same conversation in the OpenAI member's own form: every part inside "content".
const char* const kOpenAIMessages = R"([
  {"role":"system","content":[{"type":"text","text":"Be brief."}]},
  {"role":"user","content":[{"type":"text","text":"Hi"}]},
  {"role":"assistant","content":[{"type":"text","text":"Let me look."},
    {"id":"call_1","type":"function","function":{"name":"search","arguments":{"q":"sleep"}}}]},
  {"role":"tool","content":[{"role":"tool","tool_call_id":"call_1","content":"found"},
    {"role":"tool","tool_call_id":"call_2","content":{"n":2}}]},
  {"role":"user","content":[{"type":"text","text":"What is this?"},
    {"type":"image_url","image_url":{"url":"data:image/png;base64,AAAA"}}]}])";

class OpenAICompatibleTest : public ::testing::Test {
protected:
    LlmPeer peer{LlmPeer::Api::OpenAICompatible, kKey};

    // Every option a member may read, some without a value, plus one nobody reads.
    Json options() const {
        Json o = Json::object();
        o["model"] = "m-1";
        o["apiKey"] = kKey.toStdString();
        o["baseUrl"] = peer.baseUrl().toStdString();
        o["headers"] = Json::object({{"X-Trace-Id", "trace-7"}});
        o["timeout"] = 5000;
        o["max_tokens"] = 100;
        o["temperature"] = 0.5;
        o["top_p"] = nullptr;
        o["tools"] = Json::array({searchTool()});
        o["response_format"] = Json::object({{"type", "json_object"}});
        o["thinking"] = Json::object({{"type", "enabled"}});
        o["reasoning_effort"] = "high";
        o["enable_thinking"] = false;
        o["incremental_output"] = true;
        o["chat_template_kwargs"] = Json::object({{"enable_thinking", true}, {"x", 1}});
        o["variants"] = Json::object({{"a", 1}});
        return o;
    }

    static Json plainAnswer() {
        return Json::parse(R"({"id":"r-1","model":"m-1","choices":[{"index":0,"message":{"role":"assistant",
            "reasoning_content":"think first","content":"All good.",
            "tool_calls":[{"id":"call_5","type":"function","function":{"name":"search","arguments":"{\"q\":\"x\"}"}}]},
            "finish_reason":"stop"}],"usage":{"prompt_tokens":11,"completion_tokens":4,"total_tokens":15}})");
    }
};

// The body each member sends for conversation() and options(): "M" stands for kWireMessages,
// "J" for them behind the JSON instruction, "O" for kOpenAIMessages.
TEST_F(OpenAICompatibleTest, SendsTheExactBodyAndHeadersOfEveryMember) {
    struct Case {
        Member member;
        bool stream;
        const char* body;
    };
    const Case cases[] = {
        {kOpenAI, false,
         R"({"model":"m-1","messages":"O","max_tokens":100,"temperature":0.5,"response_format":{"type":"json_object"}})"},
        {kAliyun, false,
         R"({"model":"m-1","messages":"J","stream":false,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"},"enable_thinking":false})"},
        {kAliyun, true,
         R"({"model":"m-1","messages":"J","stream":true,"max_tokens":100,"temperature":0.5,
             "response_format":{"type":"json_object"},"enable_thinking":false,"tools":["T"],"incremental_output":true})"},
        {kDeepSeek, false,
         R"({"model":"m-1","messages":"M","stream":false,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"},"thinking":{"type":"enabled"},"reasoning_effort":"high"})"},
        {kDeepSeek, true,
         R"({"model":"m-1","messages":"M","stream":true,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"},"thinking":{"type":"enabled"},"reasoning_effort":"high"})"},
        {kSiliconFlow, false,
         R"({"model":"m-1","messages":"M","stream":false,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"},"enable_thinking":false})"},
        {kSiliconFlow, true,
         R"({"model":"m-1","messages":"M","stream":true,"max_tokens":100,"temperature":0.5,
             "response_format":{"type":"json_object"},"enable_thinking":false,"tools":["T"]})"},
        {kVolcEngine, false,
         R"({"model":"m-1","messages":"M","stream":false,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"}})"},
        {kVolcEngine, true,
         R"({"model":"m-1","messages":"M","stream":true,"max_tokens":100,"temperature":0.5,"tools":["T"],
             "response_format":{"type":"json_object"}})"},
        {kPllm, false,
         R"({"model":"m-1","messages":"M","stream":false,"chat_template_kwargs":{"enable_thinking":true,"x":1},
             "max_tokens":100,"temperature":0.5,"tools":["T"],"response_format":{"type":"json_object"}})"},
        {kPllm, true,
         R"({"model":"m-1","messages":"M","stream":true,"chat_template_kwargs":{"enable_thinking":true,"x":1},
             "max_tokens":100,"temperature":0.5,"tools":["T"],"response_format":{"type":"json_object"}})"},
    };
    Json instructed = Json::parse(kWireMessages);
    instructed.insert(instructed.begin(),
                      Json::parse(R"({"role":"system","content":"Return valid JSON only."})"));
    for (const Case& c : cases) {
        peer.replies({RestReply::json(200, plainAnswer()), LlmPeer::eventStream(LlmPeer::events({}))});
        auto provider = c.member.make();
        if (c.stream) {
            runTask(collect(provider->streamChatCompletions(conversation(), "m-1", options())));
        } else {
            runTask(provider->chatCompletions(conversation(), "m-1", options()));
        }
        const test::HttpRequest request = peer.lastRequest();
        Json expected = Json::parse(c.body);
        const std::string marker = expected["messages"].get<std::string>();
        expected["messages"] = marker == "M"   ? Json::parse(kWireMessages)
                               : marker == "J" ? instructed
                                               : Json::parse(kOpenAIMessages);
        if (expected.contains("tools")) {
            expected["tools"] = Json::array({searchTool()});
        }
        const std::string label = std::string(c.member.name) + (c.stream ? " streamed" : " plain");
        EXPECT_EQ(request.method, QByteArray("POST")) << label;
        EXPECT_EQ(request.json().dump(), expected.dump()) << label;
        EXPECT_EQ(request.header("authorization"), "Bearer " + kKey.toUtf8()) << label;
        EXPECT_EQ(request.header("content-type"), QByteArray("application/json")) << label;
        EXPECT_EQ(request.header("x-trace-id"), QByteArray("trace-7")) << label;
        EXPECT_EQ(request.header("accept") == "text/event-stream", c.stream) << label;
        peer.gateway().clearRequests();
    }
}

TEST_F(OpenAICompatibleTest, OptionsWithoutAValueStayOutOfTheBody) {
    Json o = Json::object({{"baseUrl", peer.baseUrl().toStdString()}, {"apiKey", kKey.toStdString()}});
    for (const char* key :
         {"max_tokens", "temperature", "top_p", "stream", "tools", "response_format", "thinking",
          "reasoning_effort", "enable_thinking", "incremental_output", "timeout", "headers"}) {
        o[key] = nullptr;
    }
    struct Case {
        Member member;
        bool stream;
        const char* body;
    };
    const Case cases[] = {
        {kOpenAI, false, R"({"model":"m","messages":[],"max_tokens":24576})"},
        {kAliyun, false, R"({"model":"m","messages":[],"stream":false})"},
        {kAliyun, true, R"({"model":"m","messages":[],"stream":true})"},
        {kDeepSeek, true, R"({"model":"m","messages":[],"stream":true})"},
        {kSiliconFlow, false, R"({"model":"m","messages":[],"stream":false})"},
        {kSiliconFlow, true, R"({"model":"m","messages":[],"stream":true,"enable_thinking":true})"},
        {kVolcEngine, true, R"({"model":"m","messages":[],"stream":true})"},
        {kPllm, true,
         R"({"model":"m","messages":[],"stream":true,"chat_template_kwargs":{"enable_thinking":false}})"},
    };
    for (const Case& c : cases) {
        peer.replies({RestReply::json(200, plainAnswer()), LlmPeer::eventStream(LlmPeer::events({}))});
        auto provider = c.member.make();
        if (c.stream) {
            runTask(collect(provider->streamChatCompletions({}, "m", o)));
        } else {
            runTask(provider->chatCompletions({}, "m", o));
        }
        EXPECT_EQ(peer.lastRequest().json().dump(), Json::parse(c.body).dump()) << c.member.name;
    }
}

TEST_F(OpenAICompatibleTest, ReadsAPlainAnswerWithTheMembersParts) {
    const ToolCallContent call{QStringLiteral("call_5"), QStringLiteral("search"),
                               Json::parse(R"({"q":"x"})")};
    const TextContent text{QStringLiteral("All good.")};
    struct Case {
        Member member;
        QList<ContentPart> parts;
    };
    const Case cases[] = {
        {kOpenAI, {text, call}},
        {kAliyun, {text, call}},
        {kDeepSeek,
         {ThinkingContent{QStringLiteral("think first"), QStringLiteral("reasoning_content")}, text, call}},
        {kSiliconFlow, {text, call}},
        {kVolcEngine, {text, call}},
        {kPllm, {text, call}},
    };
    peer.reply(RestReply::json(200, plainAnswer()));
    for (const Case& c : cases) {
        const ChatCompletionResponse response =
            runTask(c.member.make()->chatCompletions(conversation(), "m-1", options()));
        EXPECT_EQ(response.id, QStringLiteral("r-1")) << c.member.name;
        EXPECT_EQ(response.model, QStringLiteral("m-1")) << c.member.name;
        ASSERT_EQ(response.messages.size(), 1) << c.member.name;
        EXPECT_EQ(response.messages[0].role, MessageRole::assistant) << c.member.name;
        EXPECT_EQ(response.messages[0].content, c.parts) << c.member.name;
        EXPECT_EQ(response.usage, (ChatCompletionUsage{11, 4, 15, 0, 0})) << c.member.name;
        EXPECT_TRUE(response.thinking.is_null());
        EXPECT_TRUE(response.extra.is_null());
    }
}

TEST_F(OpenAICompatibleTest, StrictReadingNamesWhatIsMissing) {
    struct Case {
        const char* answer;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"id":"r"})", "Invalid response: missing choices"},
        {R"({"choices":[]})", "Invalid response: missing choices"},
        {R"({"choices":[{"index":0}]})", "Invalid response: missing message"},
        {R"({"choices":[{"message":"text"}]})", "Invalid response: missing message"},
    };
    for (const Member& member : {kAliyun, kDeepSeek, kSiliconFlow, kVolcEngine, kPllm}) {
        for (const Case& c : cases) {
            peer.reply(RestReply::json(200, Json::parse(c.answer)));
            EXPECT_EQ(failureText(member.make()->chatCompletions({}, "m", options())), c.failure)
                << member.name << " " << c.answer;
        }
    }
    // The OpenAI member reads leniently: no choices, no parts.
    peer.reply(RestReply::json(200, Json::parse(R"({"id":"r"})")));
    const ChatCompletionResponse response = runTask(kOpenAI.make()->chatCompletions({}, "m", options()));
    EXPECT_TRUE(response.messages[0].content.isEmpty());
}

// Chunks with text, tool-call fragments without and with an index, an error object and usage.
const QList<Json> kChunks{
    Json::parse(
        R"({"id":"c","choices":[{"index":0,"delta":{"role":"assistant","content":"你好，"},"finish_reason":null}]})"),
    Json::parse(R"({"id":"c","choices":[{"index":0,"delta":{"tool_calls":[{"id":"call_9","type":"function",
        "function":{"name":"search","arguments":"{\"q\":"}}]},"finish_reason":null}]})"),
    Json::parse(R"({"id":"c","choices":[{"index":0,"delta":{"tool_calls":[{"index":0,
        "function":{"arguments":"\"sleep\"}"}}]},"finish_reason":null}]})"),
    Json::parse(R"({"error":{"message":"upstream hiccup","code":"E1"}})"),
    Json::parse(R"({"id":"c","choices":[{"index":0,"delta":{},"finish_reason":"tool_calls"}],
        "usage":{"prompt_tokens":12,"completion_tokens":7}})"),
};

TEST_F(OpenAICompatibleTest, StreamsChunksUnchangedHoweverTheBodyIsCut) {
    struct Case {
        Member member;
        Json end;
    };
    const Case cases[] = {
        {kAliyun, BaseProvider::endMarkerChunk()},
        {kDeepSeek, BaseProvider::stopChunk()},
        {kSiliconFlow, BaseProvider::endMarkerChunk()},
        {kVolcEngine, BaseProvider::endMarkerChunk()},
        {kPllm, BaseProvider::stopChunk()},
    };
    const QByteArray body = LlmPeer::events(kChunks);
    const QList<QList<int>> cuttings{{}, {2}, {3, 17, 5}, {64}};
    for (const Case& c : cases) {
        for (const QList<int>& sizes : cuttings) {
            peer.reply(LlmPeer::eventStream(body, sizes, 1));
            const std::vector<Json> chunks =
                runTask(collect(c.member.make()->streamChatCompletions(conversation(), "m-1", options())));
            std::vector<Json> expected(kChunks.begin(), kChunks.end());
            expected.push_back(c.end);
            ASSERT_EQ(chunks, expected) << c.member.name << " cut in " << sizes.size() << " sizes";
        }
    }
}

TEST_F(OpenAICompatibleTest, AStreamEndingWithoutDoneHasNoEndChunk) {
    for (const Member& member : {kAliyun, kDeepSeek, kSiliconFlow, kVolcEngine, kPllm}) {
        peer.reply(LlmPeer::eventStream(LlmPeer::events(kChunks, false), {40}, 1));
        const std::vector<Json> chunks =
            runTask(collect(member.make()->streamChatCompletions(conversation(), "m-1", options())));
        EXPECT_EQ(chunks, std::vector<Json>(kChunks.begin(), kChunks.end())) << member.name;
    }
}

TEST_F(OpenAICompatibleTest, NothingIsSentBeforeTheStreamIsRead) {
    peer.reply(LlmPeer::eventStream(LlmPeer::events(kChunks)));
    auto provider = kDeepSeek.make();
    {
        ChunkStream unread = provider->streamChatCompletions(conversation(), "m-1", options());
        test::waitUntil([] { return false; }, 50);
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}

QCoro::Task<Json> firstChunk(ChunkStream stream) {
    auto it = co_await stream.begin();
    co_return *it;
}

TEST_F(OpenAICompatibleTest, AConsumerThatStopsReadingEndsTheConnection) {
    peer.reply(LlmPeer::eventStream(LlmPeer::events(kChunks, false)).stallingAfterBody());
    auto provider = kSiliconFlow.make();
    EXPECT_EQ(runTask(firstChunk(provider->streamChatCompletions(conversation(), "m-1", options()))),
              kChunks[0]);
    provider.reset();
    EXPECT_TRUE(test::waitUntil([&] { return peer.gateway().server().connectionCount() == 0; }, 2000));
}

TEST_F(OpenAICompatibleTest, AStalledStreamFailsWithTheClientsTimeOutUnmapped) {
    Json o = options();
    o["timeout"] = 300;
    for (const Member& member : {kAliyun, kDeepSeek, kPllm}) {
        peer.reply(LlmPeer::eventStream(LlmPeer::events({kChunks[0]}, false)).stallingAfterBody());
        const StreamOutcome outcome =
            runTask(drain(member.make()->streamChatCompletions(conversation(), "m-1", o)));
        EXPECT_EQ(outcome.chunks, std::vector<Json>{kChunks[0]}) << member.name;
        EXPECT_FALSE(outcome.mapped) << member.name;
        EXPECT_TRUE(outcome.failure.startsWith("DioException [receive timeout]: "))
            << member.name << ": " << outcome.failure.toStdString();
    }
}

TEST_F(OpenAICompatibleTest, AnAnswerThatNeverStartsIsMappedAsAFailedRequest) {
    Json o = options();
    o["timeout"] = 200;
    peer.reply(RestReply().stalled());
    for (const Member& member : {kAliyun, kDeepSeek, kSiliconFlow, kVolcEngine, kPllm, kOpenAI}) {
        const QString text = failureText(member.make()->chatCompletions({}, "m", o));
        EXPECT_TRUE(text.contains(" API request failed: DioException [receive timeout]: "))
            << member.name << ": " << text.toStdString();
    }
    const StreamOutcome outcome = runTask(drain(kVolcEngine.make()->streamChatCompletions({}, "m", o)));
    EXPECT_TRUE(outcome.mapped);
    EXPECT_TRUE(outcome.failure.startsWith("VolcEngine API request failed: DioException [receive timeout]: "))
        << outcome.failure.toStdString();
}

TEST_F(OpenAICompatibleTest, MapsFailedAnswersToTheMembersTexts) {
    const QString badStatus =
        QStringLiteral("DioException [bad response]: The request returned an invalid status code of %1");
    const Json errorObject =
        Json::parse(R"({"error":{"message":"model not found","type":"invalid_request_error"}})");
    const Json noErrorKey = Json::parse(R"({"detail":"bad"})");
    struct Case {
        Member member;
        int status;
        Json body;
        QString text;
    };
    const QString sfNotFound =
        "SiliconFlow endpoint not found (404). Please check:\n1. The model name is correct (e.g., "
        "Qwen/Qwen3-32B)\n"
        "2. The API endpoint is accessible\n3. The API Key has access to this model\nResponse: {detail: bad}";
    const QString volcNotFound =
        QStringLiteral(
            "VolcEngine endpoint not found (404). Please check:\n1. The endpoint ID \"%1\" is correct and "
            "active\n"
            "2. The endpoint is deployed in the Beijing region (ark.cn-beijing.volces.com)\n"
            "3. The endpoint supports chat completions\n4. The API Key has access to this endpoint\n"
            "Response: {detail: bad}")
            .arg(QLatin1String(VolcEngineProvider::kEndpointId));
    const Case cases[] = {
        {kOpenAI, 401, errorObject, "Invalid API Key for OpenAI"},
        {kOpenAI, 429, errorObject, "Rate limit exceeded for OpenAI"},
        {kOpenAI, 400, errorObject, "OpenAI API request failed: " + badStatus.arg(400)},
        {kDeepSeek, 401, noErrorKey, "Invalid API Key for DeepSeek"},
        {kDeepSeek, 429, noErrorKey, "Rate limit exceeded for DeepSeek"},
        {kDeepSeek, 400, errorObject, "DeepSeek API error: model not found"},
        {kDeepSeek, 400, Json::parse(R"({"error":{"type":"x"}})"), "DeepSeek API error: Unknown error"},
        {kDeepSeek, 400, noErrorKey, "DeepSeek API request failed: " + badStatus.arg(400)},
        {kDeepSeek, 404, noErrorKey, "DeepSeek API request failed: " + badStatus.arg(404)},
        {kDeepSeek, 500, noErrorKey, "DeepSeek API request failed: " + badStatus.arg(500)},
        {kSiliconFlow, 400, errorObject, "SiliconFlow API error: model not found"},
        {kSiliconFlow, 404, noErrorKey, sfNotFound},
        {kSiliconFlow, 503, noErrorKey, "SiliconFlow API request failed: " + badStatus.arg(503)},
        {kVolcEngine, 401, noErrorKey, "Invalid API Key for VolcEngine"},
        {kVolcEngine, 404, noErrorKey, volcNotFound},
        {kPllm, 400, errorObject, "PLLM API error: model not found"},
        {kPllm, 429, noErrorKey, "Rate limit exceeded for PLLM"},
        {kPllm, 404, noErrorKey, "PLLM API request failed: " + badStatus.arg(404)},
    };
    for (const Case& c : cases) {
        peer.reply(RestReply::json(c.status, c.body));
        EXPECT_EQ(failureText(c.member.make()->chatCompletions({}, "m", options())), c.text)
            << c.member.name << " " << c.status;
        // A streaming request's failed answer is read and mapped the same way.
        if (c.member.name != std::string("openai")) {
            const StreamOutcome outcome =
                runTask(drain(c.member.make()->streamChatCompletions({}, "m", options())));
            EXPECT_TRUE(outcome.mapped);
            EXPECT_EQ(outcome.failure, c.text) << c.member.name << " " << c.status << " streamed";
        }
    }
}

TEST_F(OpenAICompatibleTest, AWrongKeyIsRefusedAndNoKeySendsNoCredential) {
    Json o = options();
    o["apiKey"] = "sk-wrong";
    peer.reply(RestReply::json(200, plainAnswer()));
    EXPECT_EQ(failureText(kDeepSeek.make()->chatCompletions({}, "m", o)), "Invalid API Key for DeepSeek");
    o.erase("apiKey");
    LlmPeer open{LlmPeer::Api::OpenAICompatible};
    open.reply(RestReply::json(200, plainAnswer()));
    o["baseUrl"] = open.baseUrl().toStdString();
    runTask(kDeepSeek.make()->chatCompletions({}, "m", o));
    EXPECT_FALSE(open.lastRequest().hasHeader("authorization"));
}

TEST_F(OpenAICompatibleTest, TheKeyNeverFollowsARedirectToAnotherHost) {
    LlmPeer elsewhere{LlmPeer::Api::OpenAICompatible};
    elsewhere.reply(RestReply::json(200, plainAnswer()));
    peer.reply(RestReply::raw(307, QByteArray())
                   .withHeader("Location", (elsewhere.baseUrl() + "/chat/completions").toUtf8()));
    EXPECT_EQ(failureText(kPllm.make()->chatCompletions({}, "m", options())),
              "PLLM API request failed: DioException [bad response]: The request returned an invalid status "
              "code of 307");
    const StreamOutcome outcome =
        runTask(drain(kAliyun.make()->streamChatCompletions({}, "qwen-plus", options())));
    EXPECT_TRUE(outcome.mapped);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(OpenAICompatibleTest, HeadersOfTheOptionsWinOverTheBuiltOnes) {
    Json o = options();
    o["headers"] = Json::object({{"Authorization", "Bearer sk-other"}, {"X-Extra", 5}});
    LlmPeer other{LlmPeer::Api::OpenAICompatible, "sk-other"};
    other.reply(RestReply::json(200, plainAnswer()));
    o["baseUrl"] = other.baseUrl().toStdString();
    runTask(kVolcEngine.make()->chatCompletions({}, "m", o));
    EXPECT_EQ(other.lastRequest().headerValues("authorization"), QList<QByteArray>{"Bearer sk-other"});
    EXPECT_EQ(other.lastRequest().header("x-extra"), QByteArray("5"));
}

TEST_F(OpenAICompatibleTest, LogsNeverShowTheKeyOrABody) {
    const Json secretAnswer = Json::parse(R"({"error":{"message":"patient Zhang San"},"echo":"Be brief."})");
    test::LogCapture log("quillondesk.tessary");
    for (const Member& member : {kAliyun, kDeepSeek, kSiliconFlow, kVolcEngine, kPllm}) {
        for (int status : {400, 404, 500}) {
            peer.reply(RestReply::json(status, secretAnswer));
            failureText(member.make()->chatCompletions(conversation(), "m-1", options()));
            runTask(drain(member.make()->streamChatCompletions(conversation(), "m-1", options())));
        }
    }
    const QString text = log.text();
    EXPECT_FALSE(text.isEmpty());
    for (const char* secret : {"sk-test", "Zhang", "Be brief", "What is this", "sleep"}) {
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << " in\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains("🔍 SiliconFlow Error Details:"));
    EXPECT_TRUE(text.contains("  - Status Code: 404"));
    EXPECT_TRUE(text.contains("  - Request URI: " + peer.baseUrl() + "/chat/completions"));
    EXPECT_TRUE(text.contains(QRegularExpression("  - Request Data: object, \\d+ bytes")));
}

TEST_F(OpenAICompatibleTest, DefaultAddressesAndTimeOutsAreTheMembers) {
    EXPECT_EQ(kOpenAI.make()->defaultBaseUrl(), "https://api.openai.com/v1");
    EXPECT_EQ(kAliyun.make()->defaultBaseUrl(), "https://dashscope.aliyuncs.com/compatible-mode/v1");
    EXPECT_EQ(kVolcEngine.make()->defaultBaseUrl(), "https://ark.cn-beijing.volces.com/api/v3");
    // An empty base address is used as given: the call fails without reaching anybody.
    Json o = options();
    o["baseUrl"] = "";
    EXPECT_TRUE(failureText(kDeepSeek.make()->chatCompletions({}, "m", o))
                    .startsWith("DeepSeek API request failed: "));
}

TEST(OpenAICompatibleNames, IdsAndNames) {
    struct Case {
        std::shared_ptr<BaseProvider> provider;
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {std::make_shared<OpenAIProvider>(), "openai", "OpenAI"},
        {std::make_shared<AliyunProvider>(), "aliyun", "Aliyun Bailian (阿里云百炼)"},
        {std::make_shared<DeepSeekProvider>(), "deepseek", "DeepSeek (深度求索)"},
        {std::make_shared<SiliconFlowProvider>(), "siliconflow", "SiliconFlow (硅基流动)"},
        {std::make_shared<VolcEngineProvider>(), "volcengine", "VolcEngine (火山引擎)"},
        {std::make_shared<PllmProvider>(), "pllm", "PLLM (Corvath医助)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.provider->id(), QString::fromUtf8(c.id));
        EXPECT_EQ(c.provider->name(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.provider->toString(), "BaseProvider(" + QString::fromUtf8(c.name) + ")");
    }
}

TEST(PllmProvider, ChatTemplateArgumentsAlwaysCarryTheThinkingSwitch) {
    struct Case {
        const char* options;
        const char* kwargs;
    };
    const Case cases[] = {
        {R"({})", R"({"enable_thinking":false})"},
        {R"({"chat_template_kwargs":{"a":1,"enable_thinking":true}})", R"({"a":1,"enable_thinking":true})"},
        {R"({"chat_template_kwargs":{"a":1,"enable_thinking":null}})", R"({"a":1,"enable_thinking":false})"},
        {R"({"chat_template_kwargs":"text"})", R"({"enable_thinking":false})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PllmProvider::chatTemplateKwargs(Json::parse(c.options)).dump(),
                  Json::parse(c.kwargs).dump())
            << c.options;
    }
}

}  // namespace
}  // namespace qd::tessary
