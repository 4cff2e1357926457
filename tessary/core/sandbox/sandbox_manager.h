#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/sandbox/sandbox.h"
#include "tessary/core/sandbox/sandbox_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::tessary {

class SessionManager;
class TodoListStore;

// The open agent conversations of the application, one of them active: creates sandboxes (from a
// new or a stored session), switches between them (saving the one left), closes them and clears
// them all. Actions are not serialised; each sees the fields as they are when it resumes. UI thread
// only.
class SandboxManager : public QObject {
    Q_OBJECT

public:
    // `globalLocator` outlives the manager.
    explicit SandboxManager(framework::Locator& globalLocator, SandboxEnvironment environment = {},
                            QObject* parent = nullptr);
    ~SandboxManager() override;

    // Every open sandbox in the order created.
    const framework::Observable<QList<SandboxPtr>>& sandboxes() const { return sandboxes_; }
    const framework::Observable<std::optional<QString>>& activeSandboxId() const { return activeSandboxId_; }

    // Null when absent.
    SandboxPtr sandbox(const QString& sandboxId) const;
    // The first sandbox holding that session; null when none does.
    SandboxPtr sandboxOfSession(const QString& sessionId) const;
    SandboxPtr activeSandbox() const;
    QList<SandboxPtr> sandboxList() const { return sandboxes_.get(); }
    qint64 runningCount() const;
    // Idle or running.
    qint64 backgroundCount() const;
    bool hasActiveSandbox() const { return activeSandbox() != nullptr; }
    QList<SandboxPtr> runningSandboxes() const;
    // Idle or running, other than the active one.
    QList<SandboxPtr> backgroundSandboxes() const;
    // Of the active sandbox; null without one.
    std::shared_ptr<SessionManager> activeSessionManager() const;
    std::shared_ptr<TodoListStore> activeTodoListStore() const;

    // A sandbox over a new session, not yet active. Fails when its scope cannot be built.
    QCoro::Task<SandboxPtr> createSandbox(std::optional<QString> title = std::nullopt,
                                          framework::Json metadata = framework::Json::object(),
                                          std::optional<QString> workspacePath = std::nullopt);
    // The sandbox already holding this session, else a new one over it; of two restores of one
    // session running at once, the second gets the first one's sandbox.
    QCoro::Task<SandboxPtr> createSandboxFromSession(std::shared_ptr<Session> session,
                                                     framework::Json metadata = framework::Json::object());
    // Saves the active sandbox (a failed save is only logged) and activates the given one.
    // SandboxStateError for a missing or closed sandbox.
    QCoro::Task<> switchToSandbox(QString sandboxId);
    // Saves and disposes the sandbox, then activates the earliest remaining one when it was active.
    // A missing id is only logged; a running sandbox is refused (SandboxStateError).
    QCoro::Task<> closeSandbox(QString sandboxId);
    // Disposes every sandbox, running ones too (their turn is stopped first), without saving.
    QCoro::Task<> clearAll();
    // clearAll, then no more events.
    QCoro::Task<> dispose();

signals:
    // Delivered from the event loop in the order emitted.
    void sandboxEvent(const qd::tessary::SandboxEvent& event);

private:
    QCoro::Task<std::shared_ptr<Session>> createSession(std::optional<QString> title);
    QCoro::Task<SandboxPtr> addSandbox(std::shared_ptr<Session> session, framework::Json metadata,
                                       QString createdLog);
    QCoro::Task<> saveSandboxState(SandboxPtr sandbox);
    void updateSessionManager(const std::shared_ptr<Session>& session);
    void emitEvent(SandboxEventType type, const QString& sandboxId);
    void replace(const SandboxPtr& sandbox);
    void remove(const QString& sandboxId);

    framework::Locator& global_;
    SandboxEnvironment environment_;
    framework::Observable<QList<SandboxPtr>> sandboxes_;
    framework::Observable<std::optional<QString>> activeSandboxId_;
    bool eventsClosed_ = false;
};

}  // namespace qd::tessary
