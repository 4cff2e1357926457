// The session database: saving a 2,000-message session (delete and reinsert in one transaction)
// against a bare prepared insert of the same rows in one transaction, and listing an account's
// first page among 10,000 sessions and 500,000 messages against the same indexed SELECT run bare.

#include "framework/storage/sqlite_database.h"
#include "tessary/core/session/session_storage.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qd::framework::Json;
using qd::tessary::Session;
using qd::tessary::SessionMessage;
using qd::tessary::SessionPtr;
using qd::tessary::SessionStorage;
using qd::tessary::SessionUserContext;

constexpr int kSavedMessages = 2000;
constexpr int kListedSessions = 10000;
constexpr int kMessagesPerListedSession = 50;
constexpr int kPageSize = 20;
const SessionUserContext kAccount{1, 5, 42};

SessionPtr largeSession() {
    auto session = std::make_shared<Session>();
    session->id = QStringLiteral("5b0c7e86-2f55-4f0e-9a55-6f7c1d2b9e01");
    session->title = QStringLiteral("A long conversation");
    session->createdAt = QDateTime::fromMSecsSinceEpoch(1705309200000);
    session->updatedAt = session->createdAt;
    session->product = kAccount.product;
    session->twinId = kAccount.twinId;
    session->userId = kAccount.userId;
    for (int i = 0; i < kSavedMessages; ++i) {
        SessionMessage message;
        message.id = QStringLiteral("message-%1").arg(i);
        message.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user");
        message.content =
            QStringLiteral("Paragraph %1 of the conversation about the patient cohort. ").arg(i).repeated(4);
        message.timestamp = session->createdAt.addMSecs(i * 1000);
        if (i % 10 == 1) {
            message.metadata = Json{{"model", "deepseek-chat"}, {"tokens", i}};
            message.toolCalls = QList<Json>{Json{{"id", "call"}, {"name", "grep"}, {"arguments", "{}"}}};
        }
        session->messages.append(message);
    }
    return session;
}

// The rows of a save as the bare insert binds them: texts already in UTF-8, JSON already written.
struct BareRow {
    std::string id, role, content, metadata, toolCalls;
    qint64 timestamp;
};

std::vector<BareRow> bareRowsOf(const Session& session) {
    std::vector<BareRow> rows;
    for (const SessionMessage& m : session.messages) {
        rows.push_back({m.id.toStdString(), m.role.toStdString(), m.content.toStdString(),
                        m.metadata ? m.metadata->dump() : std::string(),
                        m.toolCalls ? Json(std::vector<Json>(m.toolCalls->begin(), m.toolCalls->end())).dump()
                                    : std::string(),
                        m.timestamp.toMSecsSinceEpoch()});
    }
    return rows;
}

void bindTextOrNull(sqlite3_stmt* statement, int position, const std::string& text) {
    if (text.empty()) {
        sqlite3_bind_null(statement, position);
    } else {
        sqlite3_bind_text(statement, position, text.data(), int(text.size()), SQLITE_STATIC);
    }
}

void BM_SessionSave2000Messages(benchmark::State& state) {
    QTemporaryDir dir;
    SessionStorage storage(dir.filePath("sessions.db"));
    const SessionPtr session = largeSession();
    qd::test::runTask(storage.saveSession(session));
    for (auto _ : state) {
        qd::test::runTask(storage.saveSession(session));
    }
    state.SetItemsProcessed(state.iterations() * kSavedMessages);
}
BENCHMARK(BM_SessionSave2000Messages)->Unit(benchmark::kMillisecond);

// The floor: the same rows into the same table through one prepared statement in one
// transaction, into a session whose rows were cleared outside the timing.
void BM_SessionSave2000MessagesBareInsert(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sessions.db");
    const SessionPtr session = largeSession();
    {
        SessionStorage storage(path);
        qd::test::runTask(storage.saveSession(session));
    }
    const std::vector<BareRow> rows = bareRowsOf(*session);
    const std::string sessionId = session->id.toStdString();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO messages (id, session_id, role, content, timestamp, is_streaming, metadata, "
        "tool_calls, tool_call_id, parts, reasoning_content, is_thinking) "
        "VALUES (?, ?, ?, ?, ?, 0, ?, ?, NULL, NULL, NULL, 0)",
        -1, &insert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM messages", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const BareRow& row : rows) {
            sqlite3_bind_text(insert, 1, row.id.data(), int(row.id.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, sessionId.data(), int(sessionId.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, row.role.data(), int(row.role.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, row.content.data(), int(row.content.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 5, row.timestamp);
            bindTextOrNull(insert, 6, row.metadata);
            bindTextOrNull(insert, 7, row.toolCalls);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kSavedMessages);
}
BENCHMARK(BM_SessionSave2000MessagesBareInsert)->Unit(benchmark::kMillisecond);

// 10,000 sessions of the account with 50 messages each, and as many of another account.
class ListedSessions {
public:
    static ListedSessions& shared() {
        static ListedSessions data;
        return data;
    }
    QString path() const { return dir_.filePath("sessions.db"); }

private:
    ListedSessions() {
        SessionStorage storage(path());
        qd::framework::SqliteDatabase& db = *qd::test::runTask(storage.db());
        db.transaction([&db] {
            auto session = db.prepare(
                "INSERT INTO sessions (id, title, created_at, updated_at, summary, product, twin_id, "
                "user_id) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            auto message = db.prepare(
                "INSERT INTO messages (id, session_id, role, content, timestamp) VALUES (?, ?, ?, ?, ?)");
            const QString summary = QStringLiteral(
                R"({"messageCount":50,"userMessageCount":25,"assistantMessageCount":25,"toolUseCount":0})");
            for (int account = 0; account < 2; ++account) {
                for (int s = 0; s < kListedSessions; ++s) {
                    const QString id = QStringLiteral("session-%1-%2").arg(account).arg(s);
                    const qint64 updated = 1705309200000 + qint64(s) * 7919 % 1000000007;
                    session.execute(id, QStringLiteral("Conversation %1").arg(s), updated, updated, summary,
                                    1, account ? 6 : 5, account ? 43 : 42);
                    if (account == 0) {
                        for (int m = 0; m < kMessagesPerListedSession; ++m) {
                            message.execute(QStringLiteral("m%1").arg(m), id, m % 2 ? "assistant" : "user",
                                            QStringLiteral("Message text of the conversation"), updated + m);
                        }
                    }
                }
            }
        });
    }

    QTemporaryDir dir_;
};

void BM_SessionListFirstPage(benchmark::State& state) {
    SessionStorage storage(ListedSessions::shared().path());
    for (auto _ : state) {
        const QList<Session> page = qd::test::runTask(storage.listSessions(kAccount, kPageSize));
        benchmark::DoNotOptimize(page.size());
    }
}
BENCHMARK(BM_SessionListFirstPage)->Unit(benchmark::kMicrosecond);

// The floor: the listing's SELECT prepared once and stepped through bare, reading every column.
void BM_SessionListFirstPageBareSelect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(ListedSessions::shared().path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT * FROM sessions WHERE product = ? AND twin_id = ? AND user_id = ? AND is_archived = 0 "
        "ORDER BY updated_at DESC LIMIT ? OFFSET ?",
        -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int64(select, 1, kAccount.product);
        sqlite3_bind_int64(select, 2, kAccount.twinId);
        sqlite3_bind_int64(select, 3, kAccount.userId);
        sqlite3_bind_int(select, 4, kPageSize);
        sqlite3_bind_int(select, 5, 0);
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(select); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(select, c));
            }
            ++rows;
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_SessionListFirstPageBareSelect)->Unit(benchmark::kMicrosecond);

}  // namespace
