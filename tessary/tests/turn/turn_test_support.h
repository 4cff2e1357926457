#pragma once

#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "tessary/core/eventbus/event_stream_manager.h"
#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/sandbox/sandbox_dependencies.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/message_store.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/fakes/scripted_tool_dialogs.h"
#include "testing/llm_peer.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <functional>

// A conversation loop on the real provider manager and store, pointed at a scripted loopback
// model, with a tool manager holding scripted tools and a scripted dialog service.

namespace qd::tessary::turntest {

using framework::Json;
using test::LlmPeer;
using test::RestReply;

inline const QString kKey = QStringLiteral("sk-turn-5a1d");

// A tool that answers from a function and keeps the arguments of every call.
class ScriptedTool : public ToolDefinition {
public:
    using Answer = std::function<ToolExecutionResult(const Json&)>;

    ScriptedTool(QString id, Answer answer) : id_(std::move(id)), answer_(std::move(answer)) {}

    QString id() const override { return id_; }
    QString description() const override { return QStringLiteral("Looks something up."); }
    Json inputSchema() const override {
        return Json::parse(R"({"type":"object","properties":{"query":{"type":"string"}}})");
    }
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override {
        calls.append(params);
        contexts.append(context);
        co_return answer_(params);
    }
    bool validateParameters(const Json& params) const override { return params.is_object(); }

    QList<Json> calls;
    QList<ToolContext> contexts;

private:
    QString id_;
    Answer answer_;
};

// The types of the bus events in the order they came, and the last trace id.
struct EventLog {
    QStringList types;
    QString traceId;
    QString lastReceived;
    std::vector<BusSubscription> subscriptions;

    template <class E>
    void listen() {
        subscriptions.push_back(AgenticBus::instance().on<E>([this](const E& event) {
            types.append(event.typeName());
            if constexpr (std::is_same_v<E, AgentStartEvent>) {
                traceId = event.traceId.value_or(QString());
            }
            if constexpr (std::is_same_v<E, MessageReceiveEvent>) {
                lastReceived = event.content;
            }
        }));
    }

    EventLog() {
        listen<AgentStartEvent>();
        listen<AgentCompleteEvent>();
        listen<AgentErrorEvent>();
        listen<ToolExecuteBeforeEvent>();
        listen<ToolExecuteAfterEvent>();
        listen<ToolErrorEvent>();
        listen<MessageReceiveEvent>();
    }
};

class TurnFixture : public ::testing::Test {
protected:
    void SetUp() override {
        useProvider("deepseek", peer, "deepseek-chat");
        shared.registerSingleton(store);

        lookup = std::make_shared<ScriptedTool>(QStringLiteral("lookup"), [](const Json& params) {
            return ToolExecutionResult::success("found " + framework::toQString(params.value("query", std::string())),
                                                QStringLiteral("Lookup"));
        });
        tools.registerTool(lookup);
        tools.setPermissionRuleset(PermissionRuleset::fromConfig(Json{{"*", "allow"}}));
        tools.setDialogService(dialogs);
        makeStore();
    }

    // Points the provider at the peer, with the key stored, and makes the model the current one.
    void useProvider(const char* providerId, LlmPeer& target, const char* modelId) {
        Json config = Json::object();
        config["provider"][providerId] = Json{{"baseURL", target.baseUrl().toStdString()}, {"timeout", 5000}};
        preferences->setValue("provider_config", framework::toQString(config.dump()));
        AuthManager auth(secureStore);
        test::runTask(auth.saveAPIKey(providerId, kKey));
        ProviderManagerServices services;
        services.secureStore = secureStore;
        services.preferences = preferences;
        manager = std::make_shared<ProviderManager>(store, services);
        test::runTask(manager->initialize());
        store->setCurrentModel(manager->getModel(providerId, modelId));
        if (shared.isRegistered<ProviderManager>()) {
            shared.unregister<ProviderManager>();
        }
        shared.registerSingleton(manager);
    }

    void makeStore(EventStreamManager* streams = nullptr) {
        MessageStore::Options options;
        options.dependencies = &dependencies;
        options.events = streams;
        chat.reset();
        chat = std::make_unique<MessageStore>(tools, options, framework::Clock::system());
    }

    void send(const QString& text) { test::runTask(chat->sendMessage(text), 20000); }

    ExecutionStore& loop() { return chat->executionStore(); }
    const QList<ChatMessage>& messages() { return chat->messages().get(); }

    Json body(int index) { return Json::parse(peer.requests().at(index).body.toStdString()); }
    // The "messages" of one request.
    Json sent(int index) { return body(index)["messages"]; }

    static Json call(int index, const char* id, const char* name, const char* arguments) {
        return LlmPeer::toolCallChunk(index, QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(arguments));
    }
    static RestReply answer(const QString& text) {
        return LlmPeer::chunkStream({LlmPeer::contentChunk(text), LlmPeer::finishChunk()});
    }
    static RestReply lookupCall(const char* id, const char* arguments) {
        return LlmPeer::chunkStream({call(0, id, "lookup", arguments), LlmPeer::finishChunk("tool_calls")});
    }

    LlmPeer peer{LlmPeer::Api::OpenAICompatible, kKey};
    std::shared_ptr<test::FakeSecureStore> secureStore = std::make_shared<test::FakeSecureStore>();
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    std::shared_ptr<ProviderStore> store = std::make_shared<ProviderStore>();
    std::shared_ptr<ProviderManager> manager;
    // The services every sandbox shares, as the application's locator would hold them.
    framework::Locator shared;
    SandboxDependencies dependencies{shared};
    ToolManager tools{framework::Clock::system()};
    std::shared_ptr<test::ScriptedToolDialogs> dialogs = std::make_shared<test::ScriptedToolDialogs>();
    std::shared_ptr<ScriptedTool> lookup;
    std::unique_ptr<MessageStore> chat;
    EventLog events;
};

}  // namespace qd::tessary::turntest
