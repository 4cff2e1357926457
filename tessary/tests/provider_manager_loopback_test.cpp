#include "tessary/core/provider/provider_manager.h"

#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/provider_errors.h"
#include "tessary/tests/provider_test_support.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/llm_peer.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LlmPeer;
using test::RestReply;
using test::runTask;

const QString kKey = QStringLiteral("sk-loopback-7c1e");

// The real catalogue asset and provider classes; the framework configuration points one provider
// at the loopback peer and the key is in the credential store.
class ManagerOverLoopback : public ::testing::Test {
protected:
    void pointAt(const char* providerId) { pointAt(providerId, peer); }
    void pointAt(const char* providerId, LlmPeer& target) {
        Json config = Json::object();
        config["provider"][providerId] = Json{{"baseURL", target.baseUrl().toStdString()}, {"timeout", 5000}};
        preferences->setValue("provider_config", framework::toQString(config.dump()));
        AuthManager auth(secureStore);
        runTask(auth.saveAPIKey(providerId, kKey));

        ProviderManagerServices services;
        services.secureStore = secureStore;
        services.preferences = preferences;
        services.builtInKeys = BuiltInKeys();
        manager = std::make_shared<ProviderManager>(store, services);
        runTask(manager->initialize());
    }

    static Json bodyOf(const test::HttpRequest& request) { return Json::parse(request.body.toStdString()); }

    LlmPeer peer{LlmPeer::Api::OpenAICompatible, kKey};
    std::shared_ptr<test::FakeSecureStore> secureStore = std::make_shared<test::FakeSecureStore>();
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    std::shared_ptr<ProviderStore> store = std::make_shared<ProviderStore>();
    std::shared_ptr<ProviderManager> manager;
};

TEST_F(ManagerOverLoopback, SendsAPreparedOpenAICallWithKeyAndTraceId) {
    pointAt("openai");
    peer.reply(RestReply::json(200, Json::parse(R"({"id":"r-1","model":"gpt-4o","choices":[{"index":0,
        "message":{"role":"assistant","content":"Hello."},"finish_reason":"stop"}],
        "usage":{"prompt_tokens":7,"completion_tokens":2,"total_tokens":9}})")));

    test::LogCapture log("quillondesk.tessary");
    const ChatCompletionResponse response = runTask(
        manager->chatCompletions({Message::system("Be brief."), Message::text("  "), Message::text("Hi")},
                                 "gpt-4o", Json{{"traceId", "trace-1"}, {"apiKey", "sk-caller"}}, "openai"));

    EXPECT_EQ(response.id, QStringLiteral("r-1"));
    ASSERT_EQ(response.messages.size(), 1);
    EXPECT_EQ(response.messages[0].text(), std::optional<QString>("Hello."));
    EXPECT_EQ(response.usage.totalTokens, 9);

    const test::HttpRequest request = peer.lastRequest();
    EXPECT_EQ(request.header("Authorization"), "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.header("X-Trace-Id"), QByteArray("trace-1"));
    EXPECT_EQ(bodyOf(request), Json::parse(R"({"model":"gpt-4o","messages":[
        {"role":"system","content":[{"type":"text","text":"Be brief."}]},
        {"role":"user","content":[{"type":"text","text":"Hi"}]}],"max_tokens":16384})"))
        << "the blank turn is gone and the model's output limit is the default max_tokens";
    EXPECT_FALSE(log.text().contains(kKey));
}

TEST_F(ManagerOverLoopback, StreamsADeepSeekCallWithThinkingSwitchedOff) {
    pointAt("deepseek");
    const Json first = Json::parse(R"({"id":"c","choices":[{"index":0,"delta":{"content":"Hel"}}]})");
    const Json second =
        Json::parse(R"({"id":"c","choices":[{"index":0,"delta":{"content":"lo"},"finish_reason":"stop"}]})");
    peer.reply(LlmPeer::eventStream(LlmPeer::events({first, second}), {7, 1, 30, 5}));

    const std::vector<Json> chunks = runTask(testsupport::collect(manager->streamChatCompletions(
        {Message::text("Hi")}, "deepseek-chat",
        Json{{"enable_thinking", true}, {"headers", {{"X-Trace-Id", "t2"}}}}, "deepseek")));

    ASSERT_GE(chunks.size(), 2);
    EXPECT_EQ(chunks[0], first);
    EXPECT_EQ(chunks[1], second);
    const test::HttpRequest request = peer.lastRequest();
    EXPECT_EQ(request.header("Authorization"), "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.header("X-Trace-Id"), QByteArray("t2"));
    const Json body = bodyOf(request);
    EXPECT_EQ(body["model"], Json("deepseek-chat"));
    EXPECT_EQ(body["stream"], Json(true));
    EXPECT_EQ(body["max_tokens"], Json(8192));
    EXPECT_EQ(body["thinking"], Json::parse(R"({"type":"disabled"})"));
    EXPECT_FALSE(body.contains("enable_thinking"));
}

TEST_F(ManagerOverLoopback, ARefusedKeyIsTheProvidersOwnFailure) {
    pointAt("deepseek");
    runTask(manager->saveAPIKey("deepseek", "sk-wrong"));
    try {
        runTask(manager->chatCompletions({Message::text("Hi")}, "deepseek-chat", OptionMap::object(),
                                         "deepseek"));
        ADD_FAILURE() << "the call did not fail";
    } catch (const ProviderException& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Exception: Invalid API Key for DeepSeek"));
    }
    EXPECT_EQ(peer.lastRequest().header("Authorization"), QByteArray("Bearer sk-wrong"));
}

TEST_F(ManagerOverLoopback, SendsAnAnthropicCallWithItsOwnKeyHeader) {
    LlmPeer anthropic(LlmPeer::Api::Anthropic, kKey);
    pointAt("anthropic", anthropic);
    anthropic.reply(RestReply::json(200, Json::parse(R"({"id":"msg_1","type":"message","role":"assistant",
        "model":"claude-sonnet-4-5","content":[{"type":"text","text":"Hello."}],"stop_reason":"end_turn",
        "usage":{"input_tokens":5,"output_tokens":2}})")));

    const ChatCompletionResponse response = runTask(manager->chatCompletions(
        {Message::text("Hi")}, "claude-sonnet-4-5", Json{{"traceId", "trace-a"}}, "anthropic"));

    ASSERT_EQ(response.messages.size(), 1);
    EXPECT_EQ(response.messages[0].text(), std::optional<QString>("Hello."));
    const test::HttpRequest request = anthropic.lastRequest();
    EXPECT_EQ(request.header("x-api-key"), kKey.toUtf8());
    EXPECT_EQ(request.header("anthropic-version"), QByteArray(LlmPeer::kAnthropicVersion));
    EXPECT_EQ(request.header("X-Trace-Id"), QByteArray("trace-a"));
    EXPECT_EQ(bodyOf(request)["model"], Json("claude-sonnet-4-5"));
    EXPECT_EQ(bodyOf(request)["max_tokens"], Json(64000));
    EXPECT_TRUE(peer.requests().isEmpty()) << "nothing went to another provider's host";
}

}  // namespace
}  // namespace qd::tessary
