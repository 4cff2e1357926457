#include "tessary/core/session/session_storage.h"

#include "framework/storage/sqlite_database.h"
#include "framework/storage/sqlite_error.h"
#include "testing/child_test.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace qd::tessary {
namespace {

using framework::Json;
using framework::SqliteDatabase;
using test::runTask;

const SessionUserContext kAda{1, 5, 42};
const SessionUserContext kBen{1, 6, 43};

SessionMessage message(const QString& id, const QString& role, qint64 ms) {
    SessionMessage out;
    out.id = id;
    out.role = role;
    out.content = QStringLiteral("text of ") + id;
    out.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    return out;
}

SessionPtr sessionOf(const QString& id, SessionUserContext context, int messages,
                     qint64 updatedMs = 1705309200000) {
    auto session = std::make_shared<Session>();
    session->id = id;
    session->title = QStringLiteral("Session ") + id;
    session->createdAt = QDateTime::fromMSecsSinceEpoch(updatedMs);
    session->updatedAt = QDateTime::fromMSecsSinceEpoch(updatedMs);
    session->product = context.product;
    session->twinId = context.twinId;
    session->userId = context.userId;
    for (int i = 0; i < messages; ++i) {
        session->messages.append(
            message(QStringLiteral("m%1").arg(i), i % 2 ? "assistant" : "user", 1000 + i));
    }
    return session;
}

QStringList idsOf(const QList<Session>& sessions) {
    QStringList ids;
    for (const Session& session : sessions) {
        ids << session.id;
    }
    return ids;
}

QStringList messageIdsOf(const Session& session) {
    QStringList ids;
    for (const SessionMessage& m : session.messages) {
        ids << m.id;
    }
    return ids;
}

class SessionStorageTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("agentic_sessions_v2.db")); }
    std::optional<Session> load(const QString& id, SessionUserContext context = kAda) {
        return runTask(storage.loadSession(id, context));
    }
    qint64 scalar(framework::Sql sql) { return runTask(storage.db())->queryOne(sql).toInt64(0); }

    QTemporaryDir dir;
    SessionStorage storage{path()};
};

TEST_F(SessionStorageTest, ASecondSaveReplacesTheMessagesWhole) {
    runTask(storage.saveSession(sessionOf("s1", kAda, 5)));
    runTask(storage.saveSession(sessionOf("s1", kAda, 2)));
    const auto loaded = load("s1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(messageIdsOf(*loaded), (QStringList{"m0", "m1"}));
    EXPECT_EQ(loaded->summary, (SessionSummary{2, 1, 1, 0}));
    EXPECT_EQ(loaded->userContext(), kAda);
}

TEST_F(SessionStorageTest, RoundTripsMessageFieldsAndNeverStoresStreaming) {
    auto session = sessionOf("s1", kAda, 0);
    SessionMessage full = message("m1", "assistant", 5000);
    full.isStreaming = true;
    full.isThinking = true;
    full.metadata = Json{{"k", 1}};
    full.toolCalls = QList<Json>{Json{{"id", "c1"}}};
    full.toolCallId = QStringLiteral("c0");
    full.parts = QList<Json>{Json("text"), Json{{"type", "file"}}};
    full.reasoningContent = QStringLiteral("because");
    SessionMessage bare = message("m2", "user", 6000);
    bare.metadata = Json::object();
    bare.toolCalls = QList<Json>{};
    session->messages = {full, bare};
    runTask(storage.saveSession(session));

    const auto loaded = load("s1");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->messages.size(), 2);
    SessionMessage expected = full;
    expected.isStreaming = false;
    EXPECT_EQ(loaded->messages[0], expected);
    EXPECT_EQ(loaded->messages[1], message("m2", "user", 6000));
}

TEST_F(SessionStorageTest, UnreadableJsonColumnsLoadAsAbsent) {
    runTask(storage.saveSession(sessionOf("s1", kAda, 1)));
    SqliteDatabase& db = *runTask(storage.db());
    db.execute("UPDATE messages SET tool_calls = ?, metadata = ?, parts = ?", "[1, {\"id\": \"c\"}]",
               "not json", "{\"an\": \"object\"}");
    db.execute("UPDATE sessions SET summary = ?", "{\"messageCount\": 1}");
    // A time far beyond any calendar still loads.
    db.execute("UPDATE messages SET timestamp = ?", std::numeric_limits<qint64>::max());
    const auto loaded = load("s1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->messages[0].toolCalls, (QList<Json>{Json{{"id", "c"}}}));
    EXPECT_FALSE(loaded->messages[0].metadata);
    EXPECT_FALSE(loaded->messages[0].parts);
    EXPECT_FALSE(loaded->summary);
}

TEST_F(SessionStorageTest, AMessageIdUsedByAnotherSessionStaysWithIt) {
    runTask(storage.saveSession(sessionOf("s1", kAda, 2)));
    runTask(storage.saveSession(sessionOf("s2", kAda, 1)));  // its "m0" collides with s1's
    EXPECT_EQ(messageIdsOf(*load("s1")), (QStringList{"m0", "m1"}));
    EXPECT_EQ(messageIdsOf(*load("s2")), QStringList{"m0"});
}

TEST_F(SessionStorageTest, ListsOnlyTheAccountsOwnSessionsNewestFirst) {
    runTask(storage.saveSession(sessionOf("old", kAda, 1, 1000)));
    runTask(storage.saveSession(sessionOf("new", kAda, 1, 3000)));
    auto archived = sessionOf("archived", kAda, 1, 4000);
    archived->isArchived = true;
    runTask(storage.saveSession(archived));
    runTask(storage.saveSession(sessionOf("bens", kBen, 1, 2000)));

    EXPECT_EQ(idsOf(runTask(storage.loadAllSessions(kAda))), (QStringList{"new", "old"}));
    EXPECT_EQ(idsOf(runTask(storage.listSessions(kAda, 1))), QStringList{"new"});
    EXPECT_EQ(idsOf(runTask(storage.listSessions(kAda, 5, 1))), QStringList{"old"});
    EXPECT_EQ(idsOf(runTask(storage.loadAllSessions(kBen))), QStringList{"bens"});
    EXPECT_FALSE(load("bens", kAda));
    EXPECT_TRUE(load("bens", kBen));
}

TEST_F(SessionStorageTest, ASaveNeverTakesOverAnotherAccountsSession) {
    runTask(storage.saveSession(sessionOf("s1", kBen, 3)));
    EXPECT_THROW(runTask(storage.saveSession(sessionOf("s1", kAda, 1))), SessionAccessError);
    const auto bens = load("s1", kBen);
    ASSERT_TRUE(bens);
    EXPECT_EQ(bens->messages.size(), 3);
}

TEST_F(SessionStorageTest, DeletesOnlyTheAccountsOlderSessionsWithTheirMessages) {
    runTask(storage.saveSession(sessionOf("older", kAda, 2, 1000)));
    auto archived = sessionOf("archived", kAda, 1, 1500);
    archived->isArchived = true;
    runTask(storage.saveSession(archived));
    runTask(storage.saveSession(sessionOf("at-cutoff", kAda, 1, 2000)));
    runTask(storage.saveSession(sessionOf("bens", kBen, 1, 1000)));

    const QDateTime cutoff = QDateTime::fromMSecsSinceEpoch(2000);
    EXPECT_EQ(runTask(storage.deleteSessionsOlderThan(cutoff, kAda)), 2);
    EXPECT_EQ(runTask(storage.deleteSessionsOlderThan(cutoff, kAda)), 0);
    EXPECT_TRUE(load("at-cutoff"));
    EXPECT_TRUE(load("bens", kBen));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages WHERE session_id NOT IN (SELECT id FROM sessions)"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages"), 2);
}

TEST_F(SessionStorageTest, CleanupKeepsThirtyDaysOfTheAccountsSessions) {
    const qint64 day = 24 * 3600 * 1000;
    test::FakeClock clock;
    runTask(storage.saveSession(sessionOf("month-old", kAda, 1, clock.nowMs() - 30 * day - 1)));
    runTask(storage.saveSession(sessionOf("recent", kAda, 1, clock.nowMs() - 29 * day)));
    runTask(storage.saveSession(sessionOf("bens-old", kBen, 1, clock.nowMs() - 40 * day)));

    EXPECT_EQ(runTask(cleanUpOldLocalSessions(storage, kAda, clock)), 1);
    EXPECT_EQ(idsOf(runTask(storage.loadAllSessions(kAda))), QStringList{"recent"});
    EXPECT_EQ(idsOf(runTask(storage.loadAllSessions(kBen))), QStringList{"bens-old"});

    clock.setNowMs(clock.nowMs() + 2 * day);
    EXPECT_EQ(runTask(cleanUpOldLocalSessions(storage, kAda, clock)), 1);
    EXPECT_TRUE(runTask(storage.loadAllSessions(kAda)).isEmpty());
}

TEST_F(SessionStorageTest, LocalTimesKeepTheirInstantAndWallClockAcrossOffsetChanges) {
    test::FixedTimeZone zone("Europe/Berlin");
    // Around both 2024 changes (31 March 01:00 UTC, 27 October 01:00 UTC), and before 1970.
    const qint64 instants[] = {1711846799999, 1711846800000, 1711847700001, 1729990799999,
                               1729990800000, 1729989000000, 1705309200123, -86400001};
    auto session = sessionOf("s1", kAda, 0);
    for (const qint64 ms : instants) {
        session->messages.append(message(QString::number(ms), "user", 0));
        session->messages.last().timestamp = QDateTime::fromMSecsSinceEpoch(ms);  // local time
    }
    runTask(storage.saveSession(session));
    const auto loaded = load("s1");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->messages.size(), std::size(instants));
    for (const SessionMessage& m : loaded->messages) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(m.id.toLongLong());
        EXPECT_EQ(m.timestamp.toMSecsSinceEpoch(), local.toMSecsSinceEpoch()) << m.id.toStdString();
        EXPECT_EQ(toIso8601(m.timestamp), toIso8601(local)) << m.id.toStdString();
    }
}

TEST_F(SessionStorageTest, KeyValuesReplaceEarlierOnes) {
    runTask(storage.saveKV("recovery_1_5_42", "a"));
    runTask(storage.saveKV("recovery_1_5_42", "b"));
    EXPECT_EQ(runTask(storage.loadKV("recovery_1_5_42")), "b");
    EXPECT_EQ(runTask(storage.loadKV("recovery_0_0_0")), std::nullopt);
}

TEST(SessionStorage, TheSessionSourceTurnsFailuresIntoNone) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("folder.db"));  // a folder where the file should be
    SessionStorage broken(dir.filePath("folder.db"));
    EXPECT_EQ(runTask(SessionStorageSessionSource(broken).load("s1", kAda)), std::nullopt);

    SessionStorage storage(dir.filePath("sessions.db"));
    runTask(storage.saveSession(sessionOf("s1", kAda, 2)));
    EXPECT_EQ(runTask(SessionStorageSessionSource(storage).load("s1", kAda))->messages.size(), 2);
}

TEST(SessionStorage, UsesTheDocumentsFolderByDefault) {
    test::TempHome home;
    SessionStorage storage;
    EXPECT_EQ(runTask(storage.db())->path(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/agentic_sessions_v2.db");
}

// The layout of before: messages keyed by their id alone, without `parts` and `is_thinking`.
void writeOldLayout(const QString& path, bool withLeftoverTable) {
    SqliteDatabase db = SqliteDatabase::open(path);
    db.exec(R"sql(
        CREATE TABLE sessions (id TEXT PRIMARY KEY, title TEXT NOT NULL, created_at INTEGER NOT NULL,
            updated_at INTEGER NOT NULL, parent_id TEXT, is_archived INTEGER NOT NULL DEFAULT 0, summary TEXT,
            product INTEGER NOT NULL DEFAULT 0, twin_id INTEGER NOT NULL DEFAULT 0,
            user_id INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE messages (id TEXT PRIMARY KEY, session_id TEXT NOT NULL, role TEXT NOT NULL,
            content TEXT NOT NULL, timestamp INTEGER NOT NULL, is_streaming INTEGER NOT NULL DEFAULT 0,
            metadata TEXT, tool_calls TEXT, tool_call_id TEXT, reasoning_content TEXT,
            FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE);
        INSERT INTO sessions (id, title, created_at, updated_at, product, twin_id, user_id)
            VALUES ('s1', 'Old', 1, 2, 1, 5, 42);
        INSERT INTO messages (id, session_id, role, content, timestamp, reasoning_content)
            VALUES ('m1', 's1', 'user', 'hello', 10, NULL), ('m2', 's1', 'assistant', 'hi', 11, 'r');
        PRAGMA foreign_keys = OFF;
        INSERT INTO messages (id, session_id, role, content, timestamp) VALUES ('o1', 'gone', 'user', 'x', 1);
    )sql");
    if (withLeftoverTable) {
        db.exec("CREATE TABLE messages_unkeyed (x)");
    }
}

QStringList columnsOf(SqliteDatabase& db) {
    QStringList names;
    for (const auto& row : db.query("PRAGMA table_info(messages)")) {
        names << row.toString("name");
    }
    return names;
}

TEST(SessionStorageUpgrade, AnOldFileGainsTheNewColumnsAndKeysInOneTransaction) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    writeOldLayout(path, false);
    SessionStorage storage(path);
    const auto loaded = runTask(storage.loadSession("s1", kAda));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->messages.size(), 2);
    EXPECT_FALSE(loaded->messages[0].isThinking);
    EXPECT_FALSE(loaded->messages[0].parts);
    EXPECT_EQ(loaded->messages[1].reasoningContent, "r");

    SqliteDatabase& db = *runTask(storage.db());
    EXPECT_TRUE(columnsOf(db).contains("parts"));
    EXPECT_TRUE(columnsOf(db).contains("is_thinking"));
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM messages WHERE session_id = 'gone'").toInt64(0), 0);
    EXPECT_EQ(db.userVersion(), 1);
    EXPECT_FALSE(db.queryOptional("SELECT name FROM sqlite_master WHERE name = 'idx_messages_session_id'"));
    EXPECT_NE(
        db.queryOne("EXPLAIN QUERY PLAN SELECT * FROM messages WHERE session_id = 's1'").toString("detail"),
        "SCAN messages");
    // Keyed by (session, id) now: the same id saves into a second session.
    runTask(storage.saveSession(sessionOf("s2", kAda, 0)));
    db.execute(
        "INSERT INTO messages (id, session_id, role, content, timestamp) VALUES ('m1', 's2', 'user', '', 1)");
    EXPECT_EQ(runTask(storage.loadSession("s1", kAda))->messages.size(), 2);
}

TEST(SessionStorageUpgrade, AFailedUpgradeLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    writeOldLayout(path, true);
    {
        SessionStorage storage(path);
        EXPECT_THROW(runTask(storage.db()), framework::SqliteError);
    }
    SqliteDatabase db = SqliteDatabase::open(path);
    EXPECT_FALSE(columnsOf(db).contains("parts"));
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM messages").toInt64(0), 3);
    EXPECT_EQ(db.userVersion(), 0);
}

// The child: saves a large replacement of session "s1" over and over until it is killed.
TEST(SessionStorageChild, SavesALargeSessionUntilKilled) {
    const QString path = qEnvironmentVariable("QD_SESSION_KILL_DB");
    if (path.isEmpty()) {
        GTEST_SKIP() << "runs only as the child of SessionStorageKill";
    }
    SessionStorage storage(path);
    const auto large = sessionOf("s1", kAda, 200000);
    for (auto& m : large->messages) {
        m.content = QStringLiteral("replacement ") + m.id;
    }
    for (;;) {
        runTask(storage.saveSession(large), 600000);
    }
}

TEST(SessionStorageKill, AProcessKilledMidSaveKeepsThePreviousSessionWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sessions.db");
    const auto previous = sessionOf("s1", kAda, 50);
    {
        SessionStorage storage(path);
        runTask(storage.saveSession(previous));
    }
    const QString journal = path + "-journal";
    QProcess child;
    QProcessEnvironment environment;
    environment.insert("QD_SESSION_KILL_DB", path);
    test::startChildTest(child, "SessionStorageChild.SavesALargeSessionUntilKilled", environment);
    ASSERT_TRUE(child.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(journal) && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        QThread::usleep(200);
    }
    child.kill();  // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(journal)) << "the child was not inside a save when it died";

    SessionStorage storage(path);
    const auto loaded = runTask(storage.loadSession("s1", kAda));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->messages, previous->messages);
    EXPECT_EQ(loaded->summary, (SessionSummary{50, 25, 25, 0}));
}

}  // namespace
}  // namespace qd::tessary
