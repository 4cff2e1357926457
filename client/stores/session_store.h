#pragma once

#include "framework/core/observable.h"
#include "models/research/user_session.h"
#include "tessary/core/session/models/session.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class TimerHandle;
}  // namespace qd::framework
namespace qd::models {
class SessionApi;
}
namespace qd::tessary {
class SessionManager;
class SessionStorage;
struct ServerSessionFields;
}  // namespace qd::tessary

namespace qd::client {

class SessionStore;

// Ties a session store to one session manager: every save of that manager schedules the upload
// of the saved session. Built only by SessionStore::attachToSessionManager.
class SessionSyncBinding {
public:
    ~SessionSyncBinding();
    SessionSyncBinding(const SessionSyncBinding&) = delete;
    SessionSyncBinding& operator=(const SessionSyncBinding&) = delete;

    void trackSessionId(const QString& sessionId);
    // Detaches from the store and the manager; pending uploads of the sessions it scheduled are
    // dropped. Safe to call more than once.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class SessionStore;
    using Listener = std::shared_ptr<const std::function<QCoro::Task<>(tessary::SessionPtr)>>;

    SessionSyncBinding(tessary::SessionManager* manager, Listener listener, QString sandboxId,
                       std::function<void(SessionSyncBinding&)> onDispose);

    tessary::SessionManager* managerKey_;     // identity only
    QPointer<tessary::SessionManager> manager_;  // null once the manager is gone
    Listener listener_;
    QString sandboxId_;
    std::function<void(SessionSyncBinding&)> onDispose_;
    QSet<QString> trackedSessionIds_;
    bool disposed_ = false;
};

// The signed-in account's saved assistant conversations as the server lists them (page 1, newest
// first), with the local session database as fallback when the server fails, restores of one
// conversation (local first, then the server) and the upload of saved sessions 3 s after their
// last save. Works only within the account's context: server records of another user or twin are
// never listed or restored, and what is written locally carries the account's product and the
// asked user and twin. Logs name ids and counts, never a session's content. One per signed-in
// account; always held by shared_ptr (running uploads keep it alive). UI thread only.
class SessionStore : public QObject, public std::enable_shared_from_this<SessionStore> {
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kUploadDelayMs = 3000;
    static constexpr int kListTableTypeBeforeInitialize = 29;

    SessionStore(std::shared_ptr<models::SessionApi> api, tessary::SessionStorage& storage,
                 framework::Clock& clock, qint64 product);
    ~SessionStore() override;

    const framework::Observable<QList<models::UserSession>>& sessions() const { return sessions_; }
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    // Nothing sets it.
    const framework::Observable<bool>& isLoadingMore() const { return isLoadingMore_; }
    const framework::Observable<std::optional<QString>>& errorMessage() const { return errorMessage_; }
    const framework::Observable<bool>& isOffline() const { return isOffline_; }
    const framework::Observable<int>& currentPage() const { return currentPage_; }
    const framework::Observable<bool>& hasMore() const { return hasMore_; }

    // False while loading; else whether the list is empty.
    bool isEmpty() const;
    std::optional<models::UserSession> latestSession() const;
    int tableType() const { return tableType_; }

    // Switches to the assistant table type (43) for good, then loads page 1.
    QCoro::Task<> initialize(qint64 userId, qint64 twinId);
    // Page 1 from the server; on failure the local sessions of this context, with isOffline set.
    // Returns at once while a load runs.
    QCoro::Task<> loadSessions(qint64 userId, qint64 twinId);
    // The local copy when it has messages, else the server's record (fetched whole by its numeric
    // id when the first answer has no messages), cached locally. Null when absent or on a server,
    // decoding or local-save failure; only a failing local read raises.
    QCoro::Task<tessary::SessionPtr> restoreSession(qint64 userId, qint64 twinId, QString sessionId);

    // Uploads every save of `manager` 3 s after the session's last save. A binding already
    // registered for the manager is disposed first. The suppliers give the page's current ids for
    // sessions that carry none.
    std::shared_ptr<SessionSyncBinding> attachToSessionManager(tessary::SessionManager& manager,
                                                               QString sandboxId,
                                                               std::function<qint64()> twinIdSupplier,
                                                               std::function<qint64()> userIdSupplier);
    // (Re)starts the session's 3 s upload timer; the upload sends the state of the last call.
    void scheduleUpsert(qint64 recordId, qint64 userId, qint64 twinId, tessary::SessionPtr session);
    // Cancels the session's timer and uploads now.
    QCoro::Task<> flushUpsert(qint64 recordId, qint64 userId, qint64 twinId, tessary::SessionPtr session,
                              std::optional<qint64> keyId);
    // Uploads the session and puts its entry in the list. An upload asked for while one of the
    // same session runs is queued and runs after it, with the latest state asked for. Failures are
    // logged, never raised.
    QCoro::Task<> upsertSession(qint64 recordId, qint64 userId, qint64 twinId, tessary::SessionPtr session,
                                std::optional<qint64> keyId = std::nullopt);
    // Uploads every pending session now and waits for running uploads and their queued re-runs.
    QCoro::Task<> flushPendingUploads();
    // Drops what is still pending and starts the clean-up of old local sessions of the contexts
    // this store worked in (not awaited).
    void dispose();

    // The list entry of an encoded session.
    static models::UserSession toUserSession(const tessary::ServerSessionFields& fields);
    // A server record as a local session under `sessionId`.
    static tessary::Session toSession(const models::UserSession& record, const QString& sessionId,
                                      const framework::Clock& clock);

    int pendingUploads() const { return static_cast<int>(pending_.size()); }

signals:
    // An upload (with its queued re-runs) has ended.
    void uploadSettled(const QString& sessionId);

private:
    struct Upload {
        qint64 recordId = -1;
        qint64 userId = -1;
        qint64 twinId = -1;
        tessary::SessionPtr session;
        std::optional<qint64> keyId;
    };
    struct Pending;

    QCoro::Task<> loadLocalFallback(qint64 userId, qint64 twinId);
    QCoro::Task<> runUpload(Upload upload);
    void mergeIntoList(const tessary::Session& session, qint64 userId, std::optional<qint64> keyId);
    void cancelPending(const QString& sessionId);
    void detach(SessionSyncBinding& binding);
    tessary::SessionUserContext contextOf(qint64 userId, qint64 twinId);

    std::shared_ptr<models::SessionApi> api_;
    tessary::SessionStorage& storage_;
    framework::Clock& clock_;
    qint64 product_;
    int tableType_ = kListTableTypeBeforeInitialize;
    std::map<QString, std::unique_ptr<Pending>> pending_;
    QSet<QString> running_;
    QHash<QString, Upload> queued_;
    std::map<tessary::SessionManager*, std::shared_ptr<SessionSyncBinding>> bindings_;
    QList<tessary::SessionUserContext> contexts_;

    framework::Observable<QList<models::UserSession>> sessions_;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<bool> isLoadingMore_{false};
    framework::Observable<std::optional<QString>> errorMessage_;
    framework::Observable<bool> isOffline_{false};
    framework::Observable<int> currentPage_{1};
    framework::Observable<bool> hasMore_{true};
};

}  // namespace qd::client
