#include "tessary/core/sandbox/sandbox_manager.h"

#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/stores/todo_list_store.h"

#include <QPointer>

#include <algorithm>

namespace qd::tessary {

namespace {

QString errorText() {
    return framework::describeError(std::current_exception());
}

bool inBackground(const SandboxPtr& sandbox) {
    return sandbox->status() == SandboxStatus::idle || sandbox->status() == SandboxStatus::running;
}

}  // namespace

SandboxManager::SandboxManager(framework::Locator& globalLocator, SandboxEnvironment environment,
                               QObject* parent)
    : QObject(parent), global_(globalLocator), environment_(environment) {}

SandboxManager::~SandboxManager() = default;

SandboxPtr SandboxManager::sandbox(const QString& sandboxId) const {
    for (const SandboxPtr& entry : sandboxes_.get()) {
        if (entry->sandboxId() == sandboxId) {
            return entry;
        }
    }
    return nullptr;
}

SandboxPtr SandboxManager::sandboxOfSession(const QString& sessionId) const {
    for (const SandboxPtr& entry : sandboxes_.get()) {
        if (entry->session()->id == sessionId) {
            return entry;
        }
    }
    return nullptr;
}

SandboxPtr SandboxManager::activeSandbox() const {
    const std::optional<QString>& id = activeSandboxId_.get();
    return id ? sandbox(*id) : nullptr;
}

qint64 SandboxManager::runningCount() const {
    return runningSandboxes().size();
}

qint64 SandboxManager::backgroundCount() const {
    const QList<SandboxPtr>& all = sandboxes_.get();
    return std::count_if(all.cbegin(), all.cend(), inBackground);
}

QList<SandboxPtr> SandboxManager::runningSandboxes() const {
    QList<SandboxPtr> running;
    for (const SandboxPtr& entry : sandboxes_.get()) {
        if (entry->status() == SandboxStatus::running) {
            running << entry;
        }
    }
    return running;
}

QList<SandboxPtr> SandboxManager::backgroundSandboxes() const {
    QList<SandboxPtr> background;
    for (const SandboxPtr& entry : sandboxes_.get()) {
        if (inBackground(entry) && entry->sandboxId() != activeSandboxId_.get()) {
            background << entry;
        }
    }
    return background;
}

std::shared_ptr<SessionManager> SandboxManager::activeSessionManager() const {
    const SandboxPtr active = activeSandbox();
    return active ? active->sessionManager() : nullptr;
}

std::shared_ptr<TodoListStore> SandboxManager::activeTodoListStore() const {
    const SandboxPtr active = activeSandbox();
    return active ? active->todoListStore() : nullptr;
}

void SandboxManager::replace(const SandboxPtr& sandbox) {
    sandboxes_.update([&](QList<SandboxPtr>& all) {
        for (SandboxPtr& entry : all) {
            if (entry->sandboxId() == sandbox->sandboxId()) {
                entry = sandbox;
                return;
            }
        }
        all << sandbox;
    });
}

void SandboxManager::remove(const QString& sandboxId) {
    sandboxes_.update([&](QList<SandboxPtr>& all) {
        all.removeIf([&](const SandboxPtr& entry) { return entry->sandboxId() == sandboxId; });
    });
}

void SandboxManager::emitEvent(SandboxEventType type, const QString& sandboxId) {
    if (eventsClosed_) {
        return;
    }
    const SandboxEvent event{type, sandboxId, environment_.clockOrSystem().now()};
    QMetaObject::invokeMethod(
        this, [this, event] { emit sandboxEvent(event); }, Qt::QueuedConnection);
}

QCoro::Task<std::shared_ptr<Session>> SandboxManager::createSession(std::optional<QString> title) {
    if (global_.isReady<SessionManager>()) {
        try {
            co_return co_await global_.get<SessionManager>()->createSession(title);
        } catch (...) {
            qCWarning(lcTessary).noquote() << "Failed to create session via SessionManager: " + errorText();
        }
    }
    co_return std::make_shared<Session>(Session::create(title, environment_.clockOrSystem()));
}

QCoro::Task<> SandboxManager::saveSandboxState(SandboxPtr sandbox) {
    try {
        co_await sandbox->scope()->saveSessionData(sandbox->session());
    } catch (...) {
        qCWarning(lcTessary).noquote() << "Failed to save sandbox state: " + errorText();
    }
}

void SandboxManager::updateSessionManager(const std::shared_ptr<Session>& session) {
    if (!session || !global_.isReady<SessionManager>()) {
        return;
    }
    try {
        global_.get<SessionManager>()->selectSession(session);
    } catch (...) {
        qCDebug(lcTessary).noquote() << "Could not update SessionManager: " + errorText();
    }
}

QCoro::Task<SandboxPtr> SandboxManager::addSandbox(std::shared_ptr<Session> session, framework::Json metadata,
                                                   QString createdLog) {
    const QPointer<SandboxManager> self(this);
    framework::Clock& clock = environment_.clockOrSystem();
    const QString id = Sandbox::generateId(clock);
    auto scope = std::make_shared<SandboxScope>(global_, id, environment_);
    co_await scope->initialize(session);
    if (!self) {
        throw SandboxStateError(QStringLiteral("The sandbox manager was disposed"));
    }
    // A restore of the same session that finished first wins: two sandboxes saving one session
    // would overwrite each other's messages.
    if (const SandboxPtr existing = sandboxOfSession(session->id)) {
        qCInfo(lcTessary).noquote() << "Sandbox already exists for session: " + session->id;
        co_await scope->dispose();
        co_return existing;
    }
    auto sandbox = std::make_shared<Sandbox>(id, session, scope, std::move(metadata), clock);
    replace(sandbox);
    emitEvent(SandboxEventType::created, id);
    qCInfo(lcTessary).noquote() << createdLog + id;
    co_return sandbox;
}

QCoro::Task<SandboxPtr> SandboxManager::createSandbox(std::optional<QString> title, framework::Json metadata,
                                                      std::optional<QString> workspacePath) {
    qCInfo(lcTessary).noquote() << "Creating new sandbox: " + title.value_or(QStringLiteral("null"));
    const QPointer<SandboxManager> self(this);
    std::shared_ptr<Session> session = co_await createSession(title);
    if (!self) {
        throw SandboxStateError(QStringLiteral("The sandbox manager was disposed"));
    }
    if (workspacePath && !workspacePath->isEmpty()) {
        session->workspacePath = workspacePath;
    }
    co_return co_await addSandbox(std::move(session), std::move(metadata),
                                  QStringLiteral("Sandbox created: "));
}

QCoro::Task<SandboxPtr> SandboxManager::createSandboxFromSession(std::shared_ptr<Session> session,
                                                                 framework::Json metadata) {
    qCInfo(lcTessary).noquote() << "Creating sandbox from session: " + session->id;
    if (const SandboxPtr existing = sandboxOfSession(session->id)) {
        qCInfo(lcTessary).noquote() << "Sandbox already exists for session: " + session->id;
        co_return existing;
    }
    co_return co_await addSandbox(std::move(session), std::move(metadata),
                                  QStringLiteral("Sandbox created from session: "));
}

QCoro::Task<> SandboxManager::switchToSandbox(QString sandboxId) {
    qCInfo(lcTessary).noquote() << "Switching to sandbox: " + sandboxId;
    const QPointer<SandboxManager> self(this);
    SandboxPtr target = sandbox(sandboxId);
    if (!target) {
        throw SandboxStateError(QStringLiteral("Sandbox not found: ") + sandboxId);
    }
    if (target->status() == SandboxStatus::closed) {
        throw SandboxStateError(QStringLiteral("Cannot switch to closed sandbox: ") + sandboxId);
    }
    if (const SandboxPtr active = activeSandbox(); active && active->sandboxId() != sandboxId) {
        co_await saveSandboxState(active);
        if (!self) {
            co_return;
        }
        // Read again: another action may have replaced or removed it meanwhile.
        if (const SandboxPtr left = sandbox(active->sandboxId())) {
            replace(left->copyWith(left->status() == SandboxStatus::running ? SandboxStatus::running
                                                                            : SandboxStatus::idle));
        }
        emitEvent(SandboxEventType::deactivated, active->sandboxId());
        target = sandbox(sandboxId);
        if (!target) {
            throw SandboxStateError(QStringLiteral("Sandbox not found: ") + sandboxId);
        }
    }
    const SandboxStatus was = target->status();
    const SandboxPtr activated = target->copyWith(SandboxStatus::active);
    replace(activated);
    activeSandboxId_.set(sandboxId);
    updateSessionManager(activated->session());
    activated->touch(environment_.clockOrSystem());
    emitEvent(SandboxEventType::activated, sandboxId);
    qCInfo(lcTessary).noquote() << QStringLiteral("Switched to sandbox: %1 (was: SandboxStatus.%2)")
                                       .arg(sandboxId, sandboxStatusName(was));
}

QCoro::Task<> SandboxManager::closeSandbox(QString sandboxId) {
    qCInfo(lcTessary).noquote() << "Closing sandbox: " + sandboxId;
    const QPointer<SandboxManager> self(this);
    const SandboxPtr closing = sandbox(sandboxId);
    if (!closing) {
        qCWarning(lcTessary).noquote() << "Sandbox not found: " + sandboxId;
        co_return;
    }
    if (closing->status() == SandboxStatus::running) {
        throw SandboxStateError(QStringLiteral("Cannot close a running sandbox: ") + sandboxId);
    }
    // The scope goes with the sandbox even if the manager goes meanwhile.
    const std::shared_ptr<SandboxScope> scope = closing->scope();
    co_await saveSandboxState(closing);
    co_await scope->dispose();
    if (!self) {
        co_return;
    }
    replace(closing->copyWith(SandboxStatus::closed));
    remove(sandboxId);
    if (activeSandboxId_.get() == sandboxId) {
        const QList<SandboxPtr>& remaining = sandboxes_.get();
        const std::optional<QString> next =
            remaining.isEmpty() ? std::nullopt : std::optional<QString>(remaining.first()->sandboxId());
        activeSandboxId_.set(next);
        if (next) {
            co_await switchToSandbox(*next);
            if (!self) {
                co_return;
            }
        } else {
            updateSessionManager(nullptr);
        }
    }
    emitEvent(SandboxEventType::closed, sandboxId);
    qCInfo(lcTessary).noquote() << "Sandbox closed: " + sandboxId;
}

QCoro::Task<> SandboxManager::clearAll() {
    qCWarning(lcTessary) << "Clearing all sandboxes";
    const QPointer<SandboxManager> self(this);
    QStringList ids;
    for (const SandboxPtr& entry : sandboxes_.get()) {
        ids << entry->sandboxId();
    }
    for (const QString& id : std::as_const(ids)) {
        const SandboxPtr entry = sandbox(id);
        if (!entry) {
            continue;
        }
        // Running sandboxes too: dropping one without disposing would leave its turn running
        // against stores nobody can reach any more. The scope stops the turn first.
        const std::shared_ptr<SandboxScope> scope = entry->scope();
        co_await scope->dispose();
        if (!self) {
            co_return;
        }
        remove(id);
    }
    sandboxes_.set({});
    activeSandboxId_.set(std::nullopt);
    qCWarning(lcTessary) << "All sandboxes cleared";
}

QCoro::Task<> SandboxManager::dispose() {
    const QPointer<SandboxManager> self(this);
    co_await clearAll();
    if (!self) {
        co_return;
    }
    eventsClosed_ = true;
    qCInfo(lcTessary) << "SandboxManager disposed";
}

}  // namespace qd::tessary
