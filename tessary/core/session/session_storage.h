#pragma once

#include "framework/core/errors.h"
#include "tessary/core/session/models/session.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class SqliteDatabase;
class SqliteRow;
class SqliteStatement;
}  // namespace qd::framework

namespace qd::tessary {

// A session id is already stored under another account's context.
class SessionAccessError : public framework::Error {
public:
    using framework::Error::Error;
};

// Agent sessions in one SQLite file, "agentic_sessions_v2.db" in the documents folder, shared by
// every account of the installation. Each session row carries its user context, and every read,
// list and clean-up is asked within one context, so one account never sees, restores or deletes
// another's sessions; a save never replaces another context's session. Messages are keyed by
// (session, id) and go with their session (foreign keys on). A save is one transaction. Also keeps
// a small key-value table (recovery checkpoints). UI thread only; every statement runs to its end
// before the call returns, so two saves never interleave.
class SessionStorage {
public:
    static SessionStorage& instance();

    // A database at this file (tests, benchmarks); instance() uses the documents folder.
    explicit SessionStorage(std::optional<QString> filePath = std::nullopt);
    ~SessionStorage();
    SessionStorage(const SessionStorage&) = delete;
    SessionStorage& operator=(const SessionStorage&) = delete;

    // The open connection: opened, created and brought to the current layout at first use.
    QCoro::Task<framework::SqliteDatabase*> db();

    // Writes the session and all its messages in place of what was stored for its id, after
    // recomputing its summary. SessionAccessError when the id is stored under another context.
    QCoro::Task<> saveSession(SessionPtr session);
    // The stored session of this context with its messages (oldest first), or none.
    QCoro::Task<std::optional<Session>> loadSession(QString id, SessionUserContext context);
    // The context's sessions that are not archived, with messages, most recently updated first.
    QCoro::Task<QList<Session>> loadAllSessions(SessionUserContext context);
    // One page of the context's sessions that are not archived, most recently updated first,
    // without their messages (the summary carries the counts).
    QCoro::Task<QList<Session>> listSessions(SessionUserContext context, int limit, int offset = 0);
    // Deletes the context's sessions last updated before `cutoff`, archived ones too, with their
    // messages; returns how many.
    QCoro::Task<int> deleteSessionsOlderThan(QDateTime cutoff, SessionUserContext context);
    QCoro::Task<> saveKV(QString key, QString value);
    QCoro::Task<std::optional<QString>> loadKV(QString key);

private:
    framework::SqliteDatabase& openNow(const QString& path);
    Session sessionFromRow(const framework::SqliteRow& row) const;
    QList<SessionMessage> messagesOf(framework::SqliteDatabase& db, const QString& sessionId) const;

    std::optional<QString> filePath_;
    std::unique_ptr<framework::SqliteDatabase> db_;
    // Prepared once: the history list asks for its page often.
    std::unique_ptr<framework::SqliteStatement> listStatement_;
};

// Loads a bench session by id for the research benches: the process's session database, every
// failure turned into none.
class SessionStorageSessionSource {
public:
    explicit SessionStorageSessionSource(SessionStorage& storage = SessionStorage::instance())
        : storage_(&storage) {}
    QCoro::Task<std::optional<Session>> load(QString sessionId, SessionUserContext context) const;

private:
    SessionStorage* storage_;
};

// How long local sessions are kept after their last update.
inline constexpr int kLocalSessionRetentionDays = 30;

// Deletes the context's local sessions not updated within the retention period; logs and returns
// how many went.
QCoro::Task<int> cleanUpOldLocalSessions(SessionStorage& storage, SessionUserContext context,
                                         const framework::Clock& clock);

}  // namespace qd::tessary
