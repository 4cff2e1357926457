#include "tessary/core/sandbox/sandbox.h"

#include "framework/core/clock.h"
#include "tessary/core/sandbox/sandbox_scope.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/stores/workspace_store.h"

#include <array>

namespace qd::tessary {

namespace {

constexpr std::array<const char*, 5> kStatusNames{"created", "active", "idle", "running", "closed"};
constexpr std::array<const char*, 4> kEventNames{"created", "activated", "deactivated", "closed"};

}  // namespace

QString sandboxStatusName(SandboxStatus status) {
    return QString::fromLatin1(kStatusNames.at(size_t(status)));
}

QString sandboxEventTypeName(SandboxEventType type) {
    return QString::fromLatin1(kEventNames.at(size_t(type)));
}

QString SandboxEvent::toString() const {
    return QStringLiteral("SandboxEvent(type: SandboxEventType.%1, sandboxId: %2)")
        .arg(sandboxEventTypeName(type), sandboxId);
}

framework::Json SandboxConfig::toJson() const {
    return framework::Json{{"maxIdleTime", maxIdleTimeMs},
                           {"allowBackground", allowBackground},
                           {"backgroundTimeout", backgroundTimeoutMs},
                           {"autoSaveSession", autoSaveSession},
                           {"maxMessageHistory", maxMessageHistory}};
}

Sandbox::Sandbox(QString sandboxId, std::shared_ptr<Session> session, std::shared_ptr<SandboxScope> scope,
                 framework::Json metadata, const framework::Clock& clock, SandboxStatus status)
    : sandboxId_(std::move(sandboxId)),
      session_(std::move(session)),
      scope_(std::move(scope)),
      status_(status),
      createdAt_(clock.now()),
      lastActiveAt_(createdAt_),
      metadata_(metadata.is_object() ? std::move(metadata) : framework::Json::object()) {}

QString Sandbox::generateId(const framework::Clock& clock) {
    return QStringLiteral("sandbox_%1_%2").arg(Session::generateId().left(8)).arg(clock.nowMs());
}

void Sandbox::touch(const framework::Clock& clock) {
    lastActiveAt_ = clock.now();
}

std::shared_ptr<Sandbox> Sandbox::copyWith(SandboxStatus status) const {
    std::shared_ptr<Sandbox> copy(new Sandbox(*this));
    copy->status_ = status;
    return copy;
}

std::shared_ptr<SessionManager> Sandbox::sessionManager() const {
    return scope_->sessionManager();
}

std::shared_ptr<MessageStore> Sandbox::messageStore() const {
    return scope_->messageStore();
}

std::shared_ptr<WorkspaceStore> Sandbox::workspaceStore() const {
    return scope_->workspaceStore();
}

std::shared_ptr<AgentExecutionStore> Sandbox::agentExecutionStore() const {
    return scope_->agentExecutionStore();
}

std::shared_ptr<TodoListStore> Sandbox::todoListStore() const {
    return scope_->todoListStore();
}

framework::Json Sandbox::toJson() const {
    framework::Json json = framework::Json::object();
    json["sandboxId"] = sandboxId_.toStdString();
    json["sessionId"] = session_->id.toStdString();
    json["status"] = sandboxStatusName(status_).toStdString();
    json["createdAt"] = toIso8601(createdAt_).toStdString();
    json["lastActiveAt"] = toIso8601(lastActiveAt_).toStdString();
    json["backgroundTaskId"] = nullptr;
    json["config"] = config_.toJson();
    json["metadata"] = metadata_;
    return json;
}

QString Sandbox::toString() const {
    return QStringLiteral("Sandbox(id: %1, status: SandboxStatus.%2, session: %3)")
        .arg(sandboxId_, sandboxStatusName(status_), session_->id);
}

}  // namespace qd::tessary
