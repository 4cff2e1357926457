#include "tessary/core/sandbox/sandbox_scope.h"

#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/agent/agent_executor.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/agent_service.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/sandbox/sandbox_dependencies.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "tessary/core/skills/capability_negotiator.h"
#include "tessary/core/tool/tool_confirmation.h"
#include "tessary/core/tool/tool_dialog_service.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/core/tool/tools/web_tool_settings.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/artifact_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/stores/workspace_store.h"

namespace qd::tessary {

namespace {

// The model a sandbox's chat falls back on when the provider store has no current one.
constexpr auto kSandboxDefaultModel = "ep-20251216155030-ghp2f";

QString errorText() {
    return framework::describeError(std::current_exception());
}

// Refreshes the workspace tree after a tool changed files; the store may be gone by then.
void refreshWorkspace(const std::weak_ptr<WorkspaceStore>& workspace) {
    if (const std::shared_ptr<WorkspaceStore> store = workspace.lock()) {
        framework::detachTask(store->refresh(), QStringLiteral("the sandbox workspace refresh"));
    }
}

}  // namespace

PraxisSandboxToolProvider::~PraxisSandboxToolProvider() = default;

framework::Clock& SandboxEnvironment::clockOrSystem() const {
    return clock ? *clock : framework::Clock::system();
}

SessionStorage& SandboxEnvironment::storageOrDefault() const {
    return sessionStorage ? *sessionStorage : SessionStorage::instance();
}

SandboxScope::SandboxScope(framework::Locator& globalLocator, QString sandboxId,
                           SandboxEnvironment environment)
    : global_(globalLocator),
      sandboxId_(std::move(sandboxId)),
      environment_(environment),
      local_(std::make_unique<framework::Locator>()) {}

SandboxScope::~SandboxScope() {
    if (!disposed_) {
        // Dropped without dispose (a failed initialisation): no turn may go on in the sandbox.
        stopRunningTurn();
    }
}

QString SandboxScope::tag() const {
    return u'[' + sandboxId_ + QStringLiteral("] ");
}

void SandboxScope::throwIfDisposed() const {
    if (disposed_) {
        throw SandboxStateError(QStringLiteral("SandboxScope has been disposed"));
    }
}

template <class T>
void SandboxScope::add(std::shared_ptr<T> service, std::function<void(T&)> dispose) {
    framework::RegisterOptions<T> options;
    options.dispose = std::move(dispose);
    local_->registerSingleton<T>(std::move(service), std::move(options));
    ++registrationCount_;
}

std::shared_ptr<MessageStore> SandboxScope::messageStore() const {
    return get<MessageStore>();
}

std::shared_ptr<ToolManager> SandboxScope::toolManager() const {
    return get<ToolManager>();
}

std::shared_ptr<SessionManager> SandboxScope::sessionManager() const {
    return get<SessionManager>();
}

std::shared_ptr<AgentExecutionStore> SandboxScope::agentExecutionStore() const {
    return get<AgentExecutionStore>();
}

std::shared_ptr<WorkspaceStore> SandboxScope::workspaceStore() const {
    return get<WorkspaceStore>();
}

std::shared_ptr<TodoListStore> SandboxScope::todoListStore() const {
    return get<TodoListStore>();
}

std::shared_ptr<PermissionStore> SandboxScope::permissionStore() const {
    return get<PermissionStore>();
}

QCoro::Task<> SandboxScope::initialize(std::shared_ptr<Session> session) {
    throwIfDisposed();
    if (initialized_) {
        throw SandboxStateError(QStringLiteral("SandboxScope is already initialized"));
    }
    initialized_ = true;
    const std::weak_ptr<int> alive = lifetime_;
    qCInfo(lcTessary).noquote() << tag() + "Initializing sandbox scope";
    auto todoListStore = std::make_shared<TodoListStore>();
    auto workspaceStore = std::make_shared<WorkspaceStore>();
    std::shared_ptr<ToolManager> toolManager = co_await createToolManager(todoListStore, workspaceStore);
    if (alive.expired()) {
        throw SandboxStateError(QStringLiteral("SandboxScope has been disposed"));
    }
    throwIfDisposed();
    registerSandboxStores(toolManager, todoListStore, workspaceStore);

    auto sessionManager = std::make_shared<SessionManager>(
        sandboxId_, environment_.storageOrDefault(), environment_.clockOrSystem(), session->userContext());
    add(sessionManager);
    sessionManager->selectSession(session);

    co_await loadSessionData(session);
    if (alive.expired()) {
        co_return;
    }
    qCInfo(lcTessary).noquote() << tag() + "Sandbox scope initialized";
}

QCoro::Task<std::shared_ptr<ToolManager>> SandboxScope::createToolManager(
    std::shared_ptr<TodoListStore> todoListStore, std::shared_ptr<WorkspaceStore> workspaceStore) {
    const std::weak_ptr<int> alive = lifetime_;
    const QString tagText = tag();
    auto toolManager = std::make_shared<ToolManager>(environment_.clockOrSystem());
    toolManager->setTodoListStore(todoListStore);
    toolManager->setWorkspaceRefresh(
        [workspace = std::weak_ptr<WorkspaceStore>(workspaceStore)] { refreshWorkspace(workspace); });
    if (global_.isReady<ResourceRegistry>()) {
        toolManager->setNegotiator(std::make_shared<CapabilityNegotiator>(global_.get<ResourceRegistry>()));
    }
    // "ask" answers come from the application's confirmation; without one an "ask" is refused.
    if (global_.isReady<ToolConfirmation>()) {
        toolManager->setConfirmation(global_.get<ToolConfirmation>());
    }
    if (global_.isReady<ToolDialogService>()) {
        toolManager->setDialogService(global_.get<ToolDialogService>());
    }
    if (global_.isReady<WebToolSettings>()) {
        toolManager->setWebToolSettings(*global_.get<WebToolSettings>());
    }
    try {
        co_await toolManager->initialize();
    } catch (...) {
        qCWarning(lcTessary).noquote() << tagText + "ToolManager initialization warning: " + errorText();
    }
    if (alive.expired()) {
        co_return toolManager;
    }
    if (global_.isReady<PraxisSandboxToolProvider>()) {
        try {
            co_await global_.get<PraxisSandboxToolProvider>()->registerTo(*toolManager);
        } catch (...) {
            qCWarning(lcTessary).noquote() << tagText + "Could not register Praxis tools: " + errorText();
        }
    }
    co_return toolManager;
}

void SandboxScope::registerSandboxStores(const std::shared_ptr<ToolManager>& toolManager,
                                         const std::shared_ptr<TodoListStore>& todoListStore,
                                         const std::shared_ptr<WorkspaceStore>& workspaceStore) {
    framework::Clock& clock = environment_.clockOrSystem();
    add(workspaceStore);
    auto agentStore = std::make_shared<AgentExecutionStore>(clock);
    add(agentStore);
    auto permissionStore = std::make_shared<PermissionStore>();
    add(permissionStore);
    // The sandbox's rules are the ones its tool manager's one check reads at every call.
    toolManager->setPermissionSource(permissionStore->rulesSource());
    add(std::make_shared<ArtifactStore>());
    add(todoListStore);
    add(toolManager);
    agentStore->setToolManager(toolManager);

    std::shared_ptr<AgentService> agentService;
    if (global_.isReady<ProviderManager>()) {
        try {
            // The executor refers to the tool manager and the service to the agent store's
            // registry: each keeps what it refers to alive.
            const std::shared_ptr<AgentExecutor> executor(
                new AgentExecutor(global_.get<ProviderManager>(), *toolManager),
                [toolManager](AgentExecutor* doomed) { delete doomed; });
            const std::shared_ptr<AgentRegistry> registry(agentStore, &agentStore->agentRegistry());
            agentService = std::make_shared<AgentService>(executor, registry);
            agentStore->setAgentService(agentService);
            add(agentService);
            // Sub-agents of this sandbox's task tool run on its own executor and registry.
            toolManager->setAgentDependencies(executor.get(), &agentStore->agentRegistry(), std::nullopt,
                                              std::nullopt);
        } catch (...) {
            agentService.reset();
            qCWarning(lcTessary).noquote() << tag() + "Could not create sandbox AgentService: " + errorText();
        }
    }

    dependencies_ = std::make_shared<SandboxDependencies>(
        SandboxDependencies::forSandbox(agentStore, agentService, global_, permissionStore, workspaceStore));
    MessageStore::Options options;
    options.agentExecutionStore = agentStore.get();
    options.defaultModel = tryGetDefaultModel().value_or(QString::fromLatin1(kSandboxDefaultModel));
    options.dependencies = dependencies_.get();
    // The chat refers to the tool manager (whose task tool refers to the sandbox's executor), its
    // agent store and the dependency record: it keeps them alive for as long as anyone holds it.
    const std::shared_ptr<MessageStore> messageStore(
        new MessageStore(*toolManager, options, clock),
        [toolManager, agentStore, agentService, dependencies = dependencies_](MessageStore* doomed) {
            delete doomed;
        });
    add<MessageStore>(messageStore, [](MessageStore& chat) { chat.stopGeneration(); });
    qCDebug(lcTessary).noquote()
        << tag() + QStringLiteral("Registered %1 sandbox-level services").arg(registrationCount_);
}

std::optional<QString> SandboxScope::tryGetDefaultModel() const {
    try {
        if (global_.isReady<ProviderStore>()) {
            if (const std::optional<Model>& model = global_.get<ProviderStore>()->currentModel().get()) {
                return model->id;
            }
        }
    } catch (...) {
        qCDebug(lcTessary).noquote() << tag() + "No default model: " + errorText();
    }
    return std::nullopt;
}

QCoro::Task<> SandboxScope::loadSessionData(std::shared_ptr<Session> session) {
    const std::weak_ptr<int> alive = lifetime_;
    const QString tagText = tag();
    qCDebug(lcTessary).noquote() << tagText + "Loading session data for: " + session->id;
    messageStore()->reloadFromSession(*session);
    if (session->workspacePath && !session->workspacePath->isEmpty()) {
        const QString path = *session->workspacePath;
        const std::shared_ptr<WorkspaceStore> workspace = workspaceStore();
        const std::shared_ptr<ToolManager> tools = toolManager();
        try {
            co_await workspace->setRootDirectory(path);
            // The sandbox's tools work in (and are confined to) the session's workspace.
            tools->updateWorkingDirectory(path);
        } catch (...) {
            qCWarning(lcTessary).noquote() << tagText + "Failed to load workspace: " + errorText();
        }
        if (alive.expired() || disposed_) {
            co_return;
        }
    }
    if (session->currentAgentId) {
        try {
            agentExecutionStore()->selectBuiltinAgent(*session->currentAgentId);
        } catch (...) {
            qCWarning(lcTessary).noquote() << tagText + "Failed to load agent: " + errorText();
        }
    }
    loadCurrentModel(*session);
    qCDebug(lcTessary).noquote() << tagText + "Session data loaded";
}

void SandboxScope::loadCurrentModel(const Session& session) {
    const QString key = session.currentModelId.value_or(QString()).trimmed();
    if (key.isEmpty() || !global_.isReady<ProviderStore>()) {
        return;
    }
    try {
        const std::shared_ptr<ProviderStore> store = global_.get<ProviderStore>();
        const std::optional<Model> model = store->models().get().value(key);
        if (!model) {
            qCWarning(lcTessary).noquote() << tag() + "Current model not found in store: " + key;
            return;
        }
        store->setCurrentModel(model);
        qCDebug(lcTessary).noquote() << tag() + "Restored current model: " + key;
    } catch (...) {
        qCWarning(lcTessary).noquote() << tag() + "Failed to restore current model: " + errorText();
    }
}

QCoro::Task<> SandboxScope::saveSessionData(std::shared_ptr<Session> session) {
    if (disposed_) {
        qCWarning(lcTessary).noquote() << tag() + "Cannot save: scope is disposed";
        co_return;
    }
    const std::weak_ptr<int> alive = lifetime_;
    const QString tagText = tag();
    qCDebug(lcTessary).noquote() << tagText + "Saving session data to: " + session->id;
    messageStore()->syncToSession(*session);
    session->workspacePath = workspaceStore()->rootDirectory().get();
    const std::optional<AgenticAgent>& agent = agentExecutionStore()->selectedBuiltinAgent().get();
    session->currentAgentId = agent ? std::optional<QString>(agent->id) : std::nullopt;
    if (global_.isReady<ProviderStore>()) {
        const std::optional<Model>& model = global_.get<ProviderStore>()->currentModel().get();
        session->currentModelId = model ? std::optional<QString>(model->uniqueKey()) : std::nullopt;
    }
    // The session manager stays alive through the save even if the sandbox is closed meanwhile.
    const std::shared_ptr<SessionManager> manager = sessionManager();
    manager->selectSession(session);
    co_await manager->saveSession(session);
    if (!alive.expired()) {
        qCDebug(lcTessary).noquote() << tagText + "Session data saved";
    }
}

void SandboxScope::stopRunningTurn() {
    if (!local_->isReady<MessageStore>()) {
        return;
    }
    const std::shared_ptr<MessageStore> chat = local_->get<MessageStore>();
    if (chat->isTyping().get()) {
        qCInfo(lcTessary).noquote() << tag() + "Stopping the running turn";
        chat->stopGeneration();
    }
}

QCoro::Task<> SandboxScope::dispose() {
    if (disposed_) {
        qCWarning(lcTessary).noquote() << tag() + "Scope already disposed";
        co_return;
    }
    qCInfo(lcTessary).noquote() << tag() + "Disposing sandbox scope";
    // A turn still running would go on writing into stores that are about to go.
    stopRunningTurn();
    if (local_->isReady<SessionManager>()) {
        try {
            local_->get<SessionManager>()->dispose();
        } catch (...) {
            qCWarning(lcTessary).noquote() << tag() + "Failed to dispose SessionManager: " + errorText();
        }
    }
    disposed_ = true;
    // Newest first: the chat goes before the tool manager and the stores it uses.
    local_->reset();
    dependencies_.reset();
    qCInfo(lcTessary).noquote() << tag() + "Sandbox scope disposed";
}

QString SandboxScope::toString() const {
    return QStringLiteral("SandboxScope(sandboxId: %1, disposed: %2)")
        .arg(sandboxId_, disposed_ ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace qd::tessary
