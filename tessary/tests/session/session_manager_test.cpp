#include "tessary/core/session/session_manager.h"

#include "framework/core/errors.h"
#include "tessary/core/session/session_storage.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::runTask;

const SessionUserContext kAda{1, 5, 42};

QStringList idsOf(const QList<SessionPtr>& sessions) {
    QStringList ids;
    for (const SessionPtr& session : sessions) {
        ids << session->id;
    }
    return ids;
}

QCoro::Task<> failingListener(SessionPtr) {
    throw framework::Error(QStringLiteral("upload refused"));
    co_return;
}

class SessionManagerTest : public ::testing::Test {
protected:
    SessionPtr newSession(const QString& title) {
        auto session = std::make_shared<Session>(Session::create(title, clock));
        session->product = kAda.product;
        session->twinId = kAda.twinId;
        session->userId = kAda.userId;
        return session;
    }
    SessionSavedListenerPtr recorder() {
        return std::make_shared<SessionSavedListener>([this](SessionPtr session) -> QCoro::Task<> {
            heard << session->id;
            return QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
        });
    }
    std::optional<QString> checkpoint() { return runTask(storage.loadKV(manager.recoveryCheckpointKey())); }

    QTemporaryDir dir;
    SessionStorage storage{dir.filePath("sessions.db")};
    test::FakeClock clock;
    SessionManager manager{QStringLiteral("sandbox_1"), storage, clock, kAda};
    QStringList heard;
};

TEST_F(SessionManagerTest, SavingWithNothingCurrentMakesItCurrentChecksItInAndTellsEachListener) {
    manager.addSessionSavedListener(recorder());
    auto session = newSession("a");
    runTask(manager.saveSession(session));
    EXPECT_EQ(idsOf(manager.sessions().get()), QStringList{session->id});
    EXPECT_EQ(manager.currentSession().get(), session);
    EXPECT_EQ(heard, QStringList{session->id});
    const auto text = checkpoint();
    ASSERT_TRUE(text);
    const Json json = Json::parse(text->toStdString());
    EXPECT_EQ(json["sessionId"], session->id.toStdString());
    EXPECT_EQ(json["messageCount"], 0);
    EXPECT_TRUE(json["workingDirectory"].is_null());
    EXPECT_EQ(manager.recoveryCheckpointKey(), "recovery_1_5_42");
}

TEST_F(SessionManagerTest, SavingAnotherSessionLeavesTheCurrentOneAndWritesNoCheckpoint) {
    auto current = runTask(manager.createSession(QStringLiteral("current")));
    manager.addSessionSavedListener(recorder());
    auto other = newSession("other");
    runTask(manager.saveSession(other));
    EXPECT_EQ(manager.currentSession().get(), current);
    EXPECT_EQ(idsOf(manager.sessions().get()), (QStringList{other->id, current->id}));
    EXPECT_EQ(heard, QStringList{other->id});
    EXPECT_FALSE(checkpoint());  // create stores directly; only saves of the current one check in

    runTask(manager.saveSession(current));
    runTask(manager.saveSession(current));
    EXPECT_EQ(idsOf(manager.sessions().get()), (QStringList{other->id, current->id}));
    EXPECT_TRUE(checkpoint());
}

TEST_F(SessionManagerTest, AFailingListenerNeitherStopsTheOthersNorFailsTheSave) {
    const auto failing = std::make_shared<SessionSavedListener>(&failingListener);
    const auto recording = recorder();
    manager.addSessionSavedListener(failing);
    manager.addSessionSavedListener(recording);
    manager.addSessionSavedListener(recording);
    auto session = newSession("a");
    EXPECT_NO_THROW(runTask(manager.saveSession(session)));
    EXPECT_EQ(heard, (QStringList{session->id, session->id}));

    manager.removeSessionSavedListener(recording);
    heard.clear();
    runTask(manager.saveSession(session));
    EXPECT_EQ(heard, QStringList{session->id});
}

TEST_F(SessionManagerTest, SelectingAListedIdAddsNothing) {
    auto stored = runTask(manager.createSession(QStringLiteral("a")));
    auto sameId = std::make_shared<Session>(*stored);
    manager.selectSession(sameId);
    EXPECT_EQ(manager.sessions().get(), QList<SessionPtr>{stored});
    EXPECT_EQ(manager.currentSession().get(), sameId);

    auto unlisted = newSession("b");
    manager.selectSession(unlisted);
    EXPECT_EQ(idsOf(manager.sessions().get()), (QStringList{stored->id, unlisted->id}));
}

TEST_F(SessionManagerTest, LoadsOnlyStoredSessionsOfItsAccount) {
    auto created = runTask(manager.createSession());
    EXPECT_EQ(created->userContext(), kAda);
    SessionManager other(QStringLiteral("sandbox_2"), storage, clock, kAda);
    EXPECT_EQ(runTask(other.loadSession(created->id))->id, created->id);
    EXPECT_EQ(other.currentSession().get()->id, created->id);

    EXPECT_EQ(runTask(other.loadSession(QStringLiteral("missing"))), nullptr);
    EXPECT_EQ(other.currentSession().get()->id, created->id);

    SessionManager stranger(QStringLiteral("sandbox_3"), storage, clock, SessionUserContext{1, 6, 43});
    EXPECT_EQ(runTask(stranger.loadSession(created->id)), nullptr);
}

TEST_F(SessionManagerTest, ForksTheCurrentSessionIntoANewCurrentOne) {
    EXPECT_THROW(runTask(manager.forkSession()), framework::Error);
    auto source = runTask(manager.createSession(QStringLiteral("Plan")));
    SessionMessage hello;
    hello.id = QStringLiteral("m1");
    hello.role = QStringLiteral("user");
    hello.timestamp = clock.now();
    source->addMessage(hello, clock);
    runTask(manager.saveSession(source));

    auto fork = runTask(manager.forkSession());
    EXPECT_EQ(fork->parentId, source->id);
    EXPECT_EQ(fork->title, "Plan (fork #1)");
    EXPECT_EQ(manager.currentSession().get(), fork);
    EXPECT_EQ(idsOf(manager.sessions().get()).first(), fork->id);
    EXPECT_EQ(runTask(storage.loadSession(fork->id, kAda))->messages.size(), 1);
}

TEST_F(SessionManagerTest, DisposeEmptiesEverything) {
    manager.addSessionSavedListener(recorder());
    runTask(manager.createSession());
    manager.dispose();
    EXPECT_TRUE(manager.sessions().get().isEmpty());
    EXPECT_EQ(manager.currentSession().get(), nullptr);
    runTask(manager.saveSession(newSession("after")));
    EXPECT_TRUE(heard.isEmpty());
}

}  // namespace
}  // namespace qd::tessary
