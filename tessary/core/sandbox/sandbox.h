#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class AgentExecutionStore;
class MessageStore;
class SandboxScope;
class SessionManager;
class TodoListStore;
class WorkspaceStore;
struct Session;

// `running`: in the background with work in progress. Nothing sets it yet; the manager honours it.
enum class SandboxStatus { created, active, idle, running, closed };

enum class SandboxEventType { created, activated, deactivated, closed };

// "created", "active", ...
QString sandboxStatusName(SandboxStatus status);
QString sandboxEventTypeName(SandboxEventType type);

struct SandboxEvent {
    SandboxEventType type = SandboxEventType::created;
    QString sandboxId;
    QDateTime timestamp;

    // "SandboxEvent(type: SandboxEventType.activated, sandboxId: <id>)".
    QString toString() const;
};

// Limits reported with every sandbox; nothing enforces them yet.
struct SandboxConfig {
    qint64 maxIdleTimeMs = 1800000;
    bool allowBackground = true;
    qint64 backgroundTimeoutMs = 3600000;
    bool autoSaveSession = true;
    qint64 maxMessageHistory = 1000;

    // {"maxIdleTime", "allowBackground", "backgroundTimeout", "autoSaveSession", "maxMessageHistory"},
    // the durations in milliseconds.
    framework::Json toJson() const;
};

// One agent conversation: its session and the scope holding its stores. Replaced, not changed, when
// its status changes; only the last-active time changes in place. Equal by id.
class Sandbox {
public:
    Sandbox(QString sandboxId, std::shared_ptr<Session> session, std::shared_ptr<SandboxScope> scope,
            framework::Json metadata, const framework::Clock& clock,
            SandboxStatus status = SandboxStatus::created);

    // "sandbox_<8 characters of a UUID v4>_<milliseconds now>".
    static QString generateId(const framework::Clock& clock);

    const QString& sandboxId() const { return sandboxId_; }
    const std::shared_ptr<Session>& session() const { return session_; }
    const std::shared_ptr<SandboxScope>& scope() const { return scope_; }
    SandboxStatus status() const { return status_; }
    const QDateTime& createdAt() const { return createdAt_; }
    const QDateTime& lastActiveAt() const { return lastActiveAt_; }
    const SandboxConfig& config() const { return config_; }
    const framework::Json& metadata() const { return metadata_; }

    void touch(const framework::Clock& clock);
    // The same sandbox (id, session, scope, times, metadata) with another status.
    std::shared_ptr<Sandbox> copyWith(SandboxStatus status) const;

    // Lookups into the scope; SandboxStateError once it is disposed.
    std::shared_ptr<SessionManager> sessionManager() const;
    std::shared_ptr<MessageStore> messageStore() const;
    std::shared_ptr<WorkspaceStore> workspaceStore() const;
    std::shared_ptr<AgentExecutionStore> agentExecutionStore() const;
    std::shared_ptr<TodoListStore> todoListStore() const;

    // {"sandboxId", "sessionId", "status", "createdAt", "lastActiveAt", "backgroundTaskId": null,
    // "config", "metadata"}.
    framework::Json toJson() const;
    // "Sandbox(id: <id>, status: SandboxStatus.active, session: <session id>)".
    QString toString() const;

    bool operator==(const Sandbox& other) const { return sandboxId_ == other.sandboxId_; }

private:
    QString sandboxId_;
    std::shared_ptr<Session> session_;
    std::shared_ptr<SandboxScope> scope_;
    SandboxStatus status_ = SandboxStatus::created;
    QDateTime createdAt_;
    QDateTime lastActiveAt_;
    SandboxConfig config_;
    framework::Json metadata_;
};

using SandboxPtr = std::shared_ptr<Sandbox>;

}  // namespace qd::tessary
