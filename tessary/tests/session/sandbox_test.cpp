#include "tessary/core/sandbox/sandbox_manager.h"

#include "framework/core/clock.h"
#include "tessary/core/agent/agent_service.h"
#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/sandbox/sandbox_dependencies.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/stores/workspace_store.h"
#include "tessary/tests/tool/tool_test_support.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/llm_peer.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::runTask;

const SessionUserContext kAccount{1, 5, 42};

ChatMessage userMessage(const QString& id, const QString& text) {
    ChatMessage message;
    message.id = id;
    message.role = QStringLiteral("user");
    message.content = text;
    message.timestamp = QDateTime::currentDateTime();
    return message;
}

// Sandboxes over the session database in the documents folder of a temporary home, with the
// application's shared services in a locator of the test's own.
class SandboxFixture : public ::testing::Test {
protected:
    SandboxFixture() {
        connection = QObject::connect(&manager, &SandboxManager::sandboxEvent,
                                      [this](const SandboxEvent& event) { events << event.toString(); });
    }

    std::shared_ptr<Session> storedSession(const QString& title) {
        auto session = std::make_shared<Session>(Session::create(title, clock));
        session->product = kAccount.product;
        session->twinId = kAccount.twinId;
        session->userId = kAccount.userId;
        return session;
    }
    std::optional<Session> loadStored(const QString& id) {
        return runTask(storage.loadSession(id, kAccount));
    }
    SandboxPtr create(const QString& title) {
        return runTask(
            manager.createSandboxFromSession(storedSession(title), Json{{"title", title.toStdString()}}));
    }
    QStringList statuses() {
        QStringList out;
        for (const SandboxPtr& sandbox : manager.sandboxList()) {
            out << sandboxStatusName(sandbox->status());
        }
        return out;
    }
    // Events arrive from the event loop.
    QStringList deliveredEvents() {
        QCoreApplication::processEvents();
        return events;
    }

    test::TempHome home;
    SessionStorage storage;  // "agentic_sessions_v2.db" in the documents folder
    test::FakeClock clock;
    framework::Locator shared;
    SandboxManager manager{shared, SandboxEnvironment{&clock, &storage}};
    QStringList events;
    QMetaObject::Connection connection;
};

TEST_F(SandboxFixture, NewSandboxWaitsAndOneSessionHasOneSandbox) {
    const SandboxPtr first = create("a");
    EXPECT_EQ(first->status(), SandboxStatus::created);
    EXPECT_FALSE(manager.hasActiveSandbox());
    EXPECT_EQ(manager.backgroundCount(), 0);
    EXPECT_EQ(manager.runningCount(), 0);
    EXPECT_TRUE(QRegularExpression("^sandbox_[0-9a-f]{8}_\\d+$").match(first->sandboxId()).hasMatch())
        << first->sandboxId().toStdString();

    const SandboxPtr again = runTask(manager.createSandboxFromSession(first->session()));
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager.sandboxList().size(), 1);
    EXPECT_EQ(
        deliveredEvents(),
        QStringList{"SandboxEvent(type: SandboxEventType.created, sandboxId: " + first->sandboxId() + ")"});

    const Json json = first->toJson();
    EXPECT_EQ(json["status"], "created");
    EXPECT_TRUE(json["backgroundTaskId"].is_null());
    EXPECT_EQ(json["config"]["maxIdleTime"], 1800000);
    EXPECT_EQ(json["config"]["backgroundTimeout"], 3600000);
    EXPECT_EQ(json["metadata"]["title"], "a");
    EXPECT_EQ(json["sessionId"], first->session()->id.toStdString());
}

// Two restores of one session at once (the second starts while the first scans the workspace)
// end with one sandbox: two would save the same session over each other.
TEST_F(SandboxFixture, ConcurrentRestoresOfOneSessionShareTheSandbox) {
    tooltest::TempTree tree;
    tree.write("a.md", "a");
    auto session = storedSession("ws");
    session->workspacePath = tree.path();
    QCoro::Task<SandboxPtr> first = manager.createSandboxFromSession(session);
    QCoro::Task<SandboxPtr> second = manager.createSandboxFromSession(session);
    const SandboxPtr one = runTask(first);
    const SandboxPtr two = runTask(second);
    EXPECT_EQ(one, two);
    EXPECT_EQ(manager.sandboxList().size(), 1);
    EXPECT_FALSE(one->scope()->isDisposed());
    EXPECT_EQ(deliveredEvents().size(), 1);
}

// Switching saves the sandbox left behind (its chat lands in the session database), leaves it
// idle and in the background, and tells of it before the new one is activated.
TEST_F(SandboxFixture, SwitchSavesTheSandboxLeftBehind) {
    const SandboxPtr a = create("a");
    const SandboxPtr b = create("b");
    runTask(manager.switchToSandbox(a->sandboxId()));
    EXPECT_EQ(manager.activeSandbox()->status(), SandboxStatus::active);
    a->messageStore()->chatStore().addMessage(userMessage("m1", "hello from a"));

    runTask(manager.switchToSandbox(b->sandboxId()));
    EXPECT_EQ(statuses(), (QStringList{"idle", "active"}));
    EXPECT_EQ(manager.activeSandboxId().get(), b->sandboxId());
    ASSERT_EQ(manager.backgroundSandboxes().size(), 1);
    EXPECT_EQ(manager.backgroundSandboxes().first()->sandboxId(), a->sandboxId());
    EXPECT_EQ(manager.activeSessionManager(), b->sessionManager());
    EXPECT_EQ(manager.activeTodoListStore(), b->todoListStore());
    EXPECT_NE(a->todoListStore(), b->todoListStore());

    const std::optional<Session> stored = loadStored(a->session()->id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->messages.size(), 1);
    EXPECT_EQ(stored->messages.first().content, "hello from a");
    EXPECT_FALSE(loadStored(b->session()->id)) << "the sandbox switched to is not saved";

    const QString prefix = "SandboxEvent(type: SandboxEventType.";
    EXPECT_EQ(deliveredEvents().mid(2),
              (QStringList{prefix + "activated, sandboxId: " + a->sandboxId() + ")",
                           prefix + "deactivated, sandboxId: " + a->sandboxId() + ")",
                           prefix + "activated, sandboxId: " + b->sandboxId() + ")"}));

    // A restored sandbox reloads the stored chat.
    runTask(manager.closeSandbox(a->sandboxId()));
    const SandboxPtr restored =
        runTask(manager.createSandboxFromSession(std::make_shared<Session>(*loadStored(a->session()->id))));
    ASSERT_EQ(restored->messageStore()->messages().get().size(), 1);
    EXPECT_EQ(restored->messageStore()->messages().get().first().content, "hello from a");

    EXPECT_THROW(runTask(manager.switchToSandbox("sandbox_missing")), SandboxStateError);
}

// Closing the active sandbox saves and disposes it and activates the earliest remaining one;
// closing the last leaves none active.
TEST_F(SandboxFixture, ClosingTheActiveSandboxActivatesTheEarliestRemaining) {
    const SandboxPtr a = create("a");
    const SandboxPtr b = create("b");
    const SandboxPtr c = create("c");
    runTask(manager.switchToSandbox(c->sandboxId()));
    c->messageStore()->chatStore().addMessage(userMessage("m1", "kept"));

    runTask(manager.closeSandbox(c->sandboxId()));
    EXPECT_TRUE(c->scope()->isDisposed());
    EXPECT_THROW(c->messageStore(), SandboxStateError);
    ASSERT_TRUE(loadStored(c->session()->id));
    EXPECT_EQ(loadStored(c->session()->id)->messages.size(), 1);
    EXPECT_EQ(manager.activeSandboxId().get(), a->sandboxId());
    EXPECT_EQ(statuses(), (QStringList{"active", "created"}));
    EXPECT_TRUE(deliveredEvents().last().startsWith("SandboxEvent(type: SandboxEventType.closed"));

    runTask(manager.closeSandbox("sandbox_missing"));
    runTask(manager.closeSandbox(b->sandboxId()));
    runTask(manager.closeSandbox(a->sandboxId()));
    EXPECT_FALSE(manager.activeSandboxId().get());
    EXPECT_FALSE(manager.hasActiveSandbox());
    EXPECT_EQ(manager.activeSessionManager(), nullptr);
    EXPECT_TRUE(manager.sandboxList().isEmpty());
}

TEST_F(SandboxFixture, ClearAllDisposesEveryScopeWithoutSaving) {
    const SandboxPtr a = create("a");
    const SandboxPtr b = create("b");
    runTask(manager.switchToSandbox(a->sandboxId()));
    a->messageStore()->chatStore().addMessage(userMessage("m1", "not saved"));
    const int before = deliveredEvents().size();

    runTask(manager.clearAll());
    EXPECT_TRUE(manager.sandboxList().isEmpty());
    EXPECT_FALSE(manager.hasActiveSandbox());
    EXPECT_TRUE(a->scope()->isDisposed());
    EXPECT_TRUE(b->scope()->isDisposed());
    EXPECT_FALSE(loadStored(a->session()->id));
    EXPECT_EQ(deliveredEvents().size(), before);

    runTask(manager.dispose());
    runTask(manager.createSandbox(QStringLiteral("late")));
    EXPECT_EQ(deliveredEvents().size(), before) << "no events after dispose";
}

// The scope's own services are found first, the application's next; a disposed scope refuses.
TEST_F(SandboxFixture, ScopeLookupsAndDefaults) {
    auto globalTodos = std::make_shared<TodoListStore>();
    shared.registerSingleton(globalTodos);
    auto globalPermissions = std::make_shared<PermissionStore>();
    shared.registerSingleton(globalPermissions);
    const SandboxPtr a = create("a");
    SandboxScope& scope = *a->scope();

    EXPECT_NE(scope.todoListStore(), globalTodos);
    EXPECT_NE(scope.permissionStore(), globalPermissions);
    EXPECT_EQ(scope.registrationCount(), 8) << "without a provider manager there is no agent service";
    EXPECT_EQ(scope.toolManager()->todoListStore(), scope.todoListStore());
    try {
        scope.get<AgentService>();
        FAIL() << "no agent service anywhere";
    } catch (const SandboxStateError& error) {
        EXPECT_STREQ(error.what(), "Service AgentService not found in any scope");
    }
    EXPECT_EQ(scope.toString(), "SandboxScope(sandboxId: " + a->sandboxId() + ", disposed: false)");

    runTask(scope.dispose());
    runTask(scope.dispose());
    try {
        scope.get<TodoListStore>();
        FAIL() << "a disposed scope answers nothing";
    } catch (const SandboxStateError& error) {
        EXPECT_STREQ(error.what(), "SandboxScope has been disposed");
    }
    const QString before = a->session()->title;
    a->session()->messages.clear();
    runTask(scope.saveSessionData(a->session()));
    EXPECT_FALSE(loadStored(a->session()->id));
    EXPECT_EQ(a->session()->title, before);
}

// A session's workspace, agent and model come back with its sandbox, and the sandbox's tools work
// in that workspace under the sandbox's own permission rules: a command asks first, through the
// application's confirmation.
TEST_F(SandboxFixture, SessionStateAndPermissionRulesReachTheSandboxTools) {
    tooltest::TempTree tree;
    tree.write("notes.md", "n");
    auto refuse = std::make_shared<tooltest::ScriptedConfirmation>(false);
    shared.registerSingleton<ToolConfirmation>(refuse);
    auto session = storedSession("ws");
    session->workspacePath = tree.path();
    session->currentAgentId = QStringLiteral("general");
    session->currentModelId = QStringLiteral("  ");
    const SandboxPtr sandbox = runTask(manager.createSandboxFromSession(session));

    EXPECT_EQ(sandbox->workspaceStore()->rootDirectory().get(), tree.path());
    ASSERT_TRUE(sandbox->workspaceStore()->directoryTree().get());
    EXPECT_EQ(sandbox->scope()->toolManager()->workingDirectory(), tree.path());
    ASSERT_TRUE(sandbox->agentExecutionStore()->selectedBuiltinAgent().get());
    EXPECT_EQ(sandbox->agentExecutionStore()->selectedBuiltinAgent().get()->id, "general");

    ToolManager& tools = *sandbox->scope()->toolManager();
    const ToolExecutionResult refused =
        runTask(tools.executeTool("bash", Json{{"command", "touch made.txt"}}, ToolContext{}));
    EXPECT_EQ(refused.title, "Permission Denied");
    ASSERT_EQ(refuse->prompts.size(), 1);
    EXPECT_EQ(refuse->prompts.first().category, "bash");
    EXPECT_FALSE(tree.exists("made.txt"));

    sandbox->scope()->permissionStore()->globalPermission().set(
        PermissionRuleset::fromConfig(Json{{"*", "allow"}}));
    EXPECT_FALSE(
        runTask(tools.executeTool("bash", Json{{"command", "touch made.txt"}}, ToolContext{})).isError());
    EXPECT_TRUE(tree.exists("made.txt"));
    EXPECT_EQ(refuse->prompts.size(), 1);

    // Saved back: the workspace and agent as they stand, the model left as it was without one.
    sandbox->session()->workspacePath.reset();
    sandbox->session()->currentAgentId.reset();
    runTask(sandbox->scope()->saveSessionData(sandbox->session()));
    EXPECT_EQ(sandbox->session()->workspacePath, tree.path());
    EXPECT_EQ(sandbox->session()->currentAgentId, QStringLiteral("general"));
    EXPECT_EQ(sandbox->session()->currentModelId, QStringLiteral("  "));
    EXPECT_TRUE(loadStored(session->id));
}

// With a provider layer the sandbox gets an agent service of its own, its chat falls back on the
// documented model, and closing it while a turn streams stops the turn before anything goes.
class RunningSandboxFixture : public SandboxFixture {
protected:
    void SetUp() override {
        Json config = Json::object();
        config["provider"]["deepseek"] = Json{{"baseURL", peer.baseUrl().toStdString()}, {"timeout", 20000}};
        preferences->setValue("provider_config", framework::toQString(config.dump()));
        AuthManager auth(secureStore);
        runTask(auth.saveAPIKey("deepseek", key));
        ProviderManagerServices services;
        services.secureStore = secureStore;
        services.preferences = preferences;
        providers = std::make_shared<ProviderManager>(providerStore, services);
        runTask(providers->initialize());
        shared.registerSingleton(providerStore);
        shared.registerSingleton(providers);
    }

    const QString key = QStringLiteral("sk-sandbox-7f2c");
    test::LlmPeer peer{test::LlmPeer::Api::OpenAICompatible, key};
    std::shared_ptr<test::FakeSecureStore> secureStore = std::make_shared<test::FakeSecureStore>();
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    std::shared_ptr<ProviderStore> providerStore = std::make_shared<ProviderStore>();
    std::shared_ptr<ProviderManager> providers;
};

TEST_F(RunningSandboxFixture, OwnAgentServiceAndDefaultModel) {
    providerStore->setCurrentModel(std::nullopt);
    const SandboxPtr sandbox = create("a");
    SandboxScope& scope = *sandbox->scope();
    EXPECT_EQ(scope.registrationCount(), 9);
    // The task tool runs sub-agents on the sandbox's own executor and agent registry.
    EXPECT_NE(scope.toolManager()->agentExecutor(), nullptr);
    EXPECT_EQ(scope.toolManager()->agentRegistry(), &scope.agentExecutionStore()->agentRegistry());
    EXPECT_TRUE(scope.toolManager()->hasTool("task"));
    EXPECT_EQ(scope.messageStore()->executionStore().defaultModel(), "ep-20251216155030-ghp2f");

    // The record of the sandbox's chat: its own stores, the shared services of the application.
    const SandboxDependencies dependencies =
        SandboxDependencies::forSandbox(scope.agentExecutionStore(), scope.get<AgentService>(), shared,
                                        scope.permissionStore(), scope.workspaceStore());
    EXPECT_EQ(dependencies.providerManager(), providers);
    EXPECT_EQ(dependencies.providerStore(), providerStore);
    EXPECT_EQ(dependencies.compactService(), nullptr);
    EXPECT_EQ(dependencies.agentService(), scope.get<AgentService>());
    EXPECT_EQ(dependencies.toString(),
              "SandboxDependencies(providerManager: false, workspaceStore: true, fallbackToGlobal: true)");

    // A stored model key that the provider store does not hold leaves the current model alone.
    providerStore->setCurrentModel(providers->getModel("deepseek", "deepseek-chat"));
    auto session = storedSession("m");
    session->currentModelId = QStringLiteral("nowhere/none");
    runTask(manager.createSandboxFromSession(session));
    ASSERT_TRUE(providerStore->currentModel().get());
    EXPECT_EQ(providerStore->currentModel().get()->uniqueKey(), "deepseek/deepseek-chat");
}

TEST_F(RunningSandboxFixture, ClosingStopsTheTurnBeforeTheStoresGo) {
    providerStore->setCurrentModel(providers->getModel("deepseek", "deepseek-chat"));
    QList<Json> chunks;
    for (int i = 0; i < 100; ++i) {
        chunks << test::LlmPeer::contentChunk(QStringLiteral("word "));
    }
    chunks << test::LlmPeer::finishChunk();
    peer.reply(test::LlmPeer::chunkStream(chunks, 100));

    const SandboxPtr sandbox = create("a");
    runTask(manager.switchToSandbox(sandbox->sandboxId()));
    const std::shared_ptr<MessageStore> chat = sandbox->messageStore();
    QCoro::Task<> turn = chat->sendMessage(QStringLiteral("tell me a long story"));
    ASSERT_TRUE(test::waitUntil([&] { return !chat->currentStreamingResponse().get().isEmpty(); }, 10000));
    ASSERT_TRUE(chat->isTyping().get());

    runTask(manager.closeSandbox(sandbox->sandboxId()));
    EXPECT_FALSE(chat->isTyping().get()) << "the turn stops before the scope goes";
    EXPECT_TRUE(sandbox->scope()->isDisposed());
    // The interrupted answer was saved with the sandbox.
    const std::optional<Session> stored = loadStored(sandbox->session()->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->messages.first().content, "tell me a long story");
    runTask(std::move(turn), 20000);
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(RunningSandboxFixture, ClearAllStopsRunningTurnsToo) {
    providerStore->setCurrentModel(providers->getModel("deepseek", "deepseek-chat"));
    peer.reply(test::LlmPeer::chunkStream(
        {test::LlmPeer::contentChunk("a"), test::LlmPeer::contentChunk("b"), test::LlmPeer::finishChunk()},
        1000));
    const SandboxPtr sandbox = create("a");
    const std::shared_ptr<MessageStore> chat = sandbox->messageStore();
    QCoro::Task<> turn = chat->sendMessage(QStringLiteral("hi"));
    ASSERT_TRUE(test::waitUntil([&] { return chat->isTyping().get() && !peer.requests().isEmpty(); }, 10000));

    runTask(manager.clearAll());
    EXPECT_FALSE(chat->isTyping().get());
    EXPECT_TRUE(sandbox->scope()->isDisposed());
    runTask(std::move(turn), 20000);
}

}  // namespace
}  // namespace qd::tessary
