#include "tessary/core/session/session_storage.h"

#include "framework/core/clock.h"
#include "framework/core/json_parse.h"
#include "framework/data/local/local_database.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/logging.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

namespace qd::tessary {

using framework::Json;
using framework::SqliteDatabase;
using framework::SqliteRow;
using framework::SqlValue;

namespace {

// The columns sessionFromRow reads, in its order.
#define SESSION_COLUMNS \
    "id, title, created_at, updated_at, parent_id, is_archived, summary, product, twin_id, user_id"

// The layout: messages keyed by (session, id), orphans cleared.
constexpr int kLayoutVersion = 1;

constexpr char kSessionsTable[] = R"sql(
CREATE TABLE IF NOT EXISTS sessions (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    parent_id TEXT,
    is_archived INTEGER NOT NULL DEFAULT 0,
    summary TEXT,
    product INTEGER NOT NULL DEFAULT 0,
    twin_id INTEGER NOT NULL DEFAULT 0,
    user_id INTEGER NOT NULL DEFAULT 0
))sql";

constexpr char kMessagesTable[] = R"sql(
CREATE TABLE IF NOT EXISTS messages (
    id TEXT NOT NULL,
    session_id TEXT NOT NULL,
    role TEXT NOT NULL,
    content TEXT NOT NULL,
    timestamp INTEGER NOT NULL,
    is_streaming INTEGER NOT NULL DEFAULT 0,
    metadata TEXT,
    tool_calls TEXT,
    tool_call_id TEXT,
    parts TEXT,
    reasoning_content TEXT,
    is_thinking INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (session_id, id),
    FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE
))sql";

// An earlier layout keyed messages by their id alone, so saving a message whose id another
// session used moved that row across. Rebuilt with the (session, id) key; rows of sessions that
// no longer exist (left behind while foreign keys were off) are dropped.
constexpr char kSetAsideUnkeyedMessages[] = "ALTER TABLE messages RENAME TO messages_unkeyed";
constexpr char kMoveUnkeyedMessages[] = R"sql(
INSERT OR REPLACE INTO messages (id, session_id, role, content, timestamp, is_streaming, metadata, tool_calls,
    tool_call_id, parts, reasoning_content, is_thinking)
SELECT id, session_id, role, content, timestamp, is_streaming, metadata, tool_calls, tool_call_id, parts,
    reasoning_content, COALESCE(is_thinking, 0)
FROM messages_unkeyed WHERE session_id IN (SELECT id FROM sessions) ORDER BY rowid;
DROP TABLE messages_unkeyed;
)sql";

// Messages need no index of their own: their (session, id) key already finds a session's rows, and
// the separate session index of the earlier layout would only double the work of every save.
constexpr char kIndexes[] = R"sql(
DROP INDEX IF EXISTS idx_messages_session_id;
CREATE INDEX IF NOT EXISTS idx_sessions_created_at ON sessions(created_at DESC);
CREATE INDEX IF NOT EXISTS idx_sessions_parent_id ON sessions(parent_id);
CREATE INDEX IF NOT EXISTS idx_sessions_user_context ON sessions(product, twin_id, user_id);
CREATE INDEX IF NOT EXISTS idx_sessions_user_updated ON sessions(product, twin_id, user_id, is_archived, updated_at DESC);
CREATE TABLE IF NOT EXISTS kv_store (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql";

struct AddedColumn {
    const char* name;
    framework::Sql statement;
};

// Columns an earlier layout of `messages` may lack, in the order they are added.
const AddedColumn kAddedColumns[] = {
    {"metadata", "ALTER TABLE messages ADD COLUMN metadata TEXT"},
    {"tool_calls", "ALTER TABLE messages ADD COLUMN tool_calls TEXT"},
    {"tool_call_id", "ALTER TABLE messages ADD COLUMN tool_call_id TEXT"},
    {"parts", "ALTER TABLE messages ADD COLUMN parts TEXT"},
    {"reasoning_content", "ALTER TABLE messages ADD COLUMN reasoning_content TEXT"},
    {"is_thinking", "ALTER TABLE messages ADD COLUMN is_thinking INTEGER NOT NULL DEFAULT 0"},
};

void ensureMessageColumns(SqliteDatabase& db) {
    QSet<QString> present;
    for (const SqliteRow& row : db.query("PRAGMA table_info(messages)")) {
        present.insert(row.toString("name"));
    }
    for (const AddedColumn& column : kAddedColumns) {
        if (!present.contains(QLatin1String(column.name))) {
            db.execute(column.statement);
        }
    }
}

bool messagesKeyedBySession(SqliteDatabase& db) {
    for (const SqliteRow& row : db.query("PRAGMA table_info(messages)")) {
        if (row.toString("name") == u"session_id") {
            return row.toInt64("pk") > 0;
        }
    }
    return false;
}

void createSchema(SqliteDatabase& db) {
    qCInfo(lcTessary) << "Creating session database tables";
    db.transaction([&db] {
        db.exec(kSessionsTable);
        db.exec(kMessagesTable);
        ensureMessageColumns(db);
        if (!messagesKeyedBySession(db)) {
            db.exec(kSetAsideUnkeyedMessages);
            db.exec(kMessagesTable);
            db.exec(kMoveUnkeyedMessages);
        }
        db.exec(kIndexes);
        if (db.userVersion() < kLayoutVersion) {
            db.setUserVersion(kLayoutVersion);
        }
    });
    qCInfo(lcTessary) << "Session database tables created successfully";
}

// Local times of stored milliseconds. A plain local-time conversion asks the C library, which
// looks at the zone file again for every value (about 3 us each: most of a listing, and a good
// part of a save). Offsets come from the zone object instead, remembered per quarter hour when
// the offset is the same at both ends of it. The zone is looked up again when TZ changes.
class LocalOffsets {
public:
    static LocalOffsets& shared() {
        static LocalOffsets offsets;
        return offsets;
    }

    // Seconds east of UTC at this instant.
    int at(qint64 utcMs) {
        refreshZone();
        if (!zone_.isValid()) {
            return QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc();
        }
        if (utcMs <= -kRangeMs || utcMs >= kRangeMs) {
            return exact(utcMs);  // beyond the dates QDateTime holds (a damaged row)
        }
        const qint64 bucket = utcMs >= 0 ? utcMs / kBucketMs : (utcMs + 1) / kBucketMs - 1;
        if (const auto it = offsets_.constFind(bucket); it != offsets_.constEnd()) {
            return *it;
        }
        const int start = exact(bucket * kBucketMs);
        if (start != exact(bucket * kBucketMs + kBucketMs - 1)) {
            return exact(utcMs);  // a change of offset inside this quarter hour
        }
        if (offsets_.size() >= 4096) {
            offsets_.clear();
        }
        offsets_.insert(bucket, start);
        return start;
    }

private:
    static constexpr qint64 kBucketMs = 15 * 60 * 1000;
    static constexpr qint64 kRangeMs = 8640000000000000;

    int exact(qint64 utcMs) const {
        return zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    }

    void refreshZone() {
        const QByteArray variable = qgetenv("TZ");
        if (!looked_ || variable != zoneVariable_) {
            looked_ = true;
            zoneVariable_ = variable;
            zone_ = QTimeZone::systemTimeZone();
            offsets_.clear();
        }
    }

    bool looked_ = false;
    QByteArray zoneVariable_;
    QTimeZone zone_;
    QHash<qint64, int> offsets_;
};

qint64 toMs(const QDateTime& time) {
    if (time.timeSpec() != Qt::LocalTime || !time.isValid()) {
        return time.toMSecsSinceEpoch();
    }
    // The wall time read as if it were UTC, less the offset in force then. Within hours of a
    // change of offset a wall time may be missing or stand twice; Qt's own conversion, which
    // remembers which of the two was meant, decides those.
    const qint64 wall = QDateTime(time.date(), time.time(), Qt::UTC).toMSecsSinceEpoch();
    LocalOffsets& offsets = LocalOffsets::shared();
    const qint64 offset = offsets.at(wall - qint64(offsets.at(wall)) * 1000);
    const qint64 utc = wall - offset * 1000;
    constexpr qint64 kMargin = 3 * 3600 * 1000;
    if (offsets.at(utc - kMargin) != offset || offsets.at(utc + kMargin) != offset) {
        return time.toMSecsSinceEpoch();
    }
    return utc;
}

QDateTime fromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, LocalOffsets::shared().at(ms));
}

QString jsonText(const Json& value) {
    return QString::fromStdString(value.dump());
}

// NULL when absent or empty; a value JSON cannot hold (invalid UTF-8 text) is stored as NULL.
SqlValue encodeList(const std::optional<QList<Json>>& list) {
    if (!list || list->isEmpty()) {
        return nullptr;
    }
    try {
        Json array = Json::array();
        for (const Json& value : *list) {
            array.push_back(value);
        }
        return jsonText(array);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Skipping non-serializable message list field: " + QString::fromUtf8(error.what());
        return nullptr;
    }
}

SqlValue encodeMap(const std::optional<Json>& map) {
    if (!map || !map->is_object() || map->empty()) {
        return nullptr;
    }
    try {
        return jsonText(*map);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Skipping non-serializable message metadata: " + QString::fromUtf8(error.what());
        return nullptr;
    }
}

// The stored JSON text parsed (depth-capped); none when absent, empty or unreadable.
std::optional<Json> decodeJson(const std::optional<QString>& text, const char* warning) {
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(text->toStdString(), &failure);
    if (value.is_discarded()) {
        qCWarning(lcTessary).noquote() << QLatin1String(warning) + failure.describe();
        return std::nullopt;
    }
    return value;
}

std::optional<QList<Json>> decodeList(const std::optional<QString>& text) {
    const auto value = decodeJson(text, "Failed to decode message list field: ");
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    return QList<Json>(value->begin(), value->end());
}

std::optional<Json> decodeMap(const std::optional<QString>& text) {
    auto value = decodeJson(text, "Failed to decode message metadata: ");
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QList<Json>> decodeMapList(const std::optional<QString>& text) {
    auto list = decodeList(text);
    if (list) {
        list->removeIf([](const Json& value) { return !value.is_object(); });
    }
    return list;
}

// The summary exactly as saveSession writes it, read without a JSON parse (a listing reads one per
// row); anything else gives none and goes through the full parse.
std::optional<SessionSummary> parseWrittenSummary(const QString& text) {
    static const QLatin1StringView keys[] = {
        QLatin1StringView("{\"messageCount\":"), QLatin1StringView(",\"userMessageCount\":"),
        QLatin1StringView(",\"assistantMessageCount\":"), QLatin1StringView(",\"toolUseCount\":")};
    qint64 counts[4] = {};
    qsizetype at = 0;
    for (int i = 0; i < 4; ++i) {
        if (!QStringView(text).sliced(at).startsWith(keys[i])) {
            return std::nullopt;
        }
        at += keys[i].size();
        const qsizetype digits = at;
        while (at < text.size() && at - digits < 18 && text[at] >= u'0' && text[at] <= u'9') {
            counts[i] = counts[i] * 10 + (text[at].unicode() - u'0');
            ++at;
        }
        if (at == digits || (text[digits] == u'0' && at - digits > 1)) {
            return std::nullopt;
        }
    }
    if (at + 1 != text.size() || text[at] != u'}') {
        return std::nullopt;
    }
    return SessionSummary{counts[0], counts[1], counts[2], counts[3]};
}

std::optional<SessionSummary> parseSummary(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    if (auto written = parseWrittenSummary(*text)) {
        return written;
    }
    try {
        framework::JsonParseFailure failure;
        const Json value = framework::parseJson(text->toStdString(), &failure);
        if (value.is_discarded()) {
            throw framework::JsonError(failure.describe());
        }
        return SessionSummary::fromJson(value);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to parse session summary: " + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

SessionMessage messageFromRow(const SqliteRow& row) {
    SessionMessage message;
    message.id = row.toString("id");
    message.role = row.toString("role");
    message.content = row.toString("content");
    message.timestamp = fromMs(row.toInt64("timestamp"));
    message.isStreaming = row.toInt64("is_streaming") == 1;
    message.metadata = decodeMap(row.toOptionalString("metadata"));
    message.toolCalls = decodeMapList(row.toOptionalString("tool_calls"));
    message.toolCallId = row.toOptionalString("tool_call_id");
    message.parts = decodeList(row.toOptionalString("parts"));
    message.reasoningContent = row.toOptionalString("reasoning_content");
    message.isThinking = row.toOptionalInt64("is_thinking").value_or(0) == 1;
    return message;
}

}  // namespace

SessionStorage& SessionStorage::instance() {
    static SessionStorage storage;
    return storage;
}

SessionStorage::SessionStorage(std::optional<QString> filePath) : filePath_(std::move(filePath)) {}

SessionStorage::~SessionStorage() = default;

QCoro::Task<SqliteDatabase*> SessionStorage::db() {
    if (db_) {
        co_return db_.get();
    }
    QString path;
    if (filePath_) {
        path = *filePath_;
    } else {
        path = co_await framework::getDirectory() + QStringLiteral("/agentic_sessions_v2.db");
    }
    co_return &openNow(path);
}

SqliteDatabase& SessionStorage::openNow(const QString& path) {
    qCInfo(lcTessary).noquote() << "Initializing session database at: " + path;
    auto db = std::make_unique<SqliteDatabase>(SqliteDatabase::open(path));
    createSchema(*db);
    db_ = std::move(db);
    return *db_;
}

QCoro::Task<> SessionStorage::saveSession(SessionPtr session) {
    SqliteDatabase& db = *co_await this->db();
    qCDebug(lcTessary).noquote() << "Saving session: " + session->id;
    session->updateSummary();
    const SessionUserContext context = session->userContext();
    // Statements run back to back with nothing awaited in between: no other statement can reach
    // the connection inside this transaction.
    db.transaction([&] {
        const auto owner =
            db.queryOptional("SELECT product, twin_id, user_id FROM sessions WHERE id = ?", session->id);
        if (owner && SessionUserContext{owner->toInt64(0), owner->toInt64(1), owner->toInt64(2)} != context) {
            throw SessionAccessError(QStringLiteral("The session id is already used by another account"));
        }
        db.execute(
            "INSERT INTO sessions (id, title, created_at, updated_at, parent_id, is_archived, summary, "
            "product, "
            "twin_id, user_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(id) DO UPDATE SET title = excluded.title, created_at = excluded.created_at, "
            "updated_at = excluded.updated_at, parent_id = excluded.parent_id, is_archived = "
            "excluded.is_archived, "
            "summary = excluded.summary",
            session->id, session->title, toMs(session->createdAt), toMs(session->updatedAt),
            session->parentId, session->isArchived ? 1 : 0, jsonText(session->summary->toJson()),
            context.product, context.twinId, context.userId);
        db.execute("DELETE FROM messages WHERE session_id = ?", session->id);
        framework::SqliteStatement insert = db.prepare(
            "INSERT OR REPLACE INTO messages (id, session_id, role, content, timestamp, is_streaming, "
            "metadata, "
            "tool_calls, tool_call_id, parts, reasoning_content, is_thinking) "
            "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
        for (const SessionMessage& message : std::as_const(session->messages)) {
            insert.execute(message.id, session->id, message.role, message.content, toMs(message.timestamp),
                           encodeMap(message.metadata), encodeList(message.toolCalls), message.toolCallId,
                           encodeList(message.parts), message.reasoningContent, message.isThinking ? 1 : 0);
        }
    });
    qCDebug(lcTessary).noquote() << "Session saved: " + session->id;
}

QList<SessionMessage> SessionStorage::messagesOf(SqliteDatabase& db, const QString& sessionId) const {
    QList<SessionMessage> messages;
    // Equal times keep the order they were saved in.
    for (const SqliteRow& row : db.query(
             "SELECT * FROM messages WHERE session_id = ? ORDER BY timestamp ASC, rowid ASC", sessionId)) {
        messages.append(messageFromRow(row));
    }
    return messages;
}

Session SessionStorage::sessionFromRow(const SqliteRow& row) const {
    // Columns by position, in the order of SESSION_COLUMNS.
    Session session;
    session.id = row.toString(0);
    session.title = row.toString(1);
    session.createdAt = fromMs(row.toInt64(2));
    session.updatedAt = fromMs(row.toInt64(3));
    session.parentId = row.toOptionalString(4);
    session.isArchived = row.toInt64(5) == 1;
    session.summary = parseSummary(row.toOptionalString(6));
    session.product = row.toOptionalInt64(7).value_or(0);
    session.twinId = row.toOptionalInt64(8).value_or(0);
    session.userId = row.toOptionalInt64(9).value_or(0);
    return session;
}

QCoro::Task<std::optional<Session>> SessionStorage::loadSession(QString id, SessionUserContext context) {
    SqliteDatabase& db = *co_await this->db();
    const auto row = db.queryOptional(
        "SELECT " SESSION_COLUMNS
        " FROM sessions WHERE id = ? AND product = ? AND twin_id = ? AND user_id = ? LIMIT 1",
        id, context.product, context.twinId, context.userId);
    if (!row) {
        qCWarning(lcTessary).noquote() << "Session not found: " + id;
        co_return std::nullopt;
    }
    Session session = sessionFromRow(*row);
    session.messages = messagesOf(db, id);
    co_return std::optional<Session>(std::move(session));
}

QCoro::Task<QList<Session>> SessionStorage::loadAllSessions(SessionUserContext context) {
    SqliteDatabase& db = *co_await this->db();
    qCDebug(lcTessary) << "Loading all sessions";
    const QList<SqliteRow> rows =
        db.query("SELECT " SESSION_COLUMNS
                 " FROM sessions WHERE product = ? AND twin_id = ? AND user_id = ? AND is_archived = ? "
                 "ORDER BY updated_at DESC",
                 context.product, context.twinId, context.userId, 0);
    qCDebug(lcTessary).noquote() << QStringLiteral("Found %1 sessions").arg(rows.size());
    QList<Session> sessions;
    sessions.reserve(rows.size());
    for (const SqliteRow& row : rows) {
        Session session = sessionFromRow(row);
        session.messages = messagesOf(db, session.id);
        sessions.append(std::move(session));
    }
    co_return sessions;
}

QCoro::Task<QList<Session>> SessionStorage::listSessions(SessionUserContext context, int limit, int offset) {
    SqliteDatabase& db = *co_await this->db();
    if (!listStatement_) {
        listStatement_ = std::make_unique<framework::SqliteStatement>(
            db.prepare("SELECT " SESSION_COLUMNS
                       " FROM sessions WHERE product = ? AND twin_id = ? AND user_id = ? AND is_archived = 0 "
                       "ORDER BY updated_at DESC LIMIT ? OFFSET ?"));
    }
    const QList<SqliteRow> rows =
        listStatement_->query(context.product, context.twinId, context.userId, limit, offset);
    QList<Session> sessions;
    sessions.reserve(rows.size());
    for (const SqliteRow& row : rows) {
        sessions.append(sessionFromRow(row));
    }
    co_return sessions;
}

QCoro::Task<int> SessionStorage::deleteSessionsOlderThan(QDateTime cutoff, SessionUserContext context) {
    SqliteDatabase& db = *co_await this->db();
    const qint64 cutoffMs = toMs(cutoff);
    const int count = db.transaction([&] {
        const qint64 older =
            db.queryOne(
                  "SELECT COUNT(*) FROM sessions WHERE updated_at < ? AND product = ? AND twin_id = ? "
                  "AND user_id = ?",
                  cutoffMs, context.product, context.twinId, context.userId)
                .toInt64(0);
        if (older > 0) {
            db.execute(
                "DELETE FROM sessions WHERE updated_at < ? AND product = ? AND twin_id = ? AND user_id = ?",
                cutoffMs, context.product, context.twinId, context.userId);
        }
        return int(older);
    });
    if (count > 0) {
        qCInfo(lcTessary).noquote() << QStringLiteral("Deleted %1 old local sessions (cutoff: %2)")
                                           .arg(count)
                                           .arg(cutoff.toLocalTime().toString(Qt::ISODateWithMs));
    }
    co_return count;
}

QCoro::Task<> SessionStorage::saveKV(QString key, QString value) {
    SqliteDatabase& db = *co_await this->db();
    db.execute("INSERT OR REPLACE INTO kv_store (key, value) VALUES (?, ?)", key, value);
}

QCoro::Task<std::optional<QString>> SessionStorage::loadKV(QString key) {
    SqliteDatabase& db = *co_await this->db();
    const auto row = db.queryOptional("SELECT value FROM kv_store WHERE key = ?", key);
    co_return row ? std::optional<QString>(row->toString(0)) : std::nullopt;
}

QCoro::Task<std::optional<Session>> SessionStorageSessionSource::load(QString sessionId,
                                                                      SessionUserContext context) const {
    try {
        co_return co_await storage_->loadSession(sessionId, context);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to load session " + sessionId + ": " + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<int> cleanUpOldLocalSessions(SessionStorage& storage, SessionUserContext context,
                                         const framework::Clock& clock) {
    const QDateTime cutoff = clock.now().addDays(-kLocalSessionRetentionDays);
    const int count = co_await storage.deleteSessionsOlderThan(cutoff, context);
    if (count > 0) {
        qCInfo(lcTessary).noquote() << QStringLiteral("Cleaned up %1 old local sessions (keepDays=%2)")
                                           .arg(count)
                                           .arg(kLocalSessionRetentionDays);
    }
    co_return count;
}

}  // namespace qd::tessary
