#pragma once

#include "framework/core/errors.h"
#include "framework/core/locator.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class AgentExecutionStore;
class MessageStore;
class PermissionStore;
class SandboxDependencies;
class SessionManager;
class SessionStorage;
class TodoListStore;
class ToolManager;
class WorkspaceStore;
struct Session;

// A sandbox operation that its state does not allow: a disposed scope, a missing or closed sandbox,
// a service that no locator holds.
class SandboxStateError : public framework::Error {
public:
    using Error::Error;
};

// A kit's hook that adds its own tools to every sandbox's tool manager; registered in the
// application's locator when a kit has such tools.
class PraxisSandboxToolProvider {
public:
    virtual ~PraxisSandboxToolProvider();
    virtual QCoro::Task<> registerTo(ToolManager& toolManager) = 0;
};

// What the sandboxes are built on besides the application's locator; each null member takes the
// process's own (the system clock, the session database in the documents folder).
struct SandboxEnvironment {
    framework::Clock* clock = nullptr;
    SessionStorage* sessionStorage = nullptr;

    framework::Clock& clockOrSystem() const;
    SessionStorage& storageOrDefault() const;
};

// The stores of one agent conversation, in a locator of their own over the application's: the
// workspace tree, agent selection, permission rules, artefacts, to-do list, tool manager, the
// sandbox's agent service (when a provider manager exists), the chat and the session manager.
// Lookups try the sandbox first, then the application. The provider layer, compaction and the
// resource registry stay shared. UI thread only.
class SandboxScope {
public:
    // `globalLocator` outlives the scope.
    SandboxScope(framework::Locator& globalLocator, QString sandboxId, SandboxEnvironment environment = {});
    ~SandboxScope();
    SandboxScope(const SandboxScope&) = delete;
    SandboxScope& operator=(const SandboxScope&) = delete;

    // Builds and registers the services, then loads the session's chat, workspace, agent and model.
    // Once per scope.
    QCoro::Task<> initialize(std::shared_ptr<Session> session);

    // The sandbox's own service of type T, else the application's. SandboxStateError once disposed
    // or when neither holds one.
    template <class T>
    std::shared_ptr<T> get() const;

    std::shared_ptr<MessageStore> messageStore() const;
    std::shared_ptr<ToolManager> toolManager() const;
    std::shared_ptr<SessionManager> sessionManager() const;
    std::shared_ptr<AgentExecutionStore> agentExecutionStore() const;
    std::shared_ptr<WorkspaceStore> workspaceStore() const;
    std::shared_ptr<TodoListStore> todoListStore() const;
    std::shared_ptr<PermissionStore> permissionStore() const;

    // Copies the chat, workspace root, agent and current model into the session and saves it through
    // the session manager. After dispose it only logs.
    QCoro::Task<> saveSessionData(std::shared_ptr<Session> session);
    // Stops a turn in progress, then disposes every service of the sandbox. A second call only logs.
    QCoro::Task<> dispose();

    const QString& sandboxId() const { return sandboxId_; }
    bool isDisposed() const { return disposed_; }
    qint64 registrationCount() const { return registrationCount_; }
    // "SandboxScope(sandboxId: <id>, disposed: false)".
    QString toString() const;

private:
    QCoro::Task<std::shared_ptr<ToolManager>> createToolManager(
        std::shared_ptr<TodoListStore> todoListStore, std::shared_ptr<WorkspaceStore> workspaceStore);
    void registerSandboxStores(const std::shared_ptr<ToolManager>& toolManager,
                               const std::shared_ptr<TodoListStore>& todoListStore,
                               const std::shared_ptr<WorkspaceStore>& workspaceStore);
    std::optional<QString> tryGetDefaultModel() const;
    QCoro::Task<> loadSessionData(std::shared_ptr<Session> session);
    void loadCurrentModel(const Session& session);
    // Stops the chat's turn, if one runs, so that nothing it awaits writes into a disposed sandbox.
    void stopRunningTurn();
    void throwIfDisposed() const;
    QString tag() const;
    template <class T>
    void add(std::shared_ptr<T> service, std::function<void(T&)> dispose = {});

    framework::Locator& global_;
    QString sandboxId_;
    SandboxEnvironment environment_;
    std::unique_ptr<framework::Locator> local_;
    bool disposed_ = false;
    bool initialized_ = false;
    qint64 registrationCount_ = 0;
    // The chat's view of the sandbox; kept alive by the message store.
    std::shared_ptr<SandboxDependencies> dependencies_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <class T>
std::shared_ptr<T> SandboxScope::get() const {
    throwIfDisposed();
    if (local_->isReady<T>()) {
        return local_->get<T>();
    }
    if (global_.isReady<T>()) {
        return global_.get<T>();
    }
    throw SandboxStateError(
        QStringLiteral("Service %1 not found in any scope")
            .arg(framework::demangledTypeName(typeid(T)).section(QStringLiteral("::"), -1)));
}

}  // namespace qd::tessary
