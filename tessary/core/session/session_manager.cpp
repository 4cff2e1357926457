#include "tessary/core/session/session_manager.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/session/session_storage.h"

#include <QPointer>

namespace qd::tessary {

using framework::Json;

namespace {

// The listener's or the checkpoint's failure goes to the log only.
QCoro::Task<> logFailure(QCoro::Task<> task, QString prefix) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << prefix + QString::fromUtf8(error.what());
    }
}

QCoro::Task<> callListener(SessionSavedListenerPtr listener, SessionPtr session) {
    co_await (*listener)(std::move(session));
}

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

}  // namespace

SessionManager::SessionManager(QString sandboxId, SessionStorage& storage, const framework::Clock& clock,
                               SessionUserContext context)
    : sandboxId_(std::move(sandboxId)), storage_(storage), clock_(clock), context_(context) {}

SessionManager::~SessionManager() = default;

void SessionManager::putSession(const SessionPtr& session) {
    sessions_.update([&session](QList<SessionPtr>& list) {
        for (SessionPtr& entry : list) {
            if (entry->id == session->id) {
                entry = session;
                return;
            }
        }
        list.prepend(session);
    });
}

QCoro::Task<SessionPtr> SessionManager::createSession(std::optional<QString> title) {
    qCInfo(lcTessary).noquote() << QStringLiteral("Creating new session") +
                                       (title ? QStringLiteral(" with title: ") + *title : QString());
    auto session = std::make_shared<Session>(Session::create(title, clock_));
    session->product = context_.product;
    session->twinId = context_.twinId;
    session->userId = context_.userId;
    sessions_.update([&session](QList<SessionPtr>& list) { list.prepend(session); });
    currentSession_.set(session);
    co_await storage_.saveSession(session);
    qCInfo(lcTessary).noquote() << "Session created: " + session->id;
    co_return session;
}

QCoro::Task<SessionPtr> SessionManager::loadSession(QString id) {
    qCInfo(lcTessary).noquote() << "Loading session: " + id;
    QPointer<SessionManager> self(this);
    std::optional<Session> loaded = co_await storage_.loadSession(id, context_);
    if (!self) {
        co_return SessionPtr();
    }
    if (!loaded) {
        qCWarning(lcTessary).noquote() << "Session not found: " + id;
        co_return SessionPtr();
    }
    auto session = std::make_shared<Session>(std::move(*loaded));
    framework::ObservableBatch batch;
    putSession(session);
    batch.set(currentSession_, SessionPtr(session));
    qCInfo(lcTessary).noquote() << "Session loaded: " + id;
    co_return session;
}

void SessionManager::selectSession(SessionPtr session) {
    qCInfo(lcTessary).noquote() << "Selecting session: " + session->id + " (" + session->title + ")";
    const QList<SessionPtr>& list = sessions_.get();
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&session](const SessionPtr& entry) { return entry->id == session->id; });
    if (!listed) {
        qCWarning(lcTessary) << "Session not in list, adding it";
        sessions_.update([&session](QList<SessionPtr>& entries) { entries.append(session); });
    }
    currentSession_.set(std::move(session));
}

QCoro::Task<SessionPtr> SessionManager::forkSession() {
    const SessionPtr source = currentSession_.get();
    if (!source) {
        throw framework::Error(QStringLiteral("No current session to fork"));
    }
    qCInfo(lcTessary).noquote() << "Forking session: " + source->id;
    auto fork = std::make_shared<Session>(source->fork(clock_));
    sessions_.update([&fork](QList<SessionPtr>& list) { list.prepend(fork); });
    QPointer<SessionManager> self(this);
    co_await storage_.saveSession(fork);
    if (self) {
        currentSession_.set(fork);
    }
    qCInfo(lcTessary).noquote() << "Session forked: " + fork->id + " from " + source->id;
    co_return fork;
}

QCoro::Task<> SessionManager::saveSession(SessionPtr session) {
    qCDebug(lcTessary).noquote() << "Saving explicit session: " + session->id + " (sandbox=" + sandboxId_ +
                                        ")";
    QPointer<SessionManager> self(this);
    co_await storage_.saveSession(session);
    if (!self) {
        co_return;
    }
    {
        framework::ObservableBatch batch;
        putSession(session);
        const SessionPtr& current = currentSession_.get();
        if (!current || current->id == session->id) {
            batch.set(currentSession_, SessionPtr(session));
        }
    }
    if (currentSession_.get() && currentSession_.get()->id == session->id) {
        saveRecoveryCheckpoint(*session);
    }
    const QList<SessionSavedListenerPtr> listeners = listeners_;
    for (const SessionSavedListenerPtr& listener : listeners) {
        framework::detachTask(logFailure(callListener(listener, session),
                                         QStringLiteral("onSessionSaved listener failed (non-critical): ")),
                              QStringLiteral("a session-saved listener"));
    }
    qCDebug(lcTessary).noquote() << "Explicit session saved: " + session->id + " (sandbox=" + sandboxId_ +
                                        ")";
}

void SessionManager::saveRecoveryCheckpoint(const Session& session) {
    QString text;
    try {
        Json checkpoint = Json::object();
        checkpoint["sessionId"] = session.id.toStdString();
        checkpoint["title"] = session.title.toStdString();
        checkpoint["createdAt"] = session.createdAt.toMSecsSinceEpoch();
        checkpoint["lastActivityAt"] = session.updatedAt.toMSecsSinceEpoch();
        checkpoint["messageCount"] = session.messages.size();
        checkpoint["lastAgentId"] = optionalText(session.currentAgentId);
        checkpoint["workingDirectory"] = optionalText(session.workspacePath);
        text = QString::fromStdString(checkpoint.dump());
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to encode recovery checkpoint: " + QString::fromUtf8(error.what());
        return;
    }
    framework::detachTask(logFailure(storage_.saveKV(recoveryCheckpointKey(), text),
                                     QStringLiteral("Failed to save recovery checkpoint: ")),
                          QStringLiteral("the recovery checkpoint"));
}

QString SessionManager::recoveryCheckpointKey() const {
    return QStringLiteral("recovery_%1_%2_%3")
        .arg(context_.product)
        .arg(context_.twinId)
        .arg(context_.userId);
}

void SessionManager::addSessionSavedListener(SessionSavedListenerPtr listener) {
    listeners_.append(std::move(listener));
}

void SessionManager::removeSessionSavedListener(const SessionSavedListenerPtr& listener) {
    const qsizetype index = listeners_.indexOf(listener);
    if (index >= 0) {
        listeners_.removeAt(index);
    }
}

void SessionManager::dispose() {
    listeners_.clear();
    framework::ObservableBatch batch;
    batch.set(sessions_, QList<SessionPtr>{});
    batch.set(currentSession_, SessionPtr());
    batch.set(pendingRecovery_, std::optional<Json>());
}

}  // namespace qd::tessary
