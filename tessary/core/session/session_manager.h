#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/session/models/session.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class SessionStorage;

// Called after every save with the saved session; its failure is logged, never the save's.
using SessionSavedListener = std::function<QCoro::Task<>(SessionPtr)>;
// Listeners are told apart by identity: adding one twice calls it twice.
using SessionSavedListenerPtr = std::shared_ptr<const SessionSavedListener>;

// The observable store of the sessions one sandbox works with: the sessions it has created,
// loaded, forked, selected or saved (newest first), and the current one. Saves go through the
// session database; each save tells the saved-listeners (the server upload registers one, and the
// manager works without any) and leaves a recovery checkpoint for the current session. Works
// within one account's context: new sessions carry it, loads look only there, and the checkpoint
// key names it. Sessions are held by reference. UI thread only.
class SessionManager : public QObject {
    Q_OBJECT

public:
    SessionManager(QString sandboxId, SessionStorage& storage, const framework::Clock& clock,
                   SessionUserContext context = {});
    ~SessionManager() override;

    const framework::Observable<QList<SessionPtr>>& sessions() const { return sessions_; }
    // Null while none is current.
    const framework::Observable<SessionPtr>& currentSession() const { return currentSession_; }
    // Nothing fills it; dispose() empties it.
    const framework::Observable<std::optional<framework::Json>>& pendingRecovery() const {
        return pendingRecovery_;
    }
    const SessionUserContext& userContext() const { return context_; }

    // A new session in this context, made current and stored. A failing store leaves it in
    // memory and raises.
    QCoro::Task<SessionPtr> createSession(std::optional<QString> title = std::nullopt);
    // The stored session of this context, made current; null when not stored.
    QCoro::Task<SessionPtr> loadSession(QString id);
    void selectSession(SessionPtr session);
    // A fork of the current session, stored and made current. framework::Error "No current
    // session to fork" without one.
    QCoro::Task<SessionPtr> forkSession();
    // Stores the session, then updates the list and the current session, writes the recovery
    // checkpoint (current session only) and calls the listeners. A failing store changes nothing.
    QCoro::Task<> saveSession(SessionPtr session);

    void addSessionSavedListener(SessionSavedListenerPtr listener);
    // Removes the first registration of this listener.
    void removeSessionSavedListener(const SessionSavedListenerPtr& listener);

    // "recovery_<product>_<twinId>_<userId>".
    QString recoveryCheckpointKey() const;

    void dispose();

private:
    void putSession(const SessionPtr& session);
    void saveRecoveryCheckpoint(const Session& session);

    QString sandboxId_;
    SessionStorage& storage_;
    const framework::Clock& clock_;
    SessionUserContext context_;
    QList<SessionSavedListenerPtr> listeners_;
    framework::Observable<QList<SessionPtr>> sessions_;
    framework::Observable<SessionPtr> currentSession_;
    framework::Observable<std::optional<framework::Json>> pendingRecovery_;
};

}  // namespace qd::tessary
